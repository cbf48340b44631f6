/*
 * Checks the picker's decisions as static calls, without building the picker itself: which keys it
 * takes, which entry Enter picks and which stretch of text a mention replaces. The closing test
 * lets insertMention apply such a replacement to a rich text controller and compares the whole
 * document and the caret. Positions count an embed as one character and include the document's
 * final line break.
 */
#include "common_widget/mention_picker/mention_picker_host.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using Action = MentionPickerHost::KeyAction;

// An open list can still be empty, so the open flag and the number of entries are separate inputs.
struct KeyCase {
    const char* name;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool open;
    int count;
    Action expected;
};

TEST(MentionPickerHostTest, OnlyArrowsAndPlainEnterOnAnOpenListAreTaken) {
    // Keypad Enter arrives with KeypadModifier set, so a test for no modifiers at all would miss
    // it. With an empty list Enter is passed on, since there is no entry to take and the editor
    // should still get the key.
    const KeyCase cases[] = {
        {"down", QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true, 3, Action::selectNext},
        {"up", QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true, 3, Action::selectPrevious},
        {"return", QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true, 3, Action::take},
        {"keypad enter", QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, true, 3,
         Action::take},
        {"shift+enter breaks the line", QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, true,
         3, Action::passOn},
        {"release", QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, true, 3, Action::passOn},
        {"other key", QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true, 3, Action::passOn},
        {"closed", QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, false, 3, Action::passOn},
        {"open but empty", QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true, 0,
         Action::passOn},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(c.type, c.key, c.modifiers);
        EXPECT_EQ(MentionPickerHost::keyAction(event, c.open, c.count), c.expected) << c.name;
    }
}

TEST(MentionPickerHostTest, EnterTakesTheHighlightClampedIntoTheList) {
    // The highlight may point outside the list: 7 of 3 gives the last index, 2, and -2 gives 0. An
    // empty list has no valid index, so -1 comes back and must not be used to read an entry.
    EXPECT_EQ(MentionPickerHost::takenIndex(1, 3), 1);
    EXPECT_EQ(MentionPickerHost::takenIndex(7, 3), 2);
    EXPECT_EQ(MentionPickerHost::takenIndex(-2, 3), 0);
    EXPECT_EQ(MentionPickerHost::takenIndex(0, 0), -1);
}

TEST(MentionPickerHostTest, TheMentionReplacesTriggerAndQueryButNeverTheFinalLineBreak) {
    struct Case {
        const char* name;
        int trigger;
        int queryLength;
        int documentLength;
        std::optional<MentionPickerHost::Replacement> expected;
    };
    // "hi @an\n": seven positions, the trigger at 3, the final line break at 6.
    const Case cases[] = {
        {"trigger and query", 3, 2, 7, MentionPickerHost::Replacement{3, 3, 5}},
        {"bare trigger", 3, 0, 7, MentionPickerHost::Replacement{3, 1, 5}},
        {"query longer than the text left", 3, 9, 7, MentionPickerHost::Replacement{3, 3, 5}},
        {"trigger at the start", 0, 1, 3, MentionPickerHost::Replacement{0, 2, 2}},
        {"trigger on the final line break", 6, 0, 7, std::nullopt},
        {"trigger past the document", 9, 0, 7, std::nullopt},
        {"closed picker", -1, 0, 7, std::nullopt},
        {"empty document", 0, 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = MentionPickerHost::replacement(c.trigger, c.queryLength, c.documentLength);
        // Stops on a mismatch, so the expected value is not read below when it is empty.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->start, c.expected->start) << c.name;
            EXPECT_EQ(got->length, c.expected->length) << c.name;
            EXPECT_EQ(got->caretAfter, c.expected->caretAfter) << c.name;
        }
    }
}

} // namespace

TEST(MentionPickerHostTest, ChosenMentionReplacesTriggerAndQueryFollowedByASpace) {
    const QJsonObject ann = MentionEmbed::fromMention("42", "Ann", std::nullopt).toEmbedObject();
    const QString embed = QString::fromUtf8(
        QJsonDocument(QJsonArray{QJsonObject{{"insert", ann}}}).toJson(QJsonDocument::Compact));
    // A JSON document holds an array or an object, so the operation was written inside an array;
    // cutting the brackets leaves the bare operation to place in the expected text.
    const QString annOp = embed.mid(1).chopped(1);
    struct Case {
        const char* name;
        QString text;
        int trigger, queryLength;
        bool inserted;
        QString expected; // with %1 for the embed operation
        int caret;
    };
    // In the first row "Hi @An" and its line break are seven positions; the three from the trigger
    // on are replaced and the caret goes to 5. The space is added even when a comma follows, as in
    // the second row. The refused rows expect an unchanged document.
    const Case cases[] = {
        {"query typed after @", "Hi @An", 3, 2, true, R"([{"insert":"Hi "},%1,{"insert":" \n"}])",
         5},
        {"text after the query stays", "@An, see", 0, 2, true, R"([%1,{"insert":" , see\n"}])", 2},
        {"query longer than the line is cut at the final break", "x @A", 2, 9, true,
         R"([{"insert":"x "},%1,{"insert":" \n"}])", 4},
        {"trigger on the final line break", "ab", 2, 0, false, R"([{"insert":"ab\n"}])", -1},
        {"negative trigger", "ab", -1, 0, false, R"([{"insert":"ab\n"}])", -1},
    };
    for (const Case& c : cases) {
        RichTextController controller(QuillDeltaParser::plainTextDocument(c.text));
        EXPECT_EQ(MentionPickerHost::insertMention(controller, c.trigger, c.queryLength, ann),
                  c.inserted)
            << c.name;
        // The expected text is parsed and written again so that both sides share key order and
        // spacing.
        EXPECT_EQ(
            QString::fromUtf8(QJsonDocument(controller.toDelta()).toJson(QJsonDocument::Compact))
                .toStdString(),
            QString::fromUtf8(QJsonDocument::fromJson(c.expected.arg(annOp).toUtf8())
                                  .toJson(QJsonDocument::Compact))
                .toStdString())
            << c.name;
        // A caret of -1 marks rows where nothing is inserted and the selection is not checked.
        if (c.caret >= 0) {
            EXPECT_EQ(controller.selectionBase(), c.caret) << c.name;
            EXPECT_TRUE(controller.isCollapsed()) << c.name;
        }
    }
}
