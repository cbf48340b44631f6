/*
 * Paints the heading and event cards of one day in a single widget, with no child widgets for the
 * cards. setDay replaces the date and events together with one text holder per event; painting,
 * mouse hits and the accessible items then all take their boxes from cardRect, so what is drawn
 * and what reacts cannot drift apart. Taps and accessible presses both end in pressShownItem,
 * which calls the callback.
 */
#include "features/event_calendar/presentation/widgets/event_list_widget.h"

#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kEventListTitleHeight = 30;
constexpr int kEventListTitleGap = 12;

} // namespace

EventListWidget::EventListWidget(QDate date, const QList<EventCalendarUiModel>& events,
                                 std::function<void(const EventCalendarUiModel&)> onEventTap,
                                 QWidget* parent)
    : QWidget(parent), onEventTap_(std::move(onEventTap)) {
    installPaintedCalendarItemsAccessible();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setDay(date, events);
}

void EventListWidget::setDay(QDate date, const QList<EventCalendarUiModel>& events) {
    date_ = date;
    events_ = events;
    // paintEvent indexes texts_ by card, so it must hold as many entries as events_. Fresh entries
    // also keep lines prepared for the former events from being reused.
    texts_.assign(events_.size(), TileTextLines());
    updateGeometry();
    update();
}

QString EventListWidget::titleText() const {
    return CalendarDateFormat::format(date_, u"d MMMM yyyy", this);
}

QString EventListWidget::emptyText() const {
    return AppLocalizations::orEnglish(this).eventCalendarTexts().ec_no_events_for_day();
}

int EventListWidget::cardsTop() const {
    return kEventListTitleHeight + kEventListTitleGap;
}

// Cards fill the rows from left to right. At a width of 400 a card is (400 − 8) ÷ 2 = 196 wide;
// card 3 is in column 1, row 1, so it starts at x = 204 and y = 42 + 78 = 120.
QRect EventListWidget::cardRect(int card) const {
    const int cardWidth = (width() - gap) / 2;
    const int column = card % 2;
    const int row = card / 2;
    return QRect(column * (cardWidth + gap), cardsTop() + row * (cardHeight + gap), cardWidth,
                 cardHeight);
}

QString EventListWidget::cardTimeText(int card) const {
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    const EventCalendarUiModel& event = events_[card];
    return CalendarDateFormat::format(event.start.toLocalTime(), u"h:mm a", localeName) +
           QStringLiteral(" - ") +
           CalendarDateFormat::format(event.end.toLocalTime(), u"h:mm a", localeName);
}

// The width does not matter, because the cards always stand in two columns of fixed height. Five
// events need three rows: 42 + 3 × 70 + 2 × 8 = 268. An empty day reserves 48 px for its message,
// the same height paintEvent centres it in.
int EventListWidget::heightForWidth(int) const {
    if (events_.isEmpty()) {
        return cardsTop() + 48;
    }
    const int rows = int((events_.size() + 1) / 2);
    return cardsTop() + rows * cardHeight + (rows - 1) * gap;
}

QSize EventListWidget::sizeHint() const {
    return QSize(400, heightForWidth(400));
}

bool EventListWidget::shownItem(int slot, PaintedCalendarItem* item, QRect* box) const {
    // For a slot out of range the outputs are left untouched, so callers must look at the result
    // first.
    if (slot < 0 || slot >= cardCount()) {
        return false;
    }
    const EventCalendarUiModel& event = events_[slot];
    item->name = event.title;
    item->description = UtilDateTimeParser::formatDateShortAmPm(event.start) +
                        QStringLiteral(" - ") + UtilDateTimeParser::formatDateShortAmPm(event.end);
    *box = cardRect(slot);
    return true;
}

void EventListWidget::pressShownItem(int slot) {
    if (slot >= 0 && slot < cardCount() && onEventTap_) {
        // The event is copied because the callback may call setDay, which replaces events_ and
        // would leave a reference into the list dangling.
        const EventCalendarUiModel tapped = events_[slot];
        onEventTap_(tapped);
    }
}

void EventListWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Uses the same boxes as the painting. A release in a gap, on the title or beside a lone last
    // card matches no box and does nothing.
    for (int card = 0; card < cardCount(); ++card) {
        if (cardRect(card).contains(event->position().toPoint())) {
            pressShownItem(card);
            return;
        }
    }
}

void EventListWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        // The time texts depend on the language, so the prepared lines are replaced with empty
        // ones, still one per event, and the next paint makes them again.
        texts_.assign(events_.size(), TileTextLines());
        update();
    }
}

void EventListWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    painter.setFont(AppTheme::font(theme, AppTextStyle{20, 600, 1.0}));
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(QRect(0, 0, width(), kEventListTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(titleText(), Qt::ElideRight, width()));
    if (events_.isEmpty()) {
        painter.setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.0}));
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        painter.drawText(QRect(0, cardsTop(), width(), 48), Qt::AlignCenter, emptyText());
        return;
    }
    const QFont titleFont = AppTheme::font(theme, AppTextStyle{16, 600, 1.0});
    const QFont timeFont = AppTheme::font(theme, AppTextStyle{13, 500, 1.0});
    painter.setRenderHint(QPainter::Antialiasing);
    for (int card = 0; card < cardCount(); ++card) {
        const QRect box = cardRect(card);
        painter.setPen(QPen(colors.subtleBorder, 1));
        painter.setBrush(theme.colorScheme.surface);
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(events_[card].color);
        painter.drawRoundedRect(QRect(box.left() + 6, box.top() + 10, 4, box.height() - 20), 2, 2);
        const int textLeft = box.left() + 18;
        // The text begins after the strip and ends 10 px before the card's edge. QRect::right() is
        // left + width − 1, so a card 196 wide at x = 0 gives 195 − 10 − 18 = 167.
        const int inner = box.right() - 10 - textLeft;
        painter.setPen(theme.colorScheme.onSurface);
        // Slot 0 is the title and slot 1 the time; each keeps its own number so that the two do
        // not overwrite each other.
        texts_[card]
            .line(0, events_[card].title, titleFont, inner, this)
            .draw(painter, QRectF(textLeft, box.top() + 12, inner, 24));
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        texts_[card]
            .line(1, cardTimeText(card), timeFont, inner, this)
            .draw(painter, QRectF(textLeft, box.top() + 38, inner, 20));
    }
}
