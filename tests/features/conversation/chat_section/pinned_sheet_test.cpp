/*
 * Checks the pinned message banner and the pinned messages side sheet against canned replies for
 * /message/pinned-list. Each test sets the reply first, then creates the widget on the fixture's
 * container and waits for the provider's state to reach it. Later steps replace the reply on the
 * same route, so a reload or an unpin sees a different list. The helpers at the top build the
 * JSON: pinPage wraps the rows in paging data, while withAttachment and fileJson shape single
 * messages.
 */
#include "chat_section_fixture.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/conversation/presentation/chat/sheets/pinned_message_banner.h"
#include "features/conversation/presentation/chat/sheets/pinned_message_item.h"
#include "features/conversation/presentation/chat/sheets/pinned_messages_side_sheet.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"
#include "features/conversation/presentation/widgets/attachments/missing_attachment_placeholder.h"

#include "framework/navigation/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "common_widget/common_button.h"

namespace {

const QString kPinSlug = QStringLiteral("pins");

// The total is independent of the number of rows, which lets a test claim more pins than it
// delivers. The current page is fixed at 1, so a lastPage above 1 tells the client that more can
// be loaded.
QJsonObject pinPage(const QJsonArray& rows, int total, int lastPage = 1) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1},
                                            {"last_page", lastPage},
                                            {"per_page", 30},
                                            {"total", total}}}};
}

// Works on its own copy of the row, and insert replaces keys that chatRow may already have set.
QJsonObject withAttachment(QJsonObject row, const char* type, const QString& content,
                           const QJsonArray& attachments) {
    row.insert("message_type", type);
    row.insert("message", content);
    row.insert("attachments", attachments);
    return row;
}

QJsonObject fileJson(const QString& id, const char* dataType, const QString& name) {
    return QJsonObject{{"id", id},
                       {"data_type", dataType},
                       {"file_url", "uploads/" + name},
                       {"file_name", name},
                       {"size", 2048}};
}

class PinnedSheetTest : public ChatSectionTest {
protected:
    // Creates the sheet directly instead of through the navigator. The list reply has to be
    // registered before this call, or the first load will not see it.
    PinnedMessagesSideSheet* openSheet() {
        openWindow(QSize(1280, 800));
        auto* sheet = new PinnedMessagesSideSheet(*container, kPinSlug, host());
        sheet->resize(450, 760);
        sheet->show();
        return sheet;
    }
};

TEST_F(PinnedSheetTest, TheBannerShowsTheFirstPinAndTheServersCount) {
    struct Case {
        const char* name;
        QJsonArray rows;
        int total;
        bool shown;
        QString preview;
        QString count;
    };
    // The second case separates the two possible counts: two rows are loaded but the total is 5,
    // and the banner has to say "5 pinned". The third has a first pin without text, so the banner
    // shows its title and count but no preview.
    const Case cases[] = {
        {"nothing pinned", {}, 0, false, QString(), QString()},
        {"five pinned, two loaded",
         {chatRow("p5", 5), chatRow("p4", 4)},
         5,
         true,
         QStringLiteral("Text p5"),
         QStringLiteral("5 pinned")},
        {"an image without text first",
         {withAttachment(chatRow("p2", 2), "image", QString(), {fileJson("i1", "image", "a.png")}),
          chatRow("p1", 1)},
         2,
         true,
         QString(),
         QStringLiteral("2 pinned")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case its own provider, so that a list loaded for one case cannot satisfy the
        // next. The slugs end in "noth", "five" and "an i"; a new case needs a name with a
        // different first four characters.
        const QString slug = kPinSlug + QString::fromLatin1(c.name).left(4);
        h.backend.onJson("GET", "/message/pinned-list", 200, pinPage(c.rows, c.total));
        openWindow(QSize(1280, 800));
        auto* banner = new PinnedMessageBanner(
            *container, slug, [] {}, host());
        if (c.shown) {
            ASSERT_TRUE(until([&] { return !banner->isHidden(); }));
        } else {
            // Waiting for the load to end matters here, because a banner that is hidden merely
            // while loading would pass the check too early.
            ASSERT_TRUE(until(
                [&] { return !container->read(pinnedMessagesProvider(slug)).state().isLoading; }));
            EXPECT_TRUE(banner->isHidden());
            continue;
        }
        EXPECT_EQ(banner->titleText(), QStringLiteral("Pinned Message"));
        EXPECT_EQ(banner->previewText(), c.preview);
        EXPECT_EQ(banner->showsPreview(), !c.preview.isEmpty());
        EXPECT_EQ(banner->countText(), c.count);
    }
}

TEST_F(PinnedSheetTest, ItemsShowTextAttachmentsOrThePlaceholder) {
    h.backend.onJson(
        "GET", "/message/pinned-list", 200,
        pinPage({withAttachment(chatRow("voice", 3), "audio", QStringLiteral("🎤 Voice message"),
                                {fileJson("a1", "audio", "voice.m4a")}),
                 withAttachment(chatRow("lost", 2), "image", QString(), {}),
                 withAttachment(chatRow("photo", 1), "image", QStringLiteral("Look"),
                                {fileJson("i1", "image", "a.png")})},
                3));
    PinnedMessagesSideSheet* sheet = openSheet();
    ASSERT_TRUE(until([&] { return sheet->items().size() == 3; }));
    EXPECT_EQ(sheet->body(), PinnedMessagesSideSheet::Body::list);
    const QList<PinnedMessageItem*> items = sheet->items();
    // A voice message: the player, not its text.
    EXPECT_EQ(items[0]->text(), nullptr);
    ASSERT_EQ(items[0]->attachmentViews().size(), 1);
    EXPECT_NE(qobject_cast<AudioAttachmentWidget*>(items[0]->attachmentViews()[0]), nullptr);
    // An image message that lost its attachments.
    EXPECT_NE(items[1]->placeholder(), nullptr);
    EXPECT_TRUE(items[1]->attachmentViews().isEmpty());
    // Text and picture.
    ASSERT_NE(items[2]->text(), nullptr);
    EXPECT_TRUE(items[2]->text()->options().selectable);
    ASSERT_EQ(items[2]->attachmentViews().size(), 1);
    EXPECT_NE(qobject_cast<ImageMessageWidget*>(items[2]->attachmentViews()[0]), nullptr);

    // In a confidential conversation the texts cannot be selected.
    container->read(conversationConfidentialityProvider).activate(kPinSlug);
    // The mode changes while the sheet is open, so the items are fetched again on each try instead
    // of using the list taken above, whose widgets may have been replaced. The size and null
    // checks keep a half-built list from being read.
    ASSERT_TRUE(until([&] {
        return sheet->items().size() == 3 && sheet->items()[2]->text() &&
               !sheet->items()[2]->text()->options().selectable;
    }));
}

TEST_F(PinnedSheetTest, EmptyAndFailedListsHaveTheirOwnBodies) {
    h.backend.onJson("GET", "/message/pinned-list", 200, pinPage({}, 0));
    PinnedMessagesSideSheet* sheet = openSheet();
    ASSERT_TRUE(until([&] { return sheet->body() == PinnedMessagesSideSheet::Body::empty; }));
    EXPECT_TRUE(sheet->findChildren<QLabel*>().constEnd() !=
                std::find_if(sheet->findChildren<QLabel*>().constBegin(),
                             sheet->findChildren<QLabel*>().constEnd(), [](const QLabel* label) {
                                 return label->text() == QStringLiteral("No pinned messages yet");
                             }));

    // Replaces the empty reply on the same route, so the reload turns an empty list into a failed
    // one.
    h.backend.onJson("GET", "/message/pinned-list", 500,
                     QJsonObject{{"message", "Pinned list unavailable"}});
    sheet->reload();
    ASSERT_TRUE(until([&] { return sheet->body() == PinnedMessagesSideSheet::Body::error; }));
    EXPECT_FALSE(sheet->errorLabel()->text().isEmpty());
}

TEST_F(PinnedSheetTest, UnpinningTheLastLoadedItemLoadsTheFirstPageAgain) {
    // One row is loaded out of a total of 3 on three pages, so unpinning p3 empties the loaded
    // list while the server still has pins.
    h.backend.onJson("GET", "/message/pinned-list", 200, pinPage({chatRow("p3", 3)}, 3, 3));
    h.backend.onJson("POST", "/message/p3/unpin", 200, QJsonObject{{"data", chatRow("p3", 3)}});
    PinnedMessagesSideSheet* sheet = openSheet();
    ASSERT_TRUE(until([&] { return sheet->items().size() == 1; }));
    const int loadsBefore = requests("/message/pinned-list");
    // Swapped in after the first load and before the click, so p2 and p1 can appear only through a
    // new request.
    h.backend.onJson("GET", "/message/pinned-list", 200,
                     pinPage({chatRow("p2", 2), chatRow("p1", 1)}, 2));

    click(sheet->items()[0]->unpinButton());
    CommonConfirmDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    click(static_cast<QWidget*>(dialog->confirmButton()));
    ASSERT_TRUE(until(
        [&] { return sheet->items().size() == 2 && sheet->items()[0]->message().id == "p2"; }));
    // Compared with the count taken before the unpin, without fixing how many loads follow it.
    EXPECT_GT(requests("/message/pinned-list"), loadsBefore);
    EXPECT_TRUE(toasts.texts().contains(QStringLiteral("Message unpinned")));
}

} // namespace
