// The composer on the real chat page: what it sends reaches the backend as the page's
// requests.
#include "composer_fixture.h"
// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

// One open page goes through four steps in a row: a plain text, a rich text, a picked member and
// an edit. The steps share the page, the composer and the backend's request log, so each relies on
// the one before having emptied the field or closed the expanded editor. Keys and clicks go to the
// composer's own widgets, and the results are read from the request bodies the backend received.
TEST_F(ComposerTest, ThePageSendsTextRichTextMentionsAndEdits) {
    openSettledPage(QStringLiteral("team"), QJsonArray{chatRow("m1", 1), chatRow("m2", 2, true)});
    h.backend.onJson("POST", "/message/send", 200, sentReply("s9", 9, "ok"));
    // The text of this reply need not match what is typed below: the test compares the edit's
    // request body, not the answer to it.
    QJsonObject edited = chatRow("m2", 2, true);
    edited.insert("message", "edited!");
    h.backend.onJson("POST", "/message/m2/edit", 200, QJsonObject{{"data", edited}});
    MessageInputWidget* input = page->composer();
    ASSERT_NE(input, nullptr);
    // Reads the request log anew on each call, so last() is the newest send.
    const auto sentTexts = [&] {
        QStringList texts;
        for (const auto& request : h.backend.requestsTo("/message/send", "POST")) {
            texts.append(request.jsonObject().value("message").toString());
        }
        return texts;
    };
    // n is the total since the page opened, not a number of further sends, so the steps below pass
    // 1, 2 and 3. Draining inside the condition lets queued work run between two looks at the log.
    const auto waitForSends = [&](qsizetype n) {
        return until([&] {
            drainEvents();
            return h.backend.requestsTo("/message/send", "POST").size() == n;
        });
    };

    // Text.
    QTest::keyClicks(input->field(), "hello team");
    QTest::keyClick(input->field(), Qt::Key_Return);
    ASSERT_TRUE(waitForSends(1));
    EXPECT_EQ(sentTexts().last(), "hello team");
    EXPECT_TRUE(input->textController()->text().isEmpty());

    // Rich text from the expanded editor.
    input->expand();
    ASSERT_TRUE(input->isExpanded());
    QTest::keyClicks(input->expandedEditor()->editor(), "rich words");
    ASSERT_TRUE(input->expandedSendButton()->isVisible());
    QTest::mouseClick(input->expandedSendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForSends(2));
    // The message field is a string that itself holds JSON, so it takes a second parse to reach
    // the delta's operations.
    const QJsonDocument rich = QJsonDocument::fromJson(sentTexts().last().toUtf8());
    ASSERT_TRUE(rich.isArray());
    EXPECT_EQ(rich.array().last().toObject().value("insert").toString().endsWith("\n"), true);
    EXPECT_TRUE(sentTexts().last().contains("rich words"));
    EXPECT_FALSE(input->isExpanded());

    // A member chosen from the picker.
    QTest::keyClicks(input->field(), "@joh");
    ASSERT_TRUE(memberPickerShows(1));
    // With the picker open, Return takes the highlighted member and sends nothing. The pick leaves
    // a space after the chip, so typing "hi" gives "@[John](u2) hi", which the second Return
    // sends.
    QTest::keyClick(input->field(), Qt::Key_Return);
    QTest::keyClicks(input->field(), "hi");
    QTest::keyClick(input->field(), Qt::Key_Return);
    ASSERT_TRUE(waitForSends(3));
    EXPECT_EQ(sentTexts().last(), "@[John](u2) hi");

    // An edit of the user's own message: the page loads it, Enter saves it.
    const ChatMessage own = *state("team").messageById("m2");
    container->read(editingMessageProvider).set(own);
    drainEvents();
    EXPECT_EQ(input->textController()->text(), own.content);
    EXPECT_FALSE(input->sendButton()->isEnabled());
    // End puts the caret behind the loaded text, so the "!" is appended wherever loading left the
    // caret.
    QTest::keyClick(input->field(), Qt::Key_End);
    QTest::keyClicks(input->field(), "!");
    EXPECT_TRUE(container->read(editDirtyProvider).state());
    QTest::keyClick(input->field(), Qt::Key_Return);
    ASSERT_TRUE(until([&] {
        drainEvents();
        return requests("/message/m2/edit") == 1;
    }));
    // own is a copy made before the edit, so it still holds the old text whatever the reply has
    // done to the page's state.
    EXPECT_EQ(h.backend.requestsTo("/message/m2/edit").first().jsonObject().value("message"),
              own.content + "!");
    // Still the three sends from above: saving an edit must not post a new message as well.
    EXPECT_EQ(h.backend.requestsTo("/message/send", "POST").size(), 3);
    // A logged request does not mean its reply has been handled. Edit mode ends later, so this
    // needs a wait of its own.
    ASSERT_TRUE(until([&] {
        drainEvents();
        return !container->read(editingMessageProvider).state().has_value();
    }));
    EXPECT_FALSE(input->isEditing());
    EXPECT_FALSE(container->read(editDirtyProvider).state());
}
