#pragma once

#include "core/types/result.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QString>

#include <memory>
#include <optional>

class SummaryStreamController;
template <class T> class SharedFlight;

// What both record-flow sheets are opened with; equal keys share one notifier.
struct RecordMeetingMinuteSheetKey {
    QString audioPath;
    // The transcript draft row; empty when there is none.
    QString draftId;
    QString eventId;
    QString initialTranscript;
    // Empty when the event has no meeting minute on the server.
    QString meetingMinuteId;
    qint64 recordingSeconds = 0;

    bool operator==(const RecordMeetingMinuteSheetKey&) const = default;
};

inline std::size_t qHash(const RecordMeetingMinuteSheetKey& key, std::size_t seed = 0) {
    return qHashMulti(seed, key.audioPath, key.draftId, key.eventId, key.initialTranscript,
                      key.meetingMinuteId, key.recordingSeconds);
}

enum class RecordMeetingMinuteStep { reviewTranscript, summarize };

struct RecordMeetingMinuteState {
    RecordMeetingMinuteStep step = RecordMeetingMinuteStep::reviewTranscript;
    QString meetingMinuteId;
    // As shown; trimmed when saved.
    QString transcript;
    std::optional<QString> summary;
    // Summarizing started and no text has arrived yet.
    bool isSummarizing = false;
    // Text is arriving.
    bool isStreaming = false;
    bool summarizeFailed = false;
    bool isSaving = false;
    std::optional<QString> error;

    struct Changes {
        std::optional<RecordMeetingMinuteStep> step;
        std::optional<QString> transcript;
        std::optional<QString> summary;
        std::optional<bool> isSummarizing;
        std::optional<bool> isStreaming;
        std::optional<bool> summarizeFailed;
        std::optional<bool> isSaving;
        std::optional<QString> error;
        // Win over `summary` and `error`.
        bool clearSummary = false;
        bool clearError = false;
    };
    RecordMeetingMinuteState copyWith(const Changes& changes) const;

    // "Done" may be pressed: a finished summary that is not blank.
    bool canFinish() const;

    bool operator==(const RecordMeetingMinuteState&) const = default;
};

// The record-and-summarize flow of one sheet key: saves the transcript to the minute
// (once per distinct trimmed text; a save of the same text in flight is joined), asks the
// server for the summary, follows it on the minute's channel and saves it. The local draft
// is deleted once the server accepted a transcript and follows every edit meanwhile. After
// every wait nothing happens once the notifier is disposed.
class RecordMeetingMinuteNotifier : public Notifier<RecordMeetingMinuteState> {
public:
    static constexpr char logName[] = "RecordMeetingMinuteNotifier";

    explicit RecordMeetingMinuteNotifier(RecordMeetingMinuteSheetKey key);
    ~RecordMeetingMinuteNotifier() override;

    const RecordMeetingMinuteSheetKey& key() const { return key_; }

    // Runs the summarize sequence; ignored while one runs. Callers need not await it.
    QCoro::Task<void> summarize();
    // True when everything to be saved was saved (the sheets then close).
    QCoro::Task<bool> save();
    void applyEditedTranscript(const QString& text);
    void goToSummarizeStep();

protected:
    RecordMeetingMinuteState build(Ref& ref) override;

private:
    using SaveFlight = SharedFlight<Result<>>;
    struct PendingSave {
        std::shared_ptr<SaveFlight> flight;
        QString text;
    };

    void update(const RecordMeetingMinuteState::Changes& changes);
    SummaryStreamController& obtainStream();
    QCoro::Task<Result<>> saveTranscriptIfChanged();
    QCoro::Task<void> postTranscript(std::shared_ptr<SaveFlight> flight, QString text);
    QCoro::Task<void> consumeDraft();
    QCoro::Task<void> eagerSaveTranscript();

    void onStreamRestarted();
    void onSummaryTextChanged(const QString& text);
    void onStreamComplete();
    void onStreamFailed();

    RecordMeetingMinuteSheetKey key_;
    std::unique_ptr<SummaryStreamController> summaryStream_;
    std::optional<QString> lastSavedTranscript_;
    std::optional<PendingSave> pendingTranscriptSave_;
};

// Auto-dispose: lives while either sheet of the key listens to it.
extern const NotifierProviderFamily<RecordMeetingMinuteNotifier, RecordMeetingMinuteSheetKey>
    recordMeetingMinuteNotifierProvider;
