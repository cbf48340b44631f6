#include "features/conversation/presentation/report/widgets/report_date_range_row.h"
#include "features/conversation/presentation/report/widgets/report_date_time_picker_dialog.h"
#include "features/conversation/presentation/report/widgets/report_schedule_chip.h"
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"

#include "api_harness.h"
#include "recording_toasts.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/buttons/common_split_outlined_button.h"
#include "common_widget/common_button.h"
#include "common_widget/composer/attachment_menu_panel.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/data/services/sub_report_draft_persistence_service.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"
#include "utils/files/file_picker.h"
#include "utils/shared_pref_utils.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>

#include <gtest/gtest.h>

namespace {

// Files the test hands to the attach menu's "Files" choice.
class ReportSheetFilePicker : public FilePicker {
public:
    // The image choice and the save location below answer as if the user had cancelled; picking
    // several files gives the list set by the test.
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList(); }
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList) override {
        const QList<PickedFile> answer = files;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }
    QList<PickedFile> files;
};

// The report page's callbacks as the editor sees them: each call recorded, each answered
// at once with `answer` or held until the test releases it.
struct ReportPageDouble {
    // Fields a callback does not have stay empty: removed ids come with "send", a send time with
    // "save" or "update", and a draft id with "update" alone.
    struct Call {
        QString kind;
        QString body;
        std::optional<QStringList> uploadIds;
        std::optional<QStringList> removedUploadIds;
        std::optional<QString> scheduledAt;
        std::optional<QString> draftId;
    };
    std::vector<Call> calls;
    std::optional<bool> answer = true;
    bool hold = false;
    // Stays set once released, so later calls no longer wait even while hold is on.
    bool released = false;

    // Without hold there is nothing to wait for and the task ends inside the callback. With hold
    // it checks again every 5 ms, and awaiting the timer hands control back to the event loop, so
    // the test can click meanwhile.
    QCoro::Task<std::optional<bool>> respond() {
        while (hold && !released) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QTimer tick;
            tick.setSingleShot(true);
            tick.start(5);
            co_await tick;
        }
        // Read after the wait, so the answer in force at release counts, not the one at the time
        // of the call.
        const std::optional<bool> reply = answer;
        co_return reply;
    }

    // The callbacks capture this object, so it must outlive the sheet. As a fixture member it
    // does: TearDown destroys the navigator, with the sheet in it, first.
    void wire(SubReportSideSheetParams& params) {
        params.onSend = [this](QString body, std::optional<QStringList> ids,
                               std::optional<QStringList> removed) {
            calls.push_back({"send", body, ids, removed, std::nullopt, std::nullopt});
            return respond();
        };
        // The unnamed string argument is left out of the record, here and in the update callback.
        params.onSaveDraft = [this](QString body, std::optional<QStringList> ids,
                                    std::optional<QString>, std::optional<QString> at) {
            calls.push_back({"save", body, ids, std::nullopt, at, std::nullopt});
            return respond();
        };
        params.onUpdateDraft = [this](QString id, QString body, std::optional<QStringList> ids,
                                      std::optional<QString>, std::optional<QString> at) {
            calls.push_back({"update", body, ids, std::nullopt, at, id});
            return respond();
        };
    }
};

// Gives a one-insert delta ending in a line break, as a delta document must: "Ready" becomes
// [{"insert":"Ready\n"}]. The compact form matters, since one test compares a sent source with it
// as a string.
QString reportDelta(const QString& text) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"insert", text + "\n"}}})
                                 .toJson(QJsonDocument::Compact));
}

AttachmentModel reportAttachment(const QString& id, AttachmentType type) {
    AttachmentModel model;
    model.id = id;
    model.type = type;
    model.fileUrl = "https://files.example/" + id;
    model.fileName = id + ".pdf";
    return model;
}

class SubReportSideSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        ASSERT_TRUE(runTask(prefs->init(), 10000));
        SharedPrefUtils::setInstance(prefs);
        AppToast::setOverlayService(&toasts);
        FilePicker::install(picker);
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        navigator->setHome(new QLabel(QStringLiteral("report page")));
        new AppLocalizationsScope(navigator.get());
        navigator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }
    void TearDown() override {
        // The sheet goes first, while preferences, toasts and picker are still installed, because
        // closing it may still use them.
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FilePicker::install(nullptr);
        AppToast::setOverlayService(nullptr);
        SharedPrefUtils::setInstance(nullptr);
    }

    // The base for all three kinds of parameters. The slug is also the key of the sheet's provider
    // and part of the stored draft's keys, such as sub_report_draft_rep-1.
    SubReportSideSheetParams newReport() {
        SubReportSideSheetParams params;
        params.slug = QStringLiteral("rep-1");
        params.conversationId = QStringLiteral("77");
        page.wire(params);
        return params;
    }
    // A draft id makes it a draft on the server, and it brings its own send time in UTC.
    SubReportSideSheetParams serverDraft(const QString& content) {
        SubReportSideSheetParams params = newReport();
        params.draftId = QStringLiteral("d-5");
        params.initialContent = content;
        params.draftScheduledAt = QStringLiteral("2026-04-01T08:00:00.000Z");
        return params;
    }
    // An existing message: the editing flag and message id are set, and its attachments are passed
    // in as already uploaded.
    SubReportSideSheetParams editReport(const QString& content,
                                        QList<AttachmentModel> attachments) {
        SubReportSideSheetParams params = newReport();
        params.isEditing = true;
        params.initialContent = content;
        params.initialAttachments = attachments;
        params.messageId = QStringLiteral("m-1");
        return params;
    }

    // The sheet's task is kept in the fixture so that it can go on running after this returns. The
    // result is null when no sheet was shown.
    SubReportSideSheet* open(SubReportSideSheetParams params) {
        sheetTask = std::make_unique<TaskResult<void>>(
            SubReportSideSheet::open(navigator.get(), h.container, std::move(params)));
        settle();
        return navigator->findChild<SubReportSideSheet*>();
    }
    SubReportSideSheet* sheet() { return navigator->findChild<SubReportSideSheet*>(); }
    // Handling one event can post others, hence several rounds. The final flush deletes closed
    // widgets, without which sheet() could still find a sheet that has already closed.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void type(const QString& text) {
        QTest::keyClicks(sheet()->body()->editor()->editor(), text);
        settle();
    }
    // A closed dialog may still be a child of the navigator, so only a visible one counts. Null
    // means that nothing was asked.
    CommonConfirmDialog* prompt() {
        settle();
        for (CommonConfirmDialog* dialog : navigator->findChildren<CommonConfirmDialog*>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // Presses the sheet's close button. Depending on its state the sheet closes, asks first, or
    // ignores the press, and the caller checks which.
    void close() {
        QTest::mouseClick(sheet()->body()->closeButton(), Qt::LeftButton);
        settle();
    }
    void answerRefactor(const QString& message) {
        h.backend.on("POST", "/api/v1/message/refactor", [message](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"message", message}});
        });
    }
    // Waits for the rewrite to end, seen by the busy cover going away. A reply must be registered
    // beforehand, by answerRefactor() or by the test itself.
    void pressAi() {
        QTest::mouseClick(sheet()->aiButton(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return !sheet()->busyCover()->isVisible(); }));
        settle();
    }

    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    // Declared before wiring and server, which are built on its backend.
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer server{h.backend};
    RecordingToasts toasts;
    std::shared_ptr<ReportSheetFilePicker> picker = std::make_shared<ReportSheetFilePicker>();
    ReportPageDouble page;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<TaskResult<void>> sheetTask;
};

} // namespace

TEST_F(SubReportSideSheetTest, NewReportKeepsItsLocalDraftAndAsksSaveDraftOrNotNow) {
    open(newReport());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->state().reportFrom.has_value()) << "From starts at the current time";
    // The window is 1280 wide, so the chip shows the long placeholder; the narrow test expects
    // "End Date".
    EXPECT_EQ(sheet()->rangeRow()->toChip()->text(), "End Date/Time");
    type(QStringLiteral("Pumps checked"));
    close();
    CommonConfirmDialog* dialog = prompt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Save Changes?");
    EXPECT_EQ(dialog->messageLabel()->text(),
              "Do you want to save it before closing? If you don't, "
              "it will be kept as a draft on this device.");
    EXPECT_EQ(dialog->confirmButton()->text(), "Save Draft");
    EXPECT_EQ(dialog->cancelButton()->text(), "Not Now");
    // "Not Now" closes without calling the page, and the text stays in the local draft.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(page.calls.empty());

    // Opening under the same slug brings the stored text back. From is set again, and To is still
    // empty.
    open(newReport());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->controller().plainText(), "Pumps checked\n");
    EXPECT_TRUE(sheet()->state().reportFrom.has_value());
    EXPECT_FALSE(sheet()->state().reportTo.has_value());
}

TEST_F(SubReportSideSheetTest, NewReportSendsOnlyAfterOneSuccessfulRewrite) {
    open(newReport());
    type(QStringLiteral("Done @today"));
    EXPECT_TRUE(sheet()->aiButton()->isVisible());
    EXPECT_EQ(sheet()->aiButton()->text(), "AI Generate");
    // For a new report the send button is hidden until a rewrite has succeeded; until then the AI
    // button is the way forward.
    EXPECT_FALSE(sheet()->sendNowButton()->isVisible());
    EXPECT_TRUE(sheet()->commitDisabled());

    // The reply is itself a delta in string form and replaces the editor's whole content.
    answerRefactor(reportDelta("Done, all pumps checked."));
    pressAi();
    EXPECT_EQ(h.backend.requestsTo("/api/v1/message/refactor").size(), 1);
    EXPECT_EQ(sheet()->controller().plainText(), "Done, all pumps checked.\n");
    EXPECT_EQ(sheet()->aiButton()->text(), "Regenerate");
    ASSERT_TRUE(sheet()->sendNowButton()->isVisible());
    ASSERT_TRUE(sheet()->sendNowButton()->isEnabled());

    QTest::mouseClick(sheet()->sendNowButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(page.calls.size(), 1u);
    const auto& sent = page.calls.front();
    EXPECT_EQ(sent.kind, "send");
    // The sent body starts with the date line. Splitting it off yields the range and must leave
    // the rewritten delta unchanged, character for character.
    const ReportSplitSource split = ReportDateLine::splitSource(sent.body);
    EXPECT_TRUE(split.from.has_value()) << sent.body.toStdString();
    EXPECT_EQ(split.source, reportDelta("Done, all pumps checked."));
    // No files means no list at all, not an empty one.
    EXPECT_EQ(sent.uploadIds, std::nullopt);
    EXPECT_EQ(sheet(), nullptr) << "closed after the send";
    EXPECT_FALSE(prefs->containsKey("sub_report_draft_rep-1")) << "the local draft is gone";
}

TEST_F(SubReportSideSheetTest, ServerDraftSendsAtOnceAndSavesWithItsOwnSendTime) {
    // The leading "From: 2026-03-05" line is taken out of the text and becomes the From moment, so
    // the editor shows just "Weekly".
    open(serverDraft(QStringLiteral("[{\"insert\":\"From: 2026-03-05\\nWeekly\\n\"}]")));
    EXPECT_EQ(sheet()->controller().plainText(), "Weekly\n");
    EXPECT_EQ(sheet()->state().reportFrom, (ReportMoment{QDate(2026, 3, 5), std::nullopt}));
    EXPECT_TRUE(sheet()->sendNowButton()->isEnabled()) << "no rewrite needed for a server draft";
    // Aims at the label part of the split button; the default click position would be the centre
    // of the whole button.
    QTest::mouseClick(sheet()->sendLaterButton(), Qt::LeftButton, {},
                      sheet()->sendLaterButton()->labelPartRect().center());
    settle();
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].kind, "update");
    EXPECT_EQ(page.calls[0].draftId, QString("d-5"));
    // No new time was chosen, so the draft's own send time goes back unchanged.
    EXPECT_EQ(page.calls[0].scheduledAt, QString("2026-04-01T08:00:00.000Z"));
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(SubReportSideSheetTest, EditClosesAtOnceWithoutChangesAndUpdatesARemovedAttachment) {
    const QString content = QStringLiteral("[{\"insert\":\"Shift notes\\n\"}]");
    open(editReport(content, {reportAttachment("att-1", AttachmentType::file),
                              reportAttachment("att-2", AttachmentType::file)}));
    EXPECT_EQ(sheet()->state().selectedFiles.size(), 2);
    EXPECT_FALSE(sheet()->updateButton()->isEnabled()) << "nothing changed yet";
    close();
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(sheet(), nullptr) << "no prompt without a change";

    // The same report again, this time with one change, so that closing has something to ask
    // about.
    open(editReport(content, {reportAttachment("att-1", AttachmentType::file),
                              reportAttachment("att-2", AttachmentType::file)}));
    sheet()->body()->filePreview();
    // Removing through the notifier path the file card's cross takes.
    QMetaObject::invokeMethod(sheet(), [this] {
        // Reading by slug gives the notifier that the open sheet uses, so the sheet sees the
        // removal.
        h.container.read(subReportSideSheetProvider(QStringLiteral("rep-1")))
            .removeFileById("att-2");
    });
    settle();
    EXPECT_TRUE(sheet()->updateButton()->isEnabled());
    close();
    CommonConfirmDialog* dialog = prompt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageLabel()->text(),
              "Do you want to save your changes before closing? They will be lost if you don't.");
    EXPECT_EQ(dialog->confirmButton()->text(), "Update");
    EXPECT_EQ(dialog->cancelButton()->text(), "Discard");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(page.calls.size(), 1u);
    // Updating an edited report goes through onSend; onUpdateDraft is for drafts on the server.
    // Nothing was uploaded, so that list is absent, and the removed attachment is reported by its
    // id.
    EXPECT_EQ(page.calls[0].kind, "send");
    EXPECT_EQ(page.calls[0].uploadIds, std::nullopt);
    EXPECT_EQ(page.calls[0].removedUploadIds, QStringList{"att-2"});
}

TEST_F(SubReportSideSheetTest, BusySheetIgnoresCloseAndAFailedSendReenablesIt) {
    open(serverDraft(reportDelta("Ready")));
    // Set before the click, so that the page's answer is still pending when the sheet is asked to
    // close.
    page.hold = true;
    page.answer = false;
    QTest::mouseClick(sheet()->sendNowButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(sheet()->busyCover()->isVisible());
    close();
    EXPECT_EQ(prompt(), nullptr) << "nothing while busy";
    ASSERT_NE(sheet(), nullptr);
    // The held answer is false. The sheet must stay open with its send button usable, so that the
    // user can try again.
    page.released = true;
    ASSERT_TRUE(spinUntil([&] { return !sheet()->state().isBusy(); }));
    settle();
    EXPECT_FALSE(sheet()->busyCover()->isVisible());
    EXPECT_TRUE(sheet()->sendNowButton()->isEnabled());
}

TEST_F(SubReportSideSheetTest, WordLimitAndOneRequestForTwoQuickPresses) {
    open(newReport());
    struct Case {
        int words;
        bool aiEnabled;
    };
    // The limit includes its last value: 800 words may be rewritten, 801 may not.
    for (const Case& c : std::vector<Case>{{800, true}, {801, false}}) {
        QStringList words;
        for (int i = 0; i < c.words; ++i) {
            words << QStringLiteral("w");
        }
        // Emptied first, since inserting at 0 would otherwise put the new words in front of the
        // previous ones.
        sheet()->controller().setDocument(RichTextDocument());
        sheet()->controller().replaceText(0, 0, words.join(u' '));
        settle();
        EXPECT_EQ(sheet()->aiButton()->isEnabled(), c.aiEnabled) << c.words;
    }
    sheet()->controller().setDocument(RichTextDocument());
    sheet()->controller().replaceText(0, 0, QStringLiteral("short"));
    settle();
    h.backend.onDeferred(
        "POST", "/api/v1/message/refactor",
        [](const FakeHttpRequest&, FakeHttpResponder* responder) {
            responder->send(FakeHttpReply::json(200, QJsonObject{{"message", "better"}}));
        });
    // Both clicks are called directly, and the test handles no events between them, so the second
    // comes before the sheet can settle. One request must be the outcome.
    QMetaObject::invokeMethod(sheet()->aiButton(), "click");
    QMetaObject::invokeMethod(sheet()->aiButton(), "click");
    // This reply is plain text and not a delta; it still becomes the content, with the closing
    // line break added.
    ASSERT_TRUE(spinUntil([&] { return sheet()->controller().plainText() == "better\n"; }));
    EXPECT_EQ(h.backend.requestsTo("/api/v1/message/refactor").size(), 1);
}

TEST_F(SubReportSideSheetTest, TypingOutsideEditModeDoesNotRebuildPerKeystroke) {
    open(newReport());
    // Counted from after opening, so that the sheet's first builds are left out. A hundred
    // characters may cost two rebuilds at most.
    const int before = sheet()->rebuildCount();
    type(QString(100, u'a'));
    EXPECT_LE(sheet()->rebuildCount() - before, 2) << "only the empty flag changes";
}

TEST_F(SubReportSideSheetTest, PickedFilesUploadOneAfterAnotherAsReports) {
    QStringList paths;
    // Real files on disk, because the upload reads their content from the path.
    for (const QString name : {"a.pdf", "b.pdf", "c.pdf"}) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("report attachment " + name.toUtf8());
        paths << path;
        picker->files.append(PickedFile{path, name, file.size()});
    }
    QList<int> listedAtUpload;
    // Notes how many files the sheet lists whenever an upload arrives. One after another gives 1,
    // 2, 3; listing them all up front would give 3 each time.
    server.uploadReply = [&](int session, const FakeHttpRequest&) {
        listedAtUpload << int(sheet()->state().selectedFiles.size());
        return FakeHttpReply::json(
            200,
            QJsonObject{{"upload_id", QStringLiteral("up-%1").arg(session)}, {"status", "stored"}});
    };
    open(newReport());
    QTest::mouseClick(sheet()->body()->attachButton(), Qt::LeftButton);
    AttachmentMenuPanel* menu = nullptr;
    // A menu that has closed can still be a child of the navigator, so finished panels are
    // skipped.
    for (AttachmentMenuPanel* panel : navigator->findChildren<AttachmentMenuPanel*>()) {
        if (!panel->isFinished()) {
            menu = panel;
        }
    }
    ASSERT_NE(menu, nullptr);
    // The last entry is the "Files" choice, which asks the installed picker and gets the three
    // files prepared above.
    QTest::mouseClick(menu->entries().last(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil(
        [&] {
            const auto& files = sheet()->state().selectedFiles;
            // Files are handled in turn, so once the third is completed the two before it are done
            // as well.
            return files.size() == 3 && files.last().uploadStatus == UploadStatus::completed;
        },
        10000));
    EXPECT_EQ(listedAtUpload, (QList<int>{1, 2, 3}))
        << "each file listed after the one before uploaded";
    const QList<FakeHttpRequest> inits = h.backend.requestsTo(UploadWiring::initPath);
    ASSERT_EQ(inits.size(), 3);
    // The conversation id comes from the sheet's parameters and travels in the payload of each
    // upload's first request.
    EXPECT_EQ(inits[0].jsonObject()["payload"], (QJsonObject{{"conversation_id", "77"}}));
    EXPECT_EQ(sheet()->state().uploadedFileIds.size(), 3);
    EXPECT_TRUE(prefs->containsKey("sub_report_draft_files_rep-1"));
}

TEST_F(SubReportSideSheetTest, MentionPickedWithEnterBecomesAnEmbedAndATokenInTheBody) {
    const auto member = [](const QString& id, const QString& name) {
        return QJsonObject{{"id", id},
                           {"name", name},
                           {"email", id + "@example.test"},
                           {"updated_at", "2024-05-01T09:00:00Z"}};
    };
    // Served before the sheet opens, so that the member list is there whenever it is asked for.
    // The check below says that nothing has to be synced.
    h.backend.onJson("GET", "/api/v1/conversation/rep-1/mentionable-users", 200,
                     QJsonObject{{"data", QJsonArray{member("u2", "John"), member("u3", "Mary")}}});
    h.backend.onJson("GET", "/api/v1/conversation/rep-1/mentionable-users/check", 200,
                     QJsonObject{{"need_to_sync", false}, {"reset", false}});
    open(serverDraft(reportDelta("Ask")));
    RichTextEditor* editor = sheet()->body()->editor()->editor();
    editor->setFocus();
    // Moves the caret to the end of the text, so the mention is typed after "Ask".
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" @Jo"));
    // The key has to equal the one the sheet uses, or another picker would be read whose list does
    // not follow the typing.
    const auto& picker = h.container.read(
        mentionInputNotifierProvider(MentionPickerKey{QStringLiteral("sub_report"), "rep-1"}));
    ASSERT_TRUE(spinUntil([&] { return !picker.state().filtered.isEmpty(); }));
    EXPECT_TRUE(sheet()->memberSuggestions()->isVisible());
    // While the list has entries, Enter picks one and must not reach the editor as a line break.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_FALSE(sheet()->memberSuggestions()->isVisible());
    const QString plain = sheet()->controller().plainText();
    EXPECT_EQ(plain, QStringLiteral("Ask \uFFFC \n")) << "one embed, a blank, no line break";
    // An embed counts as one character: "Ask " takes 0 to 3, the embed 4 and the blank 5, so the
    // caret stands at 6.
    EXPECT_EQ(sheet()->controller().selectionBase(), 6) << "the caret after the blank";

    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("x"));
    // The break may be stored as a newline or as the line separator U+2028, so both are counted.
    // Together with the final line break that makes two.
    EXPECT_EQ(sheet()->controller().plainText().count(u'\n') +
                  sheet()->controller().plainText().count(QChar(0x2028)),
              2)
        << "Shift+Enter breaks the line";

    QTest::mouseClick(sheet()->sendNowButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(page.calls.size(), 1u);
    // In the sent body the embed is written out as a token holding the member's name and id.
    EXPECT_TRUE(page.calls[0].body.contains("@[John](u2)")) << page.calls[0].body.toStdString();
}

TEST_F(SubReportSideSheetTest, PasteAtTheLimitRefusesTheImageAndPastesNoText) {
    open(serverDraft(reportDelta("Photos")));
    // Fills the list up to the limit with completed entries, so that no upload starts.
    for (int i = 0; i < SubReportSideSheet::kPasteImageLimit; ++i) {
        h.container.read(subReportSideSheetProvider(QStringLiteral("rep-1")))
            .addInitialAttachment(UploadedFile{.id = QStringLiteral("att-%1").arg(i),
                                               .uploadStatus = UploadStatus::completed});
    }
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The clipboard takes ownership of this object, so it is not deleted here.
    auto* mime = new QMimeData();
    mime->setImageData(image);
    // Image and text together: refusing the image must not fall back to pasting the caption.
    mime->setText(QStringLiteral("caption"));
    QGuiApplication::clipboard()->setMimeData(mime);
    RichTextEditor* editor = sheet()->body()->editor()->editor();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return !toasts.shown.empty(); }, 2000))
        << sheet()->controller().plainText().toStdString();
    settle();
    EXPECT_EQ(toasts.texts(), QStringList{"Maximum 10 images allowed"});
    EXPECT_EQ(sheet()->controller().plainText(), "Photos\n") << "no text pasted";
    EXPECT_EQ(sheet()->state().selectedFiles.size(), SubReportSideSheet::kPasteImageLimit);

    // Text alone falls through to the editor, at the caret.
    sheet()->controller().setCaret(6);
    // Replaces the whole clipboard, so no image is left in it. Caret 6 is right after the six
    // letters of "Photos", before the final line break.
    QGuiApplication::clipboard()->setText(QStringLiteral(" today"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return sheet()->controller().plainText() == "Photos today\n"; }));
}

TEST_F(SubReportSideSheetTest, ReopenedNewReportRestoresItsDraftFiles) {
    // Describes a stored draft file, and creates it on disk only when asked, so that an entry can
    // point to a missing file.
    const auto stored = [&](const QString& id, const QString& name, UploadStatus status,
                            bool exists) {
        const QString path = dirs.filePath(name);
        if (exists) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept " + name.toUtf8());
        }
        return UploadedFile{.id = id,
                            .filePath = path,
                            .fileName = name,
                            .fileSize = 5,
                            .type = FileType::document,
                            .uploadStatus = status,
                            .createdAt = QDateTime::currentDateTimeUtc()};
    };
    // Written before the sheet opens, into the same preferences. Just the first file has a server
    // id in the map.
    SubReportDraftPersistenceService(prefs).saveDraftFiles(
        "rep-1",
        {stored("1", "done.pdf", UploadStatus::completed, true),
         stored("2", "gone.pdf", UploadStatus::completed, false),
         stored("3", "half.pdf", UploadStatus::uploading, true)},
        {{"1", "up-old"}});
    open(newReport());
    // Two of the three come back: "gone.pdf" is dropped because its file is missing, although it
    // was marked completed.
    ASSERT_TRUE(spinUntil([&] {
        const auto& files = sheet()->state().selectedFiles;
        return files.size() == 2 && files.last().uploadStatus == UploadStatus::completed;
    }));
    const SubReportSideSheetState& s = sheet()->state();
    EXPECT_EQ(s.selectedFiles[0].fileName, QString("done.pdf"));
    EXPECT_EQ(s.uploadedFileIds.value("1"), "up-old") << "a completed file keeps its server id";
    // This upload is the first session of the test, hence "up-1". The single init request below
    // confirms that the completed file was not sent again.
    EXPECT_EQ(s.uploadedFileIds.value("3"), "up-1") << "the unfinished one uploaded again";
    EXPECT_EQ(h.backend.requestsTo(UploadWiring::initPath).size(), 1);
    // Files alone make the report non-empty; no text was typed.
    EXPECT_FALSE(s.isEmpty);
}

TEST_F(SubReportSideSheetTest, ContentThatCannotBeLoadedKeepsSavingOff) {
    // A delta whose attributes are not an object: readable, but no document.
    open(serverDraft(QStringLiteral("[{\"insert\":\"Quarterly\\n\",\"attributes\":\"bold\"}]")));
    EXPECT_EQ(sheet()->controller().plainText(), "\n");
    EXPECT_TRUE(sheet()->state().seedFailed);
    EXPECT_TRUE(sheet()->seedFailedNotice()->isVisible());
    // Typing afterwards must not turn saving on: it would replace content that the user never got
    // to see.
    type(QStringLiteral("new text"));
    EXPECT_FALSE(sheet()->sendNowButton()->isEnabled());
    EXPECT_FALSE(sheet()->sendLaterButton()->isEnabled());
}

TEST_F(SubReportSideSheetTest, ShortenedReportIsCoveredUntilItsFullContentArrives) {
    int requests = 0;
    SubReportSideSheetParams params = editReport(reportDelta("Short…"), {});
    params.awaitFullContent = true;
    // Counts the requests. The full content is never delivered here, so the sheet stays in its
    // waiting state.
    params.onRequestFullContent = [&] { ++requests; };
    open(params);
    // Asked for once, on opening. Until it arrives, updating and rewriting are both off, since
    // they would work on the shortened text.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(sheet()->fullContentCover()->isVisible());
    EXPECT_FALSE(sheet()->updateButton()->isEnabled());
    EXPECT_FALSE(sheet()->aiButton()->isEnabled());
}

TEST_F(SubReportSideSheetTest, ScheduleSendPassesTheChosenTimeInUtc) {
    open(serverDraft(reportDelta("Weekly")));
    const QDateTime chosen(QDate(2026, 5, 4), QTime(9, 30));
    // Takes the place of the send time that came with the draft.
    h.container.read(subReportSideSheetProvider(QStringLiteral("rep-1"))).setScheduledAt(chosen);
    settle();
    QTest::mouseClick(sheet()->sendLaterButton(), Qt::LeftButton, {},
                      sheet()->sendLaterButton()->labelPartRect().center());
    settle();
    ASSERT_EQ(page.calls.size(), 1u);
    // The chosen time is local and is sent in UTC with milliseconds. In a zone 6:30 ahead of UTC,
    // 09:30 becomes 2026-05-04T03:00:00.000Z.
    EXPECT_EQ(page.calls[0].scheduledAt, chosen.toUTC().toString(Qt::ISODateWithMs));
    EXPECT_TRUE(page.calls[0].scheduledAt->endsWith("Z"));
}

TEST_F(SubReportSideSheetTest, NarrowWindowShowsASquareAiButtonAndCompactChips) {
    navigator->resize(420, 800);
    settle();
    open(serverDraft(reportDelta("Weekly")));
    navigator->resize(420, 800);
    settle();
    EXPECT_TRUE(sheet()->aiButton()->isVisible()) << "a server draft offers the AI button here";
    // At this width the AI button shows no label and has a fixed width, which leaves more room for
    // the send buttons.
    EXPECT_TRUE(sheet()->aiButton()->text().isEmpty());
    EXPECT_EQ(sheet()->aiButton()->width(), 44);
    EXPECT_GT(sheet()->sendLaterButton()->width(), sheet()->sendNowButton()->width());
    EXPECT_EQ(sheet()->rangeRow()->toChip()->text(), "End Date");
}

TEST_F(SubReportSideSheetTest, ReopeningAtOnceStartsFromAFreshState) {
    const QList<AttachmentModel> attachments{reportAttachment("att-1", AttachmentType::file)};
    open(editReport(reportDelta("Notes"), attachments));
    ASSERT_EQ(sheet()->state().selectedFiles.size(), 1);
    // No settle() follows, so the first sheet's pending deletions are not flushed before the
    // second one opens.
    navigator->popUntilFirst();
    // The closed sheet is still being torn down when the next one opens.
    sheetTask = std::make_unique<TaskResult<void>>(SubReportSideSheet::open(
        navigator.get(), h.container, editReport(reportDelta("Notes"), attachments)));
    settle();
    ASSERT_NE(sheet(), nullptr);
    // One attachment, not two: adding it to the first sheet's state would list it twice.
    EXPECT_EQ(sheet()->state().selectedFiles.size(), 1);
}

TEST_F(SubReportSideSheetTest, UploadStillRunningAsksCantSaveYetAndCloseAnywayKeepsTheDraft) {
    // Responders are kept so that the upload stays unanswered. The QPointer turns null when a
    // responder is destroyed in the meantime.
    std::vector<QPointer<FakeHttpResponder>> held;
    h.backend.onDeferred("POST", UploadWiring::uploadPath,
                         [&held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             held.emplace_back(responder);
                         });
    const QString path = dirs.filePath("plan.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plan");
    // Closed before the upload starts, so that the content is on disk when it is read.
    file.close();
    open(newReport());
    type(QStringLiteral("Plan attached"));
    // The task is held by the test and not by the sheet, since it has to be followed beyond the
    // sheet's end.
    TaskResult<void> adding(
        sheet()->addFileAndUpload("plan.pdf", path, qint64(4), FileSource::file));
    // Makes sure that the upload has reached the backend, so that closing really meets a running
    // one.
    ASSERT_TRUE(spinUntil([&] { return !held.empty(); }));
    close();
    CommonConfirmDialog* dialog = prompt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Can't save yet");
    EXPECT_EQ(dialog->messageLabel()->text(),
              "This can't be saved right now. Close anyway? Your work stays as a draft on this "
              "device.");
    EXPECT_EQ(dialog->confirmButton()->text(), "Close Anyway");
    EXPECT_EQ(dialog->cancelButton()->text(), "Cancel");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sheet(), nullptr);
    // Body and file list are stored under separate keys, so both are checked. An absent key reads
    // as empty text and fails the check.
    EXPECT_TRUE(prefs->getString("sub_report_draft_files_rep-1").value_or("").contains("plan.pdf"));
    EXPECT_TRUE(prefs->getString("sub_report_draft_rep-1").value_or("").contains("Plan attached"));
    // The upload finishes after the sheet is gone; its result is dropped.
    for (const QPointer<FakeHttpResponder>& responder : held) {
        // The request may have ended along with the sheet, in which case there is nobody left to
        // answer.
        if (responder) {
            responder->send(FakeHttpReply::json(
                200, QJsonObject{{"upload_id", "up-late"}, {"status", "stored"}}));
        }
    }
    // The upload's coroutine has to run to its end even though its sheet no longer exists.
    ASSERT_TRUE(spinUntil([&] { return adding.isDone(); }));
}

TEST_F(SubReportSideSheetTest, FailedRewriteToastsAndKeepsTheContent) {
    open(newReport());
    type(QStringLiteral("Draft text"));
    // The status is 200 but the body is an array where an object is expected, so the failure lies
    // in reading the reply and not in the request.
    h.backend.on("POST", "/api/v1/message/refactor", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonArray{"not an object"});
    });
    pressAi();
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown.back().title.text, "Failed to regenerate response");
    ASSERT_TRUE(toasts.shown.back().description.has_value());
    EXPECT_EQ(toasts.shown.back().description->text, "Unexpected response from refactor endpoint");
    EXPECT_EQ(h.container.read(messageRefactorProvider).state().error, std::nullopt)
        << "cleared once reported, so the same failure is reported again";
    EXPECT_EQ(sheet()->controller().plainText(), "Draft text\n");
    // A failed rewrite does not count as one: the button keeps its first label and sending stays
    // hidden.
    EXPECT_EQ(sheet()->aiButton()->text(), "AI Generate");
    EXPECT_FALSE(sheet()->sendNowButton()->isVisible());
}

TEST_F(SubReportSideSheetTest, SwitchingToMyanmarRetranslatesTheOpenEditor) {
    open(serverDraft(reportDelta("Weekly")));
    // The scope made in SetUp is a child of the navigator, so changing its locale reaches a sheet
    // that is already open.
    navigator->findChild<AppLocalizationsScope*>()->setLocale(AppLocale::myanmar());
    settle();
    EXPECT_EQ(sheet()->sendNowButton()->text(), QString::fromUtf8("ယခု ပို့ပါ"));
    EXPECT_EQ(sheet()->rangeRow()->toChip()->text(), QString::fromUtf8("ပြီးဆုံးရက်/အချိန်"));
}

TEST_F(SubReportSideSheetTest, KeywordTriggerOpensItsListAndEnterThenBreaksTheLine) {
    open(serverDraft(reportDelta("Ask")));
    RichTextEditor* editor = sheet()->body()->editor()->editor();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" #ab"));
    const auto& picker = h.container.read(keywordMentionInputNotifierProvider(
        MentionPickerKey{QStringLiteral("sub_report"), "rep-1"}));
    // Waits for loading to end as well, because an empty list says nothing while the request is
    // still running.
    ASSERT_TRUE(spinUntil([&] { return picker.state().isOpen && !picker.state().isLoading; }));
    EXPECT_TRUE(sheet()->keywordSuggestions()->isVisible());
    EXPECT_TRUE(picker.state().filtered.isEmpty()) << "the backend serves no keyword list here";
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // Enter adds a line break of its own before the final one, hence two. With entries in the list
    // it would have picked one, as in the member test.
    EXPECT_EQ(sheet()->controller().plainText(), "Ask #ab\n\n")
        << "an empty list leaves Enter alone";
}

TEST_F(SubReportSideSheetTest, ToChipOpensThePickerBoundByFromAndSetsTo) {
    // To is empty, so the picker takes both its opening month and its earliest day from From, 5
    // March.
    open(serverDraft(QStringLiteral("[{\"insert\":\"From: 2026-03-05\\nWeekly\\n\"}]")));
    QTest::mouseClick(sheet()->rangeRow()->toChip(), Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    auto* dialog = navigator->findChild<ReportDateTimePickerDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->calendar()->isCellEnabled(QDate(2026, 3, 4)));
    // March is the month shown, so the 7th has a cell. No time is picked, and To becomes a whole
    // day.
    QTest::mouseClick(dialog->calendar(), Qt::LeftButton, {},
                      dialog->calendar()->cellCentre(QDate(2026, 3, 7)));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sheet()->state().reportTo, (ReportMoment{QDate(2026, 3, 7), std::nullopt}));
    EXPECT_EQ(sheet()->rangeRow()->toChip()->text(), "07 Mar 2026");

    // The cross clears To directly, without opening the picker again, and the placeholder returns.
    QTest::mouseClick(sheet()->rangeRow()->toChip()->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sheet()->state().reportTo, std::nullopt);
    EXPECT_EQ(sheet()->rangeRow()->toChip()->text(), "End Date/Time");
}
