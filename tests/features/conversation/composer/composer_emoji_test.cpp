// Emoji going into either editor and the popup's button.
#include "composer_fixture.h"
// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

TEST_F(ComposerTest, EmojiGoAtTheCaretOfTheOneLineField) {
    makeComposer();
    struct Case {
        const char* name;
        QString text;
        int base;
        int extent;
        QStringList emoji;
        QString after;
        int caret;
    };
    const QList<Case> cases{
        {"two in a row sit side by side", "ab", 1, 1, {"😀", "👍"}, "a😀👍b", 5},
        {"a selection is replaced", "hello world", 6, 11, {"🌍"}, "hello 🌍", 8},
        {"a backwards selection too", "hello world", 11, 6, {"🌍"}, "hello 🌍", 8},
        {"no caret counts as the start", "ab", -1, -1, {"🙂"}, "🙂ab", 2},
        {"a caret beyond the text is clamped", "ab", 9, 9, {"🙂"}, "ab🙂", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditingValue value;
        value.text = c.text;
        value.selectionBase = c.base;
        value.selectionExtent = c.extent;
        composer->textController()->setValue(value);
        for (const QString& emoji : c.emoji) {
            composer->insertEmoji(emoji);
        }
        EXPECT_EQ(composer->textController()->text(), c.after);
        EXPECT_EQ(composer->textController()->value().selectionBase, c.caret);
        EXPECT_TRUE(composer->hasText());
    }
}

TEST_F(ComposerTest, EmojiInTheExpandedEditorAndThePopupButton) {
    makeComposer();
    type("hello");
    composer->expand();
    // Expanding put the caret at the start.
    composer->insertEmoji("😀");
    EXPECT_EQ(richText->plainText(), QString("😀hello\n"));

    // The button opens the popup, which takes the caret away and stays after picks.
    composer->collapse();
    composer->field()->setFocus();
    frame();
    ASSERT_TRUE(composer->emojiButton()->isVisible());
    composer->toggleEmojiPicker();
    frame();
    EXPECT_TRUE(composer->isEmojiPickerOpen());
    ASSERT_NE(composer->emojiPicker(), nullptr);
    EXPECT_TRUE(composer->emojiPicker()->isVisible());
    EXPECT_FALSE(composer->field()->hasFocus());
    composer->insertEmoji("👍");
    press(Qt::Key_Return);
    EXPECT_TRUE(composer->isEmojiPickerOpen());
    composer->toggleEmojiPicker();
    EXPECT_FALSE(composer->emojiPicker()->isVisible());
    EXPECT_FALSE(composer->field()->hasFocus());
}

// Opened, the popup has the keyboard (its search); Escape there closes it and gives the
// keyboard back to the emoji button.
TEST_F(ComposerTest, TheEmojiPopupTakesTheKeyboardAndEscapeClosesIt) {
    makeComposer();
    composer->field()->setFocus();
    frame();
    composer->toggleEmojiPicker();
    frame();
    ASSERT_TRUE(composer->isEmojiPickerOpen());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(composer->emojiPicker()->isAncestorOf(focused));

    QTest::keyClick(focused, Qt::Key_Escape);
    frame();
    EXPECT_FALSE(composer->isEmojiPickerOpen());
    EXPECT_FALSE(composer->emojiPicker()->isVisible());
    EXPECT_TRUE(composer->emojiButton()->hasFocus());
}
