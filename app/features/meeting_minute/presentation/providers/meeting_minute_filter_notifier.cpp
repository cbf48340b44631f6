/*
 * Keeps the meeting list's filter as two queries, so that edits in the side sheet stay apart from
 * what the list shows. beginEdit copies the applied query over the draft, the setters change the
 * draft through editDraft, and apply copies the draft back. The last provider passes on the
 * applied query alone, for watchers that don't care about the draft.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_filter_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"

MeetingMinuteFilterState MeetingMinuteFilterNotifier::build(Ref&) {
    return {};
}

void MeetingMinuteFilterNotifier::beginEdit() {
    setState({state().applied, state().applied});
}

void MeetingMinuteFilterNotifier::editDraft(
    const std::function<MeetingMinuteQuery(const MeetingMinuteQuery&)>& change) {
    // The applied query is carried over as it is, so an edit reaches the list only through apply.
    setState({state().applied, change(state().draft)});
}

void MeetingMinuteFilterNotifier::setDraftSearch(const QString& text) {
    editDraft([&text](const MeetingMinuteQuery& draft) {
        return draft.copyWith({.search = text, .clearSearch = text.trimmed().isEmpty()});
    });
}

void MeetingMinuteFilterNotifier::setDraftKeywordId(const std::optional<QString>& id) {
    editDraft([&id](const MeetingMinuteQuery& draft) {
        return draft.copyWith({.keywordId = id, .clearKeywordId = !id.has_value()});
    });
}

void MeetingMinuteFilterNotifier::setDraftParticipantUserIds(const QStringList& ids) {
    editDraft([&ids](const MeetingMinuteQuery& draft) {
        // No clear flag is needed here: an empty list is itself a value, for no chosen
        // participants.
        return draft.copyWith({.participantUserIds = ids});
    });
}

void MeetingMinuteFilterNotifier::apply() {
    setState({state().draft, state().draft});
}

void MeetingMinuteFilterNotifier::reset() {
    setState({});
}

const NotifierProvider<MeetingMinuteFilterNotifier>
    meetingMinuteFilterProvider({.name = "meetingMinuteFilter", .autoDispose = true});

const Provider<MeetingMinuteQuery> meetingMinuteAppliedQueryProvider(
    [](Ref& ref) { return ref.watch(meetingMinuteFilterProvider).state().applied; },
    {.name = "meetingMinuteAppliedQuery", .autoDispose = true});
