// A number typed on the dial pad is dialled by the phone itself on the line's SIP domain: no
// member, so nothing is originated on the server.
#include "call_state_harness.h"

#include "features/call/presentation/phone_panel_notifier.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The panel watched as a screen watches it, on a line of "pbx.test" unless told otherwise.
struct NumberHarness : CallStateHarness {
    // The panel is watched before the line is set up. An empty domain gives a line that cannot
    // form a SIP address, which one failure case needs.
    explicit NumberHarness(const QString& domain = QStringLiteral("pbx.test")) {
        keep = container.listen(phonePanelProvider, [] {});
        lineOn(domain);
    }
    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    const PhonePanelState& view() { return panel().state(); }
    // Keys go in one at a time through appendKey(), so typed text meets the same rules as presses
    // on the pad, such as being ignored during a call.
    void type(const QString& keys) {
        for (const QChar key : keys) {
            panel().appendKey(QString(key));
        }
    }
    // Zero here shows that the server was not asked to place the call.
    qsizetype originates() const { return api.backend.requestsTo("/calls/originate").size(); }
    // Keeps the panel watched for the harness's whole life. As a member of the derived struct it
    // is destroyed before the base and its container.
    ProviderSubscription keep;
};

// The address and the shown number differ on purpose: "*72#" is dialled as "*72%23", while the
// view keeps "*72#" as typed.
TEST(DialPadNumber, TheTypedNumberIsDialledOnTheLinesDomain) {
    struct Case {
        const char* keys;
        const char* dialled;
    };
    const Case cases[] = {
        {"10300", "call sip:10300@pbx.test video=0"},
        // "#" cannot stand in a SIP address; "*" can.
        {"*72#", "call sip:*72%23@pbx.test video=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        NumberHarness h;
        h.type(QString::fromLatin1(c.keys));
        runTask(h.panel().callNumber());
        // take() hands back the operations recorded so far and empties the record, so a later
        // take() shows just what came after.
        EXPECT_EQ(h.phone->take(), QStringList{QString::fromLatin1(c.dialled)});
        EXPECT_EQ(h.originates(), 0);
        ASSERT_TRUE(h.state().call.has_value());
        const SipCallView& sip = *h.state().call;
        EXPECT_EQ(sip.status, SipCallStatus::calling);
        EXPECT_TRUE(sip.isOutgoing);
        // The SIP call carries no peer and no server id, so the number shown below has to come
        // from what the panel remembers of its own dial.
        EXPECT_EQ(sip.peerName, "");
        EXPECT_EQ(sip.peerUserId, "");
        EXPECT_FALSE(sip.serverCallId.has_value());
        ASSERT_TRUE(h.view().call.has_value());
        EXPECT_EQ(h.view().call->number, QString::fromLatin1(c.keys));
        EXPECT_EQ(h.view().call->displayName(), QString::fromLatin1(c.keys));
        EXPECT_EQ(h.view().call->direction, CallDirection::outgoing);
        EXPECT_EQ(h.view().call->phase, ActiveCallPhase::calling);
    }
}

TEST(DialPadNumber, TheDialledCallConnectsKeepsItsNumberAndLeavesAnEmptyPad) {
    NumberHarness h;
    h.type("10300");
    runTask(h.panel().callNumber());
    h.phone->take();
    // A ring while this side dials is nobody's own leg.
    h.ring("s9", "srv-9");
    // The dial in progress counts as a call, so the foreign ring is hung up and the dial stays in
    // place.
    EXPECT_EQ(h.phone->take(), QStringList{"hangUp s9"});
    // A dial starts without a phone id. This event supplies "s1", which the connect and end events
    // below refer to.
    h.phone->emitEvent(SipOutgoingCall{"s1"});
    EXPECT_EQ(h.state().call->id, "s1");
    h.phone->emitEvent(SipCallConnected{"s1"});
    ASSERT_TRUE(h.view().call.has_value());
    EXPECT_EQ(h.view().call->phase, ActiveCallPhase::connected);
    EXPECT_EQ(h.view().call->number, "10300");
    // Keys during the call change nothing, and a second call is not placed.
    h.panel().appendKey("5");
    runTask(h.panel().callNumber());
    EXPECT_EQ(h.view().number, "10300");
    EXPECT_TRUE(h.phone->take().isEmpty());

    h.panel().endCall();
    EXPECT_EQ(h.phone->take(), QStringList{"hangUp s1"});
    // The end event carries no reason, so the call and its number go without leaving an error.
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    EXPECT_FALSE(h.view().call.has_value());
    EXPECT_EQ(h.view().number, "");
    EXPECT_FALSE(h.state().error.has_value());
}

// Each row breaks one precondition of callNumber() and expects it to return without any effect,
// leaving a ringing call as it was.
TEST(DialPadNumber, NothingIsDialledWithoutANumberARegisteredLineOrWhileACallExists) {
    struct Case {
        const char* what;
        // Runs after the harness has set up the line, so a script has to undo that itself, as the
        // registering row does.
        std::function<void(NumberHarness&)> script;
        std::optional<SipCallStatus> status;
    };
    const Case cases[] = {
        {"no number", [](NumberHarness&) {}, std::nullopt},
        {"a blank number", [](NumberHarness& h) { h.panel().selectNumber("  "); }, std::nullopt},
        {"the line registering",
         [](NumberHarness& h) {
             h.type("10300");
             h.phone->emitRegistration(SipRegistrationStatus::registering);
         },
         std::nullopt},
        {"a ringing call",
         [](NumberHarness& h) {
             h.panel().selectNumber("10300");
             h.ring("s1", "srv-3");
             h.phone->take();
         },
         SipCallStatus::incoming},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberHarness h;
        c.script(h);
        runTask(h.panel().callNumber());
        EXPECT_TRUE(h.phone->take().isEmpty());
        // The refusal comes before the microphone check, so a press that cannot dial does not
        // prompt the user.
        EXPECT_TRUE(h.permission->operations.isEmpty());
        // An empty status means no call at all, so the one comparison covers both the idle rows
        // and the ringing one.
        EXPECT_EQ(h.state().call ? std::optional(h.state().call->status) : std::nullopt, c.status);
        EXPECT_FALSE(h.state().error.has_value());
    }
}

// Failures end up in two places: a refused microphone fills `refusal` and leaves `error` empty,
// the others do the reverse. The refused microphone is also the one row that keeps "10300" on the
// pad, so the user can press call again.
TEST(DialPadNumber, AFailedDialSaysWhyAndForgetsTheDialledNumber) {
    struct Case {
        const char* what;
        QString domain;
        std::function<void(NumberHarness&)> before;
        // Runs once callNumber() has finished, for a failure that the phone reports later: the
        // "Not Found" given as the end reason becomes the error text unchanged.
        std::function<void(NumberHarness&)> after;
        QStringList phoneOps;
        std::optional<QString> error;
        std::optional<CallPermissionRefusal> refusal;
        // The idle number once the dial is over.
        QString number;
    };
    const auto nothing = [](NumberHarness&) {};
    const Case cases[] = {
        {"the phone could not place it",
         "pbx.test",
         [](NumberHarness& h) { h.phone->callPlaced = false; },
         nothing,
         {"call sip:10300@pbx.test video=0"},
         "unexpected_error",
         std::nullopt,
         ""},
        {"the line has no domain", "", nothing, nothing, {}, "unexpected_error", std::nullopt, ""},
        {"the microphone is refused",
         "pbx.test",
         [](NumberHarness& h) { h.permission->answers = {MediaAccess::denied}; },
         nothing,
         {},
         std::nullopt,
         CallPermissionRefusal{CallDevice::microphone, MediaAccess::denied},
         "10300"},
        {"the PBX knows no such number",
         "pbx.test",
         nothing,
         [](NumberHarness& h) {
             h.phone->emitEvent(SipOutgoingCall{"s1"});
             h.phone->emitEvent(SipCallEnded{"s1", QStringLiteral("Not Found")});
         },
         {"call sip:10300@pbx.test video=0"},
         "Not Found",
         std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumberHarness h(c.domain);
        c.before(h);
        h.type("10300");
        runTask(h.panel().callNumber());
        c.after(h);
        // An empty list means the dial stopped before reaching the phone, as with a missing domain
        // or a refused microphone.
        EXPECT_EQ(h.phone->take(), c.phoneOps);
        EXPECT_FALSE(h.state().call.has_value());
        EXPECT_EQ(h.state().error, c.error);
        EXPECT_EQ(h.state().refusal, c.refusal);
        EXPECT_EQ(h.view().number, c.number);
        EXPECT_EQ(h.originates(), 0);
        // The next call, one that rings here, shows no stale number.
        h.ring("s2", "srv-3");
        ASSERT_TRUE(h.view().call.has_value());
        // This holds even after the refused microphone, where the pad still has "10300": a ringing
        // call does not borrow the idle number.
        EXPECT_EQ(h.view().call->number, "");
    }
}

TEST(DialPadNumber, ASecondPressDuringTheAccessCheckDialsOnceAndKeepsTheNumber) {
    NumberHarness h;
    h.type("10300");
    // The held answer stops the first press at the microphone request, which leaves a gap for the
    // second press to fall into.
    h.permission->holdAnswers = true;
    // A QCoro task runs at once up to its first suspension, so the dial is already waiting when
    // this line returns. The task is kept so that it can be finished below.
    QCoro::Task<void> first = h.panel().callNumber();
    // This press returns while the first still waits. If it waited too, runTask() could not
    // finish, because the answer is released further down.
    runTask(h.panel().callNumber());
    h.permission->holdAnswers = false;
    h.permission->release();
    runTask(std::move(first));
    EXPECT_EQ(h.permission->operations, QStringList{"request microphone"});
    EXPECT_EQ(h.phone->take(), QStringList{"call sip:10300@pbx.test video=0"});
    ASSERT_TRUE(h.view().call.has_value());
    EXPECT_EQ(h.view().call->number, "10300");
}

// The user gives up on a dial still being placed and dials again: the first dial's late end
// neither blocks the second nor takes its number.
TEST(DialPadNumber, ADialAbandonedWhileItWaitsLetsTheNextThroughWithItsNumber) {
    NumberHarness h;
    h.type("10300");
    // The phone records the call but withholds its reply, so the dial is still being placed when
    // the user ends it.
    h.phone->holdReplies = true;
    QCoro::Task<void> first = h.panel().callNumber();
    ASSERT_TRUE(h.view().call.has_value());
    h.panel().endCall();
    // The view clears without waiting for the phone's reply, which frees the pad for the next
    // number.
    EXPECT_FALSE(h.view().call.has_value());

    h.type("10301");
    // Holding the second dial at its microphone check makes the first dial's reply arrive in the
    // middle of it, the moment when stale cleanup could wipe "10301".
    h.permission->holdAnswers = true;
    QCoro::Task<void> second = h.panel().callNumber();
    h.phone->holdReplies = false;
    h.phone->release();
    runTask(std::move(first));
    h.permission->holdAnswers = false;
    h.permission->release();
    runTask(std::move(second));
    // Both dials reached the phone in order. The first one's end neither stopped the second nor
    // cleared its number.
    EXPECT_EQ(h.phone->take(),
              (QStringList{"call sip:10300@pbx.test video=0", "call sip:10301@pbx.test video=0"}));
    ASSERT_TRUE(h.view().call.has_value());
    EXPECT_EQ(h.view().call->number, "10301");
}

} // namespace
