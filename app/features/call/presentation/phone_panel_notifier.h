#pragma once

#include "features/call/domain/entities/call_record_action.h"
#include "features/call/presentation/phone_panel_state.h"
#include "features/call/presentation/sip_phone_state.h"
#include "framework/async/time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class SipPhoneNotifier;

// The call as the user sees it, plus what the phone does not know: the dial pad's number,
// the number of the member called, the clock, recording, the keypad flag and the transfer.
// The screens' one entry point for acting on the call. UI thread only.
class PhonePanelNotifier : public Notifier<PhonePanelState> {
public:
    static constexpr char logName[] = "PhonePanelNotifier";
    static constexpr qsizetype maxNumberLength = 16;
    static constexpr std::int64_t clockIntervalMs = 1000;

    void answer();
    void endCall();
    void toggle(CallToggle toggle);
    QCoro::Task<void> record(CallRecordAction action);
    void toggleVideo();
    void stopScreenShare();
    void appendKey(const QString& key);
    void deleteLastKey();
    void selectNumber(const QString& number);
    QCoro::Task<void> callMember(QString name, QString number, QString userId);
    // Dials the number typed on the idle dial pad.
    QCoro::Task<void> callNumber();
    QCoro::Task<void> callBack(CallLogEntry entry);
    PhonePanelState clearError();

    // Transfer of the connected call.
    void startTransfer();
    QCoro::Task<void> chooseTransfer(CallTransferMode mode, TransferTarget target);
    QCoro::Task<void> confirmBlindTransfer();
    QCoro::Task<void> completeTransfer();
    QCoro::Task<void> cancelTransfer();
    void setTransferNote(const QString& note);

protected:
    PhonePanelState build(Ref& ref) override;

private:
    ActiveCall toActiveCall(const SipCallView& call) const;
    void onSipCall(const std::optional<SipCallView>& call);
    void onCallGone();
    void startClock();
    void stopClock();
    void onTick();
    void refreshCall(std::optional<QString> error = std::nullopt);
    bool isRecordStepAllowed(const ActiveCall& call, CallRecordAction action) const;
    std::optional<SipCallView> sipCall() const;
    // Remembers the number for the call `dial` places, until the dial fails; one at a time.
    QCoro::Task<void> placeCall(QString number,
                                std::function<QCoro::Task<void>(SipPhoneNotifier&)> dial);

    QCoro::Task<void> requestTransfer();
    void finishBlind(const CallTransfer& transfer, const std::optional<QString>& sipCallId);
    void closeTransfer();
    void setTransfer(const CallTransfer& transfer, std::optional<QString> error = std::nullopt);

    TimeSource* time_ = nullptr;
    QPointer<QObject> lifetime_;
    TimeSource::TimerId clock_ = 0;
    bool keypadOpen_ = false;
    CallRecording recording_ = CallRecording::off;
    bool isRecordBusy_ = false;
    QString dialledNumber_;
    // A dial of callMember or callNumber waits for its access check and has no call yet; a
    // second one meanwhile would take over the dialled number of the first.
    bool placing_ = false;
    // Generation of placed calls: a dial that returns after a newer one began leaves the
    // newer one's number alone.
    int placeSeq_ = 0;
    std::optional<QString> ignoredCallId_;
};

// Lives while a screen watches it.
extern const NotifierProvider<PhonePanelNotifier> phonePanelProvider;

// How many phone panels are mounted; never disposed.
extern const NotifierProvider<ValueNotifier<int>> phonePanelMountCountProvider;
