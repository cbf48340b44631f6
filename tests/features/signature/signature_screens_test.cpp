/*
 * Runs the signature screens in a real widget window, from the upload button's steps through
 * previews and the editor sheet to the settings section and page. The fixture swaps in a scripted
 * image picker and upload server, so a test decides what is picked, how the upload answers and
 * when. A test usually sets its replies, calls start(), opens a window of a chosen size and then
 * types, clicks or scrolls. The size matters, because the wide and the narrow layouts show
 * different things. Results are read from the widgets, the providers and the requests that reached
 * the backend.
 */
#include "signature_test_support.h"
#include "upload_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "dev_log_capture.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "features/file_upload/domain/services/image_picker.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "features/signature/presentation/pages/signature_template_section.h"
#include "features/signature/presentation/utils/signature_background_remover.h"
#include "features/signature/presentation/utils/signature_image_insert.h"
#include "features/signature/presentation/widgets/create_signature_side_sheet.h"
#include "features/signature/presentation/widgets/signature_card.h"
#include "features/signature/presentation/widgets/signature_configuration_panel.h"
#include "features/signature/presentation/widgets/signature_editor_fields.h"
#include "features/signature/presentation/widgets/signature_image_embed.h"
#include "features/signature/presentation/widgets/signature_preview.h"
#include "shared/data_directories.h"
#include "utils/common/json_text.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

// Hands over the scripted pictures, nothing, or a platform fault.
class SignatureImagePicker final : public ImagePicker {
public:
    // As a coroutine, this keeps the exception in the task, and it comes out where the caller
    // awaits the result, as a fault in a real picker would.
    QCoro::Task<QList<PickedImage>> pickMultiImage(int, int, int) override {
        if (fails) {
            throw std::runtime_error("picker crashed");
        }
        const QList<PickedImage> answer = images;
        co_return answer;
    }
    // Completes the interface; the scripted pictures go out through pickMultiImage.
    QCoro::Task<std::optional<PickedImage>> pickImage(Source, int, int, int) override {
        co_return std::nullopt;
    }
    QList<PickedImage> images;
    bool fails = false;
};

// Finds the background-removed copies by their file name pattern, so a test can tell whether the
// local copy was kept or cleaned up. A folder that does not exist gives an empty list.
QStringList writtenPngs() {
    return QDir(appTemporaryDirectory())
        .entryList({QStringLiteral("signature_*.png")}, QDir::Files);
}

} // namespace

class SignatureScreensTest : public SignatureFixture {
protected:
    void SetUp() override {
        SignatureFixture::SetUp();
        // Without animations a route change needs no waiting for a transition.
        Navigator::setAnimationsEnabled(false);
    }
    void TearDown() override {
        // The widgets in the window were built on the container, so they go before the base
        // fixture tears down.
        window.reset();
        SignatureFixture::TearDown();
    }
    // Adds to the base fixture's replacements instead of returning a list of its own, which would
    // lose them. The provider shares the picker object with the fixture, so a test can change its
    // answer after start().
    std::vector<ProviderOverride> overrides() override {
        std::vector<ProviderOverride> all = SignatureFixture::overrides();
        all.push_back(
            imagePickerProvider.overrideWithValue(std::static_pointer_cast<ImagePicker>(picker)));
        return all;
    }
    // A scan of white paper with a dark stroke, picked as `name`.
    void pickScan(const QString& name = QStringLiteral("scan.jpeg")) {
        // JPEG has no transparency, so a transparent background can only come from the remover.
        // The pixels are 240 grey for the paper with a much darker stroke, 100 by 6, across it.
        QImage scan(120, 40, QImage::Format_RGB32);
        scan.fill(QColor(240, 240, 240));
        // The painter is a temporary that ends with this statement, so the image is free to be
        // saved afterwards.
        QPainter(&scan).fillRect(QRect(10, 15, 100, 6), QColor(20, 20, 60));
        const QString path = dirs.filePath(name);
        scan.save(path, "JPEG", 95);
        picker->images = {PickedImage{path, std::nullopt}};
    }
    // The window owns the navigator through its Qt parent, so the plain pointer is good only until
    // window is reset or replaced. A second call replaces the old window. The short wait lets the
    // show events run.
    void openWindow(QSize size) {
        window = std::make_unique<QWidget>();
        window->resize(size);
        navigator = new Navigator(window.get());
        navigator->resize(size);
        home = new QWidget;
        navigator->setHome(home);
        window->show();
        QTest::qWait(0);
    }
    // Searches the view of the current route alone, so a widget of the same type on a route below
    // is not found. Null when there is no route or it has no view.
    template <class T> T* onTop() const {
        Route* route = navigator->currentRoute();
        return route && route->view() ? route->view()->findChild<T*>() : nullptr;
    }
    // Null unless the current route is modal and its content is the confirm dialog, so tests can
    // use it to prove that no prompt came up.
    CommonConfirmDialog* prompt() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    bool uploading() { return container->read(signatureImageUploadingProvider).state(); }
    // Reads the latest upload request. With no request it returns an empty text, so a missing
    // upload shows up as a plain mismatch.
    QString initType() {
        const QList<FakeHttpRequest> inits = h.backend.requestsTo(UploadWiring::initPath);
        return inits.isEmpty() ? QString() : inits.last().jsonObject().value("type").toString();
    }
    QString initName() {
        const QList<FakeHttpRequest> inits = h.backend.requestsTo(UploadWiring::initPath);
        return inits.isEmpty() ? QString() : inits.last().jsonObject().value("name").toString();
    }
    // The task is started but not waited for; the sheet is found by polling the current route
    // instead. Null comes back when it does not appear in time, so callers assert on the result.
    // settle() then lets pending work finish before the fields are read.
    CreateSignatureSideSheet* openSheet(std::optional<Signature> existing = std::nullopt) {
        QCoro::Task<void> opening = showCreateSignatureSideSheet(home, *container, existing);
        Q_UNUSED(opening);
        CreateSignatureSideSheet* sheet = nullptr;
        spinUntil([&] { return (sheet = onTop<CreateSignatureSideSheet>()) != nullptr; });
        settle();
        return sheet;
    }
    bool sheetClosed() { return onTop<CreateSignatureSideSheet>() == nullptr; }

    // Both are built on the base fixture's backend, which exists before the members of this class.
    UploadWiring wiring{h.backend};
    ScriptedUploadServer server{h.backend};
    std::shared_ptr<SignatureImagePicker> picker = std::make_shared<SignatureImagePicker>();
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};

// ---- the upload button's steps ----

TEST_F(SignatureScreensTest, AnUploadedPictureGoesInAtTheCaretAndItsPngIsCleanedUp) {
    start();
    QWidget host;
    auto* controller = new RichTextController(&host);
    controller->insertText(QStringLiteral("Yours\n"));
    pickScan();
    runTask(pickUploadAndInsert(&host, controller, *container));
    EXPECT_FALSE(uploading());
    EXPECT_EQ(initType(), "user_signature");
    // Picked as scan.jpeg: the name sent is that of the converted copy.
    EXPECT_EQ(initName(), "scan.png") << "the background-removed copy is a PNG";
    EXPECT_EQ(signatureUploadIds(compactJsonText(controller->toDelta())), QStringList{"up-1"});
    EXPECT_EQ(controller->selectionStart(), controller->length() - 1) << "the caret follows it";
    // The new id is in the cache at once, so the image can be resolved without reloading the
    // signature list.
    EXPECT_EQ(container->read(signatureUploadCacheProvider).state().value("up-1"),
              "http://files.test/u/1.bin");
    EXPECT_TRUE(writtenPngs().isEmpty()) << "uploaded with an address: the local copy goes";
}

TEST_F(SignatureScreensTest, WithoutAnAddressTheWrittenPngStaysAsTheImagesSource) {
    // The usual session with both addresses taken out: the upload still succeeds, but the server
    // names no place to load the picture from.
    server.initReply = [](int n) {
        QJsonObject session = ScriptedUploadServer::session(n);
        session.remove("url");
        session.remove("signed_url");
        return FakeHttpReply::json(200, session);
    };
    start();
    QWidget host;
    auto* controller = new RichTextController(&host);
    pickScan();
    runTask(pickUploadAndInsert(&host, controller, *container));
    // With no address the written file is the one source the image has, so it must not be deleted
    // as it is after an ordinary upload.
    ASSERT_EQ(writtenPngs().size(), 1);
    const QString source = container->read(signatureUploadCacheProvider).state().value("up-1");
    EXPECT_TRUE(isTransparentSignatureFile(source));
    // Resolving the id through the cache closes the circle: the path stored by the upload is
    // accepted as an editor-written file.
    EXPECT_EQ(
        int(resolveSignatureImage("up-1", container->read(signatureUploadCacheProvider).state())
                .kind),
        int(SignatureImageTarget::Kind::localFile));
}

TEST_F(SignatureScreensTest, FailuresShowTheirToastAndAlwaysClearTheFlag) {
    start();
    QWidget host;
    auto* controller = new RichTextController(&host);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString toast;
    };
    // The cases share the picker, the server and the controller, and they build on each other: the
    // second clears the picker's fault and the third restores the server's reply. They must stay
    // in this order.
    const Case cases[] = {
        {"the gallery fails", [&] { picker->fails = true; },
         "Could not open the gallery. Please try again."},
        {"the upload fails",
         [&] {
             picker->fails = false;
             pickScan();
             server.initReply = [](int) {
                 return FakeHttpReply::json(500, QJsonObject{{"message", "disk full"}});
             };
         },
         "Failed to upload file: "},
        {"the picked file vanished",
         [&] {
             server.initReply = [](int n) {
                 return FakeHttpReply::json(200, ScriptedUploadServer::session(n));
             };
             // Picked with its size, then gone before the upload reads it.
             pickScan("gone.jpg");
             picker->images.first().size = 1000;
             QFile::remove(picker->images.first().path);
         },
         "Failed to upload file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Cleared after the arranging step, so the single error toast counted below belongs to
        // this case.
        toasts.shown.clear();
        TaskResult<void> inserting(pickUploadAndInsert(&host, controller, *container));
        // The harness's clock moves only when told to, so work that waits on a timer would not
        // finish by itself. Each round gives the task up to 200 ms of real time and then jumps to
        // the next timer; twenty rounds bound the wait at about four seconds.
        for (int i = 0; i < 20 && !inserting.isDone(); ++i) {
            spinUntil([&] { return inserting.isDone(); }, 200);
            h.time.advanceToNextTimer();
        }
        ASSERT_TRUE(inserting.isDone());
        EXPECT_FALSE(uploading());
        ASSERT_EQ(toasts.texts(ToastKind::error).size(), 1);
        // The start of the text is compared, because the upload failures add details after the
        // colon.
        EXPECT_TRUE(toasts.texts(ToastKind::error).first().startsWith(c.toast))
            << toasts.texts(ToastKind::error).first().toStdString();
        // The controller is the same for the three cases, so this also shows that none of the
        // earlier failures left an image behind.
        EXPECT_TRUE(signatureImageRefs(compactJsonText(controller->toDelta())).isEmpty());
        EXPECT_TRUE(writtenPngs().isEmpty());
    }
}

TEST_F(SignatureScreensTest, AnUploadThatFinishesAfterTheEditorMovedOnInsertsNothing) {
    start();
    QWidget host;
    auto* controller = new RichTextController(&host);
    pickScan();
    // Keeps the responder instead of answering, which leaves the upload halfway until the test
    // sends the reply.
    h.backend.onDeferred(
        "POST", UploadWiring::initPath,
        [this](const FakeHttpRequest&, FakeHttpResponder* responder) { heldInit = responder; });
    DevLogCapture log;
    TaskResult<void> inserting(pickUploadAndInsert(&host, controller, *container));
    ASSERT_TRUE(spinUntil([&] { return !heldInit.isNull(); }));
    EXPECT_TRUE(uploading());
    // The controller object stays the same when its document is replaced, so the pending upload
    // cannot notice by comparing pointers. The mark tells it that the caret it started from
    // belongs to another text.
    markSignatureDocumentReplaced(controller);
    heldInit->send(FakeHttpReply::json(200, ScriptedUploadServer::session(1)));
    ASSERT_TRUE(spinUntil([&] { return inserting.isDone(); }));
    EXPECT_TRUE(signatureImageRefs(compactJsonText(controller->toDelta())).isEmpty());
    // The picture was uploaded yet does not appear, and this line in the log is what explains it.
    EXPECT_EQ(log.lines.filter("signature changed mid-upload; image not inserted").size(), 1);
    EXPECT_FALSE(uploading());
}

TEST_F(SignatureScreensTest, TheEmbedGoesOverTheSelectionAndItsBadgeRemovesIt) {
    RichTextController controller;
    controller.insertText(QStringLiteral("Hello world"));
    // Positions 6 to 11 cover "world". The embed counts as one character, U+FFFC, so after "Hello
    // " with its six characters the caret stands at 7.
    controller.setSelection(6, 11);
    insertSignatureImageAtCaret(controller, QStringLiteral("up-1"));
    EXPECT_EQ(controller.plainText(), QStringLiteral("Hello \uFFFC\n"));
    EXPECT_EQ(controller.selectionStart(), 7);

    // The image is followed by the body's closing newline, which has to stay, so removing the
    // image leaves "\n".
    RichTextController alone(SignaturePreview::documentOf(deltaText(QJsonArray{
        QJsonObject{{"insert", QJsonObject{{"image", "up-1"}}}}, QJsonObject{{"insert", "\n"}}})));
    removeSignatureImageAt(alone, 0);
    EXPECT_EQ(alone.plainText(), QStringLiteral("\n")) << "the only image leaves an empty body";
    // Here the newline after the image merely ends the image's own line. It is removed as well,
    // because leaving it would put a blank line above "Aung".
    RichTextController onItsLine(SignaturePreview::documentOf(
        deltaText(QJsonArray{QJsonObject{{"insert", QJsonObject{{"image", "up-1"}}}},
                             QJsonObject{{"insert", "\nAung\n"}}})));
    removeSignatureImageAt(onItsLine, 0);
    EXPECT_EQ(onItsLine.plainText(), QStringLiteral("Aung\n")) << "its line goes with it";
}

// ---- images in previews ----

TEST_F(SignatureScreensTest, UnknownUploadsAndServerPathsDrawTheBrokenIconWithoutReadingFiles) {
    start();
    // Two sources that cannot be drawn: a path, and an id missing from the cache.
    const QString body =
        deltaText(QJsonArray{QJsonObject{{"insert", QJsonObject{{"image", "/etc/hostname"}}}},
                             QJsonObject{{"insert", QJsonObject{{"image", "up-unknown"}}}},
                             QJsonObject{{"insert", "\n"}}});
    SignaturePreview preview(*container, body);
    preview.resize(320, 100);
    QList<SignatureImageEmbedView*> views;
    QTextDocument* document = preview.controller()->textDocument();
    RichTextEmbedHandler* handler = RichTextEmbedHandler::of(document);
    ASSERT_NE(handler, nullptr);
    for (const QString& source : {QStringLiteral("/etc/hostname"), QStringLiteral("up-unknown")}) {
        // The view is asked for by its source through the document's embed handler, so the check
        // does not depend on the preview being painted.
        auto* view = dynamic_cast<SignatureImageEmbedView*>(
            handler->spanFor(QJsonObject{{"image", source}}).widget.get());
        ASSERT_NE(view, nullptr);
        views.append(view);
    }
    // The content host is not configured here: the server path has no address either.
    EXPECT_EQ(views[0]->phase(), SignatureImageEmbedView::Phase::failed);
    EXPECT_EQ(views[1]->phase(), SignatureImageEmbedView::Phase::failed);
    // The failed phase alone would prove little, since reading that path as a picture would fail
    // too. The counter shows that no local file was read.
    EXPECT_EQ(container->read(signatureImageProvider)->localFileReads(), 0);

    // Content that is not JSON is shown as the text itself, with the closing newline a rich text
    // body has.
    SignaturePreview plain(*container, QStringLiteral("Aung Min Thu (plain)"));
    EXPECT_EQ(plain.plainText(), QStringLiteral("Aung Min Thu (plain)\n"));
}

// ---- the editor ----

TEST_F(SignatureScreensTest, AnUnchangedTemplateCannotBeSavedAndClosesWithoutAPrompt) {
    start();
    openWindow(QSize(1400, 900));
    const Signature existing{"7", "Formal", deltaText(QJsonArray{QJsonObject{{"insert", "A\n"}}})};
    CreateSignatureSideSheet* sheet = openSheet(existing);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), "Edit Signature");
    EXPECT_EQ(sheet->submitButton()->text(), "Update");
    EXPECT_EQ(sheet->fields()->nameField()->text(), "Formal");
    EXPECT_FALSE(sheet->submitButton()->canPress());
    // The field is emptied and then typed into with key events, as a user would do it. "  Formal "
    // trims to the stored name, so the template counts as unchanged.
    sheet->fields()->nameField()->lineEdit()->setText(QString());
    QTest::keyClicks(sheet->fields()->nameField()->lineEdit(), "  Formal ");
    EXPECT_FALSE(sheet->submitButton()->canPress()) << "blanks around the name are no change";
    // requestClose is the way out that may ask first; with nothing changed it closes without
    // asking.
    sheet->requestClose();
    ASSERT_TRUE(spinUntil([&] { return sheetClosed(); }));
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(SignatureScreensTest, ANewTemplateIsCreatedTheListReloadsAndTheSheetCloses) {
    // Page 1 changes when the save arrives, so row 9 can appear in the list only if the list is
    // requested again after the save.
    h.backend.on("POST", "/signatures", [this](const FakeHttpRequest& request) {
        pages[1] = signaturePage(QJsonArray{signatureRow("9", "Board approval")}, 1, 1);
        return FakeHttpReply::json(
            201, QJsonObject{{"data", signatureRow("9", request.jsonObject()["name"].toString())}});
    });
    start();
    // The list has to load before the save, or its first load could show row 9 without any
    // refresh.
    ASSERT_TRUE(spinUntil([&] { return listLoaded(); }));
    openWindow(QSize(1400, 900));
    CreateSignatureSideSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), "Create Signature");
    EXPECT_FALSE(sheet->submitButton()->canPress());
    // Typed with a trailing blank, which must be gone from the name that is sent.
    QTest::keyClicks(sheet->fields()->nameField()->lineEdit(), "Board approval ");
    EXPECT_FALSE(sheet->submitButton()->canPress()) << "no content yet";
    // An image alone counts as content.
    insertSignatureImageAtCaret(*sheet->fields()->controller(), QStringLiteral("up-5"));
    ASSERT_TRUE(sheet->submitButton()->canPress());
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return sheetClosed(); }));
    const QJsonObject sent = h.backend.requestsTo("/signatures", "POST").first().jsonObject();
    EXPECT_EQ(sent.value("name").toString(), "Board approval");
    // Nobody sets the upload id by hand: it is taken from the image in the body.
    EXPECT_EQ(sent.value("upload_id").toString(), "up-5");
    // Read without a further wait once the sheet is gone, so the refresh must be complete by the
    // time it closes.
    EXPECT_EQ(shownIds(), QStringList{"9"}) << "the list was refreshed before closing";
}

TEST_F(SignatureScreensTest, OnlyTheFirstUploadIdIsSent) {
    h.backend.onJson("POST", "/signatures", 201, QJsonObject{{"data", signatureRow("9")}});
    start();
    ASSERT_TRUE(spinUntil([&] { return listLoaded(); }));
    CreateSignatureNotifier& editor = container->read(createSignatureProvider);
    // The subscription keeps the provider in use while the test works through the plain reference
    // taken above.
    ProviderSubscription keep = container->listen(createSignatureProvider, [] {});
    editor.setName("Two images");
    // The body names two uploads, but a save has room for one upload_id, so the first in document
    // order goes out.
    editor.syncDocument(
        deltaText(QJsonArray{QJsonObject{{"insert", QJsonObject{{"image", "up-2"}}}},
                             QJsonObject{{"insert", QJsonObject{{"image", "up-3"}}}},
                             QJsonObject{{"insert", "\n"}}}),
        true);
    runTask(editor.submit());
    EXPECT_EQ(h.backend.requestsTo("/signatures", "POST").first().jsonObject().value("upload_id"),
              "up-2");
    // successClose is the editor's signal that the save went through, and isSubmitting has to be
    // off again by then.
    EXPECT_TRUE(editor.state().successClose);
    EXPECT_FALSE(editor.state().isSubmitting);
}

TEST_F(SignatureScreensTest, WhileAnUploadRunsClosingAChangedSheetAsksToCloseAnyway) {
    start();
    openWindow(QSize(1400, 900));
    CreateSignatureSideSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->fields()->nameField()->lineEdit(), "Draft");
    sheet->fields()->controller()->insertText("Some text");
    // Set by hand to stand for a running upload. The name and the content are both there, so the
    // flag is the one thing that keeps the button disabled.
    container->read(signatureImageUploadingProvider).set(true);
    EXPECT_FALSE(sheet->submitButton()->canPress());
    sheet->requestClose();
    ASSERT_TRUE(spinUntil([&] { return prompt() != nullptr; }));
    EXPECT_EQ(prompt()->titleLabel()->text(), "Save Changes?");
    // The title is still the question about saving, but as saving is impossible now, the message
    // and the button offer to close and lose the changes.
    EXPECT_EQ(prompt()->messageLabel()->text(),
              "This can't be saved right now. Close anyway? Your changes will be lost.");
    EXPECT_EQ(prompt()->confirmButton()->text(), "Close Anyway");
    QTest::mouseClick(prompt()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return sheetClosed(); }));
    // No real upload is running that would clear the flag, so the test resets it.
    container->read(signatureImageUploadingProvider).set(false);
    // Closing anyway discards the draft: no save was sent.
    EXPECT_TRUE(h.backend.requestsTo("/signatures", "POST").isEmpty());
}

// ---- the settings section ----

TEST_F(SignatureScreensTest, AnEmptyListShowsTheHeaderAboveTheEmptyState) {
    pages[1] = signaturePage(QJsonArray(), 1, 1);
    start();
    openWindow(QSize(1400, 900));
    auto* section = new SignatureTemplateSection(*container, home);
    section->resize(1400, 800);
    section->show();
    ASSERT_TRUE(spinUntil([&] { return !section->isShowingSpinner(); }));
    EXPECT_FALSE(section->isShowingError());
    // isVisibleTo asks whether the widget would show if the section did, so the answer does not
    // depend on the window itself.
    EXPECT_TRUE(section->emptyState()->isVisibleTo(section));
    EXPECT_TRUE(section->createButton()->isVisibleTo(section));
    // With no template there is nothing to configure, so code that uses the panel must expect
    // null.
    EXPECT_EQ(section->configurationPanel(), nullptr);
}

TEST_F(SignatureScreensTest, OnDesktopTheFirstTemplateIsInThePanelAndAnUpdateDisablesTheButton) {
    pages[1] =
        signaturePage(QJsonArray{signatureRow("1", "Formal"), signatureRow("2", "Casual")}, 1, 1);
    // Answers with the id from the path and the name from the body, so the row that comes back
    // matches the edit just saved.
    h.backend.on("POST", "/signatures/{id}", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(
            200, QJsonObject{{"data", signatureRow(request.param("id"),
                                                   request.jsonObject()["name"].toString())}});
    });
    start();
    openWindow(QSize(1400, 900));
    auto* section = new SignatureTemplateSection(*container, home);
    section->resize(1400, 800);
    section->show();
    ASSERT_TRUE(spinUntil([&] { return section->configurationPanel() != nullptr; }));
    SignatureConfigurationPanel* panel = section->configurationPanel();
    settle();
    EXPECT_EQ(panel->fields()->nameField()->text(), "Formal");
    // The first card is selected without a click, in step with the panel.
    EXPECT_TRUE(section->model()->index(0).data(SignatureListModel::selectedRole).toBool());
    EXPECT_EQ(section->model()->index(0).data(Qt::DisplayRole).toString(), "Formal");
    EXPECT_FALSE(panel->updateButton()->canPress());
    // The keys land at the end of the seeded text, so the name becomes "Formal 2".
    QTest::keyClicks(panel->fields()->nameField()->lineEdit(), " 2");
    ASSERT_TRUE(panel->updateButton()->canPress());
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    // The toast is the visible sign that the save is finished. After it the saved text is the new
    // starting point, and the button must be off until something differs from it.
    ASSERT_TRUE(
        spinUntil([&] { return toasts.texts().contains("Signature updated successfully"); }));
    settle();
    EXPECT_FALSE(panel->updateButton()->canPress()) << "disabled again until the next edit";
    // Choosing another card re-seeds the panel and drops the unsaved edit.
    QTest::keyClicks(panel->fields()->nameField()->lineEdit(), " unsaved");
    // visualRect gives viewport coordinates, so the click has to be sent to the viewport and not
    // to the list view.
    const QRect second = section->listView()->visualRect(section->model()->index(1));
    QTest::mouseClick(section->listView()->viewport(), Qt::LeftButton, {}, second.center());
    // The field held "Formal 2 unsaved"; the other template's name replaces it completely.
    ASSERT_TRUE(spinUntil([&] { return panel->fields()->nameField()->text() == "Casual"; }));
    EXPECT_TRUE(section->model()->index(1).data(SignatureListModel::selectedRole).toBool());
}

TEST_F(SignatureScreensTest, ScrollingNearTheEndLoadsTheNextPageAndAPagingErrorWaitsForRetry) {
    // Thirty rows fill a page of the size the datasource asks for, and they are far more than fit
    // the section's height, so there is something to scroll.
    pages[1] = signaturePage(signatureRows(1, 30), 1, 2);
    pages[2] = signaturePage(signatureRows(31, 35), 2, 2);
    failPages.insert(2);
    start();
    openWindow(QSize(420, 800));
    auto* section = new SignatureTemplateSection(*container, home);
    section->resize(420, 700);
    section->show();
    ASSERT_TRUE(spinUntil([&] { return section->model()->rowCount() == 30; }));
    settle();
    QScrollBar* bar = section->listView()->verticalScrollBar();
    // Reaching the end asks for page 2, which is set to fail.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(spinUntil([&] { return listState().value().pagingError.has_value(); }));
    settle();
    EXPECT_TRUE(section->pagingFooter()->isVisibleTo(section));
    EXPECT_TRUE(section->retryButton()->isVisibleTo(section));
    // A scroll bar reports a change only when its value differs, so the position moves by one and
    // is still near the end.
    bar->setValue(bar->maximum() - 1);
    settle();
    EXPECT_EQ(pageRequests(2), 1) << "scrolling does not retry by itself";
    // The server recovers before the click, so the second request for page 2 is the one that
    // brings rows 31 to 35.
    failPages.clear();
    QTest::mouseClick(section->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return section->model()->rowCount() == 35; }));
    EXPECT_EQ(pageRequests(2), 2);
}

// ---- the personal settings page ----

TEST_F(SignatureScreensTest, TheSignatureEntryNeedsViewSignatureAndOpensTheSection) {
    for (const bool holds : {false, true}) {
        SCOPED_TRACE(holds);
        // Set before start(), so the container of this round is in place with the right
        // permissions when the page is built.
        permissions = holds ? QSet<QString>{"view_signature"} : QSet<QString>{};
        start();
        openWindow(QSize(1400, 900));
        auto* page = new PersonalSettingPage(*container, std::nullopt, home);
        navigator->push(new PageRoute(page));
        settle();
        QAbstractButton* entry = nullptr;
        // The entry is found by its text; it stays null when the page does not offer it, which is
        // what the round without the permission expects.
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (button->text() == "Create Signature") {
                entry = button;
            }
        }
        EXPECT_EQ(entry != nullptr, holds);
        EXPECT_EQ(page->shownSection(), PersonalSettingSection::chatSetting)
            << "beside the rail: the first section until another is chosen";
        if (entry) {
            QTest::mouseClick(entry, Qt::LeftButton);
            ASSERT_TRUE(spinUntil([&] { return page->findChild<SignatureTemplateSection*>(); }));
        }
        // The next round calls start() again, so this one is taken down by hand. The order
        // matters: first the widgets that use the container, then the subscriptions to it, then
        // the container itself.
        window.reset();
        subscriptions.clear();
        container->dispose();
        container.reset();
    }
}

TEST_F(SignatureScreensTest, OnAPhoneThePageOpensAtItsSection) {
    start();
    openWindow(QSize(420, 800));
    // With no section given, the narrow page shows its entries and opens nothing, while the wide
    // page in the test above starts on its first section.
    auto* entries = new PersonalSettingPage(*container, std::nullopt, home);
    navigator->push(new PageRoute(entries));
    settle();
    EXPECT_EQ(entries->findChild<ArchivedChatMobileList*>(), nullptr) << "the entries alone";
    // Naming a section opens the page right there. The pages are pushed on top of one another, and
    // each is searched through its own pointer, so the ones below do not affect the result.
    auto* archive = new PersonalSettingPage(*container, PersonalSettingSection::archivedChat, home);
    navigator->push(new PageRoute(archive));
    settle();
    EXPECT_NE(archive->findChild<ArchivedChatMobileList*>(), nullptr);
    auto* signatures =
        new PersonalSettingPage(*container, PersonalSettingSection::createSignature, home);
    navigator->push(new PageRoute(signatures));
    settle();
    EXPECT_NE(signatures->findChild<SignatureTemplateSection*>(), nullptr);
    // The header carries the title of the section shown, the same text as its entry in the list.
    EXPECT_EQ(signatures->header()->title(), "Create Signature");
}
