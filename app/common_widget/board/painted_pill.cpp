/*
 * Measures, lays out and paints small rounded pills with an optional icon and text. A look goes
 * through lay once to become a LaidPill, which paint can then draw repeatedly without measuring.
 * Text widths and tinted icons are kept in static tables without a lock, so all calls must come
 * from one thread.
 */
#include "common_widget/board/painted_pill.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace painted_pill {

qreal advance(const QString& text, const QFont& font) {
    static QHash<QString, qreal> measured;
    // The separator keeps the font's key and the text apart, so two different pairs don't join
    // into the same string.
    const QString key = font.key() + QChar(0x1F) + text;
    auto found = measured.constFind(key);
    if (found != measured.constEnd()) {
        return found.value();
    }
    // The table is emptied as a whole once it has outgrown the limit; widths still in use are
    // simply measured again.
    if (measured.size() > 8192) {
        measured.clear();
    }
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    measured.insert(key, width);
    return width;
}

QString fitted(const QString& text, const QFont& font, qreal width) {
    if (advance(text, font) <= width) {
        return text;
    }
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

PaintedTextLine line(const QString& text, const QFont& font) {
    return PaintedTextLine::shared(text, font, Qt::LayoutDirectionAuto, nullptr);
}

QFont chipFont(const AppThemeData& theme) {
    return AppTheme::font(theme, AppTextStyle{12, 500});
}

// Mirrors the sums in lay: a box of this width leaves exactly the rounded-up text width as room,
// so the text isn't elided.
qreal naturalWidth(const PaintedPillLook& look, const QFont& font) {
    qreal width = 2 * kPadding + std::ceil(advance(look.text, font));
    if (!look.icon.isEmpty()) {
        width += kIconSize + (look.text.isEmpty() ? 0 : kIconGap);
    }
    return width;
}

LaidPill lay(const PaintedPillLook& look, const QRectF& box, const QFont& font) {
    LaidPill pill;
    pill.look = look;
    pill.box = box;
    const qreal iconPart = look.icon.isEmpty() ? 0 : kIconSize + kIconGap;
    // An icon alone in its natural width has no space for the gap, which would make the room
    // negative, so it is held at 0.
    const qreal room = std::max<qreal>(0, box.width() - 2 * kPadding - iconPart);
    const QString shown = fitted(look.text, font, room);
    const qreal textWidth = std::min(room, std::ceil(advance(shown, font)));
    // With no text shown the gap after the icon is taken off again, or a centred icon would sit
    // half a gap too far left.
    const qreal content = iconPart + textWidth - (shown.isEmpty() && iconPart > 0 ? kIconGap : 0);
    qreal x = look.centred ? box.left() + (box.width() - content) / 2 : box.left() + kPadding;
    if (!look.icon.isEmpty()) {
        pill.iconBox = QRectF(x, box.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
        x += iconPart;
    }
    pill.textBox = QRectF(x, box.top(), textWidth + 1, box.height());
    if (!shown.isEmpty()) {
        pill.line = line(shown, font);
    }
    return pill;
}

void paint(QPainter& painter, const LaidPill& pill) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = pill.box.height() / 2;
    // An outline as a filled ring: filling is much cheaper than an anti-aliased stroke.
    painter.setPen(Qt::NoPen);
    // The border colour fills the whole pill and the background covers all but a ring of 1, so
    // this relies on an opaque background. A pill 20 high has an outer radius of 10 and an inner
    // one of 9, which keeps the ring even.
    if (pill.look.border.alpha() > 0) {
        painter.setBrush(pill.look.border);
        painter.drawRoundedRect(pill.box, radius, radius);
        painter.setBrush(pill.look.background);
        painter.drawRoundedRect(pill.box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    } else {
        painter.setBrush(pill.look.background);
        painter.drawRoundedRect(pill.box, radius, radius);
    }
    if (!pill.look.icon.isEmpty()) {
        paintIcon(painter, pill.iconBox, pill.look.icon, pill.look.ink);
    }
    if (!pill.line.isNull()) {
        painter.setPen(pill.look.ink);
        pill.line.draw(painter, pill.textBox);
    }
    painter.restore();
}

void paintIcon(QPainter& painter, const QRectF& box, const QString& icon, const QColor& tint) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The tint's alpha and the pixel ratio are in the key, so a new theme colour or another screen
    // gets its own pixmap.
    const QString key = icon + QLatin1Char('|') + tint.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(box.width()) + QLatin1Char('|') + QString::number(dpr);
    static QHash<QString, QPixmap> tinted;
    auto found = tinted.find(key);
    if (found == tinted.end()) {
        const QSize pixels(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr)));
        QPixmap pixmap(pixels);
        pixmap.fill(Qt::transparent);
        {
            // The ratio is set only after drawing, so the icon is drawn in real pixels: a box 12
            // wide at 1.5 fills 18. The inner scope ends the painter before the pixmap is copied
            // into the table.
            QPainter into(&pixmap);
            CommonSvg::paint(into, QRectF(QPointF(0, 0), QSizeF(pixels)), icon, tint);
        }
        pixmap.setDevicePixelRatio(dpr);
        found = tinted.insert(key, pixmap);
    }
    painter.drawPixmap(box.topLeft(), found.value());
}

} // namespace painted_pill
