/*
 * A header row for a month grid, with arrows, a today button, a title and a box naming the view.
 * Clicks on the arrows and the today button only run the owner's callbacks; the title moves when
 * the owner answers with setShownMonth(). The compact flag is read at construction to pick the
 * sizes, so switching between compact and full needs a new header. Texts go through retranslate(),
 * both for a new month and for a new language.
 */
#include "features/event_calendar/presentation/widgets/month_calendar_header.h"

#include "common_widget/elided_label.h"
#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/theme/app_fonts.h"

#include <QEvent>
#include <QHBoxLayout>

MonthCalendarHeader::MonthCalendarHeader(QDate shownMonth, bool isCompact, Callbacks callbacks,
                                         QWidget* parent)
    : QWidget(parent), month_(shownMonth), compact_(isCompact), callbacks_(std::move(callbacks)) {
    // One side length for the square arrows and the height of the today button and month box, so
    // the row lines up: 32 compact, 36 otherwise.
    const int arrow = compact_ ? 32 : 36;
    CalendarButton::Look arrowLook;
    arrowLook.outlined = true;
    arrowLook.iconSize = compact_ ? 16 : 18;
    arrowLook.paddingX = 0;
    arrowLook.icon = QStringLiteral("assets/svgs/chevron_left_icon.svg");
    previous_ = new CalendarButton(arrowLook, QString(), this);
    // The look is reused with just the icon swapped, so both arrows share outline, icon size and
    // padding.
    arrowLook.icon = QStringLiteral("assets/svgs/chevron_right_icon.svg");
    next_ = new CalendarButton(arrowLook, QString(), this);
    previous_->setFixedSize(arrow, arrow);
    next_->setFixedSize(arrow, arrow);

    CalendarButton::Look todayLook;
    todayLook.outlined = true;
    todayLook.fontSize = compact_ ? 12 : 14;
    today_ = new CalendarButton(todayLook, QString(), this);
    today_->setFixedHeight(arrow);

    title_ = new ElidedLabel(QString(), this);
    title_->setObjectName(QStringLiteral("monthCalendarTitle"));
    AppFonts::apply(*title_, compact_ ? 15 : 22, QFont::Medium);
    title_->setFullTextTooltip(false);

    CalendarButton::Look boxLook;
    boxLook.outlined = true;
    boxLook.icon = QStringLiteral("assets/svgs/chevron_down_icon.svg");
    boxLook.iconAfterText = true;
    boxLook.iconSize = 14;
    boxLook.fontSize = compact_ ? 12 : 14;
    monthBox_ = new CalendarButton(boxLook, QString(), this);
    monthBox_->setFixedHeight(arrow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(today_);
    row->addSpacing(4);
    // The only stretching item: the title takes the width the buttons leave, and it is the part
    // that gives way on a narrow window.
    row->addWidget(title_, 1);
    row->addWidget(monthBox_);

    connect(previous_, &QAbstractButton::clicked, this, [this] {
        // The callbacks are optional; calling an empty std::function would throw, hence the check
        // here and in the two handlers below.
        if (callbacks_.onPrevious) {
            callbacks_.onPrevious();
        }
    });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (callbacks_.onNext) {
            callbacks_.onNext();
        }
    });
    connect(today_, &QAbstractButton::clicked, this, [this] {
        if (callbacks_.onToday) {
            callbacks_.onToday();
        }
    });
    // The "Month" box is a label of the view, not a picker: it does nothing.
    retranslate();
}

void MonthCalendarHeader::setShownMonth(QDate month) {
    month_ = month;
    retranslate();
}

QString MonthCalendarHeader::titleText() const {
    return CalendarDateFormat::format(month_, u"MMMM yyyy", this);
}

void MonthCalendarHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void MonthCalendarHeader::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString title = titleText();
    title_->setFullText(title);
    // The accessible name carries the full title, even when the painted one is cut short.
    title_->setAccessibleName(title);
    today_->setText(texts.eventCalendarTexts().ec_today());
    monthBox_->setText(texts.eventCalendarTexts().ec_month());
    previous_->setAccessibleName(texts.eventCalendarTexts().ec_previous_month());
    next_->setAccessibleName(texts.eventCalendarTexts().ec_next_month());
    // The translated texts may be wider or narrower than before, so the row has to measure these
    // two buttons again.
    today_->updateGeometry();
    monthBox_->updateGeometry();
}
