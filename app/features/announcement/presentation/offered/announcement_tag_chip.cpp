#include "features/announcement/presentation/offered/announcement_tag_chip.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QFont announcementChipFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(12);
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
    const QFontMetrics metrics(announcementChipFont(font()));
    return {metrics.horizontalAdvance(name_) + 20, metrics.height() + 8};
}

void AnnouncementTagChip::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 20, 20);
    p.setPen(QPen(theme.dividerColor, 0.5));
    p.drawPath(path);
    p.setPen(theme.colorScheme.onSurface);
    p.setFont(announcementChipFont(font()));
    p.drawText(rect(), Qt::AlignCenter, name_);
}
