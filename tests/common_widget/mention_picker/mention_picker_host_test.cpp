#include "common_widget/mention_picker/mention_picker_host.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using Action = MentionPickerHost::KeyAction;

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
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->start, c.expected->start) << c.name;
            EXPECT_EQ(got->length, c.expected->length) << c.name;
            EXPECT_EQ(got->caretAfter, c.expected->caretAfter) << c.name;
        }
    }
}

} // namespace
