#pragma once

#include <QLabel>

// One line of text cut with an ellipsis at whatever width the layout gives it
// (the sheet's title, the pill's date).
class PendingElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit PendingElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_;
};
