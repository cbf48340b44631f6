/*
 * Drives the side sheet that creates and edits knowledge entries, using real widgets on a
 * Navigator. The tests open the sheet, act through its fields, buttons or controller, and then
 * check the widgets, the form state held by createKnowledgeProvider and the requests recorded by
 * the fake backend. Opening, closing and prompting finish asynchronously, so steps wait with
 * spinUntil or settle before the next check. The sheet and the tests share one container, which is
 * why form() sees what the sheet changes.
 */
#include "knowledge_test_support.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/composer/composer_image_preview.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/tag_picker/tag_picker.h"
#include "common_widget/tags/selected_tag_chip.h"
#include "dev_log_capture.h"
#include "features/knowledge/presentation/widgets/create_knowledge_side_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_channel_dropdown.h"
#include "features/knowledge/presentation/widgets/knowledge_tag_section.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The non-empty id and the title make this a stored entry to edit. It has no tags or attachments,
// so a test adds just the ones it is about.
Knowledge sheetEntry(KnowledgeStatus status, const QString& content) {
    Knowledge entry;
    entry.id = QStringLiteral("k1");
    entry.title = QStringLiteral("Handbook");
    entry.content = content;
    entry.status = status;
    entry.channel = KnowledgeChannel::publicChannel;
    return entry;
}

// A body in delta form, a JSON list of insert operations. The doubled backslash leaves an escaped
// newline inside the JSON, so the editor shows "Body" followed by a line break.
const QString kDeltaBody = QStringLiteral("[{\"insert\":\"Body\\n\"}]");

} // namespace

class KnowledgeSheetTest : public KnowledgeFixture {
protected:
    void SetUp() override {
        KnowledgeFixture::SetUp();
        // Without transitions a pushed or popped route settles at once, which keeps the waits
        // below short.
        Navigator::setAnimationsEnabled(false);
        // Stands in for the AI rewrite. It records what was sent and answers with a delta list
        // encoded as a string inside message, not as nested JSON.
        h.backend.on("POST", "/message/refactor", [this](const FakeHttpRequest& request) {
            refactorBodies << request.jsonObject().value("message").toString();
            return FakeHttpReply::json(
                200, QJsonObject{{"message", "[{\"insert\":\"Rewritten body\\n\"}]"}});
        });
        start();
        watchList();
        // Waits for the first list load, so that it cannot overlap with a test's own steps or
        // overwrite a row that a save adds.
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
    }
    void TearDown() override {
        // The widgets go first because the sheet was given a reference to the container, which
        // belongs to the base fixture.
        window.reset();
        KnowledgeFixture::TearDown();
    }
    void openWindow(QSize size = QSize(1400, 900)) {
        window = std::make_unique<QWidget>();
        window->resize(size);
        // Owned by the window through its Qt parent, so window.reset() deletes it and the raw
        // pointer must not be used afterwards.
        navigator = new Navigator(window.get());
        navigator->resize(size);
        home = new QWidget;
        navigator->setHome(home);
        window->show();
        // Runs the event loop once so that the pending show and layout events are handled.
        QTest::qWait(0);
    }
    // Looks at the current route only. The result is null when the sheet has closed, but also
    // while a prompt covers it, so a test that needs to know the sheet is gone checks prompt() as
    // well.
    CreateKnowledgeSideSheet* onTop() const {
        Route* route = navigator->currentRoute();
        return route && route->view() ? route->view()->findChild<CreateKnowledgeSideSheet*>()
                                      : nullptr;
    }
    CreateKnowledgeSideSheet* openSheet(std::optional<Knowledge> existing = std::nullopt) {
        // The window is kept between calls, so a table test can open one sheet after another on
        // the same navigator.
        if (!window) {
            openWindow();
        }
        // Not awaited, because the test has to carry on while the sheet is open.
        QCoro::Task<void> opening = showCreateKnowledgeSideSheet(home, *container, existing);
        Q_UNUSED(opening);
        CreateKnowledgeSideSheet* sheet = nullptr;
        // The predicate also stores the sheet it finds. If the wait runs out, sheet stays null,
        // which is why callers assert on the returned pointer.
        spinUntil([&] { return (sheet = onTop()) != nullptr; });
        settle();
        return sheet;
    }
    // Gives null for a missing route, a route that is not modal, or one with other content, as
    // qobject_cast passes null through. It can thus be polled at any time.
    CommonConfirmDialog* prompt() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    const CreateKnowledgeState& form() { return container->read(createKnowledgeProvider).state(); }
    // Inserts through the controller instead of key events, which keeps the 801-word body quick,
    // then settles so that the form state has caught up.
    void typeBody(CreateKnowledgeSideSheet* sheet, const QString& text) {
        sheet->controller().insertText(text);
        settle();
    }

    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
    // Messages received by the rewrite route, in order; an empty list proves that no rewrite was
    // requested.
    QStringList refactorBodies;
};

TEST_F(KnowledgeSheetTest, StoredBodiesOpenAsTheirKindAndOnlyNonJsonIsLogged) {
    struct Case {
        const char* name;
        QString content;
        QString shown;
        bool logged;
    };
    // A JSON object parses but is no delta list, so it is shown as literal text like plain words,
    // yet without the log line. A blank body becomes an empty document, whose plain text is still
    // one newline.
    const Case cases[] = {
        {"delta list", kDeltaBody, "Body\n", false},
        {"plain text", "Just words, not JSON", "Just words, not JSON\n", true},
        {"a JSON object", "{\"insert\":\"x\"}", "{\"insert\":\"x\"}\n", false},
        {"blank", "   ", "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per row, so lines from an earlier row cannot count towards this one.
        DevLogCapture log;
        const RichTextDocument document = CreateKnowledgeSideSheet::documentFromContent(c.content);
        RichTextController controller(document);
        EXPECT_EQ(controller.plainText(), c.shown);
        const bool fallback = log.lines.filter("Body content was not Delta JSON").size() == 1;
        EXPECT_EQ(fallback, c.logged);
    }
    // The same fallback seen through the sheet. The stored plain text differs from its delta form,
    // so the comparison for changes has to start from the converted body.
    CreateKnowledgeSideSheet* sheet =
        openSheet(sheetEntry(KnowledgeStatus::published, "Just words, not JSON"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->controller().plainText(), "Just words, not JSON\n");
    EXPECT_EQ(sheet->titleField()->text(), "Handbook");
    EXPECT_FALSE(form().hasChanges()) << "re-encoding the body is no change";
}

TEST_F(KnowledgeSheetTest, OpeningAndClosingAtOnceNeedsNoPrompt) {
    CreateKnowledgeSideSheet* sheet = openSheet(sheetEntry(KnowledgeStatus::published, kDeltaBody));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->releaseButton()->text(), "Update");
    EXPECT_FALSE(sheet->saveDraftButton()->isVisible()) << "no draft save for a published entry";
    // Nothing has been edited yet, so there is nothing to update.
    EXPECT_FALSE(sheet->releaseButton()->isEnabled());
    sheet->requestClose();
    ASSERT_TRUE(spinUntil([&] { return onTop() == nullptr; }));
    // The wait above would also end if a prompt had covered the sheet; this line rules that out.
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(KnowledgeSheetTest, ThePromptOffersSaveDraftOrUpdate) {
    struct Case {
        const char* name;
        std::optional<Knowledge> existing;
        QString confirm;
    };
    // The confirm button follows the status: a new entry can still be kept as a draft, while a
    // published one is offered an update.
    const Case cases[] = {
        {"new entry", std::nullopt, "Save Draft"},
        {"published entry", sheetEntry(KnowledgeStatus::published, kDeltaBody), "Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateKnowledgeSideSheet* sheet = openSheet(c.existing);
        ASSERT_NE(sheet, nullptr);
        QTest::keyClicks(sheet->titleField(), " more");
        settle();
        sheet->requestClose();
        ASSERT_TRUE(spinUntil([&] { return prompt() != nullptr; }));
        EXPECT_EQ(prompt()->titleLabel()->text(), "Save Changes?");
        EXPECT_EQ(prompt()->confirmButton()->text(), c.confirm);
        // In this prompt the cancel button means discard: it closes the prompt and the sheet, and
        // nothing is posted. In the upload prompt tested below, the same button keeps the sheet
        // open.
        QTest::mouseClick(prompt()->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return onTop() == nullptr && prompt() == nullptr; }))
            << "discard closes";
        EXPECT_TRUE(h.backend.requestsTo("/core-company-knowledges", "POST").isEmpty());
    }
}

TEST_F(KnowledgeSheetTest, ClosingWhileAFileUploadsShowsTheBlockedPrompt) {
    UploadWiring wiring(h.backend);
    ScriptedUploadServer server(h.backend);
    // A QPointer turns null if the responder is deleted, so it never dangles while the test holds
    // the reply back.
    QPointer<FakeHttpResponder> held;
    // Set after the scripted server so that this handler takes the upload. It only stores the
    // responder, which leaves the upload running until the test sends the reply.
    h.backend.onDeferred(
        "POST", UploadWiring::uploadPath,
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    CreateKnowledgeSideSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->titleField(), "With a file");
    // Starts the task without blocking. Waiting for it here would hang, since the upload cannot
    // finish before held->send below.
    TaskResult<void> adding(container->read(createKnowledgeProvider)
                                .addAttachment("a.pdf", writeFile("a.pdf"), 12, FileSource::file));
    ASSERT_TRUE(spinUntil([&] { return held != nullptr; }));
    // The title alone would allow a release; the running upload is what blocks it.
    EXPECT_FALSE(sheet->releaseButton()->isEnabled());
    sheet->requestClose();
    ASSERT_TRUE(spinUntil([&] { return prompt() != nullptr; }));
    EXPECT_EQ(prompt()->confirmButton()->text(), "Close Anyway");
    QTest::mouseClick(prompt()->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(onTop(), sheet) << "Cancel keeps the sheet";
    // Completes the upload, after which the release button must come back without any further
    // edit.
    held->send(FakeHttpReply::json(200, QJsonObject{{"upload_id", "up-1"}, {"status", "stored"}}));
    ASSERT_TRUE(spinUntil([&] { return adding.isDone(); }));
    EXPECT_TRUE(sheet->releaseButton()->isEnabled());
}

TEST_F(KnowledgeSheetTest, TheRewriteRespectsTheWordLimitAndRenamesTheButtons) {
    CreateKnowledgeSideSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Qt reads a single ampersand in button text as a shortcut marker, so a literal one is
    // doubled.
    EXPECT_EQ(sheet->releaseButton()->text(), "Skip && Release") << "shown as Skip & Release";
    EXPECT_EQ(sheet->aiButton()->text(), "AI Generate");
    QTest::keyClicks(sheet->titleField(), "Title only");
    settle();
    EXPECT_FALSE(sheet->aiButton()->isEnabled()) << "a title is no body";

    QStringList words;
    // Gives w0 to w800, 801 words, one more than the limit of 800.
    for (int i = 0; i < 801; ++i) {
        words << QStringLiteral("w%1").arg(i);
    }
    typeBody(sheet, words.join(' '));
    ASSERT_TRUE(sheet->aiButton()->isEnabled());
    runTask(sheet->onAiGenerate());
    EXPECT_TRUE(toasts.texts().contains("Message exceeds 800 word limit for regeneration"));
    EXPECT_TRUE(refactorBodies.isEmpty()) << "nothing sent over the limit";

    // Clears the long body first; otherwise the short text would be added to the 801 words and be
    // refused again.
    sheet->controller().setDocument(RichTextDocument());
    typeBody(sheet, "Short body");
    runTask(sheet->onAiGenerate());
    ASSERT_EQ(refactorBodies.size(), 1);
    EXPECT_TRUE(refactorBodies.first().startsWith("[")) << "the body's delta is sent";
    EXPECT_FALSE(refactorBodies.first().contains("Title only")) << "the title is not sent";
    settle();
    EXPECT_EQ(sheet->controller().plainText(), "Rewritten body\n");
    EXPECT_EQ(sheet->aiButton()->text(), "Regenerate");
    EXPECT_EQ(sheet->releaseButton()->text(), "Release");
    EXPECT_TRUE(form().content.contains("Rewritten body"));
}

TEST_F(KnowledgeSheetTest, AServerImageIsNeverReadFromDisk) {
    // A real picture at the paths the reply names: reading the disk would show it.
    const QString local = files.filePath("server.png");
    QImage(8, 8, QImage::Format_RGB32).save(local);
    Knowledge entry = sheetEntry(KnowledgeStatus::draft, kDeltaBody);
    // Three shapes of address: a relative server path, a file URL and a plain absolute path. The
    // last two point at the picture saved above, so a tile that trusted the path could load it.
    for (const QString& address :
         {QStringLiteral("knowledge/server.png"), "file://" + local, local}) {
        UploadedFile file;
        // The size is read before the append, which gives the ids srv-0, srv-1 and srv-2.
        file.id = "srv-" + QString::number(entry.attachments.size());
        file.filePath = address;
        file.uploadUrl = address;
        file.fileName = QStringLiteral("server.png");
        file.type = FileType::image;
        file.uploadStatus = UploadStatus::completed;
        entry.attachments.append(file);
    }
    CreateKnowledgeSideSheet* sheet = openSheet(entry);
    ASSERT_NE(sheet, nullptr);
    const QList<ComposerImageTile*> tiles = sheet->findChildren<ComposerImageTile*>();
    ASSERT_EQ(tiles.size(), 3);
    for (ComposerImageTile* tile : tiles) {
        SCOPED_TRACE(tile->image().filePath.toStdString());
        EXPECT_NE(tile->findChild<CommonCachedImage*>(), nullptr) << "through the image cache";
    }
}

TEST_F(KnowledgeSheetTest, AFailedUploadToastsOnceAndLeavesBothSaves) {
    UploadWiring wiring(h.backend);
    ScriptedUploadServer server(h.backend);
    // Replaces the scripted upload reply with a refusal, so the attachment ends as failed and not
    // as pending.
    server.uploadReply = [](int, const FakeHttpRequest&) {
        return FakeHttpReply::json(422, QJsonObject{{"message", "extension_blocked"}});
    };
    // Returns the status it was sent, so the row that reaches the list reflects the button that
    // was pressed.
    h.backend.on("POST", "/core-company-knowledges", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(
            201, QJsonObject{{"data", knowledgeRow(
                                          "n1", request.jsonObject().value("status").toString())}});
    });
    CreateKnowledgeSideSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->titleField(), "With a blocked file");
    runTask(container->read(createKnowledgeProvider)
                .addAttachment("bad.exe", writeFile("bad.exe"), 12, FileSource::file),
            15000);
    settle();
    // Exactly one toast: the error is cleared from the state once shown, so a later state change
    // does not repeat it.
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 1);
    EXPECT_FALSE(form().error) << "shown, then cleared";
    EXPECT_TRUE(sheet->saveDraftButton()->isEnabled());
    EXPECT_TRUE(sheet->releaseButton()->isEnabled());
    QTest::mouseClick(sheet->releaseButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return onTop() == nullptr; })) << "a save closes the sheet";
    const QJsonObject sent =
        h.backend.requestsTo("/core-company-knowledges", "POST").last().jsonObject();
    // The failed file never received an upload id, so the entry is saved without it.
    EXPECT_EQ(sent.value("upload_ids").toArray(), QJsonArray());
    EXPECT_EQ(sent.value("status").toString(), "published");
    // The saved entry is put at the front of the list that SetUp loaded.
    EXPECT_EQ(listState().items.first().id, "n1");
}

TEST_F(KnowledgeSheetTest, TheTagRowShowsKnownNamesAndSwapsItsTrigger) {
    CreateKnowledgeSideSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    KnowledgeTagSection* tags = sheet->tagSection();
    EXPECT_TRUE(tags->chips().isEmpty());
    // isVisibleTo asks whether the pill would show if the section did, so the answer does not
    // depend on the widgets further up.
    EXPECT_TRUE(tags->addPill()->isVisibleTo(tags));
    // Takes the chosen ids and a map from id to name; "ghost" is left out of the map on purpose to
    // be an id without a name.
    container->read(createKnowledgeProvider).setTagIds({"t1", "ghost"}, {{"t1", "HR"}});
    ASSERT_EQ(tags->chips().size(), 1) << "an unnamed id shows no chip";
    EXPECT_EQ(tags->chips().first()->label(), "HR");
    EXPECT_TRUE(tags->addMoreButton()->isVisibleTo(tags));
    EXPECT_FALSE(tags->addPill()->isVisibleTo(tags));
    QTest::mouseClick(tags->chips().first()->removeButton(), Qt::LeftButton);
    EXPECT_EQ(form().tagIds, QStringList{"ghost"}) << "the unnamed id stays chosen";
    // The trigger follows the chips and not the ids: "ghost" is still chosen, but with no chip
    // left the row goes back to the pill.
    EXPECT_TRUE(tags->addPill()->isVisibleTo(tags));
    EXPECT_EQ(tags->picker()->objectName(), "knowledge-tag-picker-anchor");
}
