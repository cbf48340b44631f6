/*
 * Checks how the quick creation form handles the keyboard, above all the keys that mean one thing
 * to the mention picker and another to the form. KeyFormScreen puts the form on the home page and
 * sends keys to the description, waiting after each so that the picker and the draft have caught
 * up. The description is stored in a wire form, where a mention reads @[name](id), while the field
 * itself shows a single placeholder character for it. The remaining tests cover focus, the fields
 * during a request, and a form rebuilt from a stored draft.
 */
#include "quick_create_screen.h"

#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A screen with the form already on its home page and settled, so tests can type at once.
struct KeyFormScreen : QuickCreateScreen {
    KeyFormScreen() {
        auto* column = new QVBoxLayout(home);
        form = new QuickCreateTaskForm(container, TaskScope::mine, false, home);
        column->addWidget(form);
        // The stretch takes up the spare height, which keeps the form at its natural size at the
        // top.
        column->addStretch(1);
        settleShown();
    }
    MentionTextField* description() const { return form->descriptionField(); }
    const MentionPickerState<MentionableUser>& people() {
        return container.read(quickCreatePersonMentionProvider(TaskScope::mine)).state();
    }
    // Types into the description and lets the picker load and filter.
    void type(const QString& text) {
        QTest::keyClicks(description(), text);
        // The result of settle() is dropped on purpose of no test here relying on it: if loading
        // never ends, the expectations that follow fail instead.
        settle([&] { return !people().isLoading; });
    }
    // Drains after the key, so the next key meets a picker and a draft that have already taken
    // this one in.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(description(), key, modifiers);
        drain();
    }

    QuickCreateTaskForm* form = nullptr;
};

} // namespace

// Enter submits unless the picker has a match to insert, the key is repeated, Shift is held or an
// input method is composing.
TEST(QuickCreateTaskFormKeysTest, KeySequencesInTheDescription) {
    struct Case {
        const char* name;
        std::function<void(KeyFormScreen&)> steps;
        // The stored description, in wire form.
        QString description;
        int sent;
        bool pickerOpen;
    };
    // After a successful submission the draft is reset, hence the empty description where one
    // request is sent. In "keep cut keep" the selection from 5 to 9 covers "cut ", which gives
    // "keep \nkeep". "@jo" matches John Zaw and Johnny Htet, so two presses of Down come back to
    // John, and one press of Up reaches Johnny.
    const Case cases[] = {
        {"Enter submits",
         [](KeyFormScreen& s) {
             s.type("call the bank");
             s.key(Qt::Key_Return);
         },
         "", 1, false},
        {"keypad Enter submits",
         [](KeyFormScreen& s) {
             s.type("call the bank");
             s.key(Qt::Key_Enter, Qt::KeypadModifier);
         },
         "", 1, false},
        {"Shift+Enter breaks the line",
         [](KeyFormScreen& s) {
             s.type("line one");
             s.key(Qt::Key_Return, Qt::ShiftModifier);
             s.type("two");
         },
         "line one\ntwo", 0, false},
        {"Shift+Enter replaces the selection",
         [](KeyFormScreen& s) {
             s.type("keep cut keep");
             s.form->descriptionController()->setSelection(5, 9);
             s.key(Qt::Key_Return, Qt::ShiftModifier);
         },
         "keep \nkeep", 0, false},
        {"@jo then Enter inserts the highlighted person",
         [](KeyFormScreen& s) {
             s.type("ask @jo");
             s.key(Qt::Key_Return);
         },
         "ask @[John Zaw](m2) ", 0, false},
        {"Down moves the highlight",
         [](KeyFormScreen& s) {
             s.type("@jo");
             s.key(Qt::Key_Down);
             s.key(Qt::Key_Return);
         },
         "@[Johnny Htet](m3) ", 0, false},
        {"Down on the last suggestion wraps to the first",
         [](KeyFormScreen& s) {
             s.type("@jo");
             s.key(Qt::Key_Down);
             s.key(Qt::Key_Down);
             s.key(Qt::Key_Tab);
         },
         "@[John Zaw](m2) ", 0, false},
        {"Up from the first wraps to the last",
         [](KeyFormScreen& s) {
             s.type("@jo");
             s.key(Qt::Key_Up);
             s.key(Qt::Key_Return);
         },
         "@[Johnny Htet](m3) ", 0, false},
        {"Enter with no match submits",
         [](KeyFormScreen& s) {
             s.type("ask @zzz");
             s.key(Qt::Key_Return);
         },
         "", 1, false},
        {"Escape closes the list and keeps the text",
         [](KeyFormScreen& s) {
             s.type("ask @jo");
             s.key(Qt::Key_Escape);
         },
         "ask @jo", 0, false},
        {"Enter while an input method composes is left to it",
         [](KeyFormScreen& s) {
             s.type("call ");
             QInputMethodEvent composing(QStringLiteral("ka"), {});
             QApplication::sendEvent(s.description(), &composing);
             s.key(Qt::Key_Return);
         },
         "<not sent>", 0, false},
        {"a repeated Enter is left to the field",
         [](KeyFormScreen& s) {
             s.type("call");
             QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                              QStringLiteral("\r"), true);
             QApplication::sendEvent(s.description(), &repeat);
             s.drain();
         },
         "<not sent>", 0, false},
        {"the open list with a match shows the people", [](KeyFormScreen& s) { s.type("@min"); },
         "@min", 0, true},
    };
    for (const Case& c : cases) {
        KeyFormScreen s;
        s.form->titleField()->setText("Follow up");
        // The title is put into the field and into the draft separately, so both agree whatever
        // the form does with a text set by code.
        s.quick().setTitle("Follow up");
        // The form opens with the focus in its title, so the description has to be focused before
        // the keys are sent.
        s.description()->setFocus();
        c.steps(s);
        // Rows that send nothing pass at once; the others wait until the request has been answered
        // and the draft reset.
        s.settle([&] { return c.sent == 0 || !s.state().isSubmitting; });
        EXPECT_EQ(s.creates().size(), c.sent) << c.name;
        // "<not sent>" marks the rows where only the absence of a request matters, so their stored
        // text is not compared.
        if (c.description != "<not sent>") {
            EXPECT_EQ(s.state().description, c.description) << c.name;
        }
        EXPECT_EQ(s.people().isOpen, c.pickerOpen) << c.name;
        // Inserting a person must leave the focus in the description, so that the user can type on
        // after the mention.
        if (c.sent == 0 && c.description.contains("@[")) {
            EXPECT_TRUE(s.description()->hasFocus()) << c.name;
        }
    }
}

// A return key in the title only moves the focus on, so a task is not sent before its description
// can be written.
TEST(QuickCreateTaskFormKeysTest, EnterInTheTitleMovesToTheDescriptionAndSendsNothing) {
    KeyFormScreen s;
    s.drain();
    // Nothing was clicked yet: the form itself puts the focus into the title when it is shown.
    ASSERT_TRUE(s.form->titleField()->hasFocus());
    QTest::keyClicks(s.form->titleField(), "Call the bank");
    QTest::keyClick(s.form->titleField(), Qt::Key_Return);
    s.drain();
    EXPECT_TRUE(s.description()->hasFocus());
    EXPECT_EQ(s.state().title, "Call the bank");
    EXPECT_TRUE(s.creates().isEmpty());
}

// Mentioning someone in the text must not assign the task to that person; the two are stored
// apart.
TEST(QuickCreateTaskFormKeysTest, APersonInsertedStaysAMentionNotAnAssignee) {
    KeyFormScreen s;
    s.description()->setFocus();
    s.type("with @aye");
    auto* overlay = s.form->mentionOverlay()->people();
    ASSERT_TRUE(overlay->isVisible());
    // Only Aye Aye Khaing matches "aye", so the highlighted entry that Enter inserts is known.
    ASSERT_EQ(overlay->items().size(), 1);
    s.key(Qt::Key_Return);
    // The typed "@aye" is replaced by the whole token and a space, ready for the next word.
    EXPECT_EQ(s.state().description, "with @[Aye Aye Khaing](m1) ");
    EXPECT_TRUE(s.state().assignees.isEmpty());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(s.form->descriptionController()->mentions().size(), 1);
}

// Holds the request open to look at the form in the middle of a submission, then lets it fail and
// checks that the user can carry on with the same text.
TEST(QuickCreateTaskFormKeysTest, BothFieldsAreDisabledWhileTheRequestRuns) {
    KeyFormScreen s;
    // Has to be set before Enter, or the request could be answered before the fields are looked
    // at.
    s.holdCreate = true;
    QTest::keyClicks(s.form->titleField(), "Call");
    s.description()->setFocus();
    s.type("the bank");
    s.key(Qt::Key_Return);
    // The held reply exists only once the request has arrived, so from here on the form is known
    // to be waiting.
    ASSERT_TRUE(s.settle([&] { return bool(s.heldCreate); }));
    EXPECT_FALSE(s.form->titleField()->isEnabled());
    EXPECT_FALSE(s.description()->isEnabled());
    s.refuseCreate = QString("x");
    s.holdCreate = false;
    // Answering the held request by hand ends the wait, with a status of 422 and the message that
    // the form must show.
    s.heldCreate->send(FakeHttpReply::json(422, QJsonObject{{"message", "Try later"}}));
    ASSERT_TRUE(s.settle([&] { return !s.state().isSubmitting; }));
    EXPECT_TRUE(s.form->titleField()->isEnabled());
    EXPECT_TRUE(s.description()->isEnabled());
    EXPECT_EQ(s.state().error, QString("Try later"));
    // A refused request keeps the description, whereas a successful one empties it.
    EXPECT_EQ(s.state().description, "the bank");
}

// Uses the plain screen because the draft has to be filled before the form is constructed.
TEST(QuickCreateTaskFormKeysTest, AFormMadeAgainShowsTheStoredInputWithItsChips) {
    QuickCreateScreen s;
    s.quick().expand();
    s.quick().setTitle("Ask about the invoice");
    // The last token is cut off: it stays text, as seedFromRaw reads it.
    s.quick().setDescription("ask @[John Zaw](m2) and @[Min Th");
    auto* form = new QuickCreateTaskForm(s.container, TaskScope::mine, true, s.home);
    s.settleShown();
    EXPECT_EQ(form->titleField()->text(), "Ask about the invoice");
    // The complete token for John Zaw becomes a mention; the unfinished one for Min Thu is not
    // counted.
    EXPECT_EQ(form->descriptionController()->mentions().size(), 1);
    EXPECT_TRUE(form->descriptionController()->text().startsWith(
        QString("ask ") + QChar(MentionTextEditingController::kPlaceholder) + " and "));
    // Seeding wrote nothing back.
    EXPECT_EQ(s.state().description, "ask @[John Zaw](m2) and @[Min Th");
}
