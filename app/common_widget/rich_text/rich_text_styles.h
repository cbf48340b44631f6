#pragma once

#include "shared/delta/quill_styles.h"

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <QTextCharFormat>

#include <functional>

struct AppThemeData;

// The custom style of one inline attribute (key, value); an empty format adds
// nothing. quillHighlightContrastStyle is one.
using RichTextAttributeStyle = std::function<QTextCharFormat(const QString&, const QJsonValue&)>;

// Everything the editor and the renderer need to turn attributes into looks:
// the block styles (base text, headings, lists, code block, placeholder), the
// colours of links, quotes and inline code, and an optional style per attribute
// drawn over the rest.
struct RichTextStyles {
    QuillDefaultStyles blocks;
    QColor linkColor;
    QColor quoteColor;
    QColor quoteBar;
    QColor inlineCodeBackground;
    RichTextAttributeStyle attributeStyle;

    // The styles every block kind has, for a theme: body text at the theme's
    // body size and colour, three heading sizes, a monospace code block on the
    // surface-container colour, the hint colour for the placeholder.
    static RichTextStyles defaultsFor(const AppThemeData& theme);
    // These styles with each block kind `blocks` sets replaced.
    RichTextStyles withBlocks(const QuillDefaultStyles& overrides) const;
};
