/*
 * Checks how the live-recording host turns state changes into toasts and offers a stored
 * transcript draft, and how the placeholder waveform lays out and animates its bars. A host test
 * builds a container through `session` and then mounts the host on it, since `mount` hands the
 * current container to the host. It then pushes states into a scripted notifier or inserts a
 * draft, lets the event loop run, and reads the outcome from the recorded toasts, the navigator or
 * the log. The waveform test needs none of this and runs on its own virtual clock.
 */
#include "record_flow_support.h"
#include "recording_toasts.h"

#include "common_widget/composer/live_recording_waveform.h"
#include "core/session/app_keys.h"
#include "features/meeting_minute/presentation/providers/live_recording_notifier.h"
#include "features/meeting_minute/presentation/widgets/live_recording_overlay_host.h"
#include "features/meeting_minute/presentation/widgets/record_meeting_minute_side_sheet.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QLabel>

namespace {

// A live recording the test reports into, as an engine would.
class ScriptedLiveRecording final : public LiveRecordingNotifier {
public:
    void push(LiveRecordingState next) { report(std::move(next)); }
};

// Keeps every toast shown and reports each as gone at once, so an equal text may show again
// once the repeat window has passed.
class PassingToasts final : public ToastOverlayService {
public:
    ToastHandle show(const ToastRequest& request) override {
        shown.push_back(request);
        // The handle is the list size after the push, so the first toast gets 1 and 0 is never
        // handed out. Clearing `shown` starts the numbers again.
        return {int(shown.size())};
    }
    void dismiss(ToastHandle) override {}
    bool contains(ToastHandle) const override { return false; }
    QStringList texts(ToastKind kind) const {
        QStringList result;
        for (const ToastRequest& request : shown) {
            if (request.kind == kind) {
                result << request.title.text;
            }
        }
        return result;
    }
    std::vector<ToastRequest> shown;
};

const QDateTime kOverlayNoon = QDateTime(QDate(2026, 3, 2), QTime(12, 0));

class OverlayHostTest : public DraftFixture {
protected:
    void SetUp() override {
        DraftFixture::SetUp();
        // AppToast keeps using whatever these static setters were given, and here that is plain
        // pointers to fixture members. TearDown sets both back to null before the members are
        // destroyed.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&time);
        Navigator::setAnimationsEnabled(false);
    }
    void TearDown() override {
        // The host was built on a raw container pointer, so it goes before the base class tears
        // its state down. The navigator goes with it, which is why the key is detached right
        // after.
        host.reset();
        navigatorKey.attach(nullptr);
        DraftFixture::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    ProviderContainer& session(bool signedIn) {
        return makeContainer(signedIn, {liveRecordingNotifierProvider.overrideWith([] {
                                 return std::make_unique<ScriptedLiveRecording>();
                             })});
    }
    ScriptedLiveRecording& recording() {
        // The cast holds only for a container made by `session`, which overrides the provider with
        // this type.
        return static_cast<ScriptedLiveRecording&>(container->read(liveRecordingNotifierProvider));
    }
    // The host around a navigator (attached to the application's key when asked).
    void mount(bool withNavigator) {
        navigator = new Navigator();
        navigator->setHome(new QLabel("home"));
        // Without this the navigator is still shown inside the host, but a lookup through the key
        // finds nothing.
        if (withNavigator) {
            navigatorKey.attach(navigator);
        }
        host = std::make_unique<LiveRecordingOverlayHost>(container.get(), navigator);
        host->resize(1400, 900);
        host->show();
    }
    void settle() {
        // The predicate never holds, so the event loop runs until the limit of 80 is used up.
        // Tests that expect nothing to happen depend on this wait.
        spinDraftUntil([] { return false; }, 80);
    }
    // The shown toast's timer starts after its first frame; then its time and the repeat
    // window pass, so an equal text may show again.
    void passToastWindow() {
        settle();
        time.advance(3000);
        settle();
    }

    PassingToasts toasts;
    // Owned by the host, which lays it out.
    Navigator* navigator = nullptr;
    std::unique_ptr<LiveRecordingOverlayHost> host;
};

TEST_F(OverlayHostTest, FailuresToastOncePerNewValue) {
    session(true);
    mount(true);
    settle();
    const AudioRecorderFailure failure{QStringLiteral("mic busy"),
                                       AudioRecorderError::recordingFailed, 1};
    LiveRecordingState state;
    state.recorderFailure = failure;
    recording().push(state);
    passToastWindow();
    state.isRecording = true; // Another change with the same failure: no second toast.
    recording().push(state);
    passToastWindow();
    // Text and kind stay the same and only `seq` goes from 1 to 2. That alone makes it a new
    // failure, so the same message is toasted again.
    state.recorderFailure->seq = 2;
    recording().push(state);
    EXPECT_EQ(toasts.texts(ToastKind::error),
              (QStringList{"Recording failed: mic busy", "Recording failed: mic busy"}));

    toasts.shown.clear();
    passToastWindow(); // Past the toast's repeat window.
    // An optional that holds an empty string still counts as a caption error. The reset in between
    // makes the next equal value new again: empty, none, empty gives two toasts.
    state.captionError = QString();
    recording().push(state);
    state.captionError.reset();
    recording().push(state);
    passToastWindow();
    state.captionError = QString();
    recording().push(state);
    EXPECT_EQ(toasts.texts(ToastKind::error),
              (QStringList{"Live captions unavailable — recording continues",
                           "Live captions unavailable — recording continues"}));
}

TEST_F(OverlayHostTest, ARestoredDraftOpensTheRecordSheetWithItsFields) {
    insertDraft("d5", "Agenda.\n\nOutcome.", "", kOverlayNoon, "9001");
    session(true);
    mount(true);
    RecordMeetingMinuteSideSheet* sheet = nullptr;
    ASSERT_TRUE(spinDraftUntil([&] {
        Route* route = navigator->currentRoute();
        sheet = route && route->view() ? route->view()->findChild<RecordMeetingMinuteSideSheet*>()
                                       : nullptr;
        return sheet != nullptr;
    }));
    EXPECT_EQ(sheet->key().draftId, "d5");
    EXPECT_EQ(sheet->key().meetingMinuteId, "9001");
    EXPECT_EQ(sheet->key().eventId, "e-d5");
    EXPECT_EQ(sheet->key().initialTranscript, "Agenda.\n\nOutcome.");
    // Neither the event id nor the 42 seconds is passed in this test; both must match what
    // `insertDraft` fills in.
    EXPECT_EQ(sheet->key().recordingSeconds, 42);
    EXPECT_EQ(toasts.texts(ToastKind::info), (QStringList{"Unsaved meeting transcript restored"}));
    EXPECT_FALSE(container->read(transcriptDraftRestoreProvider).state().has_value())
        << "the offer was taken";
}

TEST_F(OverlayHostTest, WithoutANavigatorTheOfferIsTakenAndTheDraftStays) {
    insertDraft("d6", "Text", "", kOverlayNoon);
    session(true);
    mount(false);
    // The log line marks the moment the offer was handled. Only after it do the checks below mean
    // something: still one route, no toast, and the draft still stored.
    ASSERT_TRUE(spinDraftUntil([&] {
        return log.lines.contains("LiveRecordingOverlayHost: navigatorKey.currentContext is null — "
                                  "draft restore sheet skipped");
    }));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_TRUE(toasts.shown.empty());
    EXPECT_EQ(draftCount(), 1);
}

TEST_F(OverlayHostTest, ASignInAfterALogoutInTheSameRunOffersNothing) {
    session(false);
    mount(true);
    settle();
    EXPECT_FALSE(TranscriptDraftRestoreNotifier::offeredThisRun());
    // Signing in (the same container) runs the check: no draft yet.
    static_cast<DraftTestSession&>(container->read(sessionProvider)).signIn(true);
    // The flag is static, so it outlives the containers swapped below.
    ASSERT_TRUE(spinDraftUntil([] { return TranscriptDraftRestoreNotifier::offeredThisRun(); }));
    // Inserted only after the check has run, so a second check under a later container would find
    // this draft and offer it.
    insertDraft("d7", "Late text", "", kOverlayNoon);
    // Logout, then a sign-in: each brings a new container.
    host->setContainer(&session(false));
    host->setContainer(&session(true));
    settle();
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_TRUE(log.lines.filter("offering draft").isEmpty());
}

// ---- the placeholder waveform ----

TEST(LiveRecordingWaveformTest, BarsFitTheWidthAndMoveOnTheClock) {
    VirtualTimeSource time;
    LiveRecordingWaveform wave(30, 3, 3, time);
    struct WidthCase {
        int width;
        int bars;
    };
    // A bar takes 3 plus a gap of 3, so the count is the width divided by 6, rounded down: 11
    // gives 1, 12 gives 2, and anything under 6 gives none.
    for (const WidthCase& each : {WidthCase{5, 0}, WidthCase{6, 1}, WidthCase{11, 1},
                                  WidthCase{12, 2}, WidthCase{300, 50}}) {
        wave.resize(each.width, 30);
        EXPECT_EQ(wave.barCount(), each.bars) << each.width;
        EXPECT_EQ(int(wave.barsAt(0).size()), each.bars) << each.width;
    }
    wave.resize(300, 30);
    // Heights between a fifth and the whole height, centred; bar i at i * 6.
    for (double value : {0.0, 0.25, 0.5}) {
        for (const QRectF& bar : wave.barsAt(value)) {
            EXPECT_GE(bar.height(), 6.0 - 1e-9);
            EXPECT_LE(bar.height(), 30.0 + 1e-9);
            EXPECT_NEAR(bar.center().y(), 15.0, 1e-9);
            EXPECT_DOUBLE_EQ(bar.width(), 3.0);
        }
    }
    EXPECT_DOUBLE_EQ(wave.barsAt(0)[2].left(), 12.0);
    // Bar 0 at phase 0: level ((0 + 0) / 2 + 1) / 2 = 0.5, height 0.5 * 24 + 6.
    EXPECT_DOUBLE_EQ(wave.barsAt(0)[0].height(), 18.0);

    wave.show();
    EXPECT_TRUE(wave.isRunning());
    const double before = wave.animationValue();
    // Half of the 1500 ms loop moves the value by 0.5; the second half wraps it back to where it
    // began.
    time.advance(750);
    EXPECT_NEAR(wave.animationValue() - before, 0.5, 1e-9);
    time.advance(750);
    EXPECT_NEAR(wave.animationValue(), before, 1e-9) << "a 1.5 s loop";
    wave.hide();
    EXPECT_FALSE(wave.isRunning()) << "stopped while hidden";
    // 4 + 2 keeps the step at 6, so a width of 300 still holds 50 bars.
    wave.setSettings(30, 4, 2);
    wave.show();
    EXPECT_TRUE(wave.isRunning());
    EXPECT_EQ(wave.barCount(), 50);
}

} // namespace
