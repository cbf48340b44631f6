#pragma once

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <QTextCharFormat>

#include <optional>

// Styles of the rich-text editors and the read-only renderer. A text style is a
// QTextCharFormat: merging sets the other format's properties over this one's.

// Space before and after a block (above and below, or left and right).
struct QuillSpacing {
    qreal before = 0;
    qreal after = 0;
    bool operator==(const QuillSpacing&) const = default;
};

struct QuillBlockDecoration {
    QColor background;
    qreal borderRadius = 0;
    bool operator==(const QuillBlockDecoration&) const = default;
};

// The style of one kind of block: its text style, spacings and decoration.
struct QuillBlockStyle {
    QTextCharFormat textStyle;
    QuillSpacing horizontalSpacing;
    QuillSpacing verticalSpacing;
    QuillSpacing lineSpacing;
    std::optional<QuillBlockDecoration> decoration;
    bool operator==(const QuillBlockStyle&) const = default;
};

// The editor's default styles per block kind; an absent kind uses the editor's own.
struct QuillDefaultStyles {
    std::optional<QuillBlockStyle> h1;
    std::optional<QuillBlockStyle> h2;
    std::optional<QuillBlockStyle> h3;
    std::optional<QuillBlockStyle> paragraph;
    std::optional<QuillBlockStyle> lists;
    std::optional<QuillBlockStyle> code;
    std::optional<QuillBlockStyle> placeholder;

    // These styles with every kind that `other` sets replaced by other's.
    QuillDefaultStyles merge(const QuillDefaultStyles& other) const;
    bool operator==(const QuillDefaultStyles&) const = default;
};

// "#RRGGBB" (opaque) or "#AARRGGBB"; nothing for anything else.
std::optional<QColor> quillColorFromHex(const QString& value);
// Black on colours whose relative luminance is above 0.5, else white.
QColor quillContrastOn(const QColor& colour);
// The custom style of one text attribute: for a "background" that is a readable
// colour, text in the contrasting colour; for anything else an empty style.
QTextCharFormat quillHighlightContrastStyle(const QString& key, const QJsonValue& value);
// `defaults` with `style` merged into the paragraph and list-block text styles
// (their spacings and decorations kept).
QuillDefaultStyles quillBodyStyles(const QuillDefaultStyles& defaults,
                                   const QTextCharFormat& style);
