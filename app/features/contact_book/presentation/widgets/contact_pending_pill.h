#pragma once

#include <QWidget>

class QPainter;

// The amber "PENDING" pill of a contact whose invitation is pending.
class ContactPendingPill : public QWidget {
    Q_OBJECT
public:
    explicit ContactPendingPill(QWidget* parent = nullptr);

    QString text() const;
    QSize sizeHint() const override;

    // Its size and its drawing at `topLeft`, for lists that paint their rows.
    static QSize sizeFor(const QWidget* context);
    static void paint(QPainter& painter, const QPoint& topLeft, const QWidget* context);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
