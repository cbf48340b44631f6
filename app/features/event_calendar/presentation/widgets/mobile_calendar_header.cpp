/*
 * A phone header row turns clicks on four buttons into optional callbacks and shows a date as
 * separate month and year labels. It changes neither date nor mode by itself: the owner reacts to
 * a callback and then calls setDate() or setMode(). Label texts and accessible names come from
 * retranslate(), which runs at construction, on a new date and on a language change.
 */
#include "features/event_calendar/presentation/widgets/mobile_calendar_header.h"

#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

MobileCalendarHeader::MobileCalendarHeader(QDate date, CalendarViewMode mode, Callbacks callbacks,
                                           QWidget* parent)
    : QWidget(parent), date_(date), callbacks_(std::move(callbacks)) {
    CalendarButton::Look iconLook;
    iconLook.paddingX = 0;
    iconLook.iconSize = 24;
    iconLook.icon = QStringLiteral("assets/svgs/hamburger_menu_icon.svg");
    menu_ = new CalendarButton(iconLook, QString(), this);
    menu_->setFixedSize(32, 32);
    iconLook.iconSize = 28;
    iconLook.icon = modeIcon(mode);
    mode_ = new CalendarButton(iconLook, QString(), this);
    mode_->setFixedSize(36, 36);

    CalendarButton::Look labelLook;
    labelLook.icon = QStringLiteral("assets/svgs/chevron_down_icon.svg");
    labelLook.iconAfterText = true;
    labelLook.iconSize = 12;
    labelLook.fontSize = 14;
    labelLook.paddingX = 4;
    month_ = new CalendarButton(labelLook, QString(), this);
    year_ = new CalendarButton(labelLook, QString(), this);

    auto* row = new QHBoxLayout(this);
    // The bottom margin is one pixel larger than the top one, which keeps the buttons off the
    // border line painted in the last pixel row.
    row->setContentsMargins(12, 6, 12, 7);
    row->setSpacing(8);
    row->addWidget(menu_);
    row->addWidget(month_);
    row->addStretch(1);
    row->addWidget(year_);
    row->addWidget(mode_);

    // Takes a pointer to a member of Callbacks, so one lambda serves the four buttons. The member
    // is looked up at click time, and an empty callback makes the click do nothing.
    const auto wire = [this](CalendarButton* button, std::function<void()> Callbacks::*action) {
        connect(button, &QAbstractButton::clicked, this, [this, action] {
            if (callbacks_.*action) {
                (callbacks_.*action)();
            }
        });
    };
    wire(menu_, &Callbacks::onMenu);
    wire(month_, &Callbacks::onMonthLabel);
    wire(year_, &Callbacks::onYearLabel);
    wire(mode_, &Callbacks::onViewMode);
    // Must follow the creation of the four buttons, which start with empty texts and are all used
    // in there.
    retranslate();
}

QString MobileCalendarHeader::modeIcon(CalendarViewMode mode) {
    switch (mode) {
    case CalendarViewMode::daily:
        return QStringLiteral("assets/svgs/calendar_view_day.svg");
    case CalendarViewMode::weekly:
        return QStringLiteral("assets/svgs/calendar_view_week.svg");
    case CalendarViewMode::monthly:
        break;
    }
    // Reached by monthly through its break, and also the fallback for a value outside the three
    // cases.
    return QStringLiteral("assets/svgs/calendar_view_month.svg");
}

void MobileCalendarHeader::setDate(QDate date) {
    date_ = date;
    retranslate();
}

// The mode itself is not stored; it lives on only as the button's icon. Starting from the button's
// current look keeps the icon size and padding set in the constructor.
void MobileCalendarHeader::setMode(CalendarViewMode mode) {
    CalendarButton::Look look = mode_->look();
    look.icon = modeIcon(mode);
    mode_->setLook(look);
}

void MobileCalendarHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void MobileCalendarHeader::retranslate() {
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    month_->setText(CalendarDateFormat::format(date_, u"MMMM", localeName));
    year_->setText(CalendarDateFormat::format(date_, u"yyyy", localeName));
    // A new month name or language can change the text's width, so the layout is told to ask for
    // the size hints again.
    month_->updateGeometry();
    year_->updateGeometry();
    const EventCalendarTexts& texts = AppLocalizations::orEnglish(this).eventCalendarTexts();
    menu_->setAccessibleName(texts.ec_menu());
    mode_->setAccessibleName(texts.ec_view_mode());
}

void MobileCalendarHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), appColors(this).subtleBorder);
}
