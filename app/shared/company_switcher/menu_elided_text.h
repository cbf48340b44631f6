#pragma once

#include <QLabel>

// One line of text cut with an ellipsis to the width it is given; it asks for its whole
// text's width and accepts any less.
class MenuElidedText : public QLabel {
    Q_OBJECT
public:
    explicit MenuElidedText(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    // The look of a name in the pill and the menu rows: 13 pt, semi-bold, on-surface.
    void applyNameStyle(const QColor& color);
    QString fullText() const { return fullText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
};
