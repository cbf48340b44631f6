/*
 * Fetches a member's whole key note on request and keeps it, so further calls do nothing after a
 * success but try again after a failure.
 */
#include "features/meeting_minute/domain/usecases/meeting_note_use_cases.h"
#include "features/meeting_minute/presentation/providers/meeting_note_providers.h"

#include "framework/state/ref.h"

QCoro::Task<void> MemberKeyNoteNotifier::fetch() {
    if (state().isLoading || state().fullKeyNote) {
        co_return;
    }
    // Replaces the whole state, which also drops the message of an earlier failure; done before
    // the wait, so a second call returns above.
    setState(MemberKeyNoteState{.isLoading = true, .error = std::nullopt, .fullKeyNote = {}});
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetMemberKeyNoteUseCase> useCase =
        ref().read(getMemberKeyNoteUseCaseProvider);
    QCoro::Task<Result<QString>> fetching = useCase->call(key_.minuteId, key_.userId);
    const Result<QString> result = co_await fetching;
    if (!alive || !mounted()) {
        co_return;
    }
    if (const auto* success = result.success()) {
        setState(MemberKeyNoteState{.isLoading = false, .error = {}, .fullKeyNote = success->data});
        co_return;
    }
    // fullKeyNote stays unset, which lets the next fetch pass the check at the top.
    setState(MemberKeyNoteState{
        .isLoading = false, .error = result.failure()->message, .fullKeyNote = {}});
}

void MemberKeyNoteNotifier::clearError() {
    MemberKeyNoteState next = state();
    next.error.reset();
    setState(std::move(next));
}
