/*
 * Draws a scrolling list of notifications, grouped by day, without a widget per row. setItems
 * keeps the loaded items and stores the indexes that pass the filter; relayout turns those into
 * entries, one per day title and one per tile, ordered by their top. Heights begin as estimates
 * and are measured exactly when a tile comes near the screen. Painting, hit tests and the
 * accessible rows read the same entries, and clicks and accessible actions meet in activateRow and
 * activateMarkRead. Changes mark the layout dirty; while the view is hidden the work waits until
 * it is shown.
 */
#include "features/notification/presentation/widgets/notification_list_view.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "features/notification/presentation/utils/notification_event_filter_x.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notification_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kListTileSide = 16;
constexpr int kListTileVertical = 14;
constexpr int kListIconGap = 12;
constexpr int kListRightColumn = 118;
constexpr int kListTitleTop = 16;
constexpr int kListTitleBottom = 10;
constexpr int kListGroupTitleLine = 20;
constexpr int kListFooterLoading = 52;
// Padding 16, message 34, gap 8, retry button 30 and padding 16 make 104. paintFooter and
// retryRect repeat these numbers, so they have to change together.
constexpr int kListFooterFailed = 16 + 34 + 8 + 30 + 16;

QFont viewFont(const QWidget* view, int size, int weight) {
    QFont font = AppTheme::font(ThemeController::themeOf(view), AppTextStyle{size, weight, 1.0});
    font.setPixelSize(AppTextScale::scaled(size));
    return font;
}

// Describes one place on screen rather than one notification: the slot counts from the first
// visible row, so the same object speaks for another item after a scroll. The row is worked out
// anew on each call.
class NotificationListRowAccessible final : public ActionablePaintedItemAccessible {
public:
    NotificationListRowAccessible(NotificationListView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    // An unread row offers a second action besides press. The name is the translated label, and
    // doAction compares against that same text.
    QStringList actionNames() const override {
        if (!isValid()) {
            return {};
        }
        QStringList names{pressAction()};
        if (!view_->itemAt(row()).isRead) {
            names.append(view_->markReadActionName());
        }
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        if (name == pressAction()) {
            view_->activateRow(row());
        } else if (name == view_->markReadActionName()) {
            view_->activateMarkRead(row());
        }
    }
    // Also covers a destroyed view, since the guarded pointer becomes null, and a slot past the
    // last visible row. The other methods check this before they touch the view.
    bool isValid() const override { return view_ && row() >= 0; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const NotificationItem& item = view_->itemAt(row());
        if (kind == QAccessible::Name) {
            return item.title;
        }
        // The day's group comes first, as the list shows it above the tile.
        return kind == QAccessible::Description
                   ? view_->dayTitleOf(row()) + QStringLiteral(", ") + item.subtitle
                   : QString();
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->tileRect(row()), view_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !view_ || !view_->isVisible();
        return state;
    }

private:
    // With rows 5 to 8 on screen, slot 0 is row 5 and slot 3 is row 8. Slot 4 gives -1, which
    // makes the object invalid.
    int row() const {
        if (!view_) {
            return -1;
        }
        const auto [first, count] = view_->visibleRows();
        return slot_ < count ? first + slot_ : -1;
    }

    QPointer<NotificationListView> view_;
    int slot_;
};

} // namespace

NotificationListView::NotificationListView(Filter filter, QWidget* parent)
    : QAbstractScrollArea(parent), filter_(filter), spinner_(new QTimer(this)) {
    // A static local is initialised once, so the accessibility factory is installed by the first
    // list created and not again by later ones.
    static const bool described = [] {
        QAccessible::installFactory(
            paintedRowsFactory<NotificationListView, NotificationListRowAccessible>);
        return true;
    }();
    Q_UNUSED(described);
    setObjectName(QStringLiteral("notificationList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Without tracking, move events arrive only while a button is held, and the pointer cursor
    // over tiles would not follow the mouse.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(36);
    spinner_->setInterval(16);
    connect(spinner_, &QTimer::timeout, this, [this] {
        // Six degrees every 16 ms make a full turn in 60 steps, about one second. The remainder
        // keeps the angle below 360.
        spinAngle_ = std::fmod(spinAngle_ + 6, 360);
        viewport()->update();
    });
}

NotificationListView::~NotificationListView() = default;

// Replaces the whole list. The rows hold indexes into the loaded items, so the two must always be
// renewed together. The given time is kept as the reference for "Today" and for the ages shown on
// the tiles.
void NotificationListView::setItems(QList<NotificationItem> loaded, const QDateTime& now) {
    loaded_ = std::move(loaded);
    rows_.clear();
    rows_.reserve(loaded_.size());
    for (int i = 0; i < loaded_.size(); ++i) {
        const bool read = loaded_.at(i).isRead;
        // With the read filter the right side is true and read items pass. With any filter other
        // than all or read it is false, so unread items pass.
        if (filter_ == Filter::all || read == (filter_ == Filter::read)) {
            rows_.append(i);
        }
    }
    now_ = now;
    dirty_ = true;
    // A hidden view just stays dirty; showEvent or the next paint does the layout.
    if (isVisible()) {
        ensureLayout();
    }
    viewport()->update();
}

// The row goes through its entry to the group title. An unknown row, or one not laid out yet,
// gives an empty text.
QString NotificationListView::dayTitleOf(int row) const {
    if (row < 0 || row >= entryOfItem_.size() || entryOfItem_.at(row) < 0) {
        return {};
    }
    return groupTitles_.value(entries_.at(entryOfItem_.at(row)).group);
}

// The ids come in the order of the loaded list, not in the order of the day groups.
QStringList NotificationListView::shownIds() const {
    QStringList ids;
    for (const int at : rows_) {
        ids.append(loaded_.at(at).id);
    }
    return ids;
}

// The footer's height is part of the content height, so a change needs a new layout, and the
// spinner has to start or stop with it. A repeated call with the same values returns early.
void NotificationListView::setFooter(Footer footer, const QString& message) {
    if (footer == footer_ && message == footerMessage_) {
        return;
    }
    footer_ = footer;
    footerMessage_ = message;
    dirty_ = true;
    if (isVisible()) {
        ensureLayout();
    }
    updateSpinner();
    viewport()->update();
}

void NotificationListView::setOnTap(std::function<void(const NotificationItem&)> onTap) {
    onTap_ = std::move(onTap);
}

void NotificationListView::setOnMarkRead(std::function<void(const NotificationItem&)> onMarkRead) {
    onMarkRead_ = std::move(onMarkRead);
}

void NotificationListView::setOnRetry(std::function<void()> onRetry) {
    onRetry_ = std::move(onRetry);
}

void NotificationListView::setOnNearEnd(std::function<void()> onNearEnd) {
    onNearEnd_ = std::move(onNearEnd);
}

namespace {

QString groupTitleOf(const QDate& day, const QDate& today) {
    return day == today ? QStringLiteral("Today")
                        : QLocale(QLocale::English).toString(day, QStringLiteral("dd MMM yyyy"));
}

} // namespace

// Groups appear in the order in which their day is first met, and items keep their order inside
// them. Days may be mixed: items of days A, B, A give group A with two items, then group B with
// one.
QList<NotificationDateGroup> NotificationListView::groupByDate(const QList<NotificationItem>& items,
                                                               const QDateTime& now) {
    const QDate today = now.date();
    QList<NotificationDateGroup> groups;
    // Maps a day to its position in the result. Positions stay valid while groups are appended,
    // which pointers into the list would not.
    QHash<QString, qsizetype> at;
    for (const NotificationItem& item : items) {
        const QDate day = item.createdAt.date();
        const bool isToday = day == today;
        const QString key =
            isToday ? QStringLiteral("today") : day.toString(QStringLiteral("yyyy-MM-dd"));
        auto found = at.find(key);
        if (found == at.end()) {
            const QString title = groupTitleOf(day, today);
            found = at.insert(key, groups.size());
            groups.append(NotificationDateGroup{title, {}});
        }
        groups[*found].items.append(item);
    }
    return groups;
}

// Ages are cut down, not rounded. 90 seconds read "1 Min Ago", 59 minutes 59 seconds still "59 Min
// Ago", and 23 and a half hours "23 Hr Ago". From 24 hours on the English short month and the day
// are shown, without a year.
QString NotificationListView::formatTime(const QDateTime& createdAt, const QDateTime& now) {
    // A creation time ahead of this clock reads as just now.
    const qint64 us = std::max<qint64>(0, createdAt.msecsTo(now)) * 1000;
    const qint64 minutes = us / 60'000'000;
    if (minutes < 60) {
        return QStringLiteral("%1 Min Ago").arg(minutes);
    }
    const qint64 hours = us / 3'600'000'000;
    if (hours < 24) {
        return QStringLiteral("%1 Hr Ago").arg(hours);
    }
    const QDate day = createdAt.date();
    return QStringLiteral("%1 %2")
        .arg(QLocale(QLocale::English).monthName(day.month(), QLocale::ShortFormat))
        .arg(day.day());
}

// There is no default case, so a compiler that warns about unhandled enum values can point out a
// new type here. The return after the switch catches values outside the enum.
QString NotificationListView::defaultBadgeLabel(NotificationType type,
                                                const NotificationTexts& texts) {
    using T = NotificationType;
    switch (type) {
    case T::defaultType:
        return texts.noti_en_badge_notification();
    case T::comment:
        return texts.noti_en_badge_comment();
    case T::taskAssigned:
        return texts.noti_en_badge_task_created();
    case T::mention:
        return texts.noti_en_badge_view_detail_arrow();
    case T::privateMessage:
        return texts.noti_badge_message();
    case T::messageReplied:
        return texts.noti_badge_reply();
    case T::messageCommented:
        return texts.noti_badge_comment();
    case T::messageReacted:
        return texts.noti_badge_reaction();
    case T::messageBuzzed:
        return texts.noti_badge_view_detail() + QStringLiteral(" →");
    case T::companyMemberJoined:
        return texts.noti_en_badge_member();
    case T::conversationMemberJoined:
        return texts.noti_en_badge_joined();
    case T::conversationInvitation:
        return texts.noti_en_badge_invitation();
    case T::conversationInvitationAccepted:
        return texts.noti_en_badge_accepted();
    case T::conversationExternalInvitation:
    case T::directChatExternalInvitation:
    case T::workRequestClientInvited:
        return texts.noti_badge_invitation();
    case T::calendarReminder:
        return texts.noti_badge_reminder();
    case T::companyMemory:
        return texts.noti_badge_announcement();
    case T::workRequestAwaitingDecision:
    case T::workRequestStatusChanged:
    case T::workRequestDecided:
    case T::workRequestOverdue:
    case T::workRequestReceived:
        return texts.noti_badge_ticket();
    case T::workRequestTaskAssigned:
    case T::workRequestTaskDueSoon:
    case T::workRequestTaskOverdue:
    case T::workRequestTaskUpdated:
    case T::workRequestTaskUnassigned:
    case T::workRequestTaskStatusChanged:
    case T::workRequestTaskCompleted:
        return texts.noti_badge_task();
    case T::workRequestCommented:
        return texts.noti_badge_comment();
    }
    return texts.noti_en_badge_notification();
}

// An item's own label wins if it is present and not empty; otherwise the type decides.
QString NotificationListView::badgeLabel(const NotificationItem& item,
                                         const NotificationTexts& texts) {
    return item.badgeLabel && !item.badgeLabel->isEmpty() ? *item.badgeLabel
                                                          : defaultBadgeLabel(item.type, texts);
}

// What remains of the card after the side paddings, the icon circle, its gap and the right column.
// The lower bound of 40 keeps a very narrow view from passing a zero or negative width to the text
// measuring. Measuring and painting both use this value, so lines break at the same places.
int NotificationListView::textWidth() const {
    const int card = viewport()->width() - 2 * kSideInset;
    return std::max(40, card - 2 * kListTileSide - kIconCircle - kListIconGap - kListRightColumn);
}

// Returns the cached height and day for the item, or stores an estimate. Hashes of title and
// subtitle and the creation time tell whether the entry still fits its id. The result refers into
// the hash, so a later call that inserts can invalidate it.
NotificationListView::Measured& NotificationListView::measured(const NotificationItem& item) {
    const size_t textKey = qHash(item.title) ^ (qHash(item.subtitle) * 31);
    // The date and time as stored: read without a time-zone conversion, which costs a look
    // at the system's zone for every item.
    const QDate date = item.createdAt.date();
    const qint64 createdMs =
        date.toJulianDay() * 86'400'000 + item.createdAt.time().msecsSinceStartOfDay();
    auto found = measured_.find(item.id);
    if (found != measured_.end() && found->textKey == textKey && found->createdMs == createdMs) {
        return *found;
    }
    // Made on first use and dropped in changeEvent together with the cached heights.
    // measureExactly relies on that pairing: a cached item implies that the metrics exist.
    if (!titleMetrics_) {
        titleMetrics_.emplace(viewFont(this, 14, 600));
        subtitleMetrics_.emplace(viewFont(this, 13, 400));
    }
    // One line of each until the tile comes near the screen and is measured.
    int text = titleMetrics_->height();
    if (!item.subtitle.isEmpty()) {
        text += 4 + subtitleMetrics_->height();
    }
    Measured next;
    next.textKey = textKey;
    next.createdMs = createdMs;
    next.day = date.toJulianDay();
    // The icon circle sets a minimum, so a tile with little text is still as high as the circle
    // plus 14 above and below.
    next.height = 2 * kListTileVertical + std::max(kIconCircle, text);
    return *measured_.insert(item.id, next);
}

// Replaces the estimate by the wrapped height, once per cached item. The result is true just when
// the entry's height changed, which tells the caller that the tops below it are out of date.
bool NotificationListView::measureExactly(Entry& entry) {
    const NotificationItem& item = itemAt(entry.item);
    Measured& known = measured(item);
    if (known.exact) {
        return false;
    }
    const int width = textWidth();
    const auto measure = [width](const QFontMetrics& metrics, const QString& text) {
        // Most lines fit on one line: measured without the wrapping pass.
        if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width) {
            return metrics.height();
        }
        // The large height leaves the wrapping unlimited, so the rectangle returned is as high as
        // the text needs.
        return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    };
    int text = measure(*titleMetrics_, item.title);
    if (!item.subtitle.isEmpty()) {
        text += 4 + measure(*subtitleMetrics_, item.subtitle);
    }
    known.exact = true;
    known.height = 2 * kListTileVertical + std::max(kIconCircle, text);
    if (known.height == entry.height) {
        return false;
    }
    entry.height = known.height;
    return true;
}

// Growing one tile shifts the ones after it, which changes what lies within the window, so the
// pass repeats until no height changes, four times at most. Measuring also reaches kNearEnd below
// the viewport, ahead of a scroll downwards.
void NotificationListView::measureOnScreen() {
    // Tiles measured on screen may grow; those below move down, those above stay.
    for (int pass = 0; pass < 4; ++pass) {
        // Read again on each pass, since setRange below may have moved the value.
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height() + kNearEnd;
        bool changed = false;
        int y = 0;
        for (Entry& entry : entries_) {
            entry.top = y;
            if (entry.item >= 0 && y + entry.height >= top && y < bottom) {
                // The call stands on the left of the "or" so that it runs for every tile in the
                // window. The other way round it would be skipped after the first change.
                changed = measureExactly(entry) || changed;
            }
            // The extra pixel is the divider between two tiles of a group. There is none after a
            // title or after the last tile.
            y += entry.height + (entry.item >= 0 && !entry.lastInGroup ? 1 : 0);
        }
        contentHeight_ = y + footerHeight();
        QScrollBar* bar = verticalScrollBar();
        // setRange may clamp the value and announce it, which would lead to scrollContentsBy and
        // the near-end callback in the middle of a layout or paint.
        const QSignalBlocker quiet(bar);
        bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
        if (!changed) {
            return;
        }
    }
}

// An empty list has no footer, whatever state is set. retryRect, paintEvent and updateSpinner
// apply the same rule.
int NotificationListView::footerHeight() const {
    if (rows_.isEmpty()) {
        return 0;
    }
    switch (footer_) {
    case Footer::none:
        return 0;
    case Footer::loading:
        return kListFooterLoading;
    case Footer::failed:
        return kListFooterFailed;
    }
    return 0;
}

void NotificationListView::ensureLayout() {
    if (dirty_ || laidOutWidth_ != viewport()->width()) {
        relayout();
    }
}

// Works in two steps: sort the rows into days, then stack titles and tiles from top to bottom.
// Wrapping depends on the width, so cached heights are dropped when the width changed and kept
// otherwise.
void NotificationListView::relayout() {
    if (laidOutWidth_ != viewport()->width()) {
        measured_.clear();
        laidOutWidth_ = viewport()->width();
    }
    dirty_ = false;
    const QDate today = now_.date();
    // The items of each day in list order, the days in the order they first appear.
    QList<QList<int>> days;
    QList<qint64> dayOf;
    QHash<qint64, qsizetype> dayIndex;
    for (int i = 0; i < rows_.size(); ++i) {
        const qint64 day = measured(itemAt(i)).day;
        auto found = dayIndex.constFind(day);
        if (found == dayIndex.constEnd()) {
            found = dayIndex.insert(day, days.size());
            days.append(QList<int>());
            dayOf.append(day);
        }
        days[*found].append(i);
    }
    groupTitles_.clear();
    entries_.clear();
    entries_.reserve(rows_.size() + days.size());
    // Maps a row to its entry, the reverse of the entry's item field. Titles have -1 as their
    // item.
    entryOfItem_ = QList<int>(rows_.size(), -1);
    int y = 0;
    for (int g = 0; g < days.size(); ++g) {
        groupTitles_.append(groupTitleOf(QDate::fromJulianDay(dayOf.at(g)), today));
        const int titleHeight = kListTitleTop + kListGroupTitleLine + kListTitleBottom;
        entries_.append(Entry{y, titleHeight, -1, g, false, false});
        y += titleHeight;
        const QList<int>& members = days.at(g);
        for (int m = 0; m < members.size(); ++m) {
            const int item = members.at(m);
            // The loop that sorted the rows into days has put every row into the cache, so this
            // lookup finds it without hashing the texts again.
            const int height = measured_.value(itemAt(item).id).height;
            const bool last = m == members.size() - 1;
            entryOfItem_[item] = int(entries_.size());
            entries_.append(Entry{y, height, item, g, m == 0, last});
            // The title takes 16 + 20 + 10 = 46. Two tiles of 60 below it get the tops 46 and 107,
            // because of the divider pixel, and the next day starts at 167.
            y += height + (last ? 0 : 1);
        }
    }
    contentHeight_ = y + footerHeight();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
    measureOnScreen();
}

int NotificationListView::contentHeight() {
    ensureLayout();
    return contentHeight_;
}

// Entries are sorted by top, so a binary search finds the first one below the point and the step
// back gives the candidate. With a tile at top 46 and height 54, y = 99 hits it, but y = 100 is
// the divider and gives -1.
int NotificationListView::entryAtY(int contentY) const {
    auto it = std::upper_bound(entries_.begin(), entries_.end(), contentY,
                               [](int y, const Entry& entry) { return y < entry.top; });
    if (it == entries_.begin()) {
        return -1;
    }
    --it;
    return contentY < it->top + it->height ? int(it - entries_.begin()) : -1;
}

// Gives the first visible row and a count; rows 5 to 8 give {5, 4}. Titles are skipped. While the
// layout is dirty the entries may not match the rows, so nothing is reported.
std::pair<int, int> NotificationListView::visibleRows() const {
    if (entries_.isEmpty() || dirty_) {
        return {0, 0};
    }
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    auto it = std::upper_bound(entries_.begin(), entries_.end(), top,
                               [](int y, const Entry& entry) { return y < entry.top; });
    // The entry that covers the upper edge usually starts above it, so the search result is one
    // too far.
    if (it != entries_.begin()) {
        --it;
    }
    int first = -1;
    int last = -1;
    for (; it != entries_.end() && it->top < bottom; ++it) {
        if (it->item < 0) {
            continue;
        }
        first = first < 0 ? it->item : first;
        last = it->item;
    }
    return first < 0 ? std::pair{0, 0} : std::pair{first, last - first + 1};
}

// In viewport coordinates, so the result moves with the scroll position and may lie outside the
// visible part.
QRect NotificationListView::tileRect(int item) const {
    if (item < 0 || item >= entryOfItem_.size() || entryOfItem_.at(item) < 0) {
        return {};
    }
    const Entry& entry = entries_.at(entryOfItem_.at(item));
    return {kSideInset, entry.top - verticalScrollBar()->value(),
            viewport()->width() - 2 * kSideInset, entry.height};
}

QRect NotificationListView::readIconRect(int item) const {
    const QRect tile = tileRect(item);
    if (tile.isNull() || itemAt(item).isRead) {
        return {};
    }
    // QRect::right() is left + width - 1, hence the + 1. The rectangle lands where paintTile draws
    // the icon.
    return {tile.right() - kListTileSide - kReadIcon + 1, tile.top() + kListTileVertical, kReadIcon,
            kReadIcon};
}

// Counts up from the end of the content, where the footer sits, then down past padding, message
// and gap: 16 + 34 + 8 = 58. An empty rectangle contains no point, so hit tests fail while there
// is no button.
QRect NotificationListView::retryRect() const {
    if (rows_.isEmpty() || footer_ != Footer::failed) {
        return {};
    }
    const int top = contentHeight_ - kListFooterFailed - verticalScrollBar()->value();
    return {(viewport()->width() - 100) / 2, top + 16 + 34 + 8, 100, 30};
}

QString NotificationListView::markReadActionName() const {
    return AppLocalizations::orEnglish(this).notificationTexts().noti_mark_read();
}

void NotificationListView::activateRow(int item) {
    if (item >= 0 && item < rows_.size() && onTap_) {
        // A copy, because the callback may lead to setItems, which replaces the list a reference
        // would point into.
        const NotificationItem picked = itemAt(item);
        onTap_(picked);
    }
}

// The result tells whether the row exists and is unread, not whether a callback was set.
bool NotificationListView::activateMarkRead(int item) {
    if (item < 0 || item >= rows_.size() || itemAt(item).isRead) {
        return false;
    }
    if (onMarkRead_) {
        const NotificationItem picked = itemAt(item);
        onMarkRead_(picked);
    }
    return true;
}

void NotificationListView::retry() {
    if (onRetry_) {
        onRetry_();
    }
}

void NotificationListView::updateSpinner() {
    const bool spinning = !rows_.isEmpty() && footer_ == Footer::loading && isVisible();
    // Starting a running QTimer would restart its interval, so it is started only when idle.
    if (spinning && !spinner_->isActive()) {
        spinner_->start();
    } else if (!spinning) {
        spinner_->stop();
    }
}

// The key joins path, size and tint with alpha, so the same icon in two colours is rendered twice
// and kept twice. Rendering an SVG for each tile on each paint would be far more work.
QPixmap NotificationListView::iconOf(const QString& path, int side, const QColor& tint) {
    const QString key = path + QString::number(side) + tint.name(QColor::HexArgb);
    auto found = icons_.constFind(key);
    if (found != icons_.constEnd()) {
        return *found;
    }
    const QPixmap pixmap = SvgPixmap::render(path, QSize(side, side), devicePixelRatioF(), tint);
    icons_.insert(key, pixmap);
    return pixmap;
}

void NotificationListView::paintEvent(QPaintEvent*) {
    // Both steps come before anything is drawn. A scroll by itself does not dirty the layout, yet
    // it brings tiles near the screen that still have estimated heights, and measuring them can
    // move tops and the scroll value.
    ensureLayout();
    measureOnScreen();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const int scroll = verticalScrollBar()->value();
    const int bottom = scroll + viewport()->height();
    auto it = std::upper_bound(entries_.begin(), entries_.end(), scroll,
                               [](int y, const Entry& entry) { return y < entry.top; });
    if (it != entries_.begin()) {
        --it;
    }
    int painted = 0;
    const int cardWidth = viewport()->width() - 2 * kSideInset;
    for (; it != entries_.end() && it->top < bottom; ++it) {
        const QRect rect(kSideInset, it->top - scroll, cardWidth, it->height);
        if (it->item < 0) {
            painter.setFont(viewFont(this, 16, 700));
            painter.setPen(theme.colorScheme.onSurface);
            painter.drawText(rect.adjusted(0, kListTitleTop, 0, -kListTitleBottom),
                             Qt::AlignLeft | Qt::AlignVCenter, groupTitles_.at(it->group));
            continue;
        }
        // The card behind the tiles: rounded at the group's first and last tile.
        QPainterPath card;
        // A tile that is not the last in its group reaches one pixel further down, so the card
        // also fills the divider's row.
        const QRectF box(rect.adjusted(0, 0, 0, it->lastInGroup ? 0 : 1));
        const qreal r = 10;
        card.addRoundedRect(box, r, r);
        // All four corners are rounded at first; a rectangle over the upper or lower half squares
        // those that meet a neighbour. A middle tile gets both, a day with one tile neither.
        if (!it->firstInGroup) {
            card.addRect(box.adjusted(0, 0, 0, -box.height() / 2));
        }
        if (!it->lastInGroup) {
            card.addRect(box.adjusted(0, box.height() / 2, 0, 0));
        }
        // The shapes overlap, and with the default odd-even rule the shared area would count as
        // outside. The rule has to be set before simplified() merges them.
        card.setFillRule(Qt::WindingFill);
        painter.fillPath(card.simplified(), theme.colorScheme.surface);
        if (!it->lastInGroup) {
            painter.fillRect(QRect(rect.left() + 16, rect.bottom() + 1, rect.width() - 32, 1),
                             colors.divider);
        }
        paintTile(painter, *it, rect);
        ++painted;
    }
    lastPainted_ = painted;
    if (footer_ != Footer::none && !rows_.isEmpty()) {
        paintFooter(painter, QRect(0, contentHeight_ - footerHeight() - scroll, viewport()->width(),
                                   footerHeight()));
    }
}

// Lays the texts out with the same fonts, width and 4 pixel gap that measured and measureExactly
// use. A change to one side without the other makes texts overflow their tile or leaves blank
// space.
void NotificationListView::paintTile(QPainter& painter, const Entry& entry, const QRect& rect) {
    const NotificationItem& item = itemAt(entry.item);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const NotificationTexts& texts = AppLocalizations::orEnglish(this).notificationTexts();
    const bool dark = theme.isDark();
    const QColor iconColor = dark ? theme.colorScheme.onSurface : colors.accent;
    const QRect inner =
        rect.adjusted(kListTileSide, kListTileVertical, -kListTileSide, -kListTileVertical);

    const QRectF circle(inner.left(), inner.top(), kIconCircle, kIconCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.brandTintBg);
    painter.drawEllipse(circle);
    const QPixmap icon = iconOf(NotificationEventFilterX::filterIcon(item.rawEvent), 22, iconColor);
    painter.drawPixmap(QPointF(circle.center().x() - 11, circle.center().y() - 11), icon);

    const int textLeft = inner.left() + kIconCircle + kListIconGap;
    const int width = textWidth();
    const QFont titleFont = viewFont(this, 14, 600);
    const QFont subtitleFont = viewFont(this, 13, 400);
    painter.setFont(titleFont);
    painter.setPen(theme.colorScheme.onSurface);
    const QRect titleBox =
        painter.boundingRect(QRect(textLeft, inner.top(), width, 100000),
                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, item.title);
    painter.drawText(titleBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, item.title);
    if (!item.subtitle.isEmpty()) {
        painter.setFont(subtitleFont);
        painter.setPen(colors.mutedText);
        // QRect::bottom() is the last row inside the rectangle, so + 1 steps past the title and +
        // 4 is the gap.
        painter.drawText(QRect(textLeft, titleBox.bottom() + 1 + 4, width, inner.bottom()),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, item.subtitle);
    }

    // The right column: time and the mark-read icon, the badge below.
    const int right = inner.right() + 1;
    int timeRight = right;
    if (!item.isRead) {
        const QPixmap read =
            iconOf(QStringLiteral("assets/svgs/noti_read_icon.svg"), kReadIcon, iconColor);
        painter.drawPixmap(right - kReadIcon, inner.top(), read);
        // For an unread item the time moves left to make room for the icon and a small gap.
        timeRight -= kReadIcon + 4;
    }
    painter.setFont(viewFont(this, 12, 400));
    painter.setPen(colors.mutedText);
    const QString time = formatTime(item.createdAt, now_);
    painter.drawText(QRect(timeRight - kListRightColumn, inner.top(), kListRightColumn, kReadIcon),
                     Qt::AlignRight | Qt::AlignVCenter, time);

    const QFont badgeFont = viewFont(this, 12, 600);
    const QFontMetrics badgeMetrics(badgeFont);
    // Elided at 118 - 20 = 98, the text plus its 20 of padding never makes the pill wider than the
    // right column.
    const QString badge =
        badgeMetrics.elidedText(badgeLabel(item, texts), Qt::ElideRight, kListRightColumn - 20);
    const int badgeWidth = badgeMetrics.horizontalAdvance(badge) + 20;
    const QRectF pill(right - badgeWidth, inner.top() + kReadIcon + 6, badgeWidth,
                      badgeMetrics.height() + 8);
    QColor pillBg = colors.brandTintBg;
    QColor pillText = colors.accent;
    if (dark) {
        pillBg = theme.colorScheme.surfaceContainerHigh();
        pillText = theme.colorScheme.onSurface;
    } else {
        // In the light theme the pill is half as opaque as the icon circle of the same colour. The
        // dark theme uses a surface colour instead.
        pillBg.setAlphaF(pillBg.alphaF() * 0.5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(pillBg);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setFont(badgeFont);
    painter.setPen(pillText);
    painter.drawText(pill, Qt::AlignCenter, badge);
}

void NotificationListView::paintFooter(QPainter& painter, const QRect& rect) {
    const AppSemanticColors& colors = appColors(this);
    if (footer_ == Footer::loading) {
        const QRectF box(rect.center().x() - 10, rect.top() + 16, 20, 20);
        QPen pen(colors.accent, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise. The negative start angle
        // makes the three-quarter ring turn clockwise.
        painter.drawArc(box, int(-spinAngle_ * 16), 270 * 16);
        return;
    }
    painter.setFont(viewFont(this, 13, 400));
    painter.setPen(colors.mutedText);
    painter.drawText(QRect(16, rect.top() + 16, rect.width() - 32, 34),
                     Qt::AlignCenter | Qt::TextWordWrap, footerMessage_);
    painter.setFont(viewFont(this, 13, 600));
    painter.setPen(colors.accent);
    painter.drawText(retryRect(), Qt::AlignCenter,
                     AppLocalizations::orEnglish(this).notificationTexts().noti_retry());
}

void NotificationListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Runs even if the width is unchanged, since the height sets the page step and the scroll
    // range.
    relayout();
}

// Catches up on changes made while hidden, and starts the spinner if a loading footer was set in
// that time.
void NotificationListView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    ensureLayout();
    updateSpinner();
}

// The deltas are not needed, as painting takes its offset from the scroll bar. The near-end
// callback can run on many scroll steps in a row, so its receiver has to cope with repeated calls.
void NotificationListView::scrollContentsBy(int, int) {
    viewport()->update();
    QScrollBar* bar = verticalScrollBar();
    if (onNearEnd_ && !rows_.isEmpty() && bar->value() >= bar->maximum() - kNearEnd) {
        onNearEnd_();
    }
}

void NotificationListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int entry = entryAtY(pos.y() + verticalScrollBar()->value());
    const bool over = (entry >= 0 && entries_.at(entry).item >= 0) || retryRect().contains(pos);
    viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void NotificationListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Checked first because the footer is not an entry; the lookup below would find nothing there
    // and return.
    if (retryRect().contains(pos)) {
        retry();
        return;
    }
    const int entry = entryAtY(pos.y() + verticalScrollBar()->value());
    // Titles, dividers and the margins beside the cards do not react to clicks.
    if (entry < 0 || entries_.at(entry).item < 0 || pos.x() < kSideInset ||
        pos.x() >= viewport()->width() - kSideInset) {
        return;
    }
    const int item = entries_.at(entry).item;
    // The icon's tap area is a little larger than the icon.
    if (readIconRect(item).adjusted(-6, -6, 6, 6).contains(pos)) {
        activateMarkRead(item);
    } else {
        activateRow(item);
    }
}

void NotificationListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        // Icons carry the theme's tint, and heights depend on the fonts, so both caches go. The
        // metrics and the measured heights must be dropped together, as measureExactly uses the
        // metrics without checking them.
        icons_.clear();
        titleMetrics_.reset();
        subtitleMetrics_.reset();
        measured_.clear();
        dirty_ = true;
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}
