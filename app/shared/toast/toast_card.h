#pragma once

#include "shared/toast/toast_overlay_service.h"

#include <QWidget>

class QLabel;
class QToolButton;

// The painted toast: icon, title, optional description and a close button
// inside a rounded, bordered box with a soft shadow.
class ToastCard : public QWidget {
    Q_OBJECT
public:
    explicit ToastCard(const ToastRequest& request, QWidget* parent = nullptr);

    const ToastRequest& request() const { return request_; }
    QString title() const;
    QString description() const;

    // Room around the box for its shadow.
    static constexpr int kShadowMargin = 8;

signals:
    void tapped();
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ToastRequest request_;
    QLabel* titleLabel_;
    QLabel* descriptionLabel_ = nullptr;
    QToolButton* closeButton_;
};
