#pragma once

#include "core/types/result.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/domain/entities/conversation.h"

#include "framework/async/time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <optional>

struct ArchiveConfirmState {
    bool confirmed = false;
    int secondsLeft = 3;
    bool isBusy = false;
    std::optional<QString> error;

    // The action button may be pressed.
    bool canAct() const { return confirmed && secondsLeft == 0 && !isBusy; }

    bool operator==(const ArchiveConfirmState&) const = default;
};

// The archive and restore confirmation: the "Confirmed" box, then a three-second count
// before the request may go out. Lives as long as its sheet.
class ArchiveConfirmNotifier : public Notifier<ArchiveConfirmState> {
public:
    static constexpr char logName[] = "ArchiveConfirm";
    static constexpr int countdownSeconds = 3;

    void toggleConfirmed();
    // True when the server archived it; the lists then follow.
    QCoro::Task<bool> archive(Conversation conversation);
    QCoro::Task<bool> restore(Conversation conversation);
    // The sheet closed: the count stops and an answer still on its way changes nothing
    // (the server's socket event brings the lists up to date instead).
    void dismiss();

protected:
    ArchiveConfirmState build(Ref& ref) override;

private:
    void startCountdown();
    void stopCountdown();
    // The shared guard and slug check; false when the request may not go out.
    bool beginRequest(const Conversation& conversation, const QString& verb);
    // Waits for an archive or restore call: its conversation, or none when it failed (the
    // error is shown and logged) or the sheet went away meanwhile.
    QCoro::Task<std::optional<ConversationModel>>
    awaitRequest(QCoro::Task<Result<ConversationModel>> call, QString slug, QString verb);
    void endRequest();

    TimeSource* time_ = nullptr;
    TimeSource::TimerId countdown_ = 0;
    bool dismissed_ = false;
};

// Auto-disposed: each opening of the sheet starts unticked at 3 seconds.
extern const NotifierProvider<ArchiveConfirmNotifier> archiveConfirmNotifierProvider;
