/*
 * Drives the phone panel through attended and blind transfers of a connected call, with backend
 * replies set per route. An attended transfer sends its request as soon as the target is chosen,
 * then consults and merges, while a blind one waits for a confirmation before it sends anything.
 * The tests compare the panel state and count the backend requests, which shows both what the user
 * sees and what was never sent. They also cover refusals, calls that end midway and replies that
 * come too late.
 */
#include "call_state_harness.h"

#include "features/call/presentation/phone_panel_notifier.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The first field is sent as target_user_id. The whole value is compared again in the finished
// transfer.
const TransferTarget kTarget{QStringLiteral("u-kyaw"), QStringLiteral("Kyaw"),
                             QStringLiteral("09")};

// A connected incoming call "s1" (PBX call "srv-3") on a watched panel, with a transfer
// being picked.
struct TransferHarness : CallStateHarness {
    // The order matters: the panel is watched before the call exists, and startTransfer() works
    // only once the call is connected and has a server call id. take() drops what answering sent
    // to the phone.
    TransferHarness() {
        keep = container.listen(phonePanelProvider, [] {});
        registered();
        ring("s1", "srv-3", false, "Caller");
        runTask(notifier().answer());
        phone->emitEvent(SipCallConnected{"s1"});
        phone->take();
        panel().startTransfer();
    }
    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    // Reads the current state on each call, so a check after an action does not see an old copy.
    const PhonePanelState& view() { return panel().state(); }

    void transferReplies(int status, const QJsonObject& body) {
        api.backend.onJson("POST", "/calls/srv-3/transfer", status, body);
    }
    void transferAccepted() {
        transferReplies(200, QJsonObject{{"data", QJsonObject{{"transfer_id", "t-1"}}}});
    }
    void stepReplies(const QString& step, int status, const QJsonObject& body) {
        api.backend.onJson("POST", "/calls/transfers/t-1/" + step, status, body);
    }
    QJsonObject transferBody() const {
        const QList<FakeHttpRequest> sent = api.backend.requestsTo("/calls/srv-3/transfer", "POST");
        // The body of the latest transfer request. It is an empty object when none was sent, so a
        // comparison fails instead of reading from an empty list.
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }
    qsizetype stepRequests(const QString& step) const {
        return api.backend.requestsTo("/calls/transfers/t-1/" + step, "POST").size();
    }
    // Consulting with transfer "t-1".
    void consult() {
        // The reply comes first because choosing a target in attended mode sends the request at
        // once.
        transferAccepted();
        runTask(panel().chooseTransfer(CallTransferMode::attended, kTarget));
    }
    // Keeps the panel provider alive. As a member of the derived struct it is released before the
    // base destructor disposes the container.
    ProviderSubscription keep;
};

TEST(CallTransferFlow, AttendedTransferConsultsMergesAndFinishesWithTheCall) {
    TransferHarness h;
    ASSERT_EQ(h.view().transfer, CallTransfer::initial);
    h.consult();
    EXPECT_EQ(h.transferBody(), (QJsonObject{{"target_user_id", "u-kyaw"}, {"mode", "attended"}}));
    EXPECT_EQ(h.view().transfer->stage, TransferStage::consulting);
    EXPECT_EQ(h.view().transfer->transferId, "t-1");
    EXPECT_FALSE(h.view().transfer->isBusy);

    h.stepReplies("complete", 200, QJsonObject{});
    // Completing joins the parties but does not end the call, so the panel stays in the transfer
    // and still takes a note.
    runTask(h.panel().completeTransfer());
    EXPECT_EQ(h.view().transfer->stage, TransferStage::merged);
    h.panel().setTransferNote("asked about the invoice");
    EXPECT_EQ(h.view().transfer->note, "asked about the invoice");

    // No virtual time has passed since the call connected, so these 3000 ms are the whole duration
    // shown in the finished transfer.
    h.api.time.advance(3'000);
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    EXPECT_FALSE(h.view().call.has_value());
    EXPECT_FALSE(h.view().transfer.has_value());
    ASSERT_TRUE(h.view().finished.has_value());
    EXPECT_EQ(*h.view().finished, (FinishedTransfer{CallTransferMode::attended, "Caller", "",
                                                    kTarget, std::chrono::milliseconds(3'000)}));
    // The transfer was already complete, so the end of the call must not cancel it on the server.
    EXPECT_EQ(h.stepRequests("cancel"), 0);

    // A key on the dial pad returns to the plain dial pad.
    h.panel().appendKey("5");
    // The comparison covers the whole state: besides the typed "5", nothing of the finished
    // transfer is left.
    EXPECT_EQ(h.view(), PhonePanelState{"5"});
}

TEST(CallTransferFlow, BlindTransferIsConfirmedThenHandsTheCallAway) {
    TransferHarness h;
    h.transferAccepted();
    runTask(h.panel().chooseTransfer(CallTransferMode::blind, kTarget));
    EXPECT_EQ(h.view().transfer->stage, TransferStage::confirmBlind);
    // Choosing a target in blind mode only moves to the confirmation. The request goes out in
    // confirmBlindTransfer().
    EXPECT_TRUE(h.api.backend.requestsTo("/calls/srv-3/transfer").isEmpty());

    h.api.time.advance(2'000);
    runTask(h.panel().confirmBlindTransfer());
    EXPECT_EQ(h.transferBody(), (QJsonObject{{"target_user_id", "u-kyaw"}, {"mode", "blind"}}));
    const PhonePanelState finished{"", std::nullopt, std::nullopt,
                                   FinishedTransfer{CallTransferMode::blind, "Caller", "", kTarget,
                                                    std::chrono::milliseconds(2'000)}};
    // The panel lets go of the call as soon as the server accepts, without waiting for the phone
    // to end it. The duration is the 2000 ms before the confirmation.
    EXPECT_EQ(h.view(), finished);

    // The handed-away call no longer reaches the panel, not even its end.
    h.phone->emitEvent(SipCallMuteChanged{"s1", true});
    // The call still exists on the phone, so its clock could change the panel if the panel still
    // followed it.
    h.api.time.advance(1'000);
    EXPECT_EQ(h.view(), finished);
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    EXPECT_EQ(h.view(), finished);
    EXPECT_EQ(h.stepRequests("complete") + h.stepRequests("cancel"), 0);
}

TEST(CallTransferFlow, AFailedRequestKeepsTheStageAndShowsTheError) {
    struct Case {
        const char* what;
        std::function<void(TransferHarness&)> reach;
        std::function<QCoro::Task<void>(TransferHarness&)> act;
        TransferStage stage;
    };
    // `reach` brings the panel to the point just before the failure and `act` makes the refused
    // request. `stage` is where the panel must still be: a refused "complete" stays at consulting,
    // so the user can try again or cancel.
    const Case cases[] = {
        {"attended request",
         [](TransferHarness& h) {
             h.transferReplies(422, QJsonObject{{"message", "callee_busy"}});
         },
         [](TransferHarness& h) {
             return h.panel().chooseTransfer(CallTransferMode::attended, kTarget);
         },
         TransferStage::pickTarget},
        {"blind request",
         [](TransferHarness& h) {
             h.transferReplies(422, QJsonObject{{"message", "callee_busy"}});
             runTask(h.panel().chooseTransfer(CallTransferMode::blind, kTarget));
         },
         [](TransferHarness& h) { return h.panel().confirmBlindTransfer(); },
         TransferStage::confirmBlind},
        {"complete",
         [](TransferHarness& h) {
             h.consult();
             h.stepReplies("complete", 422, QJsonObject{{"message", "callee_busy"}});
         },
         [](TransferHarness& h) { return h.panel().completeTransfer(); },
         TransferStage::consulting},
        {"cancel",
         [](TransferHarness& h) {
             h.consult();
             h.stepReplies("cancel", 422, QJsonObject{{"message", "callee_busy"}});
         },
         [](TransferHarness& h) { return h.panel().cancelTransfer(); }, TransferStage::consulting},
    };
    for (const Case& c : cases) {
        // A new harness per case, so no stage, error or route carries over from the one before.
        TransferHarness h;
        c.reach(h);
        runTask(c.act(h));
        ASSERT_TRUE(h.view().transfer.has_value()) << c.what;
        EXPECT_EQ(h.view().transfer->stage, c.stage) << c.what;
        EXPECT_EQ(h.view().transfer->target, kTarget) << c.what;
        EXPECT_FALSE(h.view().transfer->isBusy) << c.what;
        // The message of the 422 reply is shown as the error, while the call itself goes on.
        EXPECT_EQ(h.view().error, "callee_busy") << c.what;
        EXPECT_TRUE(h.view().call.has_value()) << c.what;
    }
}

TEST(CallTransferFlow, ATransferTheServerNoLongerKnowsClosesSilently) {
    for (const QString& step : {QStringLiteral("complete"), QStringLiteral("cancel")}) {
        TransferHarness h;
        h.consult();
        // Unlike a 422, this 404 means there is no transfer left to act on. The panel closes it
        // without an error and keeps the call.
        h.stepReplies(step, 404, QJsonObject{{"message", "call_transfer_not_found"}});
        runTask(step == "complete" ? h.panel().completeTransfer() : h.panel().cancelTransfer());
        EXPECT_FALSE(h.view().transfer.has_value()) << step.toStdString();
        EXPECT_FALSE(h.view().error.has_value()) << step.toStdString();
        EXPECT_TRUE(h.view().call.has_value()) << step.toStdString();
    }
}

TEST(CallTransferFlow, EndingTheCallWhileConsultingDropsTheTransferWithoutACancel) {
    TransferHarness h;
    h.consult();
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    // The state is entirely empty, without a finished transfer, because the parties were never
    // merged.
    EXPECT_EQ(h.view(), PhonePanelState{});
    EXPECT_EQ(h.stepRequests("cancel"), 0);
}

TEST(CallTransferFlow, CancellingBeforeARequestSendsNothing) {
    TransferHarness h;
    runTask(h.panel().chooseTransfer(CallTransferMode::blind, kTarget));
    runTask(h.panel().cancelTransfer());
    EXPECT_FALSE(h.view().transfer.has_value());
    // No request at all, not even for a call session: the harness signs nobody in and registers
    // the line by a phone event.
    EXPECT_TRUE(h.api.backend.requests().isEmpty());
}

TEST(CallTransferFlow, StartsOnlyOnAConnectedCallWithAServerCall) {
    struct Case {
        const char* what;
        std::optional<QString> serverCallId;
        bool connect;
    };
    // Each case breaks exactly one condition: the first has a server call but is not connected,
    // the second is connected without a server call.
    const Case cases[] = {
        {"ringing", "srv-3", false},
        {"no server call", std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The plain harness is used because TransferHarness would already have connected the call
        // and started a transfer.
        CallStateHarness h;
        auto keep = h.container.listen(phonePanelProvider, [] {});
        h.registered();
        h.ring("s1", c.serverCallId);
        if (c.connect) {
            runTask(h.notifier().answer());
            h.phone->emitEvent(SipCallConnected{"s1"});
        }
        h.container.read(phonePanelProvider).startTransfer();
        EXPECT_FALSE(h.container.read(phonePanelProvider).state().transfer.has_value()) << c.what;
    }
}

TEST(CallTransferFlow, TheDialPadTypesTheRecipientNumberWhileChoosing) {
    TransferHarness h;
    // One key more than the limit of 16, so the last one has to be ignored.
    for (int i = 0; i < 17; ++i) {
        h.panel().appendKey("9");
    }
    EXPECT_EQ(h.view().padNumber(), QString(16, '9'));
    // The digits go into the transfer, and the number of the plain dial pad stays untouched.
    EXPECT_EQ(h.view().number, "");
    // Sixteen deletions empty the number and the seventeenth finds nothing to delete. The transfer
    // is then equal to a newly started one.
    for (int i = 0; i < 17; ++i) {
        h.panel().deleteLastKey();
    }
    EXPECT_EQ(h.view().transfer, CallTransfer::initial);
}

TEST(CallTransferFlow, AnAnswerAfterTheTransferClosedIsDropped) {
    TransferHarness h;
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred("POST", "/calls/srv-3/transfer",
                             [&](const FakeHttpRequest&, FakeHttpResponder* r) { pending = r; });
    QCoro::Task<void> choosing = h.panel().chooseTransfer(CallTransferMode::attended, kTarget);
    // The request must be under way before the call ends, otherwise there would be no late answer
    // to test.
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    EXPECT_TRUE(h.view().transfer->isBusy);
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    pending->send(
        FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"transfer_id", "t-1"}}}}));
    // Lets the suspended task handle the late reply. Only then does the check show that "t-1" did
    // not bring the transfer back.
    runTask(std::move(choosing));
    EXPECT_EQ(h.view(), PhonePanelState{});
}

} // namespace
