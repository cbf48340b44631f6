/*
 * Keeps two buttons in step with one flag that says whether the day view is active. A click only
 * reports the wanted view through the callback; the flag changes when the owner calls setDayView,
 * which restyles both buttons. A palette change restyles them too, since the active fill depends
 * on the theme.
 */
#include "features/event_calendar/presentation/widgets/calendar_view_toggle.h"

#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

constexpr QRgb kToggleActiveLight = 0xFFEEEEEE;

} // namespace

CalendarViewToggle::CalendarViewToggle(bool isDayView, std::function<void(bool)> onToggleView,
                                       QWidget* parent)
    : QWidget(parent), dayView_(isDayView), onToggleView_(std::move(onToggleView)) {
    const EventCalendarTexts& texts = AppLocalizations::orEnglish(parent).eventCalendarTexts();
    day_ = new CalendarButton(CalendarButton::Look(), texts.ec_day(), this);
    week_ = new CalendarButton(CalendarButton::Look(), texts.ec_week(), this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(day_);
    row->addWidget(week_);
    for (auto [button, day] : {std::pair{day_, true}, std::pair{week_, false}}) {
        button->setFixedHeight(32);
        button->setMinimumWidth(64);
        // The lambda outlives this iteration, so it captures its own copy of the flag.
        const bool reportsDay = day;
        connect(button, &QAbstractButton::clicked, this, [this, reportsDay] {
            if (onToggleView_) {
                onToggleView_(reportsDay);
            }
        });
    }
    // Runs last because it styles both buttons, which must exist by then.
    restyle();
}

// Does not call the callback, so an owner may call this from within onToggleView without starting
// a loop.
void CalendarViewToggle::setDayView(bool isDayView) {
    dayView_ = isDayView;
    restyle();
}

void CalendarViewToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours are stored in each button's look and would otherwise stay those of the earlier
    // theme.
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
}

void CalendarViewToggle::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor active =
        theme.isDark() ? appColors(theme).divider : QColor::fromRgba(kToggleActiveLight);
    for (auto [button, day] : {std::pair{day_, true}, std::pair{week_, false}}) {
        // Each button is paired with the flag value it stands for, so exactly one of the two
        // matches dayView_.
        const bool isActive = day == dayView_;
        // Starting from a fresh look drops the fill that a formerly active button had.
        CalendarButton::Look look;
        look.outlined = true;
        look.radius = 6;
        look.fontSize = 13;
        look.fontWeight = isActive ? 600 : 400;
        if (isActive) {
            look.fill = active;
        }
        button->setLook(look);
        button->setCheckable(true);
        button->setChecked(isActive);
    }
}
