/*
 * Drives the note editor sheet as a user would and checks when it closes, when it asks first, and
 * what it sends, stores and toasts. Opening keeps the sheet's pending result in shown and the
 * widget in sheet; the tests then type, press a button, answer the prompt and wait for the result.
 * The fake backend answers the saves and deletes, and replies can be held back to look at the
 * sheet in the middle of a save. Draft writes wait on h.time, so the tests step that clock to the
 * exact millisecond.
 */
#include "note_editor_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "fake_http_responder.h"
#include "features/notes/presentation/providers/note_editing_tags_notifier.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"

#include <QJsonDocument>
#include <QPointer>

namespace {

// Saves get the note back under "data", the same envelope for a create and for an update.
QJsonObject noteReply(const QJsonObject& row) {
    return QJsonObject{{"data", row}};
}

// The id "n1" ties the note to the "/notes/n1" routes that the tests script and noteWrites counts.
// The body is delta JSON by default; a test can pass plain text or an empty body instead.
Note existingNote(const QString& context = QStringLiteral("[{\"insert\":\"Milk\\n\"}]")) {
    QJsonObject row = noteRow("n1", 8, -1, "Groceries");
    row.insert("context", context);
    row.insert("tags", QJsonArray{QJsonObject{{"id", "t1"}, {"name", "Work"}}});
    return noteOf(row);
}

enum class Press { closeIcon, closeIconTwice, cancelButton };
// cancel is the prompt's second button and dismiss is its cross. The editor tells them apart: "Not
// Now" closes the sheet, while the cross returns to it. With none the prompt stays up.
enum class Answer { none, confirm, cancel, dismiss };

} // namespace

// The editor sheet on a desktop-sized window.
class NoteEditorTest : public NoteScreenFixture {
public:
    // Each opening replaces shown, so the sheet before it has to be finished first. If no sheet
    // appears the wait runs out and the result is null, which callers check with ASSERT_NE.
    CreateNoteSideSheet* open(std::optional<Note> note = std::nullopt) {
        shown = std::make_unique<TaskResult<QVariant>>(
            CreateNoteSideSheet::show(home, *container, std::move(note)));
        spinUntil([&] { return onTop<CreateNoteSideSheet>() != nullptr; });
        sheet = onTop<CreateNoteSideSheet>();
        // The tags are seeded after the first frame.
        settle(30);
        return sheet;
    }
    // Two things can end a sheet: the widget is destroyed, which empties the QPointer, or its
    // result arrives. Testing sheet first also covers the time before any sheet was opened, when
    // shown is null.
    bool sheetOpen() const { return sheet && !shown->isDone(); }
    void press(Press how) {
        switch (how) {
        case Press::closeIcon:
            QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
            break;
        case Press::closeIconTwice:
            QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
            settle(20);
            // The second click is sent straight to the button, so it arrives even when the first
            // one has already put a prompt over the sheet.
            QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
            break;
        case Press::cancelButton:
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
            break;
        }
        settle(30);
    }
    void answer(Answer how) {
        CommonConfirmDialog* dialog = prompt();
        // A missing prompt is passed over without a failure, so a test that expects one has to
        // check for it itself.
        if (!dialog || how == Answer::none) {
            return;
        }
        switch (how) {
        case Answer::confirm:
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            break;
        case Answer::cancel:
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            break;
        case Answer::dismiss:
            QTest::mouseClick(dialog->closeCross(), Qt::LeftButton);
            break;
        // Already handled by the early return; it is listed so that the switch names each value of
        // the enum.
        case Answer::none:
            break;
        }
        settle(60);
    }
    int promptRoutes() const {
        int count = 0;
        // Goes through the whole stack, where prompt() sees the top route alone. Two prompts on
        // top of each other would otherwise look like one.
        for (Route* route : navigator->routes()) {
            auto* modal = qobject_cast<ModalRoute*>(route);
            count += modal && qobject_cast<CommonConfirmDialog*>(modal->content()) != nullptr;
        }
        return count;
    }
    // Counts creates, updates and deletes of n1 since the test began. A table test therefore takes
    // the number before each case and compares the difference.
    int noteWrites() const {
        return int(h.backend.requestsTo("/notes", "POST").size() +
                   h.backend.requestsTo("/notes/n1", "POST").size() +
                   h.backend.requestsTo("/notes/n1", "DELETE").size());
    }
    void typeBody(const QString& text) {
        RichTextController* body = sheet->document();
        // The document ends in a newline and text goes in before it. "Milk\n" has length 5, so the
        // caret lands at 4; an empty document has length 1 and the caret lands at 0.
        body->setCaret(body->length() - 1);
        body->insertText(text);
    }

    // Holds what the sheet returns when it closes, which is true after a successful save or
    // delete.
    std::unique_ptr<TaskResult<QVariant>> shown;
    QPointer<CreateNoteSideSheet> sheet;
};

TEST_F(NoteEditorTest, CloseAndSaveFlowsAskOnlyWhenWorkWouldBeLost) {
    struct Case {
        const char* name;
        bool editMode;
        std::optional<NoteDraft> storedDraft;
        // Left empty when the case edits nothing; the loop tests it before calling.
        std::function<void(NoteEditorTest&)> type;
        Press press;
        Answer answer;
        int serverStatus; // for a save the answer confirms
        // Expected:
        std::optional<QString> promptTitle;
        std::optional<QString> promptConfirm;
        std::optional<QString> promptCancel;
        bool sheetOpen;
        std::optional<QString> draftTitle; // none: no draft stored
        int requests;
        QStringList toasts;
    };
    // The trailing space is deliberate: the draft is expected as "Plan", which shows that the
    // title is trimmed.
    const auto typedTitle = [](NoteEditorTest& t) { typeInto(t.sheet->titleField(), "Plan "); };
    // Adds the tag through the provider and not through the sheet, so that neither title nor body
    // is touched.
    const auto tagOnly = [](NoteEditorTest& t) {
        t.container->read(noteEditingTagsProvider)
            .add(Tag{.id = QStringLiteral("t2"), .name = QStringLiteral("Home")});
    };
    // The same answer means different things, depending on the prompt. For a new note the close
    // icon offers Save or "Not Now", and cancel closes and keeps the draft. For an existing note
    // it offers Update or Discard, and cancel closes without a request. The Cancel button of a new
    // note asks Discard or Cancel, and there cancel keeps the sheet open while confirm removes the
    // draft.
    const Case cases[] = {
        {"blank create closes silently",
         false,
         std::nullopt,
         {},
         Press::closeIcon,
         Answer::none,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         std::nullopt,
         0,
         {}},
        {"blank create clears a blank stored draft",
         false,
         NoteDraft{QString(), QString(), {}},
         {},
         Press::closeIcon,
         Answer::none,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         std::nullopt,
         0,
         {}},
        {"a restored draft asks",
         false,
         NoteDraft{"Groceries", "[{\"insert\":\"Milk\\n\"}]", {}},
         {},
         Press::closeIcon,
         Answer::cancel,
         0,
         "Save Changes?",
         "Save",
         "Not Now",
         false,
         "Groceries",
         0,
         {}},
        {"tags alone keep no draft",
         false,
         std::nullopt,
         tagOnly,
         Press::closeIcon,
         Answer::none,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         std::nullopt,
         0,
         {}},
        {"Not Now keeps the trimmed title",
         false,
         std::nullopt,
         typedTitle,
         Press::closeIcon,
         Answer::cancel,
         0,
         "Save Changes?",
         "Save",
         "Not Now",
         false,
         "Plan",
         0,
         {}},
        {"dismissing keeps the sheet",
         false,
         std::nullopt,
         typedTitle,
         Press::closeIcon,
         Answer::dismiss,
         0,
         "Save Changes?",
         "Save",
         "Not Now",
         true,
         std::nullopt,
         0,
         {}},
        {"Save closes",
         false,
         std::nullopt,
         typedTitle,
         Press::closeIcon,
         Answer::confirm,
         201,
         "Save Changes?",
         "Save",
         "Not Now",
         false,
         std::nullopt,
         1,
         {}},
        {"a failed save toasts the server message",
         false,
         std::nullopt,
         typedTitle,
         Press::closeIcon,
         Answer::confirm,
         422,
         "Save Changes?",
         "Save",
         "Not Now",
         true,
         "Plan",
         1,
         {"Title is too long"}},
        {"Cancel asks to discard, Discard removes the draft",
         false,
         NoteDraft{"Groceries", QString(), {}},
         {},
         Press::cancelButton,
         Answer::confirm,
         0,
         "Discard Changes?",
         "Discard",
         "Cancel",
         false,
         std::nullopt,
         0,
         {}},
        {"Cancel then Cancel keeps editing",
         false,
         std::nullopt,
         typedTitle,
         Press::cancelButton,
         Answer::cancel,
         0,
         "Discard Changes?",
         "Discard",
         "Cancel",
         true,
         std::nullopt,
         0,
         {}},
        {"edit unchanged closes at once",
         true,
         std::nullopt,
         {},
         Press::closeIcon,
         Answer::none,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         std::nullopt,
         0,
         {}},
        {"edit with only a tag added asks Update or Discard",
         true,
         std::nullopt,
         tagOnly,
         Press::closeIcon,
         Answer::cancel,
         0,
         "Save Changes?",
         "Update",
         "Discard",
         false,
         std::nullopt,
         0,
         {}},
        {"edit with trailing spaces only is no change",
         true,
         std::nullopt,
         [](NoteEditorTest& t) { typeInto(t.sheet->titleField(), "   "); },
         Press::closeIcon,
         Answer::none,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         std::nullopt,
         0,
         {}},
        {"edit cleared of title and body closes at once",
         true,
         std::nullopt,
         [](NoteEditorTest& t) {
             replaceText(t.sheet->titleField(), QString());
             // The last newline is left in place, as the document needs it. With title and body
             // both empty the sheet closes without asking and sends nothing, so the note on the
             // server stays as it was.
             t.sheet->document()->replaceText(0, t.sheet->document()->length() - 1, QString());
         },
         Press::closeIcon,
         Answer::none,
         0,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         std::nullopt,
         0,
         {}},
        {"double close shows one prompt",
         false,
         std::nullopt,
         typedTitle,
         Press::closeIconTwice,
         Answer::none,
         0,
         "Save Changes?",
         "Save",
         "Not Now",
         true,
         std::nullopt,
         0,
         {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The draft must be in its starting state before the sheet opens, because a new note takes
        // over the title, body and tags it finds there.
        drafts->clear(QString::fromLatin1(company));
        if (each.storedDraft) {
            drafts->save(QString::fromLatin1(company), *each.storedDraft);
        }
        // Status 0 means that the case expects no save. The route still answers 201, so an
        // unexpected save shows up in the request count. With 422 the message is the text the
        // toast must show.
        h.backend.onJson("POST", "/notes", each.serverStatus == 0 ? 201 : each.serverStatus,
                         each.serverStatus == 422
                             ? QJsonValue(QJsonObject{{"message", "Title is too long"}})
                             : QJsonValue(noteReply(noteRow("made", 9))));
        h.backend.onJson("POST", "/notes/n1", 200, noteReply(noteRow("n1", 8)));
        toasts.shown.clear();
        const int before = noteWrites();
        ASSERT_NE(open(each.editMode ? std::optional<Note>(existingNote()) : std::nullopt),
                  nullptr);
        if (each.type) {
            each.type(*this);
        }
        settle(20);
        press(each.press);
        // Counted before the prompt is answered, since this is where a double close would show a
        // second one.
        EXPECT_EQ(promptRoutes(), each.promptTitle ? 1 : 0);
        CommonConfirmDialog* dialog = prompt();
        EXPECT_EQ(dialog != nullptr, each.promptTitle.has_value());
        if (dialog && each.promptTitle) {
            EXPECT_EQ(dialog->titleLabel()->text(), *each.promptTitle);
            EXPECT_EQ(dialog->confirmButton()->text(), *each.promptConfirm);
            EXPECT_EQ(dialog->cancelButton()->text(), *each.promptCancel);
        }
        answer(each.answer);
        // When the sheet should stay open this holds at once and waits for nothing. A wrong close
        // then shows only because press and answer have already let the event loop run.
        spinUntil([&] { return sheetOpen() == each.sheetOpen; }, 1000);
        EXPECT_EQ(sheetOpen(), each.sheetOpen);
        const std::optional<NoteDraft> stored = drafts->load(QString::fromLatin1(company));
        // The loop moves h.time by just 1 ms, after these checks, so a draft found here does not
        // come from the 400 ms wait. It was stored beforehand or written by the close flow, as
        // "Plan" is after "Not Now" and after the failed save. Where the prompt was dismissed
        // nothing has been written yet.
        EXPECT_EQ(stored ? std::optional<QString>(stored->title) : std::nullopt, each.draftTitle);
        EXPECT_EQ(noteWrites() - before, each.requests);
        EXPECT_EQ(toasts.texts(), each.toasts);
        // Leaves the sheet for the next case.
        while (prompt()) {
            QTest::mouseClick(prompt()->closeCross(), Qt::LeftButton);
            settle(30);
        }
        if (sheetOpen()) {
            // Removing the route skips the close flow, so a sheet with unsaved work goes without
            // raising another prompt.
            navigator->removeRoute(Route::of(sheet));
            spinUntil([&] { return shown->isDone(); });
        }
        // The editor's tags go once nothing watches them (after a 0 ms wait on the clock).
        h.time.advance(1);
    }
}

TEST_F(NoteEditorTest, TheDraftIsWritten400MsAfterTheLastEditWithTheCurrentTags) {
    ASSERT_NE(open(), nullptr);
    typeInto(sheet->titleField(), "Trip");
    h.time.advance(200);
    // This edit comes at 200 ms and moves the write from 400 to 600 ms. The clock then stops at
    // 599 with nothing stored, and the last millisecond brings the draft.
    typeBody("Pack the tent");
    container->read(noteEditingTagsProvider)
        .add(Tag{.id = QStringLiteral("t1"), .name = QStringLiteral("Work")});
    h.time.advance(399);
    EXPECT_FALSE(drafts->load(QString::fromLatin1(company))) << "the wait restarts on each edit";
    EXPECT_TRUE(sheet->hasPendingDraftWrite());
    h.time.advance(1);
    const std::optional<NoteDraft> stored = drafts->load(QString::fromLatin1(company));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("Trip"));
    EXPECT_TRUE(stored->body.contains(QStringLiteral("Pack the tent")));
    // The tag was added after the typing and is still in the draft, so the tags are those of the
    // moment of writing.
    ASSERT_EQ(stored->tags.size(), 1);
    EXPECT_EQ(stored->tags.at(0).name, QStringLiteral("Work"));
    EXPECT_FALSE(sheet->hasPendingDraftWrite());

    // "Not Now" closes; the next new note opens with the title, body and tags.
    press(Press::closeIcon);
    answer(Answer::cancel);
    ASSERT_TRUE(spinUntil([&] { return shown->isDone(); }));
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Trip"));
    EXPECT_EQ(sheet->document()->plainText().trimmed(), QStringLiteral("Pack the tent"));
    ASSERT_EQ(sheet->currentTags().size(), 1);
    EXPECT_EQ(sheet->currentTags().at(0).id, QStringLiteral("t1"));
    // A restored draft counts as content, so it can be saved without another edit.
    EXPECT_TRUE(sheet->canSave());
}

TEST_F(NoteEditorTest, AnEditorOpensOnTheUnlockedBodyThenTheNoteAndReadsPlainTextAsText) {
    struct Case {
        const char* name;
        QString stored;
        std::optional<QString> unlocked;
        QString shown;
    };
    // Text that is not JSON is shown as it stands, while valid JSON that is no delta, such as [1,
    // 2], opens as an empty body and not as the characters "[1, 2]".
    const Case cases[] = {
        {"delta JSON", "[{\"insert\":\"Milk\\n\"}]", std::nullopt, "Milk"},
        {"plain text", "Just words", std::nullopt, "Just words"},
        {"a list that is not delta", "[1, 2]", std::nullopt, ""},
        {"the unlocked body wins", "", "[{\"insert\":\"Secret\\n\"}]", "Secret"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.unlocked) {
            // The body is put in before the sheet opens, since the sheet picks its text on
            // opening.
            container->read(noteUnlockedStoreProvider).put(*each.unlocked, "n1");
        }
        ASSERT_NE(open(existingNote(each.stored)), nullptr);
        EXPECT_EQ(sheet->document()->plainText().trimmed(), each.shown);
        EXPECT_EQ(sheet->headerLabel()->text(), QStringLiteral("Edit Note"));
        EXPECT_FALSE(sheet->hasChanges()) << "what it opened with is the baseline";
        // Saved back as delta JSON.
        const QJsonDocument body = QJsonDocument::fromJson(sheet->bodyJson().toUtf8());
        EXPECT_TRUE(body.isArray());
        // Each case uses the id n1, so an unlocked body left here would win over the stored one in
        // the next case.
        container->read(noteUnlockedStoreProvider).remove("n1");
        navigator->removeRoute(Route::of(sheet));
        spinUntil([&] { return shown->isDone(); });
    }
}

TEST_F(NoteEditorTest, FormattingAloneIsAChangeAndAnEmptyDocumentIsOneNewline) {
    ASSERT_NE(open(existingNote()), nullptr);
    // The save button shows that it is off by having no action, so hasAction is what tells whether
    // a click would save.
    EXPECT_FALSE(sheet->saveButton()->hasAction()) << "nothing changed yet";
    RichTextController* body = sheet->document();
    // Selects the four letters of "Milk" and makes them bold. The plain text stays the same, so a
    // comparison of text alone would miss the change.
    body->setSelection(0, 4);
    body->formatSelection(QStringLiteral("bold"), true);
    settle(20);
    EXPECT_TRUE(sheet->hasChanges());
    EXPECT_TRUE(sheet->saveButton()->hasAction());
    navigator->removeRoute(Route::of(sheet));
    spinUntil([&] { return shown->isDone(); });

    ASSERT_NE(open(), nullptr);
    // A blank body is still a delta with one newline and not an empty list, so an empty JSON array
    // is no test for a blank note.
    EXPECT_EQ(sheet->bodyJson(), QStringLiteral("[{\"insert\":\"\\n\"}]"));
    EXPECT_FALSE(sheet->saveButton()->hasAction()) << "a blank note cannot be saved";
}

TEST_F(NoteEditorTest, AClosePressedDuringASaveDoesNothingAndTheSaveThenCloses) {
    QPointer<FakeHttpResponder> held;
    // Keeps the responder and sends nothing, so the save stays in flight until the test replies.
    h.backend.onDeferred(
        "POST", "/notes",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    ASSERT_NE(open(), nullptr);
    typeInto(sheet->titleField(), "Plan");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // The request has to have arrived before the checks below, as held is also what the reply is
    // sent through.
    ASSERT_TRUE(spinUntil([&] { return held != nullptr; }));
    EXPECT_TRUE(sheet->isMutating());
    EXPECT_FALSE(sheet->saveButton()->hasAction());
    press(Press::closeIcon);
    // The title was changed, so outside a save this click would bring up "Save Changes?". During
    // one it must neither ask nor close.
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_TRUE(sheetOpen());
    held->send(FakeHttpReply::json(201, noteReply(noteRow("made", 9))));
    ASSERT_TRUE(spinUntil([&] { return shown->isDone(); }));
    EXPECT_EQ(shown->get(), QVariant(true));
    EXPECT_FALSE(drafts->load(QString::fromLatin1(company))) << "a created note has no draft";
    const QList<FakeHttpRequest> sent = h.backend.requestsTo("/notes", "POST");
    // One request in all: the close click did not start a second save.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.at(0).body.contains("Plan"));
}

TEST_F(NoteEditorTest, DeleteAsksFirstAndAFailureToastsTheServerMessage) {
    h.backend.onJson("DELETE", "/notes/n1", 500, QJsonObject{{"message", "Note is busy"}});
    ASSERT_NE(open(existingNote()), nullptr);
    // An existing note has a delete button and no Cancel button, so Press::cancelButton works only
    // with a sheet opened for a new note.
    ASSERT_NE(sheet->deleteButton(), nullptr);
    EXPECT_EQ(sheet->cancelButton(), nullptr);
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    settle(30);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->titleLabel()->text(), QStringLiteral("Delete Note"));
    answer(Answer::cancel);
    // Cancelling the prompt must leave the server alone; the request goes out after the
    // confirmation only.
    EXPECT_TRUE(h.backend.requestsTo("/notes/n1", "DELETE").isEmpty());

    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    settle(30);
    answer(Answer::confirm);
    ASSERT_TRUE(spinUntil([&] { return !toasts.shown.empty(); }));
    EXPECT_EQ(toasts.texts(), QStringList{"Note is busy"});
    // A failed delete leaves the sheet up, so the user can try again from the same place.
    EXPECT_TRUE(sheetOpen());

    // The route is scripted again for the third try, which runs on the same sheet and shows that
    // the failure did not leave it stuck.
    h.backend.onJson("DELETE", "/notes/n1", 200, QJsonObject{{"message", "ok"}});
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    settle(30);
    answer(Answer::confirm);
    ASSERT_TRUE(spinUntil([&] { return shown->isDone(); }));
    EXPECT_EQ(shown->get(), QVariant(true));
}

TEST_F(NoteEditorTest, TheSheetRefusesDirectPopsAndRunsItsCloseFlow) {
    ASSERT_NE(open(), nullptr);
    typeInto(sheet->titleField(), "Plan");
    settle(20);
    // The pop is started but not waited for, since the prompt it raises is answered only further
    // down. The task stays in a variable so that it lives on until then.
    QCoro::Task<bool> popping = navigator->maybePop();
    Q_UNUSED(popping);
    settle(30);
    ASSERT_NE(prompt(), nullptr) << "a pop asks as the close icon does";
    EXPECT_TRUE(sheetOpen());
    answer(Answer::dismiss);
    // Dismissing the prompt calls the pop off, just as it does for the close icon.
    EXPECT_TRUE(sheetOpen());
}
