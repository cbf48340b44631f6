#pragma once

#include "common_widget/painted_text_line.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
struct AppThemeData;

// What one painted chip shows: a pill with fully rounded ends, an optional 16-px icon and one
// line of 12-pt medium text. Chip widgets and painted cards draw the same look.
struct PaintedPillLook {
    QString icon;
    QString text;
    QColor background;
    // Transparent: no outline.
    QColor border;
    QColor ink;
    // The text (with the icon) centred in the pill rather than from its start.
    bool centred = false;
};

namespace painted_pill {

constexpr int kChipHeight = 24;
constexpr int kPillHeight = 28;
constexpr int kIconSize = 16;
constexpr int kPadding = 10;
constexpr int kIconGap = 4;

// 12 pt, medium.
QFont chipFont(const AppThemeData& theme);

// One line's width in `font`, measured once for texts the cards repeat (labels, names, dates).
qreal advance(const QString& text, const QFont& font);
// `text` cut with an ellipsis to `width`, as it stands when it fits.
QString fitted(const QString& text, const QFont& font, qreal width);
// A shaped line shared between the cards that show the same text.
PaintedTextLine line(const QString& text, const QFont& font);

// The pill's natural width (padding, icon, gap and text).
qreal naturalWidth(const PaintedPillLook& look, const QFont& font);

// A pill laid out once for its box: the text cut to fit and shaped.
struct LaidPill {
    PaintedPillLook look;
    QRectF box;
    PaintedTextLine line;
    QRectF textBox;
    QRectF iconBox;
};
LaidPill lay(const PaintedPillLook& look, const QRectF& box, const QFont& font);
void paint(QPainter& painter, const LaidPill& pill);

// A 16-px icon tinted once per colour and pixel ratio, kept for later paints.
void paintIcon(QPainter& painter, const QRectF& box, const QString& icon, const QColor& tint);

} // namespace painted_pill
