/*
 * Drives the audio, video and file cards of a message with synthetic clicks and checks their
 * labels, the viewer requests the document fake records and the commands sent to the command
 * runner. Cards are parented to the fixture's window, sized and shown before a test touches them.
 * An audio tap only starts a load: the test has to advance the fixture's clock by the fake
 * player's load time and run the event loop before the card plays or fails. Marking the
 * conversation confidential lasts for the rest of a test, so loops put their ordinary rounds
 * first.
 */
#include "bubble_content_fixture.h"

#include "common_widget/composer/composer_file_preview.h"
#include "features/conversation/presentation/offered/file_message_widget.h"
#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"
#include "features/conversation/presentation/widgets/attachments/video_message_widget.h"
#include "features/file_upload/presentation/offered/attachment_upload_preview.h"
#include "utils/files/command_runner.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// Stands in for the file manager: records what would have been shown.
class RevealRecorder : public CommandRunner {
public:
    // Starts no process. The body awaits nothing, and the outcome reports a program that started
    // and exited with 0, so the caller goes down its success path.
    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) override {
        // The program becomes element 0 and its arguments follow, so one entry is one whole
        // command.
        commands << (QStringList{program} + arguments);
        co_return CommandOutcome{.started = true, .exitCode = 0};
    }
    QList<QStringList> commands;
};

// The window owns the cards as their parent, so a test deletes one itself only when it wants it
// gone sooner.
class MediaCardsTest : public BubbleContentTest {
protected:
    // Takes the larger of the size hint and 260 x 60 in each direction: a hint of 200 x 72 gives
    // 260 x 72. The tests click at fixed points such as (80, 12), which need that minimum. Showing
    // comes after setParent, because changing the parent hides a widget.
    template <class W> W* place(W* widget) {
        widget->setParent(window.get());
        widget->resize(widget->sizeHint().expandedTo(QSize(260, 60)));
        widget->show();
        QApplication::processEvents();
        return widget;
    }

    // The slug matches the one the tests pass to markConfidential, so marking it reaches these
    // cards.
    AudioAttachmentWidget* audioCard(const Attachment& clip, bool isOwn = false) {
        return place(new AudioAttachmentWidget(*container, clip, isOwn, QStringLiteral("general"),
                                               window.get()));
    }

    // Hits the play control by position, 26 px from the left at half the card's height. The same
    // tap pauses a clip that is playing.
    void tapPlay(AudioAttachmentWidget* card) {
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(26, card->height() / 2));
    }

    // Without a conversation id the card is built as a pinned file's is, which changes what its
    // viewer offers.
    FileMessageWidget* fileCard(const Attachment& file, bool isOwn,
                                std::optional<QString> conversationId) {
        FileMessageWidget::Inputs inputs;
        inputs.attachment = file;
        inputs.isOwn = isOwn;
        inputs.message = textMessage(QString());
        inputs.conversationId = conversationId;
        inputs.slug = QStringLiteral("general");
        return place(new FileMessageWidget(*container, inputs, window.get()));
    }
};

// Follows one clip through unknown length, loading, playing and paused, with the player's reports
// fed in by hand.
TEST_F(MediaCardsTest, AudioLabelsFollowTheClipAndColourTheBarsPlayed) {
    // Minutes are not carried into hours here: 75 min 3 s reads 75:03, where a video's label would
    // start with 01:15.
    EXPECT_EQ(AudioAttachmentWidget::formatDuration(90s), QStringLiteral("01:30"));
    EXPECT_EQ(AudioAttachmentWidget::formatDuration(75min + 3s), QStringLiteral("75:03"));
    // Stored samples are clamped to 0 … 100 and drawn 6 to 20 px high; without them, the
    // fixed 20 bars.
    EXPECT_EQ(AudioAttachmentWidget::barHeights(QList<int>{0, 50, 100, 180, -4}),
              (QList<int>{6, 13, 20, 20, 6}));
    EXPECT_EQ(AudioAttachmentWidget::barHeights(std::nullopt).size(), 20);
    // An empty list counts as no samples and gets the fixed bars too, instead of none.
    EXPECT_EQ(AudioAttachmentWidget::barHeights(QList<int>{}).size(), 20);

    AudioAttachmentWidget* unknown =
        audioCard(attachment(QStringLiteral("a0"), AttachmentType::audio, "memo.m4a"));
    EXPECT_EQ(unknown->timeText(), QStringLiteral("--:--"));
    EXPECT_EQ(unknown->sizeText(), QStringLiteral("2.0 KB"));
    EXPECT_EQ(unknown->bars().size(), 20);

    audio->length = 90s;
    AudioAttachmentWidget* card =
        audioCard(attachment(QStringLiteral("a1"), AttachmentType::audio, "voice.m4a"), true);
    tapPlay(card);
    EXPECT_TRUE(card->view().isLoading);
    time.advance(audio->loadMs);
    QApplication::processEvents();
    ASSERT_TRUE(card->view().isPlaying);
    audio->learnedLength(90'000);
    audio->playedTo(45'000);
    // While a position is known the label shows it, not the 90 s length. 45,000 of 90,000 ms is
    // half, and half of the 20 bars is 10.
    EXPECT_EQ(card->timeText(), QStringLiteral("00:45"));
    // Halfway: bars 0 to 9 played.
    EXPECT_EQ(card->playedBarCount(), 10);
    // The second tap pauses and keeps the position, so the label does not jump back to the start
    // or to the length.
    tapPlay(card);
    QApplication::processEvents();
    EXPECT_FALSE(card->view().isPlaying);
    EXPECT_EQ(card->timeText(), QStringLiteral("00:45"));
}

TEST_F(MediaCardsTest, AFailedClipShowsItsTextAndATapAnywhereTriesAgain) {
    audio->loadFailure = QStringLiteral("status 404");
    AudioAttachmentWidget* card =
        audioCard(attachment(QStringLiteral("a2"), AttachmentType::audio, "gone.m4a"));
    tapPlay(card);
    time.advance(audio->loadMs);
    QApplication::processEvents();
    EXPECT_EQ(card->failureText(), QStringLiteral("Audio file not found."));

    // Cleared before the retry, so the second load succeeds and the text has a reason to go.
    audio->loadFailure.clear();
    const qsizetype loadsBefore = audio->calls.filter(QStringLiteral("set")).size();
    // A point well to the right of the play control, which shows that a failed card takes a tap
    // outside it. Counting the "set" calls proves that exactly one new load was made.
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(80, 12));
    time.advance(audio->loadMs);
    QApplication::processEvents();
    EXPECT_EQ(audio->calls.filter(QStringLiteral("set")).size(), loadsBefore + 1);
    EXPECT_TRUE(card->failureText().isEmpty());
}

TEST_F(MediaCardsTest, PurgedCardsAreCleanedUpChips) {
    Attachment clip = attachment(QStringLiteral("p1"), AttachmentType::audio, "old.m4a");
    clip.isPurged = true;
    Attachment video = attachment(QStringLiteral("p2"), AttachmentType::file, QString());
    // With the name unset and only a URL left, the card still has to be built and show itself as
    // cleaned up.
    video.fileName.reset();
    video.fileUrl = QStringLiteral("uploads/x.mp4");
    video.isPurged = true;
    Attachment file = attachment(QStringLiteral("p3"), AttachmentType::file, "a.zip");
    file.isPurged = true;
    EXPECT_TRUE(audioCard(clip)->isCleanedUp());
    EXPECT_TRUE(
        place(new VideoMessageWidget(*container, video, QStringLiteral("general")))->isCleanedUp());
    FileMessageWidget* card = fileCard(file, false, QStringLiteral("c1"));
    EXPECT_TRUE(card->isCleanedUp());
    // Clicks the card's centre; a purged file has nothing to open, so the viewer must not be
    // asked.
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_TRUE(documents->opened.isEmpty());
}

TEST_F(MediaCardsTest, VideoMetaJoinsLengthAndSize) {
    struct Case {
        const char* name;
        std::optional<VideoPoster> poster;
        std::optional<qint64> size;
        std::optional<QString> meta;
    };
    // Hours appear once the length reaches one: 61 min reads 01:01:00, 59 s reads 00:59. A length
    // of zero counts as unknown, and with no size either the result is no label at all, not an
    // empty string.
    const Case cases[] = {
        {"an hour and more", VideoPoster{{}, 61min}, 2 * 1024 * 1024,
         QStringLiteral("01:01:00 · 2.0 MB")},
        {"below an hour without size", VideoPoster{{}, 59s}, std::nullopt, QStringLiteral("00:59")},
        {"no poster", std::nullopt, 2048, QStringLiteral("2.0 KB")},
        {"nothing known", VideoPoster{{}, 0s}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoMessageWidget::metaLabel(c.poster, c.size), c.meta);
    }
}

TEST_F(MediaCardsTest, AVideoTapStopsTheAudioAndOpensTheViewerWithoutSavingWhenConfidential) {
    audio->length = 10s;
    AudioAttachmentWidget* clip =
        audioCard(attachment(QStringLiteral("a3"), AttachmentType::audio, "v.m4a"));
    tapPlay(clip);
    time.advance(audio->loadMs);
    QApplication::processEvents();
    ASSERT_TRUE(clip->view().isPlaying);

    // The ordinary round has to come first, since nothing takes the confidential mark off again.
    // The clip is stopped by the first round's tap; the second checks that it stays stopped.
    for (const bool confidential : {false, true}) {
        SCOPED_TRACE(confidential);
        if (confidential) {
            markConfidential(QStringLiteral("general"));
        }
        Attachment video = attachment(QStringLiteral("v1"), AttachmentType::file, "Trip.MOV");
        auto* card = place(new VideoMessageWidget(*container, video, QStringLiteral("general")));
        EXPECT_EQ(card->nameText(), QStringLiteral("Trip.MOV"));
        EXPECT_EQ(card->downloadControl() != nullptr, !confidential);
        documents->opened.clear();
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QApplication::processEvents();
        // Asserted, not expected, because the next lines index the first entry.
        ASSERT_EQ(documents->opened.size(), 1);
        EXPECT_EQ(documents->opened[0].options.allowSave, !confidential);
        EXPECT_EQ(documents->opened[0].options.watermarkText.has_value(), confidential);
        EXPECT_FALSE(clip->view().isPlaying);
    }
}

TEST_F(MediaCardsTest, FileTapsByKindOwnerAndConversation) {
    auto runner = std::make_shared<RevealRecorder>();
    CommandRunner::install(runner);
    struct Case {
        const char* name;
        const char* file;
        bool isOwn;
        std::optional<QString> conversationId;
        bool confidential;
        bool saved;
        bool opensViewer;
        bool replaces;
        bool sendsCopy;
        bool reveals;
    };
    // Replacing is offered for one's own document, sending a signed copy for another member's, and
    // the latter needs a conversation id. A ZIP opens no viewer: saved, it is revealed in the file
    // manager. The confidential row stands last because its mark would carry over into later rows.
    const Case cases[] = {
        {"another member's PDF", "contract.pdf", false, "c1", false, false, true, false, true,
         false},
        {"one's own PDF", "contract.pdf", true, "c1", false, false, true, true, false, false},
        {"a pinned PDF (no conversation id)", "contract.pdf", false, std::nullopt, false, false,
         true, false, false, false},
        {"a DOCX", "notes.docx", false, "c1", false, false, true, false, true, false},
        {"a saved ZIP", "photos.zip", false, "c1", false, true, false, false, false, true},
        {"a confidential ZIP without copy", "photos.zip", false, "c1", true, false, false, false,
         false, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.confidential) {
            markConfidential(QStringLiteral("general"));
        }
        // Each round has its own id (f1, f2 and so on), so the saved state set for one file does
        // not reach the next.
        const Attachment file = attachment(QStringLiteral("f%1").arg(++round), AttachmentType::file,
                                           QString::fromLatin1(c.file));
        setSaved(file.id, c.saved);
        documents->opened.clear();
        runner->commands.clear();
        FileMessageWidget* card = fileCard(file, c.isOwn, c.conversationId);
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Revealing may finish on a later turn of the loop, so a round that expects it waits for
        // the command. For the others the condition holds at once.
        spinUntil([&] { return !c.reveals || !runner->commands.isEmpty(); });
        ASSERT_EQ(documents->opened.size(), c.opensViewer ? 1 : 0);
        if (c.opensViewer) {
            const DocumentViewerOptions& options = documents->opened[0].options;
            // Holds for each row that opens the viewer, since the one confidential row is a ZIP.
            EXPECT_TRUE(options.allowSave);
            EXPECT_EQ(bool(options.onReplaceDocument), c.replaces);
            EXPECT_EQ(bool(options.onSendSignedCopy), c.sendsCopy);
        }
        EXPECT_EQ(!runner->commands.isEmpty(), c.reveals);
    }
    CommandRunner::install(nullptr);
}

TEST_F(MediaCardsTest, ASpotlightDocumentOfAConfidentialConversationCarriesTheBadge) {
    markConfidential(QStringLiteral("general"));
    // Both rounds are confidential, so saving is off and a watermark is set in each; the badge and
    // the spotlight-only viewer follow the file's own flag.
    for (const bool spotlight : {true, false}) {
        SCOPED_TRACE(spotlight);
        Attachment file = attachment(spotlight ? QStringLiteral("lit") : QStringLiteral("plain"),
                                     AttachmentType::file, "plan.pdf");
        file.isSpotlight = spotlight;
        FileMessageWidget* card = fileCard(file, false, QStringLiteral("c1"));
        EXPECT_EQ(card->showsConfidentialBadge(), spotlight);
        EXPECT_EQ(card->downloadControl(), nullptr);
        documents->opened.clear();
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        ASSERT_EQ(documents->opened.size(), 1);
        EXPECT_EQ(documents->opened[0].options.spotlightOnly, spotlight);
        EXPECT_FALSE(documents->opened[0].options.allowSave);
        EXPECT_TRUE(documents->opened[0].options.watermarkText.has_value());
    }
}

// A file about to be sent shows its size as the message will once it is sent: the
// composer's strip, the composer's sheet and the bubble write it alike.
TEST_F(MediaCardsTest, TheComposerWritesAFilesSizeAsTheBubbleDoes) {
    // The unit changes exactly at 1024 of the one below. 1048575 bytes is one short of a megabyte,
    // so it stays in KB and rounds up to 1024.0. The 5LL makes the product 64-bit, as five
    // gigabytes do not fit an int.
    const std::pair<qint64, const char*> cases[] = {
        {29, "29 B"},           {1023, "1023 B"},
        {1024, "1.0 KB"},       {1536, "1.5 KB"},
        {1048575, "1024.0 KB"}, {1572864, "1.5 MB"},
        {1073741824, "1.0 GB"}, {5LL * 1073741824 + 536870912, "5.5 GB"},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        Attachment sent = attachment(QStringLiteral("f"), AttachmentType::file, "notes.txt");
        sent.size = bytes;
        UploadedFile picked;
        picked.id = QStringLiteral("f");
        picked.fileName = QStringLiteral("notes.txt");
        picked.fileSize = bytes;
        picked.uploadStatus = UploadStatus::pending;

        FileMessageWidget* bubble = fileCard(sent, true, QStringLiteral("c1"));
        EXPECT_EQ(bubble->sizeText(), expected);
        delete bubble;
        // This card and the next live on the stack: they are destroyed at the end of the round and
        // leave the window's children before the window could delete them.
        AttachmentFileCard strip(picked, AttachmentUploadPreviewCallbacks{}, window.get());
        EXPECT_EQ(strip.sizeText(), expected);
        ComposerFileCard sheet(picked, {}, {}, window.get());
        EXPECT_EQ(sheet.sizeText(), expected);
    }
}

} // namespace
