#pragma once

#include <QWidget>

// The text of a CommonTooltip: size 12, centred, wrapped to the card's width,
// in the scheme's on-surface colour.
class TooltipText : public QWidget {
public:
    explicit TooltipText(const QString& text, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont textFont() const;

    QString text_;
};
