#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"
#include "features/meeting_minute/presentation/providers/meeting_note_editor_notifier.h"
#include "features/meeting_minute/presentation/providers/member_key_note_notifier.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class GetMemberKeyNoteUseCase;
class GetMyMeetingNoteUseCase;
class MeetingKeyNoteDraftPersistenceService;
class MeetingNoteRemoteDatasource;
class MeetingNoteRepository;
class SaveMyMeetingNoteUseCase;

// Kept alive; creating it needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<MeetingNoteRemoteDatasource>>
    meetingNoteRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<MeetingNoteRepository>> meetingNoteRepositoryProvider;
extern const Provider<std::shared_ptr<GetMyMeetingNoteUseCase>> getMyMeetingNoteUseCaseProvider;
extern const Provider<std::shared_ptr<SaveMyMeetingNoteUseCase>> saveMyMeetingNoteUseCaseProvider;
extern const Provider<std::shared_ptr<GetMemberKeyNoteUseCase>> getMemberKeyNoteUseCaseProvider;
extern const Provider<std::shared_ptr<MeetingKeyNoteDraftPersistenceService>>
    meetingKeyNoteDraftServiceProvider;

// Auto-dispose, keyed by the minute id; starts reading the note when created.
extern const NotifierProviderFamily<MeetingNoteEditorNotifier, QString> meetingNoteEditorProvider;
// Auto-dispose, keyed by (minute id, member's user id); shared by a card and its menu.
extern const NotifierProviderFamily<MemberKeyNoteNotifier, MemberKeyNoteKey>
    memberKeyNoteNotifierProvider;
