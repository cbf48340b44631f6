/*
 * Builds single ask bubbles on a host widget and checks what each draws, says to screen readers,
 * copies, opens and plays. Bubbles come from the fixture's bubble(), which hands them a retry
 * counter and a fake voice player, while toasts and opened links go to recorders installed for the
 * length of a test. Layout and posted work need the event loop, so tests call drain() before they
 * read sizes or recorded calls. The last test follows one bubble from streaming to finished and
 * compares it with a bubble built finished.
 */
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_image.h"
#include "core/audio/audio_gateway.h"
#include "fake_backend.h"
#include "features/ask/presentation/widgets/ask_markdown_view.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/streaming_text.h"
#include "features/conversation/presentation/offered/sending_attachment_stack.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/ask_texts.h"
#include "recording_toasts.h"
#include "shared/data_directories.h"
#include "shared/toast/app_toast.h"
#include "test_dirs.h"
#include "utils/common/external_link_util.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using ask::AskMessageBubble;
using Kind = ask::AskMessageBubble::ContentKind;

namespace {

// Records each address in place of opening it and reports success, so a test can compare exactly
// what was let through.
class BubbleLinkLauncher final : public ExternalLinkLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override {
        opened << url.toString();
        co_return true;
    }
    QStringList opened;
};

// A player that records what it is asked to do.
class FakeAskPlayer final : public AudioGateway {
public:
    // The list is borrowed and is written to even on dispose(), so it has to outlive the bubble
    // that owns the player.
    explicit FakeAskPlayer(QStringList* calls) : calls_(calls) {}
    QCoro::Task<void> setUrl(QString url) override {
        *calls_ << "url " + url;
        co_return;
    }
    QCoro::Task<void> setFilePath(QString path) override {
        *calls_ << "file " + path;
        co_return;
    }
    QCoro::Task<void> resume() override {
        *calls_ << "resume";
        co_return;
    }
    // Leaves no entry, so an expected call list says nothing about pausing.
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override {
        *calls_ << "stop";
        co_return;
    }
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override {
        // No length is known, so a bubble has to be able to play without one.
        co_return std::nullopt;
    }
    void dispose() override { *calls_ << "dispose"; }

private:
    QStringList* calls_;
};

// The fixed time 14:05 is what the footers below show as "2:05 PM". The default status is a
// finished one, so a test names a status only when it matters.
ask::ChatMessage askBubbleMessage(bool own, const QString& content,
                                  MessageType type = MessageType::text,
                                  MessageStatus status = MessageStatus::read) {
    ask::ChatMessage message;
    message.id = QStringLiteral("m1");
    message.isMe = own;
    // Answers have no sender name, which is what makes the bubble fall back to "AI Assistant".
    message.senderName = own ? QStringLiteral("Aye") : QString();
    message.content = content;
    message.type = type;
    message.status = status;
    message.timestamp = QDateTime(QDate(2024, 3, 1), QTime(14, 5));
    return message;
}

Attachment askAttachment(AttachmentType type, const QString& name, bool local) {
    Attachment attachment;
    attachment.id = name;
    attachment.type = type;
    attachment.fileName = name;
    attachment.fileUrl = "https://files.test/" + name;
    // The web address is set in both cases; only a file picked on the device has a local path as
    // well.
    if (local) {
        attachment.localPath = "/tmp/" + name;
    }
    return attachment;
}

} // namespace

// The toast service, its clock and the link launcher are set through static functions and so
// outlive a single test. SetUp points them at members of this fixture, and TearDown has to reset
// them before those members are destroyed.
class AskBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&time);
        launcher = std::make_shared<BubbleLinkLauncher>();
        ExternalLinkUtil::setLauncher(launcher);
        // Wider than 600 pixels, so tests that do not resize the host get the wide layout.
        host.resize(900, 700);
    }
    void TearDown() override {
        ExternalLinkUtil::setLauncher(nullptr);
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // The host is the parent, but most tests also hold the bubble in a unique_ptr. That works
    // because a child widget deleted first takes itself off its parent's list.
    AskMessageBubble* bubble(ask::ChatMessage message, bool streaming = false,
                             std::optional<QString> assistantAvatar = std::nullopt) {
        AskMessageBubble::Inputs inputs;
        inputs.message = std::move(message);
        inputs.userName = QStringLiteral("Aye");
        inputs.streaming = streaming;
        inputs.assistantAvatar = std::move(assistantAvatar);
        inputs.onRetry = [this] { ++retries; };
        // The factory is called when a voice message is first played, not when the bubble is
        // built, so a text bubble adds nothing to the call list.
        auto* made = new AskMessageBubble(container, inputs, &host, &time, [this] {
            return std::make_unique<FakeAskPlayer>(&playerCalls);
        });
        made->show();
        return made;
    }
    static QList<ask::AskTextBlock*> textBlocks(QWidget* widget) {
        return widget->findChildren<ask::AskTextBlock*>();
    }
    // Several short rounds, because handling one event can post another, as a layout change does.
    // Each round is limited to 10 ms, so a timer that keeps firing cannot hold up the test.
    void drain() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    TestDirs dirs;
    VirtualTimeSource time;
    // Takes the clock's address, so the clock is declared before it and is destroyed after it.
    ProviderContainer container{{}, &time};
    RecordingToasts toasts;
    std::shared_ptr<BubbleLinkLauncher> launcher;
    QWidget host;
    QStringList playerCalls;
    int retries = 0;
};

TEST_F(AskBubbleTest, NarrowBelowSixHundredPixelsOfWindow) {
    struct Case {
        int width;
        bool narrow;
        int maxWidth;
        int margin;
    };
    // The two widths on either side of the limit. At 599 the bubble may take 85 percent, 599 *
    // 0.85 = 509.15, cut to 509, with no margin; at 600 it is held to 420 with a margin of 60.
    for (const Case& c : {Case{599, true, int(599 * 0.85), 0}, Case{600, false, 420, 60}}) {
        host.resize(c.width, 700);
        AskMessageBubble* made = bubble(askBubbleMessage(false, "Hello"));
        EXPECT_EQ(made->isNarrow(), c.narrow) << c.width;
        EXPECT_EQ(made->bubbleFrame()->maximumWidth(), c.maxWidth) << c.width;
        EXPECT_EQ(made->layout()->itemAt(0)->layout()->contentsMargins().left(), c.margin);
        delete made;
    }
}

TEST_F(AskBubbleTest, ContentIsDrawnByTypeAndText) {
    struct Case {
        const char* name;
        ask::ChatMessage message;
        bool streaming;
        Kind kind;
        bool copy;
        // None means that the bubble must have no footer at all, not an empty one.
        std::optional<QString> footer;
    };
    // The type decides first, and only text is examined further. HTML is recognised after trimming
    // and needs its closing tag, so "<p>Hi" is drawn as Markdown. An answer cut short keeps its
    // copy button but shows the time without "Completed".
    const QList<Case> cases{
        {"streaming empty", askBubbleMessage(false, ""), true, Kind::streaming, false, "2:05 PM"},
        {"finished text", askBubbleMessage(false, "**Done**"), false, Kind::markdown, true,
         "Completed · 2:05 PM"},
        {"empty text", askBubbleMessage(false, ""), false, Kind::none, false, "2:05 PM"},
        {"an answer cut short",
         askBubbleMessage(false, "Half an", MessageType::text, MessageStatus::failed), false,
         Kind::markdown, true, "2:05 PM"},
        {"html", askBubbleMessage(false, "  <p>Hi <b>there</b></p> "), false, Kind::html, true,
         "Completed · 2:05 PM"},
        {"unclosed html", askBubbleMessage(false, "<p>Hi"), false, Kind::markdown, true,
         "Completed · 2:05 PM"},
        {"mention", askBubbleMessage(false, "Ask @[Aye Aye](u1) today"), false, Kind::mention, true,
         "Completed · 2:05 PM"},
        {"image", askBubbleMessage(false, "https://files.test/p.png", MessageType::image), false,
         Kind::image, false, "2:05 PM"},
        {"voice", askBubbleMessage(true, "https://files.test/v.wav", MessageType::audio), false,
         Kind::voice, false, std::nullopt},
        {"file", askBubbleMessage(false, "report.pdf", MessageType::file), false, Kind::file, false,
         "2:05 PM"},
        {"system", askBubbleMessage(false, "Chat cleared", MessageType::system), false,
         Kind::system, false, "2:05 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AskMessageBubble> made(bubble(c.message, c.streaming));
        EXPECT_EQ(made->contentKind(), c.kind);
        EXPECT_EQ(made->copyButton() != nullptr, c.copy);
        if (CopyActionButton* copy = made->copyButton()) {
            // At the right end of the answer's column, in a row of its own height.
            host.show();
            // Sized by hand to the height the bubble asks for at this width, since the button's
            // place can be checked only after a real layout.
            made->setGeometry(0, 0, 800, made->heightForWidth(800));
            drain();
            EXPECT_EQ(copy->geometry().right(),
                      copy->parentWidget()->layout()->contentsRect().right());
            // The button must keep its own size and not be stretched by the row it stands in.
            EXPECT_EQ(copy->size(), copy->sizeHint());
        }
        if (c.footer) {
            ASSERT_NE(made->footer(), nullptr);
            EXPECT_EQ(made->footer()->text(), *c.footer);
        } else {
            EXPECT_EQ(made->footer(), nullptr);
        }
    }
    std::unique_ptr<AskMessageBubble> streaming(bubble(askBubbleMessage(false, ""), true));
    auto* text = streaming->findChild<ask::StreamingText*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->cursorVisible());
    // With no text yet, the cursor is the only character in the view.
    EXPECT_EQ(text->view()->plainText(), QString(QChar(ask::StreamingText::cursorChar)));
}

TEST_F(AskBubbleTest, ScreenReadersReadTheAnswersText) {
    std::unique_ptr<AskMessageBubble> made(
        bubble(askBubbleMessage(false, "**Done** with the *plan*"), false));
    QStringList names;
    for (const ask::AskTextBlock* block : made->findChildren<ask::AskTextBlock*>()) {
        names << block->accessibleName();
    }
    // Bold and emphasis marks are gone from the spoken name, and one paragraph gives one block, so
    // a reader hears the sentence in one go.
    EXPECT_EQ(names, QStringList{QStringLiteral("Done with the plan")});
}

TEST_F(AskBubbleTest, OnlyAFailedQuestionOffersRetry) {
    // Own and failed together make a question that can be retried; the answer further down is
    // failed too but not the user's own.
    std::unique_ptr<AskMessageBubble> question(
        bubble(askBubbleMessage(true, "Why?", MessageType::text, MessageStatus::failed)));
    ASSERT_NE(question->retryButton(), nullptr);
    EXPECT_TRUE(question->isFailedQuestion());
    question->retryButton()->click();
    // The click has to reach the callback given in the inputs exactly once.
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(question->bubbleFrame()->styleSheet().contains("border-bottom-right-radius:4px"));

    std::unique_ptr<AskMessageBubble> answer(
        bubble(askBubbleMessage(false, "Because", MessageType::text, MessageStatus::failed)));
    EXPECT_EQ(answer->retryButton(), nullptr);
    EXPECT_FALSE(answer->isFailedQuestion());
    EXPECT_EQ(answer->senderLine(), "AI Assistant");
}

// An answer cut short shows only a red border; screen readers hear it said.
TEST_F(AskBubbleTest, ScreenReadersHearAnAnswerCutShort) {
    struct Case {
        const char* name;
        ask::ChatMessage message;
        QString description;
    };
    const QList<Case> cases{
        {"cut short", askBubbleMessage(false, "Half an", MessageType::text, MessageStatus::failed),
         QStringLiteral("Failed to get a response from the AI")},
        {"finished", askBubbleMessage(false, "Done"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AskMessageBubble> made(bubble(c.message));
        // The interface stays in Qt's own cache, so the test must not delete it.
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(made->bubbleFrame());
        ASSERT_NE(frame, nullptr);
        // The finished answer is expected to have an empty description, so the failure text cannot
        // simply be present on each bubble.
        EXPECT_EQ(frame->text(QAccessible::Description), c.description);
    }
    std::unique_ptr<AskMessageBubble> question(
        bubble(askBubbleMessage(true, "Why?", MessageType::text, MessageStatus::failed)));
    ASSERT_NE(question->retryButton(), nullptr);
    // The name is what a screen reader says for the button, so it is checked apart from the button
    // being there.
    EXPECT_EQ(question->retryButton()->accessibleName(), "Retry");
}

TEST_F(AskBubbleTest, CopyingGivesReadableTextWithMentionNames) {
    std::unique_ptr<AskMessageBubble> made(bubble(askBubbleMessage(false, " Ask @[Aye Aye](u1) ")));
    // Text with a mention is drawn by the delta widget and not by the Markdown view.
    EXPECT_NE(made->findChild<DeltaContent*>(), nullptr);
    // Past the toast service's repeat guard of earlier tests.
    time.advance(5000);
    made->copyMessage();
    // The outer spaces are trimmed and the mention is reduced to its name: " Ask @[Aye Aye](u1) "
    // becomes "Ask @Aye Aye", without the user id.
    EXPECT_EQ(QApplication::clipboard()->text(), "Ask @Aye Aye");
    EXPECT_EQ(toasts.texts(), QStringList{"Message copied"});
}

TEST_F(AskBubbleTest, AvatarsAreRoundPicturesOrSvgs) {
    struct Case {
        std::optional<QString> avatar;
        bool svg;
    };
    // A web address is drawn as a picture unless it ends in .svg. A path that is not a web address
    // is drawn as an SVG even when it ends in .png, and no avatar at all gives the built-in one.
    for (const Case& c :
         {Case{"https://x.test/bot.png", false}, Case{"https://x.test/bot.svg", true},
          Case{"avatars/bot.png", true}, Case{std::nullopt, true}}) {
        std::unique_ptr<AskMessageBubble> made(
            bubble(askBubbleMessage(false, "Hi"), false, c.avatar));
        // The cast gives null for any other widget class, which is how a round picture is told
        // from an SVG here.
        const bool isSvg = qobject_cast<CommonSvg*>(made->avatar()) != nullptr;
        EXPECT_EQ(isSvg, c.svg) << c.avatar.value_or("none").toStdString();
        if (!c.avatar) {
            EXPECT_EQ(qobject_cast<CommonSvg*>(made->avatar())->iconPath(),
                      "assets/svgs/ai_avatar/default.svg");
        }
    }
}

TEST_F(AskBubbleTest, AttachmentsStillSendingShowTwoStacksImagesFirst) {
    ask::ChatMessage message =
        askBubbleMessage(true, "", MessageType::text, MessageStatus::sending);
    // The file comes first in the message, but the images must form the first row. One image has a
    // local path and the other only a web address; both belong in the same stack.
    message.attachments = {askAttachment(AttachmentType::file, "a.pdf", false),
                           askAttachment(AttachmentType::image, "b.png", true),
                           askAttachment(AttachmentType::image, "c.png", false)};
    std::unique_ptr<AskMessageBubble> made(bubble(message));
    const QList<QWidget*> rows = made->attachmentWidgets();
    ASSERT_EQ(rows.size(), 2);
    // Rows in the wrong order would still both be stacks, so the tile counts below, 2 and 1, are
    // what tell images from files.
    auto* images = qobject_cast<SendingAttachmentStack*>(rows[0]);
    auto* files = qobject_cast<SendingAttachmentStack*>(rows[1]);
    ASSERT_NE(images, nullptr);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(images->tileCount(), 2);
    EXPECT_EQ(files->tileCount(), 1);
    EXPECT_TRUE(images->showsVeil());
}

TEST_F(AskBubbleTest, LinksOpenOnlyForWebMailAndPhone) {
    const QStringList links{"javascript:alert(1)", "file:///etc/passwd", "velmora-evil://x",
                            "https://example.com/a", "mailto:a@b.test"};
    std::unique_ptr<AskMessageBubble> markdown(
        bubble(askBubbleMessage(false, "See [here](https://example.com/a)")));
    std::unique_ptr<AskMessageBubble> html(
        bubble(askBubbleMessage(false, "<a href=\"javascript:alert(1)\">x</a>")));
    std::unique_ptr<AskMessageBubble> streaming(bubble(askBubbleMessage(false, "See"), true));
    // Markdown, HTML and text still streaming are drawn in different ways, and the same rule for
    // links has to hold in each of them.
    for (AskMessageBubble* made : {markdown.get(), html.get(), streaming.get()}) {
        const QList<ask::AskTextBlock*> blocks = textBlocks(made);
        ASSERT_FALSE(blocks.isEmpty());
        launcher->opened.clear();
        for (const QString& link : links) {
            // The signal is emitted directly, so addresses that do not occur in the text can be
            // tried, and no click position has to be worked out.
            emit blocks.first()->anchorClicked(QUrl(link));
        }
        drain();
        // Of the five links, the first three are dropped and the last two arrive unchanged and in
        // order.
        EXPECT_EQ(launcher->opened, (QStringList{"https://example.com/a", "mailto:a@b.test"}));
    }
}

TEST_F(AskBubbleTest, HtmlAndMarkdownLoadNothing) {
    FakeBackend backend;
    // Points at the fake backend, which lists each request it gets, so even one attempt to load
    // the image would be seen.
    const QString remote = backend.httpBaseUrl() + "/tracker.png";
    // The file really exists, so the empty result below cannot come from a missing file.
    QFile local(dirs.filePath("secret.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("not a picture");
    local.close();
    const QString content =
        QStringLiteral("<div><img src=\"%1\"/><img src=\"file://%2\"/><form action=\"%1\">"
                       "<input name=\"q\"/></form><script>alert(1)</script>Hi</div>")
            .arg(remote, dirs.filePath("secret.png"));
    std::unique_ptr<AskMessageBubble> html(bubble(askBubbleMessage(false, content)));
    std::unique_ptr<AskMessageBubble> markdown(
        bubble(askBubbleMessage(false, "![x](" + remote + ")\n\n<script>alert(1)</script>")));
    ASSERT_EQ(html->contentKind(), Kind::html);
    // Grabbing lays out and paints the bubble without showing it on screen, the moment at which a
    // text view would ask for its images.
    html->grab();
    markdown->grab();
    drain();
    EXPECT_TRUE(backend.requests().isEmpty());
    QTextDocument* document = textBlocks(html.get()).first()->document();
    // resource() makes the document look the image up itself, so this holds even if painting never
    // asked for it.
    EXPECT_TRUE(document->resource(QTextDocument::ImageResource, QUrl(remote)).isNull());
    EXPECT_TRUE(document
                    ->resource(QTextDocument::ImageResource,
                               QUrl::fromLocalFile(dirs.filePath("secret.png")))
                    .isNull());
    // Raw HTML in Markdown stays text.
    EXPECT_TRUE(textBlocks(markdown.get()).last()->toPlainText().contains("<script>"));
}

TEST_F(AskBubbleTest, VoicePlaysOnlyAppFilesAndWebAddresses) {
    // This clip and the one below both exist. Only the directory they lie in decides which of them
    // may be played.
    const QString inside = appTemporaryDirectory() + "/clip.wav";
    QFile clip(inside);
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write("RIFF");
    clip.close();
    const QString outside = dirs.filePath("other.wav");
    QFile other(outside);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    struct Case {
        QString content;
        QStringList calls;
        bool playing;
    };
    // An app file is handed to the player under its canonical path, with symbolic links resolved.
    // A refused source must not reach the player, so its call list is empty.
    const QList<Case> cases{
        {"https://files.test/v.wav", {"url https://files.test/v.wav", "resume"}, true},
        {inside, {"file " + QFileInfo(inside).canonicalFilePath(), "resume"}, true},
        {outside, {}, false},
        {"/no/such/clip.wav", {}, false},
        {"ftp://files.test/v.wav", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        // Also drops the "dispose" that the previous case's bubble wrote when it was destroyed at
        // the end of the loop body.
        playerCalls.clear();
        toasts.shown.clear();
        // Moves the clock on so that the same toast as in the previous case is not held back as a
        // repeat.
        time.advance(5000);
        std::unique_ptr<AskMessageBubble> made(
            bubble(askBubbleMessage(true, c.content, MessageType::audio)));
        EXPECT_FALSE(made->hasPlayer());
        // The task is kept in a variable while drain() runs the event loop for it.
        QCoro::Task<void> tap = made->toggleVoice();
        drain();
        EXPECT_EQ(playerCalls, c.calls);
        EXPECT_EQ(made->playing(), c.playing);
        if (!c.playing) {
            ASSERT_EQ(toasts.texts().size(), 1);
            // Only the fixed beginning is compared, since the reason after it differs from case to
            // case.
            EXPECT_TRUE(toasts.texts().first().startsWith("Failed to play voice message: "));
        }
    }
    playerCalls.clear();
    auto made = std::unique_ptr<AskMessageBubble>(
        bubble(askBubbleMessage(true, "https://files.test/v.wav", MessageType::audio)));
    QCoro::Task<void> play = made->toggleVoice();
    drain();
    // A second tap while playing stops the voice rather than pausing it, as the call list at the
    // end shows.
    QCoro::Task<void> stop = made->toggleVoice();
    drain();
    EXPECT_FALSE(made->playing());
    // Destroying the bubble is what disposes of the player, so the bubble has to go before the
    // list is compared.
    made.reset();
    EXPECT_EQ(playerCalls,
              (QStringList{"url https://files.test/v.wav", "resume", "stop", "dispose"}));
}

TEST_F(AskBubbleTest, ANewLanguageRedrawsTheTexts) {
    // The scope sits on the host, and the bubble finds its language through its parents.
    AppLocalizationsScope scope(&host);
    std::unique_ptr<AskMessageBubble> made(bubble(askBubbleMessage(false, "Done")));
    ASSERT_NE(made->footer(), nullptr);
    EXPECT_EQ(made->footer()->text(), "Completed · 2:05 PM");
    scope.setLocale(AppLocale::myanmar());
    // The footer is asked for again and not kept from before, since drawing the texts anew may
    // replace the widget.
    ASSERT_NE(made->footer(), nullptr);
    EXPECT_TRUE(made->footer()->text().startsWith(
        AppLocalizations::orEnglish(made.get()).askTexts().ask_completed()));
    // Guards the check above: if the two languages had the same word, a footer that was never
    // redrawn would pass.
    EXPECT_NE(AppLocalizations::orEnglish(made.get()).askTexts().ask_completed(), "Completed");
    EXPECT_EQ(made->contentKind(), Kind::markdown);
}

TEST_F(AskBubbleTest, ASettledAnswerKeepsItsTextAndLooksAsOneBuiltFinished) {
    // Holds a heading, bold and slanted text, a list, a table and a code block, so each kind of
    // block has to come through the change unaltered.
    const QString answer = QStringLiteral(
        "### Stock\n\nThe **count** of store 3 moved since *last week*:\n\n- Aisle 1: 7 items\n"
        "- Aisle 2: 14 items\n\n| Item | Count |\n|---|---:|\n| Rice | 9 |\n\n```python\n"
        "print(sum(rows))\n```\n\nAsk again when the numbers change.");
    // On screen, as a typed-out answer is.
    host.show();
    // Starts with the first 60 characters, so the text grows within the bubble and is not all
    // there when it is built.
    ask::ChatMessage typing = askBubbleMessage(false, answer.left(60));
    typing.id = QStringLiteral("ai_stream_1");
    typing.status = MessageStatus::sending;
    std::unique_ptr<AskMessageBubble> streamed(bubble(typing, true));
    ask::ChatMessage grown = typing;
    grown.content = answer;
    // The longer text goes into the same widget; a false result would mean that a new bubble is
    // needed.
    ASSERT_TRUE(streamed->takeStreamedText(grown));
    drain();
    const QList<ask::AskTextBlock*> runs = textBlocks(streamed.get());
    ASSERT_FALSE(runs.isEmpty());

    // The finished message has a new id and status but the same text. Neither change may force a
    // rebuild.
    ask::ChatMessage done = askBubbleMessage(false, answer);
    done.id = QStringLiteral("a1");
    ASSERT_TRUE(streamed->settleStreamed(done));
    // Built from the finished message alone, as the measure of how the settled bubble has to look.
    std::unique_ptr<AskMessageBubble> fresh(bubble(done));
    // The cursor stays off however long the settled answer is shown.
    time.advance(ask::StreamingText::blinkMs * 3);
    drain();

    // The runs laid out while typing are the finished answer's runs.
    EXPECT_TRUE(textBlocks(streamed.get()).contains(runs.first()));
    // The bubble must hold the finished message now, as later comparisons with the list would
    // otherwise see the streamed one.
    EXPECT_EQ(streamed->inputs().message, done);
    EXPECT_FALSE(streamed->inputs().streaming);
    EXPECT_EQ(streamed->contentKind(), AskMessageBubble::ContentKind::markdown);
    ASSERT_NE(streamed->copyButton(), nullptr);
    ASSERT_NE(streamed->footer(), nullptr);
    EXPECT_TRUE(streamed->footer()->completed());
    EXPECT_EQ(streamed->footer()->text(), fresh->footer()->text());
    for (const ask::AskTextBlock* run : textBlocks(streamed.get())) {
        // Code blocks are left out of this check; only the other runs must have become selectable.
        if (run->objectName() != QLatin1String("askCodeText")) {
            EXPECT_TRUE(run->isSelectable());
        }
    }
    // Drawn at one size, the two are the same picture.
    const int width = 800;
    // Checked before the pictures, because images of different heights are never equal and would
    // hide the simpler reason.
    ASSERT_EQ(streamed->heightForWidth(width), fresh->heightForWidth(width));
    streamed->setGeometry(0, 0, width, streamed->heightForWidth(width));
    fresh->setGeometry(0, 0, width, fresh->heightForWidth(width));
    drain();
    // Compares pixel by pixel, so a leftover cursor, another margin or another colour would show.
    EXPECT_EQ(streamed->grab().toImage(), fresh->grab().toImage());

    // What the bubble cannot become in place is left to a new bubble.
    struct Case {
        const char* name;
        std::function<void(ask::ChatMessage&)> change;
    };
    // Each entry changes one thing in the message that was accepted above, so a refusal can come
    // only from that change.
    const std::vector<Case> refused = {
        {"HTML answer", [](ask::ChatMessage& m) { m.content = "<p>Done</p>"; }},
        {"with attachments",
         [](ask::ChatMessage& m) {
             m.attachments = {askAttachment(AttachmentType::file, "report.pdf", false)};
         }},
        {"another sender", [](ask::ChatMessage& m) { m.senderName = "Other"; }},
        {"empty", [](ask::ChatMessage& m) { m.content.clear(); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AskMessageBubble> again(bubble(typing, true));
        ask::ChatMessage settled = done;
        c.change(settled);
        EXPECT_FALSE(again->settleStreamed(settled));
        // A refused change must leave the bubble as it was, still streaming and with its old
        // message, so that it can stay on screen until a new one takes its place.
        EXPECT_EQ(again->contentKind(), AskMessageBubble::ContentKind::streaming);
        EXPECT_EQ(again->inputs().message, typing);
    }
    // A bubble that never streamed does not settle.
    EXPECT_FALSE(fresh->settleStreamed(done));
}
