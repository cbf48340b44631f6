/*
 * Drives the mobile note page, its tag chooser and the reminder sheet through their widgets, and
 * checks the two tag selections behind them directly. The page's tags live in the editing provider
 * and the chooser's in the picker provider. The chooser starts from the page's tags, and its
 * changes reach the page when it is saved, not when it is closed with its cross. Opening a page,
 * opening the chooser and creating a tag are tasks that end only after further input, so the tests
 * keep each in a TaskResult, act on the widgets, then wait for isDone().
 */
#include "note_editor_fixture.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_option.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "fake_http_responder.h"
#include "features/notes/presentation/providers/note_editing_tags_notifier.h"
#include "features/notes/presentation/providers/note_tag_picker_notifier.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"
#include "features/notes/presentation/widgets/mobile_note_form_page.h"
#include "features/notes/presentation/widgets/note_choose_tag_sheet.h"
#include "features/notes/presentation/widgets/reminder_setup_side_sheet.h"
#include "features/tag/presentation/offered/tag_type_ahead.h"

#include <QPointer>

namespace {

Tag tagOf(const char* id, const char* name) {
    return Tag{.id = QString::fromLatin1(id), .name = QString::fromUtf8(name)};
}

QStringList idsOf(const QList<Tag>& tags) {
    QStringList ids;
    for (const Tag& tag : tags) {
        // A tag without an id still adds an empty entry, so it shows up in a comparison instead of
        // vanishing.
        ids << tag.id.value_or(QString());
    }
    return ids;
}

} // namespace

TEST(NoteTagStates, TheEditingAndChooserSelectionsKeepOneTagPerId) {
    ProviderContainer container;
    // The subscription is kept for the whole test and, being declared after the container, is
    // destroyed before it.
    const ProviderSubscription editing = container.listen(noteEditingTagsProvider, [] {});
    NoteEditingTagsNotifier& tags = container.read(noteEditingTagsProvider);
    tags.add(tagOf("1", "Work"));
    // The first seed replaces everything, including tag 1 added before it. The second finds the
    // state seeded and does nothing.
    tags.seed({tagOf("2", "Home")});
    tags.seed({tagOf("3", "Ignored")});
    EXPECT_EQ(idsOf(tags.state().tags), QStringList{"2"}) << "a seed replaces once, then never";
    // Id 2 is present already, so the new name is not added as a second tag. With 4 added the list
    // is 2, 4; removing 2 leaves 4, and adding it back puts it at the end: 4, 2.
    tags.add(tagOf("2", "Home again"));
    tags.add(tagOf("4", "Trip"));
    // Tags are matched by id alone, so the empty name does not matter.
    tags.remove(tagOf("2", ""));
    tags.add(tagOf("2", "Home"));
    EXPECT_EQ(idsOf(tags.state().tags), (QStringList{"4", "2"}))
        << "removing and adding back reorders, nothing else";
    // Emptying the selection does not undo the seeding, so a later seed could not bring old tags
    // back.
    tags.replace({});
    EXPECT_TRUE(tags.state().isSeeded);

    const ProviderSubscription choosing = container.listen(noteTagPickerProvider, [] {});
    NoteTagPickerNotifier& picker = container.read(noteTagPickerProvider);
    picker.seed({tagOf("1", "Work")});
    picker.confirmPending();
    EXPECT_EQ(idsOf(picker.state().selected), QStringList{"1"}) << "nothing pending";
    // Confirming a tag that is already selected adds nothing but still clears the pending one.
    picker.setPending(tagOf("1", "Work"));
    picker.confirmPending();
    EXPECT_EQ(idsOf(picker.state().selected), QStringList{"1"}) << "already selected";
    EXPECT_FALSE(picker.state().pending);
    picker.setPending(tagOf("5", "New"));
    picker.confirmPending();
    EXPECT_EQ(idsOf(picker.state().selected), (QStringList{"1", "5"}));
    EXPECT_FALSE(picker.state().pending);
    const NoteTagPickerState cleared =
        picker.state().copyWith({.pending = tagOf("6", "X"), .clearPending = true});
    EXPECT_FALSE(cleared.pending) << "clearPending wins";
    EXPECT_TRUE(cleared.isSeeded);
}

// The mobile page and its sheets on a phone-sized window.
class NoteMobileTest : public NoteScreenFixture {
public:
    int windowWidth() const override { return 800; }

    // Opens the page for a new note, or for the given one, and leaves its task in `result`, which
    // completes when the page closes. Returns null if the page did not come up in time, so callers
    // assert on it.
    MobileNoteFormPage* openPage(std::optional<Note> note = std::nullopt) {
        result = std::make_unique<TaskResult<std::optional<NoteFormResult>>>(
            CreateNoteSideSheet::showMobile(home, *container, std::move(note)));
        spinUntil([&] { return onTop<MobileNoteFormPage>() != nullptr; });
        page = onTop<MobileNoteFormPage>();
        settle(30);
        return page;
    }
    // Needs a page from openPage(). The chooser's own task is kept in `chooserDone`, apart from
    // the page's `result`, since the page stays open after the chooser closes.
    NoteChooseTagSheet* openChooser() {
        chooserDone = std::make_unique<TaskResult<void>>(page->openChooseTagSheet());
        spinUntil([&] { return onTop<NoteChooseTagSheet>() != nullptr; });
        chooser = onTop<NoteChooseTagSheet>();
        settle(30);
        return chooser;
    }
    // Types into the chooser's tag field and takes the suggestion at `row`, counted from 0. This
    // only makes the tag pending; onAddPressed() moves it into the selection.
    void pick(const QString& typed, int row) {
        QTest::keyClicks(chooser->tagField()->typeAhead()->lineEdit(), typed);
        // The fixture's clock is moved by hand, and has to be moved before the suggestions are
        // waited for.
        h.time.advance(300);
        spinUntil([&] { return !chooser->tagField()->typeAhead()->suggestions().isEmpty(); });
        chooser->tagField()->typeAhead()->selectRow(row);
        settle(10);
    }

    std::unique_ptr<TaskResult<std::optional<NoteFormResult>>> result;
    std::unique_ptr<TaskResult<void>> chooserDone;
    // These are QPointers because the widgets can be destroyed when they close, which turns the
    // pointers null instead of leaving them dangling.
    QPointer<MobileNoteFormPage> page;
    QPointer<NoteChooseTagSheet> chooser;
};

TEST_F(NoteMobileTest, ThePageOffersOnlyItsSimpleToolbarAndThePillUntilATagIsChosen) {
    ASSERT_NE(openPage(), nullptr);
    QStringList shown;
    for (QWidget* button : page->editor()->toolbarButtons()) {
        // isHidden() looks at the button's own flag and not at its parents, so the list holds what
        // the toolbar offers even where the window is not on screen.
        if (!button->isHidden()) {
            shown << button->objectName();
        }
    }
    EXPECT_EQ(shown, (QStringList{"bold", "italic", "underline", "textColor", "alignLeft",
                                  "alignCenter", "alignRight", "alignJustify", "heading",
                                  "orderedList", "bulletList", "hostButton"}))
        << "no \"Done\" without an on-screen keyboard";
    EXPECT_FALSE(page->chooseTagPill()->isHidden());
    EXPECT_TRUE(page->addTagButton()->isHidden());
    EXPECT_FALSE(page->buttonRow()->isHidden());
    // The tag goes in through the provider, not the page, so this also checks that the page
    // follows the provider's state.
    container->read(noteEditingTagsProvider).add(tagOf("t1", "Work"));
    settle(10);
    EXPECT_TRUE(page->chooseTagPill()->isHidden());
    EXPECT_FALSE(page->addTagButton()->isHidden());
}

TEST_F(NoteMobileTest, TheChooserAddsPendingTagsOnceAndCannotEmptyTheNotesTags) {
    Note note = noteOf(noteRow("n1", 8, -1, "Groceries"));
    note.tags = {tagOf("t1", "Work")};
    ASSERT_NE(openPage(note), nullptr);
    ASSERT_NE(openChooser(), nullptr);
    EXPECT_EQ(idsOf(chooser->shownTags()), QStringList{"t1"});
    EXPECT_TRUE(chooser->saveButton()->hasAction());

    // "Wo" finds Work, which the note already has. It becomes pending like any other tag, and the
    // duplicate is dropped only when it is added.
    pick("Wo", 0);
    EXPECT_TRUE(container->read(noteTagPickerProvider).state().pending);
    chooser->onAddPressed();
    EXPECT_EQ(idsOf(chooser->shownTags()), QStringList{"t1"}) << "Work was selected already";
    EXPECT_FALSE(container->read(noteTagPickerProvider).state().pending);

    // Removed through the provider to reach an empty selection, in which the save button loses its
    // action.
    container->read(noteTagPickerProvider).remove(tagOf("t1", "Work"));
    settle(10);
    EXPECT_FALSE(chooser->saveButton()->hasAction()) << "no tag left to save";
    pick("Ho", 0);
    chooser->onAddPressed();
    EXPECT_EQ(idsOf(chooser->shownTags()), QStringList{"t2"});
    // Saving hands the chooser's selection to the page: t1 is replaced by t2, which also counts as
    // a change to the note.
    QTest::mouseClick(chooser->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return chooserDone->isDone(); }));
    EXPECT_EQ(idsOf(page->currentTags()), QStringList{"t2"});
    EXPECT_TRUE(page->hasChanges());
}

TEST_F(NoteMobileTest, AnUnmatchedNameIsCreatedAfterAskingAndAFailureToastsTheFormsError) {
    ASSERT_NE(openPage(), nullptr);
    container->read(noteEditingTagsProvider).add(tagOf("t1", "Work"));
    ASSERT_NE(openChooser(), nullptr);
    h.backend.onJson("POST", "/note-tags", 422, QJsonObject{{"message", "Tag exists"}});
    // The spaces around the name are deliberate: the prompt must show it trimmed, while the field
    // keeps it as typed after the failure.
    chooser->searchController()->setText(QStringLiteral("  Trip "));
    // The task waits for the prompt's answer, so it is stored here and finished by the click on
    // the confirm button.
    TaskResult<void> failing(chooser->createTag(chooser->searchController()->text()));
    ASSERT_TRUE(spinUntil([&] { return prompt() != nullptr; }));
    EXPECT_EQ(prompt()->messageLabel()->text(), QStringLiteral("Create a new tag \"Trip\"?"));
    QTest::mouseClick(prompt()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return failing.isDone(); }));
    EXPECT_EQ(toasts.texts(), QStringList{"Tag exists"});
    EXPECT_EQ(chooser->searchController()->text(), QStringLiteral("  Trip "));

    // From here on the same path answers with success. The created tag joins the selection
    // directly, without a pending step, and the search text is cleared.
    h.backend.onJson("POST", "/note-tags", 201, QJsonObject{{"data", tagRow("t7", "Trip")}});
    TaskResult<void> creating(chooser->createTag(chooser->searchController()->text()));
    ASSERT_TRUE(spinUntil([&] { return prompt() != nullptr; }));
    QTest::mouseClick(prompt()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return creating.isDone(); }));
    EXPECT_EQ(idsOf(chooser->shownTags()), (QStringList{"t1", "t7"}));
    EXPECT_TRUE(chooser->searchController()->text().isEmpty());

    // Closed with its cross, the page keeps its tags; the created tag stays on the server.
    QTest::mouseClick(chooser->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return chooserDone->isDone(); }));
    EXPECT_EQ(idsOf(page->currentTags()), QStringList{"t1"});
    // One request failed and one succeeded. Closing with the cross sent no other.
    EXPECT_EQ(h.backend.requestsTo("/note-tags", "POST").size(), 2);
}

TEST_F(NoteMobileTest, ADeleteClosesThePageWithDeleted) {
    h.backend.onJson("DELETE", "/notes/n1", 200, QJsonObject{{"message", "ok"}});
    ASSERT_NE(openPage(noteOf(noteRow("n1", 8))), nullptr);
    // The button pointer can be null, so it is checked before the click.
    ASSERT_NE(page->deleteButton(), nullptr);
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return prompt() != nullptr; }));
    QTest::mouseClick(prompt()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return result->isDone(); }));
    EXPECT_EQ(result->get(), std::optional<NoteFormResult>(NoteFormResult::deleted));
}

TEST(ReminderSheet, TheRepeatAndButtonsNeedBothADateAndATimeAndTheWeekdaysOutliveThem) {
    ReminderSetupSideSheet sheet(false);
    sheet.show();
    EXPECT_EQ(sheet.width(), ReminderSetupSideSheet::kDesktopWidth);
    // isVisibleTo(&sheet) also counts parents hidden inside the sheet, but not whether the sheet
    // itself is on screen. Because of the negation, EXPECT_TRUE here means hidden and EXPECT_FALSE
    // further down means shown.
    EXPECT_TRUE(!sheet.repeatDropdown()->isVisibleTo(&sheet));
    EXPECT_TRUE(!sheet.saveButton()->isVisibleTo(&sheet));
    sheet.setDate(QDate(2026, 3, 2));
    EXPECT_TRUE(!sheet.repeatDropdown()->isVisibleTo(&sheet)) << "only a date";
    EXPECT_TRUE(!sheet.cancelButton()->isVisibleTo(&sheet));
    // The date is cleared before the time is set, so that the time is tested alone.
    sheet.setDate(std::nullopt);
    sheet.setTime(QTime(9, 30));
    EXPECT_TRUE(!sheet.repeatDropdown()->isVisibleTo(&sheet)) << "only a time";
    // The time of 9:30 is still set, so this date completes the pair and the repeat and the
    // buttons appear.
    sheet.setDate(QDate(2026, 3, 2));
    EXPECT_FALSE(!sheet.repeatDropdown()->isVisibleTo(&sheet));
    EXPECT_FALSE(!sheet.saveButton()->isVisibleTo(&sheet));
    QStringList labels;
    for (const CommonSelectOption& option : sheet.repeatDropdown()->options()) {
        labels << option.label;
    }
    EXPECT_EQ(labels, (QStringList{"Does Not Repeat", "Daily", "Weekly", "Monthly", "Yearly",
                                   "Custom Repeat"}));
    EXPECT_TRUE(!sheet.weekdayList()->isVisibleTo(&sheet));

    sheet.setRepeat(RepeatType::customRepeat);
    EXPECT_FALSE(!sheet.weekdayList()->isVisibleTo(&sheet));
    QList<bool> checked;
    for (CommonCheckBox* box : sheet.dayBoxes()) {
        checked << box->value();
    }
    // Custom repeat starts with the five middle boxes checked and the first and last unchecked.
    EXPECT_EQ(checked, (QList<bool>{false, true, true, true, true, true, false}));
    // Checks box 0, which was unchecked, so the test can tell a kept choice from a reset to the
    // defaults.
    sheet.toggleDay(0);
    // Breaks the pair again while custom repeat is chosen. The repeat and save button hide, but
    // the chosen repeat, the weekday list and the toggled day are all kept.
    sheet.setDate(std::nullopt);
    EXPECT_FALSE(!sheet.weekdayList()->isVisibleTo(&sheet)) << "the weekdays stay";
    EXPECT_TRUE(!sheet.repeatDropdown()->isVisibleTo(&sheet));
    EXPECT_TRUE(!sheet.saveButton()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.dayBoxes().at(0)->value());
    EXPECT_EQ(sheet.repeat(), RepeatType::customRepeat);
}
