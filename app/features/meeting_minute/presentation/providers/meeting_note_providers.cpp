/*
 * Wires up the note feature: the remote datasource feeds the note repository, which feeds the use
 * cases for reading and saving the user's own note. The use case for another member's note draws
 * on the minute repository instead. Two auto-disposed families hold the state of the views on top.
 */
#include "features/meeting_minute/presentation/providers/meeting_note_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/meeting_minute/data/datasources/meeting_note_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_note_repository_impl.h"
#include "features/meeting_minute/data/services/meeting_key_note_draft_persistence_service.h"
#include "features/meeting_minute/domain/usecases/meeting_note_use_cases.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "shared/env.h"

#include <QHashFunctions>

// Hashes exactly the two fields that operator== compares, so equal keys find the same family
// entry. Two members of one minute differ in userId and get separate entries.
size_t qHash(const MemberKeyNoteKey& key, size_t seed) {
    return qHashMulti(seed, key.minuteId, key.userId);
}

const Provider<std::shared_ptr<MeetingNoteRemoteDatasource>> meetingNoteRemoteDatasourceProvider(
    [](Ref&) {
        // The value is not used here; the call makes creation depend on the DEFAULT_URL setting
        // before the shared API service is taken.
        Env::defaultUrl();
        return std::make_shared<MeetingNoteRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "meetingNoteRemoteDatasource"});

// Typed as the interface, so the use cases below do not depend on the implementation class.
const Provider<std::shared_ptr<MeetingNoteRepository>> meetingNoteRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MeetingNoteRepository> {
        return std::make_shared<MeetingNoteRepositoryImpl>(
            ref.watch(meetingNoteRemoteDatasourceProvider));
    },
    {.name = "meetingNoteRepository"});

const Provider<std::shared_ptr<GetMyMeetingNoteUseCase>> getMyMeetingNoteUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetMyMeetingNoteUseCase>(ref.watch(meetingNoteRepositoryProvider));
    },
    {.name = "getMyMeetingNoteUseCase"});

const Provider<std::shared_ptr<SaveMyMeetingNoteUseCase>> saveMyMeetingNoteUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<SaveMyMeetingNoteUseCase>(
            ref.watch(meetingNoteRepositoryProvider));
    },
    {.name = "saveMyMeetingNoteUseCase"});

const Provider<std::shared_ptr<GetMemberKeyNoteUseCase>> getMemberKeyNoteUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetMemberKeyNoteUseCase>(
            ref.watch(meetingMinuteRepositoryProvider));
    },
    {.name = "getMemberKeyNoteUseCase"});

const Provider<std::shared_ptr<MeetingKeyNoteDraftPersistenceService>>
    meetingKeyNoteDraftServiceProvider(
        [](Ref&) { return std::make_shared<MeetingKeyNoteDraftPersistenceService>(); },
        {.name = "meetingKeyNoteDraftService"});

// Only these two families are auto-disposed: their state belongs to open views, so once an entry
// is gone, a later view starts from a new state.
const NotifierProviderFamily<MeetingNoteEditorNotifier, QString>
    meetingNoteEditorProvider({.name = "meetingNoteEditor", .autoDispose = true});
const NotifierProviderFamily<MemberKeyNoteNotifier, MemberKeyNoteKey>
    memberKeyNoteNotifierProvider({.name = "memberKeyNote", .autoDispose = true});
