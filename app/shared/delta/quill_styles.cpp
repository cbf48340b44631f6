/*
 * Works out text styles and colours for rich text: it parses hex colours, picks black or white
 * text for a highlight and lays one set of block styles over another. quillHighlightContrastStyle
 * chains the parser and the contrast choice, while quillBodyStyles builds a partial set and puts
 * it over the defaults with merge. The functions share no state and return new values, leaving
 * their inputs unchanged.
 */
#include "shared/delta/quill_styles.h"

#include <cmath>

namespace {

// A set value replaces the whole of mine, with no blending of single fields; an unset one leaves
// mine alone.
template <class T> void takeIfSet(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (theirs) {
        mine = theirs;
    }
}

// Undoes the sRGB gamma of one channel from 0 to 255, since luminance has to be summed over linear
// light: 255 gives 1.0 and 128 about 0.216.
double linearized(int component) {
    const double c = component / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::optional<QuillBlockStyle> withMergedText(const std::optional<QuillBlockStyle>& block,
                                              const QTextCharFormat& style) {
    // An absent kind stays absent, so the editor's own style still applies instead of one made
    // from `style` alone.
    if (!block) {
        return std::nullopt;
    }
    QuillBlockStyle merged = *block;
    merged.textStyle.merge(style);
    return merged;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

QuillDefaultStyles QuillDefaultStyles::merge(const QuillDefaultStyles& other) const {
    QuillDefaultStyles merged = *this;
    takeIfSet(merged.h1, other.h1);
    takeIfSet(merged.h2, other.h2);
    takeIfSet(merged.h3, other.h3);
    takeIfSet(merged.paragraph, other.paragraph);
    takeIfSet(merged.lists, other.lists);
    takeIfSet(merged.code, other.code);
    takeIfSet(merged.placeholder, other.placeholder);
    return merged;
}

std::optional<QColor> quillColorFromHex(const QString& value) {
    if (!value.startsWith(u'#')) {
        return std::nullopt;
    }
    const QStringView body = QStringView(value).mid(1);
    if (body.size() != 6 && body.size() != 8) {
        return std::nullopt;
    }
    // With six digits, the starting 0xFF is shifted up into the alpha byte: "#102030" ends as
    // 0xFF102030. Eight digits bring their own alpha and fill all 32 bits.
    quint32 argb = body.size() == 6 ? 0xFF : 0;
    for (const QChar c : body) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        argb = (argb << 4) | quint32(digit);
    }
    return QColor::fromRgba(argb);
}

QColor quillContrastOn(const QColor& colour) {
    const QRgb rgb = colour.rgb();
    const double luminance = 0.2126 * linearized(qRed(rgb)) + 0.7152 * linearized(qGreen(rgb)) +
                             0.0722 * linearized(qBlue(rgb));
    // Yellow (#FFFF00) has a luminance of about 0.93 and gets black text; pure red has about 0.21
    // and gets white.
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QTextCharFormat quillHighlightContrastStyle(const QString& key, const QJsonValue& value) {
    QTextCharFormat style;
    if (key == QLatin1String("background") && value.isString()) {
        if (const auto background = quillColorFromHex(value.toString())) {
            style.setForeground(quillContrastOn(*background));
        }
    }
    return style;
}

QuillDefaultStyles quillBodyStyles(const QuillDefaultStyles& defaults,
                                   const QTextCharFormat& style) {
    QuillDefaultStyles body;
    body.paragraph = withMergedText(defaults.paragraph, style);
    body.lists = withMergedText(defaults.lists, style);
    return defaults.merge(body);
}
