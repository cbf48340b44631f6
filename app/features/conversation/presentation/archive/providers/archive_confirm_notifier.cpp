/*
 * Drives a confirmation with a countdown and the archive or restore request that follows it. Both
 * requests take the same path: beginRequest checks and marks the state busy, awaitRequest runs the
 * call and turns a failure into an error in the state, then the caller updates the local
 * conversation lists and endRequest clears the busy mark. The countdown timer and the dismissed
 * flag are shared by these steps. build() has to run first, because it supplies the time source
 * for the timer.
 */
#include "features/conversation/presentation/archive/providers/archive_confirm_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/domain/usecases/archive_conversation_use_case.h"
#include "features/conversation/domain/usecases/unarchive_conversation_use_case.h"
#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

#include <algorithm>

// The timer callback captures this, so the timer is cancelled on disposal; otherwise it could tick
// on a destroyed notifier.
ArchiveConfirmState ArchiveConfirmNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    dismissed_ = false;
    ref.onDispose([this] { stopCountdown(); });
    return {};
}

// Starts from a fresh state, so ticking or unticking drops an earlier error and sets the countdown
// back to its full length. Just the busy mark is carried over, as a request may be running.
void ArchiveConfirmNotifier::toggleConfirmed() {
    ArchiveConfirmState next;
    next.confirmed = !state().confirmed;
    next.secondsLeft = countdownSeconds;
    next.isBusy = state().isBusy;
    setState(std::move(next));
    if (state().confirmed) {
        startCountdown();
    } else {
        stopCountdown();
    }
}

// Stops a running timer first, so there is at most one and the seconds do not drop at double
// speed.
void ArchiveConfirmNotifier::startCountdown() {
    stopCountdown();
    countdown_ = time_->periodic(1000, nullptr, [this] {
        ArchiveConfirmState next = state();
        next.secondsLeft = std::max(0, next.secondsLeft - 1);
        // From 2 the ticks publish 1 and then 0. At 0 the timer is cancelled, yet the state is
        // still set below so that listeners see the zero.
        if (next.secondsLeft == 0) {
            stopCountdown();
        }
        setState(std::move(next));
    });
}

// An id of 0 stands for no timer, so repeated calls do nothing more.
void ArchiveConfirmNotifier::stopCountdown() {
    if (countdown_ != 0 && time_) {
        time_->cancel(countdown_);
    }
    countdown_ = 0;
}

// Does not cancel a request already sent: its result is dropped in awaitRequest, and the local
// lists are left as they are.
void ArchiveConfirmNotifier::dismiss() {
    dismissed_ = true;
    stopCountdown();
}

// False means the caller must not send the request. A missing slug also leaves an error in the
// state; the other refusals change nothing.
bool ArchiveConfirmNotifier::beginRequest(const Conversation& conversation, const QString& verb) {
    if (dismissed_ || !state().canAct()) {
        return false;
    }
    if (conversation.slug.isEmpty()) {
        devLogAs<ArchiveConfirmNotifier>(
            QStringLiteral("%1 aborted — conversation %2 has no slug").arg(verb, conversation.id));
        ArchiveConfirmState next = state();
        next.error = QStringLiteral("Conversation slug is missing");
        setState(std::move(next));
        return false;
    }
    stopCountdown();
    ArchiveConfirmState next = state();
    next.isBusy = true;
    next.error.reset();
    setState(std::move(next));
    return true;
}

// Call, slug and verb are taken by value, so they live in the coroutine for as long as it waits.
// An empty result covers both a failure and an outcome that no longer matters.
QCoro::Task<std::optional<ConversationModel>>
ArchiveConfirmNotifier::awaitRequest(QCoro::Task<Result<ConversationModel>> call, QString slug,
                                     QString verb) {
    const LifetimeToken alive = guard();
    const Result<ConversationModel> result = co_await call;
    // alive is tested first, because reading dismissed_ on a destroyed notifier would be invalid.
    if (!alive || dismissed_) {
        co_return std::nullopt;
    }
    if (const Failure* failure = result.failure()) {
        ArchiveConfirmState next = state();
        next.isBusy = false;
        next.error = failure->message;
        devLogAs<ArchiveConfirmNotifier>(
            QStringLiteral("%1 failed for slug=%2: %3").arg(verb, slug, failure->message));
        setState(std::move(next));
        co_return std::nullopt;
    }
    co_return result.success()->data;
}

void ArchiveConfirmNotifier::endRequest() {
    ArchiveConfirmState next = state();
    next.isBusy = false;
    setState(std::move(next));
}

QCoro::Task<bool> ArchiveConfirmNotifier::archive(Conversation conversation) {
    if (!beginRequest(conversation, QStringLiteral("Archive"))) {
        co_return false;
    }
    ProviderContainer& container = ref().container();
    QCoro::Task<std::optional<ConversationModel>> waiting =
        awaitRequest(container.read(archiveConversationUseCaseProvider)->call(conversation.slug),
                     conversation.slug, QStringLiteral("Archive"));
    const std::optional<ConversationModel> archived = co_await waiting;
    if (!archived) {
        co_return false;
    }
    container.read(archivedConversationsProvider).addLocal(*archived);
    const std::optional<Company> company = container.read(currentCompanyProvider);
    const QString companyId = company ? company->id.value_or(QString()) : QString();
    for (const ConversationListType type :
         {ConversationListType::chat, ConversationListType::client, ConversationListType::report}) {
        // The client list is keyed with an empty company id, the other two with the current
        // company. For company "c1" the keys are ("c1", chat), ("", client) and ("c1", report);
        // without a company just the client list is updated.
        const bool client = type == ConversationListType::client;
        if (!client && companyId.isEmpty()) {
            continue;
        }
        container
            .read(
                conversationListProvider(ConversationListKey{client ? QString() : companyId, type}))
            .removeConversationById(conversation.id);
    }
    endRequest();
    co_return true;
}

QCoro::Task<bool> ArchiveConfirmNotifier::restore(Conversation conversation) {
    if (!beginRequest(conversation, QStringLiteral("Restore"))) {
        co_return false;
    }
    ProviderContainer& container = ref().container();
    QCoro::Task<std::optional<ConversationModel>> waiting =
        awaitRequest(container.read(unarchiveConversationUseCaseProvider)->call(conversation.slug),
                     conversation.slug, QStringLiteral("Restore"));
    const std::optional<ConversationModel> restored = co_await waiting;
    if (!restored) {
        co_return false;
    }
    // The row leaves the archived list at once. Rather than inserting the conversation into
    // another list, the signal is incremented for the lists to refresh.
    container.read(archivedConversationsProvider).removeLocal(conversation.id);
    container.read(conversationListSilentRefreshSignalProvider).increment();
    endRequest();
    co_return true;
}

const NotifierProvider<ArchiveConfirmNotifier>
    archiveConfirmNotifierProvider({.name = "archiveConfirm", .autoDispose = true});
