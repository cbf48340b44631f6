#pragma once

#include <QLabel>

// One line of plain text cut with an ellipsis to the width it is given; it asks for its
// whole text's width and accepts any less.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }
    // Whether hovering shows the whole text (on by default).
    void setFullTextTooltip(bool shown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
    bool fullTextTooltip_ = true;
};
