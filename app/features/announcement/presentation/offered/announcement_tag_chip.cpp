/*
 * Draws a tag name inside a thin outlined pill, either as a widget or straight into a caller's
 * painter. The widget's size hint and paint event go through the same static functions that
 * painted cards use, so one font, padding and outline serve both forms.
 */
#include "features/announcement/presentation/offered/announcement_tag_chip.h"

#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QFont announcementChipFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(AppTextScale::scaled(12));
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

AnnouncementTagChip::AnnouncementTagChip(const QString& name, QWidget* parent)
    : QWidget(parent), name_(name) {
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AnnouncementTagChip::sizeHint() const {
    return sizeFor(name_, font());
}

QSize AnnouncementTagChip::sizeFor(const QString& name, const QFont& base) {
    const QFontMetrics metrics(announcementChipFont(base));
    // Padding totals, as the text is centred: 10 pixels on each side and 4 above and below. A name
    // 40 wide in a font 15 high gives 60 by 23.
    return {metrics.horizontalAdvance(name) + 20, metrics.height() + 8};
}

void AnnouncementTagChip::paint(QPainter& painter, const QRectF& box, const QString& name,
                                const QFont& base, const QColor& rim, const QColor& ink) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half the 0.5 pen so the outline stays inside the box. Qt limits the radius to half
    // the height, so a lower box gets round ends.
    path.addRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 20, 20);
    painter.setPen(QPen(rim, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(ink);
    painter.setFont(announcementChipFont(base));
    painter.drawText(box, Qt::AlignCenter, name);
    painter.restore();
}

void AnnouncementTagChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    paint(p, QRectF(rect()), name_, font(), theme.dividerColor, theme.colorScheme.onSurface);
}
