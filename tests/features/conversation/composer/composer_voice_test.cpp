// Recording, the recording bar and the clip card of the desktop composer.
#include "composer_fixture.h"
// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/conversation/presentation/widgets/composer/amplitude_visualizer.h"
#include "features/conversation/presentation/widgets/composer/composer_voice_preview.h"
#include "features/conversation/presentation/widgets/composer/recording_input_bar.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "voice_recorder_fakes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the voice path of the composer with a fake recorder, player and upload. A tap on the
// microphone opens the recording bar, stopping it brings up the clip card and starts the upload,
// and a send carries the upload's id. The tests move the clock by hand through h.time and then
// wait with until() or frame() for the widgets to follow, so each step needs its time advanced
// before its result is checked. The last two tests need no composer: they check how many level
// bars are drawn and where.
class ComposerVoiceTest : public ComposerTest {
protected:
    void SetUp() override {
        upload = std::make_shared<FakeUpload>(h.time);
        // Both pointers share one object: the composer uploads through the fixture's pointer,
        // while the tests set failure and read payloads through the typed one.
        uploadUseCase = upload;
        extraOverrides.push_back(
            audioRecorderNotifierProvider.overrideWith([this](const ComposerKey& key) {
                // Whatever the key, the notifier gets the same recorder and player, so levels fed
                // and the path set below reach the recording of either conversation. The third
                // argument is a coroutine that answers true straight away.
                AudioRecorderNotifier::Platform platform{
                    recorder, player, []() -> QCoro::Task<bool> { co_return true; },
                    [this] { return dirs.temp(); }};
                return std::make_unique<AudioRecorderNotifier>(key, std::move(platform));
            }));
        ComposerTest::SetUp();
        recorder->stopResult = dirs.filePath("clip.m4a");
    }

    // The conversation id given here is the one expected later as conversation_id in the upload
    // payload.
    MessageInputParams voiceParams(const QString& slug, const QString& conversationId) {
        MessageInputParams params = chatParams(slug);
        params.conversationId = conversationId;
        return params;
    }

    // Taps the microphone and lets the recorder start.
    void record() {
        ASSERT_TRUE(composer->microphoneButton()->isVisible());
        QTest::mouseClick(composer->microphoneButton(), Qt::LeftButton);
        // The start is asynchronous, so the bar is waited for and not expected right after the
        // click.
        ASSERT_TRUE(until([&] { return composer->recordingBar() != nullptr; }));
    }

    // Advances the recording clock second by second (its timer ticks each second).
    void recordFor(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            h.time.advance(1000);
        }
        frame();
    }

    // Works in two waits. The card appears while the upload is still running, and only then is the
    // clock moved by uploadMs to let the upload end; the tests for progress and failure do these
    // steps themselves to look in between.
    void stopAndUpload() {
        QTest::mouseClick(composer->recordingBar()->stopButton(), Qt::LeftButton);
        ASSERT_TRUE(until([&] { return composer->voicePreview() != nullptr; }));
        h.time.advance(upload->uploadMs);
        // The card is already there before the upload ends, so completion is read from the
        // notifier's state under the composer's own key.
        ASSERT_TRUE(until([&] {
            return container->read(audioRecorderNotifierProvider(composer->composerKey()))
                       .state()
                       .uploadStatus == UploadStatus::completed;
        }));
        frame();
    }

    // Created with the fixture object, so they exist before SetUp hands them to the platform.
    std::shared_ptr<FakeRecorder> recorder = std::make_shared<FakeRecorder>();
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    std::shared_ptr<FakeUpload> upload;
};

TEST_F(ComposerVoiceTest, ARecordingShowsItsTimeThenBecomesAClipSentWithTheText) {
    makeComposer(voiceParams("team", "c1"));
    record();
    // This pointer is used only while recording: stopping takes the bar away, and later checks ask
    // the composer again.
    RecordingInputBar* bar = composer->recordingBar();
    // Before the first level: the placeholder wave.
    EXPECT_TRUE(bar->showsPlaceholder());
    EXPECT_FALSE(composer->microphoneButton()->isVisible());
    // 75 ticks of one second make 1 minute 15, which the bar shows as 01:15 and the card repeats
    // after the stop.
    recordFor(75);
    EXPECT_EQ(bar->timerText(), QStringLiteral("01:15"));
    // A single level is enough to replace the placeholder with real bars.
    recorder->feed(-20);
    frame();
    EXPECT_FALSE(bar->showsPlaceholder());
    // Sending is refused while recording.
    type(QStringLiteral("ignored"));
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    // There is text in the field, so it is the recording, not an empty message, that holds the
    // send back.
    EXPECT_TRUE(sent.isEmpty());
    // Clears the refused text; otherwise it would go out with the clip below.
    setField(QString(), 0);

    stopAndUpload();
    EXPECT_EQ(composer->recordingBar(), nullptr);
    ASSERT_NE(composer->voicePreview(), nullptr);
    EXPECT_EQ(composer->voicePreview()->durationText(), QStringLiteral("01:15"));
    EXPECT_FALSE(composer->microphoneButton()->isVisible());
    EXPECT_EQ(upload->payloads.last().value("conversation_id").toString(), QStringLiteral("c1"));

    // Text typed after the recording goes as text with the clip.
    type(QStringLiteral("listen"));
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    // With both text and a clip the message counts as text, and the clip travels only as an upload
    // id.
    EXPECT_EQ(sent.first().messageType, MessageType::text);
    EXPECT_EQ(sent.first().uploadIds, QStringList{QStringLiteral("up-1")});
    frame();
    EXPECT_EQ(composer->voicePreview(), nullptr);
}

TEST_F(ComposerVoiceTest, AClipAloneIsAudioAndDiscardingDropsTheRecording) {
    makeComposer(voiceParams("team", "c1"));
    record();
    QTest::mouseClick(composer->recordingBar()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return composer->recordingBar() == nullptr; }));
    EXPECT_EQ(composer->voicePreview(), nullptr);
    // Cancelling drops the recording before the upload use case is called at all.
    EXPECT_TRUE(upload->calls.isEmpty());

    // A second recording in the same composer shows that cancelling leaves it ready to record
    // again.
    record();
    recordFor(3);
    stopAndUpload();
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().messageType, MessageType::audio);
}

TEST_F(ComposerVoiceTest, AFailedUploadOffersRetryAndBlocksTheSend) {
    makeComposer(voiceParams("team", "c1"));
    // Set before the stop, because stopping is what starts the upload.
    upload->failure = QStringLiteral("upload_failed");
    record();
    QTest::mouseClick(composer->recordingBar()->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return composer->voicePreview() != nullptr; }));
    EXPECT_TRUE(composer->voicePreview()->showsProgress());
    h.time.advance(upload->uploadMs);
    ASSERT_TRUE(until([&] { return composer->voicePreview()->retryButton()->isVisible(); }));
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    // The clip is on its card but has no finished upload, so nothing may go out.
    EXPECT_TRUE(sent.isEmpty());

    upload->failure.clear();
    QTest::mouseClick(composer->voicePreview()->retryButton(), Qt::LeftButton);
    // A retry is a whole new upload and takes uploadMs again.
    h.time.advance(upload->uploadMs);
    ASSERT_TRUE(until([&] { return !composer->voicePreview()->retryButton()->isVisible(); }));
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(ComposerVoiceTest, ASwitchWhileRecordingUploadsWithTheLeavingConversationsFields) {
    makeComposer(voiceParams("team", "c1"));
    record();
    recordFor(4);
    // Nobody presses stop here: the switch itself ends the recording and uploads it.
    composer->setParams(voiceParams("other", "c2"));
    frame();
    ASSERT_TRUE(until([&] { return !upload->payloads.isEmpty(); }));
    // The composer already shows c2, yet the payload must name c1, where the clip was recorded.
    EXPECT_EQ(upload->payloads.last().value("conversation_id").toString(), QStringLiteral("c1"));
    EXPECT_EQ(composer->recordingBar(), nullptr);
    EXPECT_EQ(composer->voicePreview(), nullptr);
    // The upload ends while the other conversation is on screen; its clip must still be kept for
    // the first.
    h.time.advance(upload->uploadMs);
    frame();

    // Back in the first conversation, the clip is its draft again.
    composer->setParams(voiceParams("team", "c1"));
    frame();
    ASSERT_NE(composer->voicePreview(), nullptr);
    EXPECT_EQ(composer->voicePreview()->durationText(), QStringLiteral("00:04"));
}

TEST(AmplitudeVisualizerBars, TheNewestLevelsThatFitEndAtTheRight) {
    QList<double> levels;
    for (int i = 0; i < 40; ++i) {
        // Both values lie outside the range that is drawn. Index 39, the newest, is odd and so
        // 1.5; index 38 is −1.
        levels << (i % 2 ? 1.5 : -1.0);
    }
    struct Case {
        qreal width;
        qsizetype bars;
        double newestHeight;
    };
    // At 600 px all 40 levels fit, at 120 px only the newest 20, and at 5 px none.
    for (const Case& c : {Case{600, 40, 30}, Case{120, 20, 30}, Case{5, 0, 0}}) {
        SCOPED_TRACE(c.width);
        const QList<QRectF> bars = AmplitudeVisualizer::barRects(levels, QSizeF(c.width, 30));
        ASSERT_EQ(bars.size(), c.bars);
        if (bars.isEmpty()) {
            // last() and the index below need bars to exist, so the narrow case ends here.
            continue;
        }
        // The newest bar stops 3 px before the right edge: at 597 for a width of 600, at 117 for
        // 120.
        EXPECT_DOUBLE_EQ(bars.last().right(), c.width - 3);
        // Levels are clamped: the newest (1.5) fills the height, the one before (−1) is 4 px.
        EXPECT_DOUBLE_EQ(bars.last().height(), c.newestHeight);
        EXPECT_DOUBLE_EQ(bars[bars.size() - 2].height(), 4);
    }
    EXPECT_TRUE(AmplitudeVisualizer::barRects({}, QSizeF(600, 30)).isEmpty());
}

TEST(ComposerVoicePreviewBars, AllOnDesktopElseWhatFits) {
    // On desktop the width is ignored, so even 10 px gives 20 bars. Elsewhere the width decides,
    // 64 px giving 12, but 400 px still gives no more than 20.
    EXPECT_EQ(ComposerVoicePreview::barsShown(true, 10), 20);
    EXPECT_EQ(ComposerVoicePreview::barsShown(false, 64), 12);
    EXPECT_EQ(ComposerVoicePreview::barsShown(false, 400), 20);
}

} // namespace
