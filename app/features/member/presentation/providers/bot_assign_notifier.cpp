/*
 * Stages changes to the conversations a bot is attached to and saves the result as one set. A
 * picked conversation is only a candidate until it is added to the staged list, and removing works
 * on that list alone. Saving sends the staged slugs and, on success, invalidates the bot lists.
 * Every change copies the state, edits the copy and publishes it with setState.
 */
#include "features/member/presentation/providers/bot_assign_notifier.h"

#include "core/logging/dev_log.h"
#include "features/member/domain/repositories/bot_repository.h"
#include "features/member/presentation/providers/bot_providers.h"

#include "framework/state/provider_container.h"

#include <QSet>

// Keeps the first occurrence of each slug in staging order: a, b, a gives a, b.
QStringList BotAssignState::stagedSlugs() const {
    QStringList slugs;
    for (const BotConversation& conversation : staged) {
        if (!slugs.contains(conversation.slug)) {
            slugs.append(conversation.slug);
        }
    }
    return slugs;
}

// Compares slugs as sets, so order and repeats do not count: attached a, b and staged b, a is no
// change, nor is removing a and adding it back.
bool BotAssignState::hasChanges() const {
    QSet<QString> before;
    for (const BotConversation& conversation : attached) {
        before.insert(conversation.slug);
    }
    const QStringList after = stagedSlugs();
    return QSet<QString>(after.cbegin(), after.cend()) != before;
}

BotAssignState BotAssignNotifier::build(Ref& ref) {
    repository_ = ref.watch(botRepositoryProvider);
    // A rerun, such as after the watched repository provider changes, takes the new repository but
    // keeps the user's staged edits.
    if (seeded_) {
        return state();
    }
    seeded_ = true;
    BotAssignState initial;
    const AsyncValue<CompanyBot>& detail = ref.read(botDetailProvider(botId_)).state();
    // Without known conversations isReady stays false and canSave refuses; saving a whole set
    // built from an unknown start could detach conversations the user never saw.
    if (const CompanyBot* bot = detail.valueOrNull(); bot && bot->conversationsKnown) {
        initial.isReady = true;
        initial.attached = bot->conversations;
        initial.staged = bot->conversations;
    }
    return initial;
}

void BotAssignNotifier::pick(const std::optional<BotConversation>& conversation) {
    BotAssignState next = state();
    next.picked = conversation;
    setState(std::move(next));
}

void BotAssignNotifier::addPicked() {
    if (!state().picked) {
        return;
    }
    BotAssignState next = state();
    if (!next.stagedSlugs().contains(next.picked->slug)) {
        next.staged.append(*next.picked);
    }
    // The pick is cleared even when its slug was already staged.
    next.picked.reset();
    setState(std::move(next));
}

void BotAssignNotifier::remove(const QString& slug) {
    BotAssignState next = state();
    next.staged.removeIf([&slug](const BotConversation& c) { return c.slug == slug; });
    setState(std::move(next));
}

void BotAssignNotifier::clearError() {
    BotAssignState next = state();
    next.error.reset();
    setState(std::move(next));
}

QCoro::Task<bool> BotAssignNotifier::save() {
    if (!state().canSave()) {
        co_return false;
    }
    BotAssignState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    setState(std::move(saving));
    // Taken before the wait, so edits made during the request are not part of it.
    const QStringList slugs = state().stagedSlugs();
    devLogAs<BotAssignNotifier>(
        QStringLiteral("attach start: id=%1 count=%2").arg(botId_).arg(slugs.size()));
    const LifetimeToken alive = guard();
    const std::shared_ptr<BotRepository> repository = repository_;
    QCoro::Task<Result<void>> attaching = repository->attachConversations(botId_, slugs);
    const Result<void> result = co_await attaching;
    // The notifier may be gone after the wait; the caller still gets the outcome, but no member or
    // state is touched.
    if (!alive) {
        co_return result.isSuccess();
    }
    // Read again after the wait, so staging done meanwhile is not overwritten by the earlier copy.
    BotAssignState next = state();
    next.isSaving = false;
    if (const Failure* failure = result.failure()) {
        devLogAs<BotAssignNotifier>(QStringLiteral("attach failed: id=") + botId_ +
                                    QStringLiteral(" error=") + failure->message);
        next.error = failure->message;
        setState(std::move(next));
        co_return false;
    }
    devLogAs<BotAssignNotifier>(QStringLiteral("attach ok: id=") + botId_);
    setState(std::move(next));
    invalidateBotLists(ref().container(), botId_);
    co_return true;
}

const NotifierProviderFamily<BotAssignNotifier, QString> botAssignProvider({.name = "botAssign",
                                                                            .autoDispose = true});
