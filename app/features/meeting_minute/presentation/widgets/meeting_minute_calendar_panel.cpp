#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal kCalendarPanelRadius = 6;
}

MeetingMinuteCalendarPanel::MeetingMinuteCalendarPanel(bool shadow, int padding, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), shadow_(shadow) {
    // The border stays visible around content that fills the panel.
    const int inset = qMax(1, padding);
    layout_->setContentsMargins(inset, inset, inset, inset);
    layout_->setSpacing(0);
    applyShadow();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        applyShadow();
        update();
    });
}

void MeetingMinuteCalendarPanel::applyShadow() {
    if (!shadow_) {
        return;
    }
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(this);
        effect->setBlurRadius(16);
        effect->setOffset(0, 2);
        setGraphicsEffect(effect);
    }
    QColor color = ThemeController::themeOf(this).colorScheme.primary;
    color.setAlphaF(0.10);
    effect->setColor(color);
}

void MeetingMinuteCalendarPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(appColors(this).divider, 1));
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(box, kCalendarPanelRadius, kCalendarPanelRadius);
}

QWidget* meetingMinuteViewHeader(const QWidget* context, QLabel* title, QLabel* subtitle,
                                 int titleSize, QWidget* trailing, const QString& name) {
    auto* header = new QWidget;
    header->setObjectName(name + QStringLiteral("Header"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title->setObjectName(name + QStringLiteral("Title"));
    AppFonts::apply(*title, titleSize, QFont::DemiBold);
    texts->addWidget(title);
    AppFonts::apply(*subtitle, 12, QFont::Normal);
    QPalette palette = subtitle->palette();
    palette.setColor(QPalette::WindowText,
                     ThemeController::themeOf(context).colorScheme.onSurfaceVariant());
    subtitle->setPalette(palette);
    texts->addWidget(subtitle);
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(trailing, 0, Qt::AlignVCenter);
    return header;
}
