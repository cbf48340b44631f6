/*
 * Builds messages with different attachments, statuses and ages and checks which controls the
 * bubble makes for them. Four tests put a whole bubble content in the fixture's window and read
 * the direct children of its attachment section in order. The other two make the sending stack and
 * the missing-file placeholder directly on the fixture's container, to reach constructor arguments
 * and sizes. Tests that depend on age set the message's timestamp relative to the fixture's
 * virtual clock and then advance that clock, so no real time passes.
 */
#include "bubble_content_fixture.h"

#include "features/conversation/presentation/offered/file_message_widget.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/offered/sending_attachment_stack.h"
#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"
#include "features/conversation/presentation/widgets/attachments/image_attachment_mosaic.h"
#include "features/conversation/presentation/widgets/attachments/missing_attachment_placeholder.h"
#include "features/conversation/presentation/widgets/attachments/video_message_widget.h"

#include <QApplication>

namespace {

// Both helpers work on plain messages and finished controls, so a test decides for itself when to
// call show() and with which inputs. The class sits in the unnamed namespace, yet the two tests
// written after that namespace can still name it because they are in the same source file.
class BubbleAttachmentsTest : public BubbleContentTest {
protected:
    // The controls placed directly in the attachment column, in order.
    static QList<QWidget*> placed(const ChatReportMessageBubbleContent* content) {
        // A message that never had attachments has no section.
        if (!content->attachmentSection()) {
            return {};
        }
        // Direct children only: the tiles inside a mosaic or a stack are widgets too, and a
        // recursive search would count them as rows of the column.
        return content->attachmentSection()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
    // Both images share one message with empty text, so the attachments are all there is to show.
    // The argument goes unchanged into autoDeleteSeconds, where nullopt means the message has no
    // auto-delete window.
    ChatMessage twoImages(std::optional<int> autoDelete) const {
        ChatMessage message = textMessage(QString());
        message.messageType = MessageType::image;
        message.autoDeleteSeconds = autoDelete;
        message.attachments << attachment(QStringLiteral("a1"), AttachmentType::image,
                                          QStringLiteral("one.png"))
                            << attachment(QStringLiteral("a2"), AttachmentType::image,
                                          QStringLiteral("two.png"));
        return message;
    }
};

TEST_F(BubbleAttachmentsTest, OnlyAMessageWithAnAutoDeleteWindowGroupsItsImages) {
    // Without a window the two images stay separate: one row each, the second below the first, and
    // neither drawn as a tile.
    auto* listed = show(paramsFor(twoImages(std::nullopt)));
    const QList<QWidget*> rows = placed(listed);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NE(qobject_cast<ImageMessageWidget*>(rows[0]), nullptr);
    EXPECT_NE(qobject_cast<ImageMessageWidget*>(rows[1]), nullptr);
    EXPECT_GT(rows[1]->y(), rows[0]->y());
    EXPECT_FALSE(static_cast<ImageMessageWidget*>(rows[0])->inputs().isTile);
    // The window's layout still holds the first content, so it is removed before the second one is
    // shown.
    delete listed;

    // Three attachments have to end up as two rows: the two images merge into one mosaic of two
    // tiles, and the PDF keeps a row of its own after it.
    ChatMessage windowed = twoImages(60);
    windowed.attachments << attachment(QStringLiteral("f1"), AttachmentType::file,
                                       QStringLiteral("notes.pdf"));
    auto* grouped = show(paramsFor(windowed));
    const QList<QWidget*> groupedRows = placed(grouped);
    ASSERT_EQ(groupedRows.size(), 2);
    auto* mosaic = qobject_cast<ImageAttachmentMosaic*>(groupedRows[0]);
    ASSERT_NE(mosaic, nullptr);
    EXPECT_EQ(mosaic->tiles().size(), 2);
    // The same widget class serves both layouts; isTile is what tells a picture in the mosaic from
    // one standing alone.
    EXPECT_TRUE(mosaic->tiles()[0]->inputs().isTile);
    EXPECT_NE(qobject_cast<FileMessageWidget*>(groupedRows[1]), nullptr);
    // Another member's expiring picture stays veiled while its clock has not started.
    EXPECT_TRUE(mosaic->tiles()[0]->isVeiled());
}

TEST_F(BubbleAttachmentsTest, EachAttachmentKindGetsItsControl) {
    ChatMessage message = textMessage(QStringLiteral("files"));
    message.messageType = MessageType::file;
    // The first entry has the attachment type file, yet a video card is expected for it. The
    // choice therefore rests on the extension in the name, and "Clip.MOV" shows that upper case
    // must match as well.
    message.attachments
        << attachment(QStringLiteral("v1"), AttachmentType::file, QStringLiteral("Clip.MOV"))
        << attachment(QStringLiteral("f1"), AttachmentType::file, QStringLiteral("sheet.xlsx"))
        << attachment(QStringLiteral("s1"), AttachmentType::audio, QStringLiteral("voice.m4a"));
    auto* content = show(paramsFor(message));
    const QList<QWidget*> rows = placed(content);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NE(qobject_cast<VideoMessageWidget*>(rows[0]), nullptr);
    auto* file = qobject_cast<FileMessageWidget*>(rows[1]);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->nameText(), QStringLiteral("sheet.xlsx"));
    // attachment() gives each file 2048 bytes, and 2048 / 1024 is shown with one decimal as "2.0
    // KB".
    EXPECT_EQ(file->sizeText(), QStringLiteral("2.0 KB"));
    EXPECT_NE(file->downloadControl(), nullptr);
    EXPECT_NE(qobject_cast<AudioAttachmentWidget*>(rows[2]), nullptr);
}

TEST_F(BubbleAttachmentsTest, MessageBeingSentShowsImageStackThenFileStack) {
    ChatMessage sending = textMessage(QString());
    sending.status = MessageStatus::sending;
    sending.messageType = MessageType::image;
    // Five images exceed the three tiles a stack draws, so this also covers the badge that carries
    // the full count.
    for (int i = 0; i < 5; ++i) {
        sending.attachments << attachment(QStringLiteral("i%1").arg(i), AttachmentType::image,
                                          QStringLiteral("p%1.png").arg(i));
    }
    sending.attachments << attachment(QStringLiteral("d1"), AttachmentType::file,
                                      QStringLiteral("doc.pdf"));
    // The second argument marks the message as the user's own, as a message still being sent is.
    auto* content = show(paramsFor(sending), true);
    const QList<QWidget*> rows = placed(content);
    ASSERT_EQ(rows.size(), 2);
    auto* images = qobject_cast<SendingAttachmentStack*>(rows[0]);
    auto* files = qobject_cast<SendingAttachmentStack*>(rows[1]);
    ASSERT_NE(images, nullptr);
    ASSERT_NE(files, nullptr);
    // Tiles stop at three while the badge counts all five. Each tile after the first adds 8 px to
    // a 150 px side: 150 + 2 * 8 = 166.
    EXPECT_EQ(images->tileCount(), 3);
    EXPECT_EQ(images->badgeText(), QStringLiteral("× 5"));
    EXPECT_EQ(images->size(), QSize(166, 166));
    // A single file needs no count, so the badge is empty and the side stays at 150. The file also
    // gets its own stack instead of joining the images.
    EXPECT_EQ(files->tileCount(), 1);
    EXPECT_TRUE(files->badgeText().isEmpty());
    EXPECT_EQ(files->size(), QSize(150, 150));
}

// These messages have a type that promises files but an empty attachment list. The placeholder
// shows a loading look until the message's age passes the grace, then settles on the look for its
// type. A message still being sent goes on loading, whatever its age.
TEST_F(BubbleAttachmentsTest, MissingFilesLoadDuringGraceThenShowCleanedUp) {
    struct Case {
        const char* name;
        MessageType type;
        MessageStatus status;
        // The look expected once the grace has passed; before that, each case must be loading.
        MissingAttachmentPlaceholder::Look after;
    };
    const Case cases[] = {
        {"image", MessageType::image, MessageStatus::delivered,
         MissingAttachmentPlaceholder::Look::imageBox},
        {"file", MessageType::file, MessageStatus::delivered,
         MissingAttachmentPlaceholder::Look::fileChip},
        {"audio", MessageType::audio, MessageStatus::sent,
         MissingAttachmentPlaceholder::Look::fileChip},
        {"sending", MessageType::image, MessageStatus::sending,
         MissingAttachmentPlaceholder::Look::loading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatMessage message = textMessage(QString());
        message.messageType = c.type;
        message.status = c.status;
        // The grace counts from the update time.
        message.timestamp = time.now().addMSecs(-9'000);
        auto* content = show(paramsFor(message));
        const QList<QWidget*> rows = placed(content);
        ASSERT_EQ(rows.size(), 1);
        auto* placeholder = qobject_cast<MissingAttachmentPlaceholder*>(rows[0]);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->look(), MissingAttachmentPlaceholder::Look::loading);
        // The message started 9,000 ms old, so it is now 9,999 ms old, just inside the grace.
        time.advance(999);
        EXPECT_EQ(placeholder->look(), MissingAttachmentPlaceholder::Look::loading);
        // Two more milliseconds make it 10,001 ms old, just past the grace. The look changes on
        // the existing placeholder, without new inputs to the content.
        time.advance(2);
        EXPECT_EQ(placeholder->look(), c.after);
        delete content;
    }

    // A failed send shows nothing in place of its files.
    ChatMessage failed = textMessage(QString());
    failed.messageType = MessageType::file;
    failed.status = MessageStatus::failed;
    // placed() returns an empty list both when there is no section and when the section has no
    // children, so either way of showing nothing passes.
    EXPECT_TRUE(placed(show(paramsFor(failed))).isEmpty());
}

} // namespace

// Checks the stack's geometry from its file count alone. For n drawn tiles the side is 150 + (n -
// 1) * 8, which gives 150, 158 and 166, and an empty list gives a stack of size zero.
TEST_F(BubbleAttachmentsTest, SendingStacksFanTheirFirstFileInFront) {
    struct Case {
        const char* name;
        QList<Attachment> attachments;
        // Tiles drawn, at most three; the badge holds the real number of files and is empty below
        // two.
        int tiles;
        int side;
        QString badge;
    };
    QList<Attachment> fiveFiles;
    for (int i = 0; i < 5; ++i) {
        fiveFiles << attachment(QStringLiteral("f%1").arg(i), AttachmentType::file,
                                QStringLiteral("f%1.pdf").arg(i));
    }
    const QList<Case> cases{
        {"one image", {attachment("i1", AttachmentType::image, "p.png")}, 1, 150, ""},
        {"two files",
         {attachment("a", AttachmentType::file, "a.pdf"),
          attachment("b", AttachmentType::file, "b.pdf")},
         2,
         158,
         "× 2"},
        {"five files", fiveFiles, 3, 166, "× 5"},
        {"none", {}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendingAttachmentStack stack(*container, c.attachments);
        EXPECT_EQ(stack.tileCount(), c.tiles);
        EXPECT_EQ(stack.size(), QSize(c.side, c.side));
        EXPECT_EQ(stack.badgeText(), c.badge);
        // The veil is on unless the constructor is told otherwise, but a stack with no tiles has
        // nothing to veil.
        EXPECT_EQ(stack.showsVeil(), c.tiles > 0);
        // first() and last() need a list that is not empty, and with one tile both positions would
        // be (0, 0). With three tiles the first file is at (16, 16) and the last at (0, 0).
        if (c.tiles > 1) {
            // The first file lies lowest and furthest right, and on top.
            EXPECT_EQ(stack.tiles().first()->pos(), QPoint((c.tiles - 1) * 8, (c.tiles - 1) * 8));
            EXPECT_EQ(stack.tiles().last()->pos(), QPoint(0, 0));
        }
    }
    // The third argument turns the veil off while the tile itself stays.
    SendingAttachmentStack sent(*container, {attachment("i1", AttachmentType::image, "p.png")},
                                false);
    EXPECT_FALSE(sent.showsVeil());
    // The label is the part after the last dot in upper case, so "report.final.pdf" gives "PDF",
    // and a name without a dot gives an empty label. std::pair deduces const char* for both
    // members, which lets strings of different lengths share one list.
    for (const auto& [name, label] : {std::pair{"report.final.pdf", "PDF"}, std::pair{"README", ""},
                                      std::pair{"", ""}, std::pair{"photo.JpEg", "JPEG"}}) {
        EXPECT_EQ(SendingAttachmentStack::extensionLabel(name), QString(label)) << name;
    }
}

// Makes the placeholder without a bubble around it, so the wait and image box switches can be set
// one by one.
TEST_F(BubbleAttachmentsTest, MissingFilesGraceCountsFromTheUpdateTime) {
    struct Case {
        const char* name;
        MessageType type;
        qint64 ageMs;
        // When false, the placeholder skips the loading look even for a message that has just
        // arrived.
        bool wait;
        // When false, a missing image gets the same chip as a file, though its notice still speaks
        // of an image.
        bool imageBox;
        MissingAttachmentPlaceholder::Look first;
        // Compared only in the cases that begin by loading; the others leave it empty.
        QSize loadingSize;
        QString notice;
    };
    using Look = MissingAttachmentPlaceholder::Look;
    // The two new messages differ only in type, which sets the size of the loading box and the
    // wording. At 30 s the image is already past the grace and starts on its final look. The last
    // case is just as new as the first but has both switches off, so it starts as a chip.
    const QList<Case> cases{
        {"new image", MessageType::image, 0, true, true, Look::loading, QSize(250, 200),
         "This image has been cleaned up."},
        {"new file", MessageType::file, 0, true, true, Look::loading, QSize(120, 52),
         "This file has been cleaned up."},
        {"image 30 s old", MessageType::image, 30'000, true, true, Look::imageBox, QSize(),
         "This image has been cleaned up."},
        {"pinned sheet: no wait, no box", MessageType::image, 0, false, false, Look::fileChip,
         QSize(), "This image has been cleaned up."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatMessage message = textMessage(QString());
        message.messageType = c.type;
        // Creation lies an hour back in each case. If the grace counted from createdAt instead of
        // timestamp, the new messages would be past it at once and never show as loading.
        message.createdAt = time.now().addSecs(-3600);
        message.timestamp = time.now().addMSecs(-c.ageMs);
        // The age is taken against the clock's current time, so the time an earlier case has
        // advanced does not matter here.
        MissingAttachmentPlaceholder placeholder(*container, message, c.wait, c.imageBox);
        EXPECT_EQ(placeholder.look(), c.first);
        if (c.first == Look::loading) {
            EXPECT_EQ(placeholder.content()->size(), c.loadingSize);
            EXPECT_TRUE(placeholder.text().isEmpty());
            // Age 0 plus the whole grace lands exactly on the limit, and at that point the
            // placeholder must already have stopped loading.
            time.advance(MissingAttachmentPlaceholder::graceMs);
        }
        EXPECT_NE(placeholder.look(), Look::loading);
        EXPECT_EQ(placeholder.text(), c.notice);
    }

    // A new update time starts the grace again.
    ChatMessage message = textMessage(QString());
    message.messageType = MessageType::file;
    // Starts at 8,000 ms and reaches 9,000 ms after the first step, still inside the grace when
    // the update comes.
    message.timestamp = time.now().addMSecs(-8'000);
    MissingAttachmentPlaceholder placeholder(*container, message);
    time.advance(1'000);
    message.timestamp = time.now();
    // The age falls back to 0 here. After 5,000 ms more the old timestamp would give 14,000 ms and
    // the chip, while the new one gives 5,000 ms and still loads. The last 5,000 ms bring it to
    // the 10,000 ms limit.
    placeholder.setMessage(message);
    time.advance(5'000);
    EXPECT_EQ(placeholder.look(), Look::loading);
    time.advance(5'000);
    EXPECT_EQ(placeholder.look(), Look::fileChip);
}
