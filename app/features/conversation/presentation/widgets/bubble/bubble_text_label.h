#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QLayout;
class QTextLayout;

// The box QFontMetrics(font).boundingRect(0, 0, width, 2000, flags, text) gives, shared by
// every label and painted text showing the same text in the same font at the same `dpi`
// (that of the control whose font it is).
QRect bubbleTextBox(const QFont& font, int dpi, const QString& text, int width, int flags);

// `text` in `font` ready to be broken into lines as QPainter::drawText breaks a label's plain
// text: line breaks as line separators, carriage returns as spaces, left-aligned in the
// text's own direction, its shaping kept.
std::unique_ptr<QTextLayout> labelTextLayout(const QString& text, const QFont& font);

// `layout`, the layouts nested in it and every item in them forget their measures (a control's
// item keeps its control's size hints until told): a drawn text item in them changed, or a
// control shown mid-build laid them out before they were whole.
void invalidateNestedLayouts(QLayout* layout);

// A label of one line of plain text (times, names, marks) that measures its text once per
// text and look. QLabel measures for its two size hints at three widths, a full text
// shaping each, though on one line all three give the same size. Wrapped or rich text is
// measured as QLabel does.
class BubbleTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit BubbleTextLabel(QWidget* parent = nullptr);
    explicit BubbleTextLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool measuresAsOneLine() const;
    // The text's box as QFontMetrics::boundingRect gives it, shared by labels showing the same.
    QRect textBox(const QString& shown, int width, int flags) const;

    // What the last measure was taken for.
    struct Measured {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        QSize minimum;
        QSize size;
    };
    mutable std::optional<Measured> measured_;
};
