/*
 * Keeps the conversation sort choice as a committed value, which orders the lists, and a draft
 * that can be edited freely. The state starts from the stored preference; update() then sends the
 * draft to the server, writes the preference and commits, while applyRemoteSorting() takes a value
 * coming from the server and writes it to the preference. Both go through persistStrategy(), which
 * turns a failed write into false. orderConversations() is a separate pure function that takes the
 * strategy as an argument.
 */
#include "features/conversation/presentation/providers/chat_setting_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/settings/domain/settings_repository.h"
#include "features/settings/presentation/settings_providers.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/ref.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

QDateTime lastActivityOf(const Conversation& c) {
    return c.latestMessage ? c.latestMessage->createdAt : c.createdAt;
}

// A pending invitation with 5 unread messages counts as 0, so it is ranked by time among the
// conversations already read.
int sortUnreadOf(const Conversation& c) {
    return c.participantStatus == ParticipantStatus::pending ? 0 : c.unreadCount;
}

} // namespace

// These texts are what the preference holds, and parseStrategy() compares against them. Changing
// one makes an already stored choice unrecognised, which readState() turns into lastInFirstOut.
QString conversationSortStrategyName(ConversationSortStrategy strategy) {
    return strategy == ConversationSortStrategy::unreadThenRecency
               ? QStringLiteral("unreadThenRecency")
               : QStringLiteral("lastInFirstOut");
}

// update() sends these texts and applyRemoteSorting() matches against them, so both directions
// depend on the same spelling.
QString conversationSortStrategyServerValue(ConversationSortStrategy strategy) {
    return strategy == ConversationSortStrategy::unreadThenRecency
               ? QStringLiteral("sort_by_unread_count")
               : QStringLiteral("sort_by_created_at");
}

QList<Conversation> orderConversations(QList<Conversation> rows, ConversationSortStrategy strategy,
                                       bool reportList) {
    // The keys are read once per row, not once per comparison: lists reach thousands.
    struct Key {
        bool participant;
        int unread;
        qint64 time; // lowest for a missing time, as an invalid QDateTime sorts first
        // Position in the source list, used to fetch the row, to compare ids, and to detect that
        // nothing moved.
        qsizetype index;
    };
    // Read only: the list may share its rows with a list state.
    const QList<Conversation>& source = rows;
    std::vector<Key> keys;
    keys.reserve(std::size_t(source.size()));
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QDateTime time = lastActivityOf(source[i]);
        keys.push_back(
            {source[i].isChatRoleParticipant, sortUnreadOf(source[i]),
             time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i});
    }
    // Take row A with 2 unread and time 100, and row B with 0 unread and time 900.
    // unreadThenRecency puts A first because 2 > 0; lastInFirstOut ignores the counts and puts B
    // first. In a report list the participant flag is compared before either.
    const auto less = [&](const Key& a, const Key& b) {
        if (reportList && a.participant != b.participant) {
            return a.participant;
        }
        if (strategy == ConversationSortStrategy::unreadThenRecency) {
            if (a.unread != b.unread) {
                return a.unread > b.unread;
            }
            return a.time > b.time;
        }
        if (a.time != b.time) {
            return a.time > b.time;
        }
        return source[a.index].id > source[b.index].id;
    };
    // Stability matters for unreadThenRecency, which has no id tie-break: rows equal in unread
    // count and time keep their incoming order.
    std::stable_sort(keys.begin(), keys.end(), less);
    // A list already in display order is handed back as it is, its rows shared, not copied.
    qsizetype place = 0;
    // Sorted indexes 0, 1, 2 match the counter and return the input; 1, 0, 2 fails at the first
    // key. An empty list passes and is returned too.
    if (std::all_of(keys.begin(), keys.end(),
                    [&](const Key& key) { return key.index == place++; })) {
        return rows;
    }
    QList<Conversation> ordered;
    ordered.reserve(source.size());
    for (const Key& key : keys) {
        ordered.append(source[key.index]);
    }
    return ordered;
}

ChatSettingNotifier::ChatSettingNotifier(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

std::optional<ConversationSortStrategy>
ChatSettingNotifier::parseStrategy(const std::optional<QString>& name) {
    if (!name || name->isEmpty()) {
        return std::nullopt;
    }
    // A strategy added to the enum must also be listed here and in applyRemoteSorting(), or its
    // text is treated as unknown.
    for (const ConversationSortStrategy strategy :
         {ConversationSortStrategy::unreadThenRecency, ConversationSortStrategy::lastInFirstOut}) {
        if (*name == conversationSortStrategyName(strategy)) {
            return strategy;
        }
    }
    return std::nullopt;
}

ChatSettingState ChatSettingNotifier::build(Ref& ref) {
    // Watching means a replaced repository runs build again, which reads the state afresh from the
    // preference.
    repository_ = ref.watch(settingsRepositoryProvider);
    return readState();
}

ChatSettingState ChatSettingNotifier::readState() const {
    std::optional<QString> stored;
    try {
        // A missing store, a missing value and an unknown text all end in the same default below.
        stored = prefs_ ? prefs_->getString(QString::fromLatin1(prefKey)) : std::nullopt;
    } catch (...) {
        stored.reset(); // an unreadable preference falls back silently
    }
    const ConversationSortStrategy strategy =
        parseStrategy(stored).value_or(ConversationSortStrategy::lastInFirstOut);
    return ChatSettingState{strategy, strategy, false, std::nullopt};
}

void ChatSettingNotifier::selectDraft(ConversationSortStrategy strategy) {
    ChatSettingState next = state();
    next.draftStrategy = strategy;
    setState(std::move(next));
}

void ChatSettingNotifier::resetDraft() {
    if (state().draftStrategy != state().committedStrategy) {
        ChatSettingState next = state();
        next.draftStrategy = next.committedStrategy;
        setState(std::move(next));
    }
}

// A rejected write and an exception are both logged and returned as false, so callers need no
// handler of their own. The local copy of prefs_ keeps the store alive while the write is
// suspended.
QCoro::Task<bool> ChatSettingNotifier::persistStrategy(ConversationSortStrategy strategy) {
    try {
        const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
        QCoro::Task<bool> saving =
            prefs->saveString(QString::fromLatin1(prefKey), conversationSortStrategyName(strategy));
        const bool stored = co_await saving;
        if (!stored) {
            devLogAs<ChatSettingNotifier>(
                QStringLiteral("Failed to save chat setting — platform rejected the write"));
        }
        co_return stored;
    } catch (...) {
        devLogAs<ChatSettingNotifier>(QStringLiteral("Failed to save chat setting: ") +
                                      exceptionText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<bool> ChatSettingNotifier::update() {
    const LifetimeToken alive = guard();
    // The choice is captured once, so the server, the preference and the commit all get the same
    // value. If the user picks another strategy during the save, that pick stays as the draft and
    // the captured one is committed.
    const ConversationSortStrategy draft = state().draftStrategy;
    {
        ChatSettingState next = state();
        next.isLoading = true;
        next.error.reset();
        setState(std::move(next));
    }
    const std::shared_ptr<SettingsRepository> repository = repository_;
    QCoro::Task<Result<void>> saving = repository->updateSetting(
        QString::fromLatin1(serverKey), conversationSortStrategyServerValue(draft));
    const Result<void> saved = co_await saving;
    // The notifier may be disposed during the await, after which its state must not be touched.
    // False here means the outcome was not recorded, not that the server refused.
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = saved.failure()) {
        ChatSettingState next = state();
        next.isLoading = false;
        next.error = failure->message;
        setState(std::move(next));
        co_return false;
    }
    // The preference is written only after the server accepted the value, so a server failure
    // leaves the stored choice unchanged.
    QCoro::Task<bool> persisting = persistStrategy(draft);
    const bool stored = co_await persisting;
    if (!alive) {
        co_return false;
    }
    // The state is read again because the draft or the committed value may have changed while the
    // writes were pending.
    ChatSettingState next = state();
    next.isLoading = false;
    if (stored) {
        next.committedStrategy = draft;
    } else {
        next.error = QStringLiteral("Could not save chat settings");
    }
    setState(std::move(next));
    co_return stored;
}

QCoro::Task<void> ChatSettingNotifier::applyRemoteSorting(QString serverValue) {
    std::optional<ConversationSortStrategy> mapped;
    for (const ConversationSortStrategy strategy :
         {ConversationSortStrategy::unreadThenRecency, ConversationSortStrategy::lastInFirstOut}) {
        if (serverValue == conversationSortStrategyServerValue(strategy)) {
            mapped = strategy;
        }
    }
    if (!mapped || *mapped == state().committedStrategy) {
        co_return;
    }
    ChatSettingState next = state();
    // The draft follows only when it had no unsaved change, and this must be tested before
    // committedStrategy is overwritten. With two strategies, a draft that differed from the old
    // committed value already equals the incoming one.
    if (next.draftStrategy == next.committedStrategy) {
        next.draftStrategy = *mapped;
    }
    next.committedStrategy = *mapped;
    setState(std::move(next));
    // The state was set first, so the lists reorder without waiting for the write. A failed write
    // is only logged and the server's value stays in effect for the session.
    QCoro::Task<bool> persisting = persistStrategy(*mapped);
    co_await persisting;
}

const NotifierProvider<ChatSettingNotifier> chatSettingProvider(
    [] { return std::make_unique<ChatSettingNotifier>(SharedPrefUtils::instance()); },
    {.name = "chatSetting"});

// Exposing just this field keeps changes of isLoading and error from reaching the code that orders
// lists.
const Provider<ConversationSortStrategy> conversationSortStrategyProvider(
    [](Ref& ref) { return ref.watch(chatSettingProvider).state().committedStrategy; },
    {.name = "conversationSortStrategy"});
