/*
 * Attaches a bot to a conversation or detaches it, and tracks which bots are busy. toggle() marks
 * the bot as pending, then writeSet() fetches its present conversations and writes back the
 * changed set. On success the lists are invalidated and awaitRefreshedList() waits for the new
 * one, so the bot stays pending until that list has settled or the wait has run out. A failed
 * write skips the refresh and leaves its message in the state.
 */
#include "features/member/presentation/providers/bot_toggle_notifier.h"

#include "core/logging/dev_log.h"
#include "features/member/domain/repositories/bot_repository.h"
#include "features/member/presentation/providers/bot_providers.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

BotToggleState BotToggleNotifier::build(Ref& ref) {
    repository_ = ref.watch(botRepositoryProvider);
    return BotToggleState{};
}

void BotToggleNotifier::clearError() {
    BotToggleState next = state();
    next.error.reset();
    setState(std::move(next));
}

QCoro::Task<void> BotToggleNotifier::toggle(ConversationBot bot) {
    // A repeated call for the same bot is ignored while the first runs. This holds because pending
    // is set below before the first suspension; other bots can be toggled meanwhile.
    if (state().pending.contains(bot.id)) {
        co_return;
    }
    // The direction comes from the row as passed in, not from the set that writeSet() fetches
    // later.
    const bool add = !bot.isAttached;
    BotToggleState starting = state();
    starting.pending.insert(bot.id);
    starting.error.reset();
    setState(std::move(starting));
    devLogAs<BotToggleNotifier>(
        QStringLiteral("toggle start: id=%1 slug=%2 add=%3")
            .arg(bot.id, slug_, add ? QStringLiteral("true") : QStringLiteral("false")));
    // The notifier is auto-disposed and may go while a request runs. The token is checked after
    // each wait in this method, before state is touched again.
    const LifetimeToken alive = guard();
    QCoro::Task<std::optional<QString>> writing = writeSet(bot.id, add);
    const std::optional<QString> failure = co_await writing;
    if (!alive) {
        co_return;
    }
    if (failure) {
        devLogAs<BotToggleNotifier>(QStringLiteral("toggle failed: id=") + bot.id +
                                    QStringLiteral(" error=") + *failure);
        // State is read afresh, since toggles of other bots may have changed pending during the
        // wait.
        BotToggleState next = state();
        next.pending.remove(bot.id);
        next.error = *failure;
        setState(std::move(next));
        co_return;
    }
    devLogAs<BotToggleNotifier>(QStringLiteral("toggle ok: id=") + bot.id);
    // Has to run before the wait below, which would otherwise find the old, settled list and
    // return at once.
    invalidateBotLists(ref().container(), bot.id);
    QCoro::Task<void> refreshing = awaitRefreshedList();
    co_await refreshing;
    if (!alive) {
        co_return;
    }
    BotToggleState next = state();
    next.pending.remove(bot.id);
    setState(std::move(next));
}

QCoro::Task<std::optional<QString>> BotToggleNotifier::writeSet(QString botId, bool add) {
    // Local copies let the steps after each wait run without reading members of a notifier that
    // may be gone by then.
    const std::shared_ptr<BotRepository> repository = repository_;
    const QString slug = slug_;
    QCoro::Task<Result<CompanyBot>> fetching = repository->fetchBot(botId);
    const Result<CompanyBot> fetched = co_await fetching;
    if (const Failure* failure = fetched.failure()) {
        co_return failure->message;
    }
    const CompanyBot& bot = fetched.success()->data;
    // Writing a set built on unknown attachments would detach the bot everywhere else.
    if (!bot.conversationsKnown) {
        co_return QStringLiteral("unexpected_error");
    }
    // The write replaces the full set, so it starts from the slugs already attached, without
    // duplicates. With a and b attached, adding c writes a, b, c, and removing b writes a.
    QStringList slugs;
    for (const BotConversation& conversation : bot.conversations) {
        if (!slugs.contains(conversation.slug)) {
            slugs.append(conversation.slug);
        }
    }
    if (add && !slugs.contains(slug)) {
        slugs.append(slug);
    } else if (!add) {
        slugs.removeAll(slug);
    }
    QCoro::Task<Result<void>> attaching = repository->attachConversations(botId, slugs);
    const Result<void> attached = co_await attaching;
    // Holds no value after a successful write, which toggle() takes as no failure.
    co_return attached.error();
}

QCoro::Task<void> BotToggleNotifier::awaitRefreshedList() {
    ProviderContainer& container = ref().container();
    // invalidateBotLists() has just dropped this list; a shown tab is reading it already.
    const NotifierProvider<ConversationBotsNotifier> provider = conversationBotsProvider(slug_);
    // Declared before the subscription, whose callback refers to it: locals are destroyed in
    // reverse order, so the listening ends first.
    BotListSettleSignal settle;
    // Listening keeps the list alive while the wait runs.
    ProviderSubscription subscription =
        container.listen(provider, [&settle](const AsyncValue<QList<ConversationBot>>& value) {
            if (!value.isLoading()) {
                emit settle.settled();
            }
        });
    // The list may have settled already; waiting for a signal then could use up the whole time
    // limit.
    const AsyncValue<QList<ConversationBot>>& now = container.read(provider).state();
    if (!now.isLoading()) {
        if (now.hasError()) {
            devLogAs<BotToggleNotifier>(QStringLiteral("refetch failed: ") + now.error().message);
        }
        co_return;
    }
    const LifetimeToken alive = guard();
    auto waiting = waitForSignal(&settle, &BotListSettleSignal::settled, container.timeSource(),
                                 refreshWaitMs);
    const auto outcome = co_await waiting;
    if (!alive || !mounted()) {
        co_return;
    }
    // No outcome means that refreshWaitMs, 15 seconds, ran out. This is only logged: the write
    // itself succeeded, and toggle() still clears pending.
    if (!outcome) {
        devLogAs<BotToggleNotifier>(QStringLiteral("refetch failed: timed out"));
        co_return;
    }
    const AsyncValue<QList<ConversationBot>>& after = container.read(provider).state();
    if (after.hasError()) {
        devLogAs<BotToggleNotifier>(QStringLiteral("refetch failed: ") + after.error().message);
    }
}

const NotifierProviderFamily<BotToggleNotifier, QString> botToggleProvider({.name = "botToggle",
                                                                            .autoDispose = true});
