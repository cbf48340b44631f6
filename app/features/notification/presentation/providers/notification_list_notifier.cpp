/*
 * Holds the loaded notifications, the paging position and the unread count in one state value that
 * update() replaces piece by piece. Page requests go through runLoad() and loadMore(), which share
 * fetchInFlight_ so that one page is fetched at a time; a first page asked for during a further
 * one waits in pendingLoadSilent_. Socket events arrive through the handlers bound in
 * subscribeToSocket() and change the same state between requests. For that reason results are
 * applied to the state as it is after a wait, and a guard() token is tested before a member is
 * touched again. build() has to run before any request, since it supplies the container the
 * repository is read from.
 */
#include "features/notification/presentation/providers/notification_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/notification/domain/notification_model.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "framework/state/provider_container.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr DevLogger kLog = devLoggerOf<NotificationListNotifier>();

// The kind of socket data, for a log line that must not carry its values.
QString shapeOf(const QJsonValue& data) {
    // Keys are named but values are not: {"id": 7, "title": "x"} gives "object with keys [id,
    // title]", and an array gives its length alone.
    switch (data.type()) {
    case QJsonValue::Object:
        return QStringLiteral("object with keys [") +
               data.toObject().keys().join(QStringLiteral(", ")) + QLatin1Char(']');
    case QJsonValue::Array:
        return QStringLiteral("list of %1").arg(data.toArray().size());
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// An integer, a number cut to its whole part, or a text holding an integer.
std::optional<int> intFromDynamic(const QJsonValue& value) {
    // 3.9 gives 3, -2.7 gives -2 and " 12 " gives 12. "3.5" gives nothing, because toInt() takes
    // no fraction, and so does a missing key, which is neither number nor text.
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // Tested before the cast, because converting a double outside the range of int is
        // undefined behaviour.
        if (!std::isfinite(number) || number > std::numeric_limits<int>::max() ||
            number < std::numeric_limits<int>::min()) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    if (value.isString()) {
        bool ok = false;
        const int parsed = value.toString().trimmed().toInt(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

// Strictly greater, as the sort algorithms require: two items of the same time compare as equal,
// and a stable sort then leaves them in the order they came in.
bool newerFirst(const NotificationItem& a, const NotificationItem& b) {
    return a.createdAt > b.createdAt;
}

QString exceptionMessage(std::exception_ptr error) {
    try {
        // Throwing the error again is the way to reach its type. The pointer must not be null, so
        // callers take it from std::current_exception() inside a catch block.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

} // namespace

NotificationListNotifier::NotificationListNotifier(NewNotificationCallback onNewNotification)
    : onNewNotification_(std::move(onNewNotification)) {
}

NotificationListNotifier::~NotificationListNotifier() {
    socket_.release();
}

NotificationListState NotificationListNotifier::build(Ref& ref) {
    // The repository is made at the first backend call: screens that only show the count
    // (the chat page's bell) need no HTTP client.
    repository_.reset();
    // Kept because later calls have no Ref. While it is null, repository() returns null and
    // selectedEvents() is empty.
    container_ = &ref.container();
    ref.onDispose([this] { unsubscribeFromSocket(); });
    // hasMore starts false, so loadMore() does nothing until a first page has said that more
    // exist.
    return NotificationListState{};
}

std::shared_ptr<NotificationRepository> NotificationListNotifier::repository() {
    // Callers use the result without a null test, so a request needs a notifier that has been
    // built.
    if (!repository_ && container_) {
        repository_ = container_->read(notificationRepositoryProvider);
    }
    return repository_;
}

void NotificationListNotifier::update(const NotificationListStateChanges& changes) {
    // Starts from the current state and overwrites just the fields that are set, so a page load
    // and a mark-read that overlap do not undo each other's fields.
    setState(state().copyWith(changes));
}

QStringList NotificationListNotifier::selectedEvents() const {
    if (!container_) {
        return {};
    }
    // Read at the time of each request and not watched: a changed filter takes effect with the
    // next load() and does not rebuild this notifier.
    return container_->read(notificationFilterProvider).state();
}

QCoro::Task<void> NotificationListNotifier::load(bool silent) {
    // fetchInFlight_ alone means a first page is on its way; together with loadingMore_ it means a
    // further page. In both cases the call ends at once, so awaiting it does not wait for the page
    // that is loading or the one put off.
    if (fetchInFlight_) {
        if (loadingMore_) {
            // Runs when the page ends; a visible request wins over a silent one.
            pendingLoadSilent_ = pendingLoadSilent_.value_or(true) && silent;
        }
        co_return;
    }
    QCoro::Task<void> loading = runLoad(silent);
    co_await loading;
}

QCoro::Task<void> NotificationListNotifier::runLoad(bool silent) {
    // Taken before the wait, as the notifier may be gone when the answer comes.
    const LifetimeToken alive = guard();
    // The local shared pointer keeps the repository alive through the wait even if build() resets
    // the member meanwhile.
    const std::shared_ptr<NotificationRepository> repository = this->repository();
    fetchInFlight_ = true;
    // A page error is cleared by a silent load too, because it would keep loadMore() blocked on
    // the fresh list. The general error is cleared at the start by a visible load only; a silent
    // one clears it on success.
    NotificationListStateChanges starting{.clearLoadMoreError = true};
    if (!silent) {
        starting.isLoading = true;
        starting.clearError = true;
    }
    update(starting);
    QCoro::Task<Result<PaginatedNotifications>> fetching =
        repository->getNotifications(selectedEvents(), 1, NotificationRepository::pageSize);
    const Result<PaginatedNotifications> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const auto* success = result.success()) {
        // Copied because the result is const. Sorting here gives the first page the same order
        // that mergeAndSortDesc() gives later ones.
        QList<NotificationItem> items = success->data.items;
        std::stable_sort(items.begin(), items.end(), newerFirst);
        const PageMeta& meta = success->data.meta;
        // The page replaces the whole list: with pages 1 to 3 loaded, only the rows of page 1
        // remain and currentPage is 1 again, so loadMore() continues with page 2. The unread count
        // is left alone.
        update({.isLoading = false,
                .items = std::move(items),
                .currentPage = static_cast<int>(meta.currentPage),
                .lastPage = static_cast<int>(meta.lastPage),
                .total = static_cast<int>(meta.total),
                .hasMore = meta.hasNextPage(),
                .clearError = true});
    } else {
        const QString message = result.failure()->message;
        kLog(QStringLiteral("load() failed: ") + message);
        // Loaded rows stay after a failure. A silent load never raised isLoading, so it has
        // nothing to take back.
        if (!silent) {
            update({.isLoading = false, .error = message});
        }
    }
    // Reached after success and failure alike; left set, it would turn away every later load() and
    // loadMore().
    fetchInFlight_ = false;
}

QCoro::Task<void> NotificationListNotifier::loadMore() {
    const NotificationListState& current = state();
    // A standing page error blocks the call, so repeated calls do not repeat a failing request;
    // retryLoadMore() lifts it.
    if (fetchInFlight_ || !current.hasMore || current.isLoading || current.loadMoreError) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const std::shared_ptr<NotificationRepository> repository = this->repository();
    fetchInFlight_ = true;
    // Tells load() to put a request off instead of dropping it.
    loadingMore_ = true;
    update({.isLoadingMore = true});
    QCoro::Task<Result<PaginatedNotifications>> fetching = repository->getNotifications(
        selectedEvents(), current.currentPage + 1, NotificationRepository::pageSize);
    const Result<PaginatedNotifications> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    // Both flags go down before the put-off request runs. runLoad() raises fetchInFlight_ for
    // itself, and with loadingMore_ still up a load() during it would be stored with no page end
    // to pick it up.
    loadingMore_ = false;
    fetchInFlight_ = false;
    // The condition tests whether a request was stored, not whether it was silent: a stored false
    // enters the branch as well. The exchange empties the member, so the request runs once.
    if (const std::optional<bool> pendingSilent = std::exchange(pendingLoadSilent_, std::nullopt)) {
        // A first page was asked for meanwhile (a new filter): this page belongs to the old
        // list, so it is dropped and the first page loads instead.
        update({.isLoadingMore = false});
        // Runs even if the further page failed; that failure is neither logged nor shown.
        QCoro::Task<void> reloading = runLoad(*pendingSilent);
        co_await reloading;
        co_return;
    }
    if (const auto* success = result.success()) {
        const PageMeta& meta = success->data.meta;
        // Merged into the rows as they are now, so those that came by socket during the wait stay.
        // If a new notification has pushed the backend's rows down by one, page 2 starts with the
        // last row of page 1, and the merge by id keeps it single.
        update({.isLoadingMore = false,
                .items = mergeAndSortDesc(state().items, success->data.items),
                .currentPage = static_cast<int>(meta.currentPage),
                .lastPage = static_cast<int>(meta.lastPage),
                .total = static_cast<int>(meta.total),
                .hasMore = meta.hasNextPage()});
    } else {
        const QString message = result.failure()->message;
        kLog(QStringLiteral("loadMore() failed: ") + message);
        // currentPage and hasMore stay as they were, so a retry asks for the same page: after a
        // failed page 3, currentPage is still 2.
        update({.isLoadingMore = false, .loadMoreError = message});
    }
}

QCoro::Task<void> NotificationListNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    // Has to come first, because loadMore() returns at once while the error stands.
    update({.clearLoadMoreError = true});
    QCoro::Task<void> loading = loadMore();
    co_await loading;
}

QList<NotificationItem>
NotificationListNotifier::mergeAndSortDesc(const QList<NotificationItem>& existing,
                                           const QList<NotificationItem>& incoming) {
    // With a at 10:00 and b at 8:00 existing, and b (now read) and c at 9:00 incoming, this
    // collects a, b, c with the read b in the old one's place; sorting the indexes gives 0, 2, 1,
    // and the result is a, c, b.
    QList<NotificationItem> merged;
    merged.reserve(existing.size() + incoming.size());
    QHash<QString, qsizetype> positionOf;
    positionOf.reserve(existing.size() + incoming.size());
    for (const QList<NotificationItem>* side : {&existing, &incoming}) {
        for (const NotificationItem& item : *side) {
            // Without an id a row cannot be recognised, so it would be added again by each merge.
            // This also removes such a row put on the list by a socket event.
            if (item.id.isEmpty()) {
                continue;
            }
            const auto found = positionOf.constFind(item.id);
            if (found != positionOf.constEnd()) {
                merged[*found] = item;
            } else {
                // The size before the append is the index the item is about to get.
                positionOf.insert(item.id, merged.size());
                merged.append(item);
            }
        }
    }
    // Sorted by index: moving whole items around costs more than the comparisons. Times
    // are compared as they are (local times compare without a zone look-up).
    std::vector<qsizetype> order(static_cast<std::size_t>(merged.size()));
    for (qsizetype i = 0; i < merged.size(); ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    // Equal times keep the order of first appearance, so rows do not change places between merges.
    std::stable_sort(order.begin(), order.end(), [&merged](qsizetype a, qsizetype b) {
        return merged[a].createdAt > merged[b].createdAt;
    });
    QList<NotificationItem> sorted;
    sorted.reserve(merged.size());
    for (const qsizetype index : order) {
        // Each index occurs once in the order, so no item is read after it has been moved from.
        sorted.append(std::move(merged[index]));
    }
    return sorted;
}

QCoro::Task<void> NotificationListNotifier::markAsRead(QString id) {
    // A second tap while the first request is pending ends here.
    if (id.isEmpty() || markingIds_.contains(id)) {
        co_return;
    }
    // The iterator points into the current list and is used only before the wait; afterwards the
    // list may have been replaced, so just the listed flag is carried over.
    const auto found = std::find_if(state().items.cbegin(), state().items.cend(),
                                    [&id](const NotificationItem& item) { return item.id == id; });
    // An id that is not on the list is still sent, as a pop-up may show a notification whose row
    // is not loaded.
    const bool listed = found != state().items.cend();
    if (listed && found->isRead) {
        co_return;
    }
    const LifetimeToken alive = guard();
    markingIds_.insert(id);
    const std::shared_ptr<NotificationRepository> repository = this->repository();
    QCoro::Task<Result<void>> marking = repository->markAsRead(id);
    const Result<void> result = co_await marking;
    if (!alive) {
        co_return;
    }
    // Removed after a failure too, so that the same id can be tried again.
    markingIds_.remove(id);
    if (result.isSuccess()) {
        QList<NotificationItem> items = state().items;
        for (NotificationItem& item : items) {
            if (item.id == id) {
                item = item.copyWith({.isRead = true});
            }
        }
        const int count = state().unreadCount;
        // A count of 3 becomes 2 and 0 stays 0. For an unlisted id the count is kept, since it is
        // not known here whether that item was unread.
        update({.items = std::move(items), .unreadCount = listed && count > 0 ? count - 1 : count});
    } else {
        update({.error = result.failure()->message});
    }
}

QCoro::Task<void> NotificationListNotifier::markAllAsRead() {
    // The state flag that shows the progress is also the lock against a second request.
    if (state().isMarkingAllRead) {
        co_return;
    }
    const LifetimeToken alive = guard();
    update({.isMarkingAllRead = true, .clearError = true});
    const std::shared_ptr<NotificationRepository> repository = this->repository();
    QCoro::Task<Result<void>> marking = repository->markAllAsRead();
    const Result<void> result = co_await marking;
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        QList<NotificationItem> items = state().items;
        for (NotificationItem& item : items) {
            if (!item.isRead) {
                item = item.copyWith({.isRead = true});
            }
        }
        // Set to 0 and not lowered row by row, because unread items on pages not yet loaded are
        // counted too: with 5 unread rows loaded and a count of 12, subtracting would leave 7.
        update({.isMarkingAllRead = false, .items = std::move(items), .unreadCount = 0});
    } else {
        update({.isMarkingAllRead = false, .error = result.failure()->message});
    }
}

QCoro::Task<void> NotificationListNotifier::loadUnreadCount() {
    // Independent of fetchInFlight_, so it can run beside a page load; it changes nothing but the
    // count.
    const LifetimeToken alive = guard();
    const std::shared_ptr<NotificationRepository> repository = this->repository();
    QCoro::Task<Result<int>> fetching = repository->getUnreadCount();
    const Result<int> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const auto* success = result.success()) {
        int count = success->data;
        if (count < 0) {
            kLog(QStringLiteral("loadUnreadCount(): negative count, shown as 0"));
            count = 0;
        }
        update({.unreadCount = count});
    } else {
        // The last known count stays and the state gets no error, so a caller waiting on this
        // cannot tell a failure from a success.
        kLog(QStringLiteral("loadUnreadCount() failed: ") + result.failure()->message);
    }
}

QCoro::Task<void>
NotificationListNotifier::subscribeToSocket(std::shared_ptr<ReverbService> service,
                                            QString userId) {
    // isOpening() covers the time while the subscription is still being made. The user id is not
    // compared, so changing to another user needs unsubscribeFromSocket() first.
    if (socket_.isHeld() || socket_.isOpening()) {
        kLog(QStringLiteral("Already subscribed, skipping"));
        co_return;
    }
    if (userId.isEmpty()) {
        kLog(QStringLiteral("subscribeToSocket called with empty userId — skipping"));
        co_return;
    }
    const LifetimeToken alive = guard();
    ReverbHandlerMap handlers;
    // Each handler carries the token beside `this` and tests it first, because an event may be
    // delivered after the notifier has gone.
    handlers.emplace_back(QString::fromLatin1(createdEvent), [this, alive](const QJsonValue& data) {
        if (alive) {
            handleNotificationCreated(data);
        }
    });
    handlers.emplace_back(QString::fromLatin1(unreadCountEvent),
                          [this, alive](const QJsonValue& data) {
                              if (alive) {
                                  handleUnreadCountUpdated(data);
                              }
                          });
    const QString channel = SocketChannels::privateUser(userId);
    // The slot gets a function that opens the channel and yields its teardown, so a later release
    // needs neither the service nor the channel name. The captures are copies, and the shared
    // pointer keeps the service alive meanwhile.
    QCoro::Task<bool> acquiring = socket_.acquire(
        [service, channel, handlers]() -> QCoro::Task<ChannelSubscriptionSlot::Teardown> {
            QCoro::Task<ReverbChannelSubscription> subscribing =
                service->subscribeWithAutoReconnect(channel, handlers);
            const ReverbChannelSubscription subscription = co_await subscribing;
            co_return [subscription] { subscription.dispose(); };
        });
    const bool held = co_await acquiring;
    if (alive && held) {
        kLog(QStringLiteral("Subscribed to notification channel"));
    }
}

void NotificationListNotifier::unsubscribeFromSocket() {
    // Both the dispose callback and the socket bootstrap call this, so a repeated call has to be
    // harmless. A subscription still opening is given up as well.
    if (!socket_.isHeld() && !socket_.isOpening()) {
        return;
    }
    socket_.release();
    kLog(QStringLiteral("Unsubscribed from notification channel"));
}

std::optional<QJsonObject> NotificationListNotifier::extractPayload(const QJsonValue& data) {
    // {"notification": {"id": "7"}} gives {"id": "7"}, {"data": {"unread_count": 4}} gives
    // {"unread_count": 4}, and a bare {"unread_count": 4} gives itself. One level is unwrapped,
    // and a wrapper key holding text or null is passed over.
    if (!data.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = data.toObject();
    const QJsonValue notification = object.value(QLatin1String("notification"));
    if (notification.isObject()) {
        return notification.toObject();
    }
    const QJsonValue inner = object.value(QLatin1String("data"));
    if (inner.isObject()) {
        return inner.toObject();
    }
    return object;
}

void NotificationListNotifier::handleNotificationCreated(const QJsonValue& data) {
    // Nothing thrown while reading an event gets out to the socket code that called the handler.
    try {
        const std::optional<QJsonObject> payload = extractPayload(data);
        if (!payload) {
            kLog(QStringLiteral("NotificationCreated: unrecognised payload shape: ") +
                 shapeOf(data));
            return;
        }
        const NotificationItem item = NotificationModel::fromJson(*payload).toEntity();
        const QList<NotificationItem>& items = state().items;
        // Without the empty test, two items lacking an id would count as duplicates of each other.
        if (!item.id.isEmpty() &&
            std::any_of(items.cbegin(), items.cend(),
                        [&item](const NotificationItem& other) { return other.id == item.id; })) {
            kLog(QStringLiteral("NotificationCreated: duplicate id ") + item.id +
                 QStringLiteral(", skipping"));
            return;
        }
        // Put on top without sorting, whatever its time; the next merge places it by createdAt.
        QList<NotificationItem> next = items;
        next.prepend(item);
        // The unread count is not raised here, as it arrives in an event of its own.
        update({.items = std::move(next), .total = state().total + 1});
        kLog(QStringLiteral("NotificationCreated: ") + notificationTypeName(item.type) +
             QStringLiteral(" added"));
        // Called after the update, so the callback finds the item already on the list; if it
        // throws, the row stays and the error is logged.
        if (onNewNotification_) {
            onNewNotification_(item);
        }
    } catch (...) {
        kLog(QStringLiteral("NotificationCreated handler error: ") +
             exceptionMessage(std::current_exception()));
    }
}

void NotificationListNotifier::handleUnreadCountUpdated(const QJsonValue& data) {
    try {
        const std::optional<QJsonObject> payload = extractPayload(data);
        // A payload that is no object and one without the key both end as an empty count.
        const std::optional<int> count =
            payload ? intFromDynamic(payload->value(QLatin1String("unread_count"))) : std::nullopt;
        if (!count) {
            kLog(QStringLiteral("UnreadCountUpdated: missing/invalid unread_count in ") +
                 shapeOf(data));
            return;
        }
        if (*count < 0) {
            // A negative badge is no count at all.
            kLog(QStringLiteral("UnreadCountUpdated: negative unread_count, shown as 0"));
        }
        // The event carries the full count, not a difference: "5" sets 5 and -3 sets 0.
        update({.unreadCount = std::max(0, *count)});
        kLog(QStringLiteral("UnreadCountUpdated: %1").arg(std::max(0, *count)));
    } catch (...) {
        kLog(QStringLiteral("UnreadCountUpdated handler error: ") +
             exceptionMessage(std::current_exception()));
    }
}
