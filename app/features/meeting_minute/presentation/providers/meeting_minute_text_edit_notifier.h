#pragma once

#include "core/types/result.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MeetingMinuteRepository;

// A saved minute's transcript or summary being edited in its sheet.
struct MeetingMinuteTextEditState {
    bool isSaving = false;
    // The last failed save's message until it has been shown.
    std::optional<QString> error;
    bool saved = false;

    struct Changes {
        std::optional<bool> isSaving;
        std::optional<QString> error;
        std::optional<bool> saved;
        // Wins over `error`.
        bool clearError = false;
    };
    MeetingMinuteTextEditState copyWith(const Changes& changes) const;

    bool operator==(const MeetingMinuteTextEditState&) const = default;
};
using TranscriptEditState = MeetingMinuteTextEditState;
using SummaryEditState = MeetingMinuteTextEditState;

// Saves one text of one minute: a save while one runs is ignored; a success invalidates
// the minute's detail so open views reload it.
class MeetingMinuteTextEditNotifier : public Notifier<MeetingMinuteTextEditState> {
public:
    explicit MeetingMinuteTextEditNotifier(QString minuteId) : minuteId_(std::move(minuteId)) {}

    void clearError();
    const QString& minuteId() const { return minuteId_; }

protected:
    using Request = std::function<QCoro::Task<Result<>>(std::shared_ptr<MeetingMinuteRepository>)>;

    MeetingMinuteTextEditState build(Ref& ref) override;
    QCoro::Task<void> runSave(Request request);

private:
    QString minuteId_;
};

class MeetingMinuteTranscriptEditNotifier : public MeetingMinuteTextEditNotifier {
public:
    using MeetingMinuteTextEditNotifier::MeetingMinuteTextEditNotifier;
    QCoro::Task<void> save(qint64 recordingSeconds, QString transcript);
};

class MeetingMinuteSummaryEditNotifier : public MeetingMinuteTextEditNotifier {
public:
    using MeetingMinuteTextEditNotifier::MeetingMinuteTextEditNotifier;
    QCoro::Task<void> save(QString summary);
};

// Auto-dispose, keyed by the minute id.
extern const NotifierProviderFamily<MeetingMinuteTranscriptEditNotifier, QString>
    meetingMinuteTranscriptEditProvider;
extern const NotifierProviderFamily<MeetingMinuteSummaryEditNotifier, QString>
    meetingMinuteSummaryEditProvider;
