/*
 * Draws an elevated date pill whose day and visibility come from the chat's scroll state. Two
 * inputs decide whether it shows: apply records whether there is a day to show during a scroll,
 * and setCovered whether a day row lies beneath. updateShown joins them and starts a fade when the
 * result changes. The text is kept in text_, so it outlives the day during a fade-out, and
 * fitToText must follow each change of it.
 */
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"

#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/widgets/chat_page/chat_opacity_fade.h"
#include "features/conversation/presentation/widgets/chat_page/date_pill.h"

#include "l10n/app_localizations.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <QPainter>

FloatingDatePill::FloatingDatePill(ProviderContainer& container, const QString& slug,
                                   QWidget* parent)
    : QWidget(parent), time_(container.timeSource()),
      fade_(new ChatOpacityFade(this, container.timeSource())) {
    // The pill lies over the list, so clicks and wheel turns have to reach the rows below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const ChatScrollState& state = container.read(chatScrollProvider(slug)).state();
    apply(state.topVisibleDay, state.isFloatingDayVisible);
    // What is there when the pill is made shows without a fade.
    fade_->jumpTo(shown_ ? 1 : 0);
    container.listen(chatScrollProvider(slug), this, [this](const ChatScrollState& next) {
        apply(next.topVisibleDay, next.isFloatingDayVisible);
    });
}

std::optional<int> FloatingDatePill::topVisibleIndex(const QList<ItemPosition>& positions,
                                                     int count) {
    std::optional<int> top;
    for (const ItemPosition& position : positions) {
        // Edges are fractions of the viewport, 0 at the bottom and 1 at the top, and a row that
        // just touches one is outside. With row 4 at 0.4 to 0.9, row 5 at 0.9 to 1.2 and row 6
        // from 1.2, the result is 5, or 4 if count is 5. No match gives an empty result.
        if (position.itemLeadingEdge < 1.0 && position.itemTrailingEdge > 0.0 &&
            position.index < count && (!top || position.index > *top)) {
            top = position.index;
        }
    }
    return top;
}

bool FloatingDatePill::isUserDriven(const ListScrollNotification& notification) {
    return notification.kind == ListScrollNotification::Kind::update && notification.depth == 0 &&
           notification.userDriven;
}

void FloatingDatePill::apply(const std::optional<QDate>& day, bool visible) {
    if (day) {
        day_ = day;
        // Fading out keeps the last day's text.
        text_ = DatePill::formatDate(AppLocalizations::orEnglish(this), *day,
                                     time_.now().toLocalTime().date());
        setAccessibleName(text_);
    }
    // A visible state without a day does not show the pill.
    visible_ = day.has_value() && visible;
    updateShown();
    fitToText();
    update();
}

void FloatingDatePill::setCovered(bool covered) {
    if (covered != covered_) {
        covered_ = covered;
        updateShown();
    }
}

void FloatingDatePill::updateShown() {
    const bool show = visible_ && !covered_;
    // Scrolling calls this again and again; acting on a change alone lets a running fade finish.
    if (show != shown_) {
        shown_ = show;
        fade_->fadeTo(show ? 1 : 0);
    }
}

void FloatingDatePill::followDayRows(const PositionedList& list,
                                     const QList<ItemPosition>& positions,
                                     const std::function<bool(int)>& isDayRow) {
    // pos() is in the parent's coordinates, and mapFrom needs that parent to be an ancestor of the
    // list.
    const QRect pill(list.mapFrom(parentWidget(), pos()), size());
    setCovered(coversDayRow(pill, positions, list.height(), isDayRow));
}

bool FloatingDatePill::coversDayRow(const QRect& pill, const QList<ItemPosition>& positions,
                                    int extent, const std::function<bool(int)>& isDayRow) {
    if (extent <= 0 || pill.isEmpty()) {
        return false;
    }
    for (const ItemPosition& position : positions) {
        if (!isDayRow(position.index)) {
            continue;
        }
        // Edges are fractions from the bottom of the reversed list.
        const double top = extent * (1 - position.itemTrailingEdge);
        // In a list 600 high, a row from 0.85 to 0.9 spans y 60 to 90. A pill at y 50 and 36 high
        // ends at 86, so the two overlap; merely touching does not count.
        const double bottom = extent * (1 - position.itemLeadingEdge);
        if (top < pill.y() + pill.height() && bottom > pill.y()) {
            return true;
        }
    }
    return false;
}

void FloatingDatePill::fitToText() {
    updateGeometry();
    // The page places the pill once; a longer day name must not be cut, so it grows about
    // the centre it was given.
    const QSize wanted = sizeHint();
    const QRect placed = geometry();
    if (placed.width() > 0 && wanted != placed.size()) {
        // Half the difference moves the left edge: 80 wide at x 100 becomes 100 wide at x 90,
        // still centred on 140. The top stays put.
        setGeometry(placed.x() + (placed.width() - wanted.width()) / 2, placed.y(), wanted.width(),
                    wanted.height());
    }
}

void FloatingDatePill::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The stored text has to be rebuilt in the new language. day_ keeps the last known day, so
    // this works for a hidden or fading pill too.
    if (event->type() == QEvent::LanguageChange && day_) {
        text_ = DatePill::formatDate(AppLocalizations::orEnglish(this), *day_,
                                     time_.now().toLocalTime().date());
        setAccessibleName(text_);
        fitToText();
        update();
    }
}

double FloatingDatePill::opacity() const {
    return fade_->opacity();
}

QSize FloatingDatePill::sizeHint() const {
    return DatePill::pillSize(*this, text_, true);
}

void FloatingDatePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DatePill::paintPill(painter, rect(), text_, *this, true);
}
