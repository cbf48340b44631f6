#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"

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

// The signed-in user's own key note of one minute, read at creation and saved on request.
struct MeetingNoteEditorState {
    bool isLoading = true;
    bool isSavingDraft = false;
    bool isSubmitting = false;
    std::optional<QString> error;
    // The note read from the server; none until read, and after a failed read.
    std::optional<QString> initialContent;
    // The read has finished, successfully or not.
    bool loaded = false;
    // The status of the last successful save; cleared when a save starts.
    std::optional<MeetingNoteStatus> savedStatus;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSavingDraft;
        std::optional<bool> isSubmitting;
        std::optional<QString> error;
        std::optional<QString> initialContent;
        std::optional<bool> loaded;
        std::optional<MeetingNoteStatus> savedStatus;
        // Each wins over the value given beside it.
        bool clearError = false;
        bool clearSavedStatus = false;
    };
    MeetingNoteEditorState copyWith(const Changes& changes) const;

    bool isBusy() const { return isSavingDraft || isSubmitting; }

    bool operator==(const MeetingNoteEditorState&) const = default;
};

class MeetingNoteEditorNotifier : public Notifier<MeetingNoteEditorState> {
public:
    explicit MeetingNoteEditorNotifier(QString minuteId) : minuteId_(std::move(minuteId)) {}

    QCoro::Task<void> load();
    // Dropped, not queued, while the note loads or a save runs; completes when the save ends.
    QCoro::Task<void> saveDraft(QString text);
    QCoro::Task<void> submit(QString text);
    void clearError();

    const QString& minuteId() const { return minuteId_; }

protected:
    MeetingNoteEditorState build(Ref& ref) override;

private:
    QCoro::Task<void> save(QString text, MeetingNoteStatus status);

    QString minuteId_;
};

// A member's key note card: the whole note, fetched once when the list carried a cut one.
struct MemberKeyNoteState {
    bool isLoading = false;
    std::optional<QString> error;
    // The whole note once fetched (an empty text counts as fetched).
    std::optional<QString> fullKeyNote;

    bool operator==(const MemberKeyNoteState&) const = default;
};

struct MemberKeyNoteKey {
    QString minuteId;
    QString userId;

    bool operator==(const MemberKeyNoteKey&) const = default;
};
size_t qHash(const MemberKeyNoteKey& key, size_t seed = 0);

class MemberKeyNoteNotifier : public Notifier<MemberKeyNoteState> {
public:
    explicit MemberKeyNoteNotifier(MemberKeyNoteKey key) : key_(std::move(key)) {}

    // Nothing while a fetch runs or once the note is fetched; completes when the fetch ends.
    QCoro::Task<void> fetch();
    void clearError();

protected:
    MemberKeyNoteState build(Ref&) override { return {}; }

private:
    MemberKeyNoteKey key_;
};

// Kept alive; creating it needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<MeetingNoteRemoteDatasource>>
    meetingNoteRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<MeetingNoteRepository>> meetingNoteRepositoryProvider;
extern const Provider<std::shared_ptr<GetMyMeetingNoteUseCase>> getMyMeetingNoteUseCaseProvider;
extern const Provider<std::shared_ptr<SaveMyMeetingNoteUseCase>>
    saveMyMeetingNoteUseCaseProvider;
extern const Provider<std::shared_ptr<GetMemberKeyNoteUseCase>> getMemberKeyNoteUseCaseProvider;
extern const Provider<std::shared_ptr<MeetingKeyNoteDraftPersistenceService>>
    meetingKeyNoteDraftServiceProvider;

// Auto-dispose, keyed by the minute id; starts reading the note when created.
extern const NotifierProviderFamily<MeetingNoteEditorNotifier, QString> meetingNoteEditorProvider;
// Auto-dispose, keyed by (minute id, member's user id); shared by a card and its menu.
extern const NotifierProviderFamily<MemberKeyNoteNotifier, MemberKeyNoteKey>
    memberKeyNoteNotifierProvider;
