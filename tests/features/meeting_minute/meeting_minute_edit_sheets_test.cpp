/*
 * Opens the text edit sheets on a real navigator and works them with clicks and key presses, while
 * saves go through the real repository to a fake backend. A show call returns a task that ends
 * when its sheet closes, so a test opens a sheet, polls until it is the current route, edits its
 * field, closes it and waits for that task. Whether a prompt comes up on closing depends on the
 * edited text, and one flag decides how the backend answers a save. The last test leaves the
 * sheets out and calls the summary notifier directly.
 */
#include "api_harness.h"
#include "record_flow_support.h"
#include "recording_toasts.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "fake_http_responder.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/widgets/edit_transcription_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_text_edit_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/template_document_view.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The edit sheets on a navigator, saving against the fake backend.
class EditSheetsTest : public DraftFixture {
protected:
    void SetUp() override {
        DraftFixture::SetUp();
        repository = std::make_shared<MeetingMinuteRepositoryImpl>(
            std::make_shared<MeetingMinuteRemoteDatasource>(*h.service),
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao()), nullptr,
            h.time);
        for (const char* path : {"/meeting-minutes/{id}", "/meeting-minutes/{id}/summary/edit"}) {
            h.backend.onDeferred(
                "POST", path, [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                    // The flag is read when a request arrives, not when the handler is registered,
                    // so a test can set it after SetUp has run.
                    responder->send(
                        refuse
                            ? FakeHttpReply::json(422, QJsonObject{{"message", "summary_locked"}})
                            : FakeHttpReply::json(200, QJsonObject{{"message", "Saved."}}));
                });
        }
        makeContainer(true, {meetingMinuteRepositoryProvider.overrideWithValue(
                                std::shared_ptr<MeetingMinuteRepository>(repository))});
        // AppToast keeps these pointers beyond one test, so TearDown has to set both back to null
        // before the fixture's members are destroyed.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        Navigator::setAnimationsEnabled(false);
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        navigator = new Navigator(window.get());
        navigator->resize(1400, 900);
        navigator->setHome(new QLabel("home"));
        window->show();
    }
    void TearDown() override {
        // The window goes first and takes the navigator and any open sheet with it, because the
        // sheets work on the container that the base class set up.
        window.reset();
        DraftFixture::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Searches the top route only, so it gives null while a prompt covers the sheet as well as
    // before the sheet is there. That makes it fit for polling, but a pointer taken from it dies
    // with the sheet.
    template <class T> T* sheet() const {
        Route* route = navigator->currentRoute();
        return route && route->view() ? route->view()->findChild<T*>() : nullptr;
    }
    CommonConfirmDialog* prompt() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    // Counts the requests that reached the backend for minute m9 on both paths, whatever the
    // answer was, so a refused save counts too.
    int saves() const {
        return h.backend.requestsTo("/meeting-minutes/m9", "POST").size() +
               h.backend.requestsTo("/meeting-minutes/m9/summary/edit", "POST").size();
    }

    ApiHarness h;
    std::shared_ptr<MeetingMinuteRepositoryImpl> repository;
    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    bool refuse = false;
};

// Save and the closing guard must agree on what a change is: text that differs from the original
// after trimming and isn't empty. All three cases end without a change, so the close button
// finishes the sheet with no prompt in between.
TEST_F(EditSheetsTest, TheTranscriptGuardClosesAtOnceUnlessThereIsSomethingToSave) {
    struct GuardCase {
        const char* name;
        // Applied to the field before closing; null: nothing typed.
        const char* text;
    };
    // The second case trims from "  Notes of the day \n" to "Notes of the day", which equals the
    // original; the third is empty, and an emptied transcript is treated as nothing to save.
    for (const GuardCase& each : {GuardCase{"untouched", nullptr},
                                  GuardCase{"typed back to the original", "  Notes of the day \n"},
                                  GuardCase{"cleared", ""}}) {
        TaskResult<void> shown(
            showEditTranscriptSheet(navigator, *container, "Notes of the day", "m9", 60));
        MeetingMinuteTextEditSideSheet* edit = nullptr;
        ASSERT_TRUE(spinDraftUntil([&] { return (edit = sheet<EditTranscriptSideSheet>()); }))
            << each.name;
        EXPECT_EQ(edit->field()->toPlainText(), "Notes of the day");
        EXPECT_FALSE(edit->saveButton()->canPress()) << each.name;
        if (each.text) {
            // One typed letter first shows that the button does react to a change, so the disabled
            // state checked next can't be one it simply never left.
            QTest::keyClicks(edit->field(), "x");
            EXPECT_TRUE(edit->saveButton()->canPress()) << each.name;
            edit->field()->setPlainText(QString::fromUtf8(each.text));
            EXPECT_FALSE(edit->saveButton()->canPress()) << each.name;
        }
        QTest::mouseClick(edit->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(spinDraftUntil([&] { return shown.isDone(); })) << each.name;
        EXPECT_EQ(prompt(), nullptr);
    }
    EXPECT_EQ(saves(), 0);
}

TEST_F(EditSheetsTest, ThePromptsSaveStartsTheSaveAndTheSheetClosesWhenSaved) {
    TaskResult<void> shown(showEditTranscriptSheet(navigator, *container, "Draft", "m9", 75));
    MeetingMinuteTextEditSideSheet* edit = nullptr;
    ASSERT_TRUE(spinDraftUntil([&] { return (edit = sheet<EditTranscriptSideSheet>()); }));
    edit->field()->setPlainText("Draft, corrected  ");
    QTest::mouseClick(edit->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return prompt() != nullptr; }));
    EXPECT_EQ(prompt()->titleLabel()->text(), "Save Changes?");
    EXPECT_EQ(prompt()->confirmButton()->text(), "Save");
    EXPECT_EQ(prompt()->cancelButton()->text(), "Discard");
    // The show task ends only after the save has gone through, so the request list read below has
    // an entry for first() to return.
    QTest::mouseClick(prompt()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return shown.isDone(); }));
    const QJsonObject body =
        h.backend.requestsTo("/meeting-minutes/m9", "POST").first().jsonObject();
    // The two trailing blanks are cut before sending; 75 is the value passed to the show call
    // above, handed on unchanged.
    EXPECT_EQ(body.value("transcript").toString(), "Draft, corrected");
    EXPECT_EQ(body.value("recording_time").toInt(), 75);
    EXPECT_EQ(toasts.texts(ToastKind::success), (QStringList{"Transcript saved"}));

    // Discard closes without a request.
    TaskResult<void> again(showEditTranscriptSheet(navigator, *container, "Draft", "m9", 75));
    ASSERT_TRUE(spinDraftUntil([&] { return (edit = sheet<EditTranscriptSideSheet>()); }));
    edit->field()->setPlainText("Other");
    QTest::mouseClick(edit->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return prompt() != nullptr; }));
    QTest::mouseClick(prompt()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return again.isDone(); }));
    EXPECT_EQ(saves(), 1);
}

TEST_F(EditSheetsTest, ARefusedSummaryStaysOpenWithOneErrorAndThePreviewShowsTheHintWhenBlank) {
    refuse = true;
    TaskResult<void> shown(showEditSummarySheet(navigator, *container, "## Summary", "m9"));
    MeetingMinuteTextEditSideSheet* edit = nullptr;
    ASSERT_TRUE(spinDraftUntil([&] { return (edit = sheet<EditSummarySideSheet>()); }));
    EXPECT_EQ(edit->titleLabel()->fullText(), "Edit Summary");
    EXPECT_FALSE(edit->isPreview());

    QTest::mouseClick(edit->modeButton(true), Qt::LeftButton);
    EXPECT_TRUE(edit->isPreview());
    EXPECT_TRUE(edit->previewDocument()->isVisibleTo(edit));
    EXPECT_EQ(edit->previewDocument()->markdown(), "## Summary");
    QTest::mouseClick(edit->modeButton(false), Qt::LeftButton);
    // Three blanks count as no text, so the preview swaps the document for its hint.
    edit->field()->setPlainText("   ");
    QTest::mouseClick(edit->modeButton(true), Qt::LeftButton);
    EXPECT_FALSE(edit->previewDocument()->isVisibleTo(edit));
    EXPECT_TRUE(edit->previewHint()->isVisibleTo(edit));
    EXPECT_EQ(edit->previewHint()->text(), "Write the summary here");

    // The sheet is still in preview mode here, so this also shows that Save follows the field's
    // text and not the mode.
    edit->field()->setPlainText("## Summary\n\n- Edited");
    ASSERT_TRUE(edit->saveButton()->canPress());
    QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    // The backend's "summary_locked" reaches the user with the underscore turned into a space.
    // Comparing the whole list also rules out a second toast.
    EXPECT_EQ(toasts.texts(ToastKind::error), (QStringList{"summary locked"}));
    EXPECT_FALSE(shown.isDone());
    EXPECT_FALSE(container->read(meetingMinuteSummaryEditProvider("m9")).state().error.has_value())
        << "cleared once shown";
    EXPECT_TRUE(spinDraftUntil([&] { return edit->saveButton()->canPress(); }));
    EXPECT_EQ(h.backend.requestsTo("/meeting-minutes/m9/summary/edit", "POST")
                  .first()
                  .jsonObject()
                  .value("summary")
                  .toString(),
              "## Summary\n\n- Edited");
}

// The result travels in the show task: the trimmed text when confirmed, nullopt after a discard
// and also after closing unchanged.
TEST_F(EditSheetsTest, TheTranscriptionHandsBackTrimmedTextOrNothing) {
    struct TranscriptionCase {
        const char* name;
        const char* typed;
        // How it ends: the Confirm button, the prompt's confirm, the prompt's discard.
        enum { button, promptConfirm, promptDiscard } how;
        std::optional<QString> result;
    };
    const TranscriptionCase cases[] = {
        {"confirm button", "  Better words  ", TranscriptionCase::button, "Better words"},
        {"prompt confirm", "Changed", TranscriptionCase::promptConfirm, "Changed"},
        {"prompt discard", "Changed", TranscriptionCase::promptDiscard, std::nullopt},
    };
    for (const TranscriptionCase& each : cases) {
        TaskResult<std::optional<QString>> shown(
            showEditTranscriptionSheet(navigator, *container, "Original words"));
        EditTranscriptionSideSheet* edit = nullptr;
        ASSERT_TRUE(spinDraftUntil([&] { return (edit = sheet<EditTranscriptionSideSheet>()); }))
            << each.name;
        EXPECT_EQ(edit->titleLabel()->text(), "Edit Transcription");
        RichTextController* text = edit->controller();
        // Deletes everything but the controller's last position; what remains counts as blank, so
        // Confirm goes off.
        text->replaceText(0, text->length() - 1, QString());
        EXPECT_FALSE(edit->confirmButton()->canPress()) << each.name << ": blank";
        // Inserts at the start without replacing anything; "  Better words  " must later come back
        // as "Better words".
        text->replaceText(0, 0, QString::fromUtf8(each.typed));
        ASSERT_TRUE(edit->confirmButton()->canPress()) << each.name;
        if (each.how == TranscriptionCase::button) {
            QTest::mouseClick(edit->confirmButton(), Qt::LeftButton);
        } else {
            edit->requestClose();
            ASSERT_TRUE(spinDraftUntil([&] { return prompt() != nullptr; })) << each.name;
            EXPECT_EQ(prompt()->confirmButton()->text(), "Confirm");
            // The two buttons are of different classes, so both are cast to QWidget to give the
            // conditional one type.
            QTest::mouseClick(each.how == TranscriptionCase::promptConfirm
                                  ? static_cast<QWidget*>(prompt()->confirmButton())
                                  : static_cast<QWidget*>(prompt()->cancelButton()),
                              Qt::LeftButton);
        }
        ASSERT_TRUE(spinDraftUntil([&] { return shown.isDone(); })) << each.name;
        EXPECT_EQ(shown.get(), each.result) << each.name;
    }

    // Surrounding blanks only count as unchanged: closing needs no prompt.
    TaskResult<std::optional<QString>> shown(
        showEditTranscriptionSheet(navigator, *container, "Original words"));
    EditTranscriptionSideSheet* edit = nullptr;
    ASSERT_TRUE(spinDraftUntil([&] { return (edit = sheet<EditTranscriptionSideSheet>()); }));
    // "   Original words" trims to the original, so the guard sees no change, and the task yields
    // nullopt, not the padded text.
    edit->controller()->replaceText(0, 0, QStringLiteral("   "));
    edit->requestClose();
    ASSERT_TRUE(spinDraftUntil([&] { return shown.isDone(); }));
    EXPECT_EQ(shown.get(), std::nullopt);
}

} // namespace

// The notifier itself guards against double saves, so no button state is needed to hold back the
// second request.
TEST_F(EditSheetsTest, ASaveWhileOneIsOutOrAfterOneSucceededSendsNothing) {
    ProviderSubscription held = container->listen(meetingMinuteSummaryEditProvider("m9"), [] {});
    MeetingMinuteSummaryEditNotifier& edit =
        container->read(meetingMinuteSummaryEditProvider("m9"));
    TaskResult<void> first(edit.save("## One"));
    TaskResult<void> whileOut(edit.save("## One"));
    // Done with no event loop run in between: the call returns at once because the first save is
    // still waiting for its answer.
    EXPECT_TRUE(whileOut.isDone());
    ASSERT_TRUE(spinDraftUntil([&] { return first.isDone(); }));
    ASSERT_TRUE(edit.state().saved);
    // The sheet is closing: a press queued behind the answer meets a saved text.
    TaskResult<void> afterwards(edit.save("## One"));
    EXPECT_TRUE(afterwards.isDone());
    ASSERT_TRUE(spinDraftUntil([&] { return afterwards.isDone(); }));
    EXPECT_EQ(saves(), 1);
}
