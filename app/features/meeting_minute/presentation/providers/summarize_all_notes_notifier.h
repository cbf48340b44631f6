#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class SummaryStreamController;
struct MeetingMinute;

enum class SummarizePhase { summarizing, ready, failed };

struct SummarizeAllNotesState {
    SummarizePhase phase = SummarizePhase::summarizing;
    // As assembled so far; saved exactly as shown.
    QString summary;
    // Text is arriving.
    bool isStreaming = false;
    bool isSaving = false;
    std::optional<QString> error;
    // Saved: the sheet closes.
    bool saved = false;

    struct Changes {
        std::optional<SummarizePhase> phase;
        std::optional<QString> summary;
        std::optional<bool> isStreaming;
        std::optional<bool> isSaving;
        std::optional<QString> error;
        std::optional<bool> saved;
        // Wins over `error`.
        bool clearError = false;
    };
    SummarizeAllNotesState copyWith(const Changes& changes) const;

    // A finished summary that is not blank.
    bool canSave() const;

    bool operator==(const SummarizeAllNotesState&) const = default;
};

// Whether the viewer may have all key notes summarised (and edit the minute's texts): the
// company's owner, or the member who created the minute.
bool viewerCanGenerateAllNote(const std::optional<QString>& userId, bool isCompanyOwner,
                              const MeetingMinute& minute);

// Summarises all key notes of one minute: asks the server once when first built, follows the
// summary on the minute's channel and saves it as the minute's summary. After every wait
// nothing happens once the notifier is disposed.
class SummarizeAllNotesNotifier : public Notifier<SummarizeAllNotesState> {
public:
    static constexpr char logName[] = "SummarizeAllNotes";

    explicit SummarizeAllNotesNotifier(QString minuteId);
    ~SummarizeAllNotesNotifier() override;

    // Ignored while a summarize sequence runs. Callers need not await it.
    QCoro::Task<void> summarize();
    // Ignored while saving; the outcome is in the state.
    QCoro::Task<void> save();

protected:
    SummarizeAllNotesState build(Ref& ref) override;

private:
    void update(const SummarizeAllNotesState::Changes& changes);
    SummaryStreamController& obtainStream();
    void onStreamRestarted();
    void onSummaryTextChanged(const QString& text);
    void onStreamComplete();
    void onStreamFailed();

    QString minuteId_;
    std::unique_ptr<SummaryStreamController> summaryStream_;
    bool autoStarted_ = false;
    bool running_ = false;
};

// Auto-dispose, keyed by the minute id: lives while the sheet is open.
extern const NotifierProviderFamily<SummarizeAllNotesNotifier, QString>
    summarizeAllNotesNotifierProvider;
