#pragma once

#include <QColor>
#include <QWidget>

// A centred, wrapping title of the waiting and result pages, painted with the flow's
// left-to-right gradient (0xFF6366F1 to 0xFFA855F7) or in one colour.
class PaymentFlowTitle : public QWidget {
    Q_OBJECT
public:
    PaymentFlowTitle(const QString& text, qreal fontSize, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // Invalid: the gradient.
    void setSolidColor(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QString text_;
    qreal fontSize_;
    QColor solid_;
};
