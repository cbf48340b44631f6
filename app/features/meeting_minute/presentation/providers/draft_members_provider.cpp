/*
 * Derives the list of members with an open note from a minute's detail provider. The provider
 * watches the detail, so each change of it runs the mapping again, and draftMembersOf does the
 * filtering as a plain function without provider state.
 */
#include "features/meeting_minute/presentation/providers/draft_members_provider.h"

#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"

#include "framework/state/ref.h"

QList<MeetingMinuteMember> draftMembersOf(const QList<MeetingMinuteMember>& members) {
    QList<MeetingMinuteMember> drafts;
    for (const MeetingMinuteMember& member : members) {
        if (member.status != MeetingNoteStatus::submitted) {
            drafts.push_back(member);
        }
    }
    return drafts;
}

const ProviderFamily<AsyncValue<QList<MeetingMinuteMember>>, QString> draftMembersProvider(
    [](Ref& ref, const QString& minuteId) -> AsyncValue<QList<MeetingMinuteMember>> {
        const AsyncValue<MeetingMinute> detail =
            ref.watch(meetingMinuteDetailProvider(minuteId)).state();
        // The error is tested before the value, so a detail that carries both gives the error and
        // not its older list.
        if (detail.hasError()) {
            return AsyncValue<QList<MeetingMinuteMember>>::error(detail.error().message,
                                                                 detail.error().exception);
        }
        if (!detail.hasValue()) {
            return AsyncValue<QList<MeetingMinuteMember>>::loading();
        }
        return AsyncValue<QList<MeetingMinuteMember>>::data(draftMembersOf(detail.value().members));
    },
    {.name = "draftMembers", .autoDispose = true});
