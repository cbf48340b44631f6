// Files entering the composer (drops, pastes, the markup editor) and the message that
// carries their uploads.
#include "composer_fixture.h"
// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/spotlight_lock_toggle.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/offered/attachment_upload_preview.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/data_directories.h"
#include "shared/toast/toast_overlay_service.h"

#include "framework/async/coro.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The upload server as the composer sees it: half the progress at once, the answer after
// `uploadMs` of virtual time; names listed in `failing` fail.
class ScriptedComposerUpload final : public UploadFileUseCase {
public:
    // The base class gets a null dependency; the override below never calls into the base, so
    // nothing here uses it.
    explicit ScriptedComposerUpload(VirtualTimeSource& time)
        : UploadFileUseCase(nullptr), time_(time) {}

    // Notes the request first, then reports progress and waits, so a test can see that an upload
    // has started before it is answered.
    QCoro::Task<Result<UploadedFile>> call(Params params) override {
        names.append(params.fileName);
        paths.append(params.filePath);
        // A missing payload is stored as an empty object, which keeps names, paths and payloads at
        // matching indices.
        payloads.append(params.payload.value_or(QJsonObject{}));
        params.onProgress(0.5);
        QCoro::Task<void> waiting = delay(time_, uploadMs);
        co_await waiting;
        // Looked up after the wait, and before a number is given out: a failed upload uses up no
        // id, so the next success simply gets the next one.
        if (failing.contains(params.fileName)) {
            co_return Failure{QStringLiteral("upload refused")};
        }
        UploadedFile uploaded;
        uploaded.id = QStringLiteral("up-%1").arg(++count_);
        co_return Success<UploadedFile>{uploaded};
    }

    // Four steps of the 50 ms by which the fixture's run helper moves time on.
    std::int64_t uploadMs = 200;
    QStringList failing;
    QStringList names;
    QStringList paths;
    QList<QJsonObject> payloads;

private:
    VirtualTimeSource& time_;
    int count_ = 0;
};

// Encodes a real picture, because the tests need files that can be decoded and scaled.
// QImage::save writes to a device that is already open, hence the explicit open.
QByteArray composerTestPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The file dialog's answer, set by the test.
class ScriptedComposerFilePick final : public PickFilesUseCase {
public:
    QCoro::Task<Result<QList<PickedFile>>> call() override {
        co_return Success<QList<PickedFile>>{next};
    }
    QList<PickedFile> next;
};

// The gallery's answer, set by the test.
class ScriptedComposerGalleryPick final : public PickGalleryImagesUseCase {
public:
    ScriptedComposerGalleryPick() : PickGalleryImagesUseCase(nullptr) {}
    QCoro::Task<Result<QList<PickedFile>>> call() override {
        // Counted so that a test can show the gallery was not asked at all, which the resulting
        // file list alone would not prove.
        ++calls;
        co_return Success<QList<PickedFile>>{next};
    }
    QList<PickedFile> next;
    int calls = 0;
};

} // namespace

class ComposerAttachmentsTest : public ComposerTest {
protected:
    void SetUp() override {
        // Kept under its own type as well, so tests can read its records while the composer gets
        // the same object through the base type.
        upload = std::make_shared<ScriptedComposerUpload>(h.time);
        uploadUseCase = upload;
        // The overrides are registered before the base SetUp runs, so anything built there already
        // finds the scripted pickers.
        extraOverrides.push_back(pickFilesUseCaseProvider.overrideWithValue(
            std::shared_ptr<PickFilesUseCase>(filePick)));
        extraOverrides.push_back(pickGalleryImagesUseCaseProvider.overrideWithValue(
            std::shared_ptr<PickGalleryImagesUseCase>(galleryPick)));
        ComposerTest::SetUp();
        // The clipboard belongs to the whole application, so what an earlier test left on it would
        // otherwise be pasted here.
        QGuiApplication::clipboard()->clear();
    }

    // A real file of `bytes` bytes in the test's folder.
    QUrl file(const QString& name, qint64 bytes = 10) {
        const QString path = dirs.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The content is filler; name and size are what count. A second call with the same name
        // rewrites the same file.
        out.write(QByteArray(bytes, 'x'));
        // The file is closed when the local QFile goes out of scope, so its bytes are written
        // before the caller uses the URL.
        return QUrl::fromLocalFile(path);
    }
    QUrl image(const QString& name, int width, int height) {
        const QString path = dirs.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(composerTestPng(width, height));
        return QUrl::fromLocalFile(path);
    }

    // Runs `task` while virtual time moves on, so uploads answer.
    void run(QCoro::Task<void> task) {
        bool done = false;
        // The task and the flag are passed as parameters, not captured: the lambda object is gone
        // after this statement, while parameters live on in the coroutine's frame.
        auto watch = [](QCoro::Task<void> inner, bool& flag) -> QCoro::Task<void> {
            co_await inner;
            flag = true;
        }(std::move(task), done);
        // Gives up after 400 steps, which is 20 seconds of virtual time. A task that is already
        // finished takes no step, so the clock stays where it was.
        for (int i = 0; i < 400 && !done; ++i) {
            advance(50);
            // A short real wait: the task waits for virtual time more often than for I/O.
            SocketHarness::spin([&] { return done; }, 20);
        }
        // A fatal assertion leaves only this helper. The test is marked as failed, but its caller
        // goes on with the next line.
        ASSERT_TRUE(done);
    }
    void drop(QList<QUrl> files) { run(composer->dropFiles(std::move(files))); }

    const AttachmentUploadState& listState() {
        // The key must match the composer's own, scope "chat_input" and slug "team"; another key
        // would read a different list.
        return container
            ->read(attachmentUploadNotifierProvider(AttachmentUploadKey{"chat_input", "team"}))
            .state();
    }
    QStringList listedNames() {
        QStringList names;
        for (const UploadedFile& f : listState().files) {
            // A file without a name shows up as an empty string, so the result stays as long as
            // the list.
            names << f.fileName.value_or(QString());
        }
        return names;
    }
    QStringList errors() { return toasts.texts(ToastKind::error); }
    QStringList infos() { return toasts.texts(ToastKind::info); }

    std::shared_ptr<ScriptedComposerUpload> upload;
    std::shared_ptr<ScriptedComposerFilePick> filePick =
        std::make_shared<ScriptedComposerFilePick>();
    std::shared_ptr<ScriptedComposerGalleryPick> galleryPick =
        std::make_shared<ScriptedComposerGalleryPick>();
};

TEST_F(ComposerAttachmentsTest, DropsAreCheckedAgainstThePolicy) {
    struct Case {
        const char* name;
        InputAttachmentPolicy policy;
        QStringList dropped;
        QStringList uploaded;
        QStringList errors;
        QStringList infos;
    };
    QStringList twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve << QStringLiteral("doc%1.pdf").arg(i);
    }
    // Places are handed out before sizes are checked. In the second row two slots go to big.pdf
    // and a.pdf, b.pdf is cut off, and then big.pdf is refused for its 500 bytes against 100. So
    // one file is uploaded and both errors appear, the size error first.
    const QList<Case> cases{
        {"twelve files for ten slots",
         {},
         twelve,
         twelve.mid(0, 10),
         {"Cannot upload more than 10 files due to the limit."},
         {}},
        {"a too-large file still takes its place",
         {.maxFiles = 2, .maxFileSizeBytes = 100},
         {"big.pdf", "a.pdf", "b.pdf"},
         {"a.pdf"},
         {"File too large (max 100 B): big.pdf",
          "Cannot upload more than 2 files due to the limit."},
         {}},
        {"no extension is unsupported, heic is an ordinary file",
         {},
         {"README", "PHOTO.HEIC", "notes.txt"},
         {"PHOTO.HEIC", "notes.txt"},
         {},
         {"Unsupported file type: README"}},
        {"the same file twice goes twice", {}, {"a.pdf", "a.pdf"}, {"a.pdf", "a.pdf"}, {}, {}},
        {"nothing allowed refuses everything",
         InputAttachmentPolicy::nothingAllowed(),
         {"a.pdf", "b.png"},
         {},
         {},
         {"Unsupported file type: a.pdf, b.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageInputParams params = chatParams();
        params.attachmentPolicy = c.policy;
        makeComposer(params);
        // The rows use the same key, so files left by an earlier row would take up slots in this
        // one.
        container->read(attachmentUploadNotifierProvider(AttachmentUploadKey{"chat_input", "team"}))
            .clear();
        upload->names.clear();
        toasts.shown.clear();
        QList<QUrl> urls;
        for (const QString& name : c.dropped) {
            // 500 bytes is over the second row's limit of 100, and 10 bytes is under it.
            urls << file(name, name.startsWith("big") ? 500 : 10);
        }
        drop(urls);
        EXPECT_EQ(upload->names, c.uploaded);
        // A refused file must not just miss its upload; it may not stay in the list either.
        EXPECT_EQ(listedNames(), c.uploaded);
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(infos(), c.infos);
    }
    // Every upload carries the conversation and documents keep their source.
    ASSERT_FALSE(upload->payloads.isEmpty());
    // Payloads are not cleared between rows, so the first entry belongs to the first upload of the
    // first row.
    EXPECT_EQ(upload->payloads.first(), (QJsonObject{{"conversation_id", "c1"}}));
}

TEST_F(ComposerAttachmentsTest, NoFreeSlotRefusesTheDropAtOnce) {
    MessageInputParams params = chatParams();
    params.attachmentPolicy.maxFiles = 1;
    makeComposer(params);
    drop({file("a.pdf")});
    toasts.shown.clear();
    drop({file("b.pdf")});
    // With no slot free the message differs from the one for a drop that fits in part, which says
    // "Cannot upload more than".
    EXPECT_EQ(errors(), QStringList{"Maximum 1 files allowed"});
    EXPECT_EQ(listedNames(), QStringList{"a.pdf"});
}

TEST_F(ComposerAttachmentsTest, DroppedImagesPassTheEditorAndAreDownscaled) {
    makeComposer();
    QList<QList<ImageEditItem>> opened;
    composer->openImageEditor = [&](ImageMarkupRequest request) -> QCoro::Task<ImageMarkupResult> {
        // The items are copied before the request is moved on; afterwards they could no longer be
        // read from it.
        opened.append(request.items);
        return handBackUnchanged(std::move(request));
    };
    drop({image("wide.png", 2400, 600), file("doc.pdf"), image("small.png", 40, 30)});
    // The document uploads first, then the images together in the editor's order.
    EXPECT_EQ(upload->names, (QStringList{"doc.pdf", "wide.png", "small.png"}));
    // Both pictures go to one editor session instead of opening it once for each.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().size(), 2);
    EXPECT_EQ(opened.first().first().source, FileSource::gallery);
    // The wide picture went as a new 1920-pixel copy, the small one as it was.
    const QImage sent(upload->paths.at(1));
    // The width goes from 2400 down to 1920, while 40 pixels is already below that and needs no
    // copy.
    EXPECT_EQ(sent.width(), 1920);
    EXPECT_NE(upload->paths.at(1), dirs.filePath("wide.png"));
    EXPECT_EQ(upload->paths.at(2), dirs.filePath("small.png"));
    const QList<UploadedFile>& files = listState().files;
    ASSERT_EQ(files.size(), 3);
    // The source tells the two routes apart later on: dropped documents are marked as documents,
    // dropped pictures as gallery images.
    EXPECT_EQ(files.at(0).source, FileSource::document);
    EXPECT_EQ(files.at(1).source, FileSource::gallery);
}

TEST_F(ComposerAttachmentsTest, PastedImagesAndTheEditor) {
    makeComposer();
    composer->readClipboardText = [] { return QStringLiteral("text"); };
    // The editor stays open for a second of virtual time and keeps nothing.
    composer->openImageEditor = [&](ImageMarkupRequest) -> QCoro::Task<ImageMarkupResult> {
        QCoro::Task<void> waiting = delay(h.time, 1000);
        co_await waiting;
        co_return ImageMarkupResult{};
    };
    auto* mime = new QMimeData;
    mime->setData("image/png", composerTestPng(20, 20));
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    const QDir temp(appTemporaryDirectory());
    // Reads the folder anew at each call, so the checks see files appear and vanish.
    const auto pastedFiles = [&] { return temp.entryList({"image_*.png"}, QDir::Files); };

    // Started but not yet waited for: the task stays suspended in the editor while the second
    // paste runs.
    QCoro::Task<void> first = composer->pasteIntoSmallInput();
    until([&] { return composer->isImagePreviewOpen(); });
    ASSERT_TRUE(composer->isImagePreviewOpen());
    const QStringList held = pastedFiles();
    ASSERT_EQ(held.size(), 1);
    // A second paste while the editor is open attaches nothing and pastes no text; the
    // open editor's file stays, even when both pastes fall in one millisecond.
    run(composer->pasteIntoSmallInput());
    EXPECT_EQ(composer->textController()->text(), QString());
    // Comparing names, not just the number, would also catch a second paste that replaced the
    // first file.
    EXPECT_EQ(pastedFiles(), held);
    // Moves time past the editor's second. It returns no images, so the pasted file is deleted and
    // nothing is listed.
    run(std::move(first));
    EXPECT_FALSE(composer->isImagePreviewOpen());
    EXPECT_TRUE(pastedFiles().isEmpty());
    EXPECT_TRUE(listState().files.isEmpty());
    EXPECT_EQ(composer->textController()->text(), QString());

    // Without an image on the clipboard the text goes in.
    QGuiApplication::clipboard()->clear();
    run(composer->pasteIntoSmallInput());
    EXPECT_EQ(composer->textController()->text(), "text");
}

TEST_F(ComposerAttachmentsTest, TheExpiryChoiceLastsUntilTheEditorClosesAgain) {
    makeComposer();
    // The editor stub captures both variables by reference, so changing them alters its answer for
    // the next drop.
    std::optional<int> nextSeconds = 60;
    bool keepImages = true;
    composer->openImageEditor = [&](ImageMarkupRequest request) -> QCoro::Task<ImageMarkupResult> {
        ImageMarkupResult result;
        result.expiry.seconds = nextSeconds;
        if (keepImages) {
            for (const ImageEditItem& item : request.items) {
                result.images.append(EditedImage{item.path, item.name, item.size, item.source});
            }
        }
        co_return result;
    };
    drop({image("a.png", 10, 10)});
    // The editor handed images back, so the choice of 60 seconds stays pending for the message to
    // come.
    EXPECT_EQ(composer->pendingExpiry().seconds, 60);
    // Closed without images: the choice goes with it.
    keepImages = false;
    nextSeconds.reset();
    drop({image("b.png", 10, 10)});
    EXPECT_EQ(composer->pendingExpiry().seconds, std::nullopt);
}

TEST_F(ComposerAttachmentsTest, SendTypesAndExpiry) {
    struct Case {
        const char* name;
        QStringList files;
        QString text;
        MessageType type;
        bool expiry;
    };
    // Text decides the type: with it the message is text, without it a file, whatever is attached.
    // The expiry comes from the editor, which opens for pictures only, so the document rows send
    // none even though the stub would answer 30.
    const QList<Case> cases{
        {"text and an image", {"a.png"}, "look", MessageType::text, true},
        {"an image alone", {"a.png"}, "", MessageType::file, true},
        {"a document alone", {"a.pdf"}, "", MessageType::file, false},
        {"a document and text", {"a.pdf"}, "here", MessageType::text, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeComposer();
        composer->openImageEditor =
            [](ImageMarkupRequest request) -> QCoro::Task<ImageMarkupResult> {
            ImageMarkupResult result;
            result.expiry.seconds = 30;
            for (const ImageEditItem& item : request.items) {
                result.images.append(EditedImage{item.path, item.name, item.size, item.source});
            }
            co_return result;
        };
        sent.clear();
        QList<QUrl> urls;
        for (const QString& name : c.files) {
            urls << (name.endsWith(".png") ? image(name, 8, 8) : file(name));
        }
        drop(urls);
        type(c.text);
        press(Qt::Key_Return);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().messageType, c.type);
        EXPECT_EQ(sent.first().text, c.text);
        ASSERT_EQ(sent.first().uploadIds.size(), 1);
        // Just the prefix is checked, because one upload stub serves all rows and its numbers run
        // on from row to row.
        EXPECT_TRUE(sent.first().uploadIds.first().startsWith("up-"));
        EXPECT_EQ(sent.first().attachmentPreviews.size(), 1);
        EXPECT_EQ(sent.first().expiry.seconds, c.expiry ? std::optional<int>(30) : std::nullopt);
        // The composer is empty and the choice gone.
        EXPECT_TRUE(listState().files.isEmpty());
        // A choice left behind would be applied to the next message.
        EXPECT_EQ(composer->pendingExpiry().seconds, std::nullopt);
    }
    // Without files, only a voice clip makes audio.
    EXPECT_EQ(MessageInputWidget::mediaMessageType(AttachmentUploadState{}, ""),
              MessageType::audio);
}

TEST_F(ComposerAttachmentsTest, UnfinishedOrFailedUploadsHoldTheMessageBack) {
    makeComposer();
    upload->failing = {"bad.pdf"};
    QCoro::Task<void> dropping = composer->dropFiles({file("ok.pdf")});
    // Waits until the upload is listed as pending, so the key press below meets an unfinished
    // file.
    until([&] { return !listState().pendingFiles().isEmpty(); });
    type("now");
    press(Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    // A running upload holds the message back without a word; a failed one, further down, shows an
    // error.
    EXPECT_TRUE(errors().isEmpty());
    run(std::move(dropping));

    drop({file("bad.pdf")});
    toasts.shown.clear();
    press(Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(
        errors().contains("Some files failed to upload. Please retry or remove failed files."));
    // Removing the failed file lets the message go with the other upload.
    composer->removeUploadedFile(listState().failedFiles().first().id);
    press(Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    // The failed file never received an id, so the finished upload is the only one sent.
    EXPECT_EQ(sent.first().uploadIds, QStringList{"up-1"});
    // The text typed before the two refused attempts is still there, so holding a message back
    // does not clear the input.
    EXPECT_EQ(sent.first().text, "now");
}

TEST_F(ComposerAttachmentsTest, FilesFromTheFilePickerGoAsTheyAre) {
    MessageInputParams params = chatParams();
    params.attachmentPolicy.maxFiles = 3;
    makeComposer(params);
    // Set by the editor stub, to prove that picked pictures do not open it.
    bool edited = false;
    composer->openImageEditor = [&](ImageMarkupRequest request) {
        edited = true;
        return handBackUnchanged(std::move(request));
    };
    const QUrl wide = image("wide.png", 2400, 600);
    file("pdf");
    // Four picks meet three slots. y.pdf is cut off first, and x.exe still takes the third place
    // before its type is refused, so two files go up. Neither of those two was written to disk;
    // they are turned away by name.
    filePick->next = {{wide.toLocalFile(), "wide.png", std::nullopt},
                      // A name without a dot is its own extension here.
                      {dirs.filePath("pdf"), "pdf", 10},
                      {dirs.filePath("x.exe"), "x.exe", 10},
                      {dirs.filePath("y.pdf"), "y.pdf", 10}};
    run(composer->pickFile());
    // The picture skipped the editor and the downscaler.
    EXPECT_FALSE(edited);
    EXPECT_EQ(upload->names, (QStringList{"wide.png", "pdf"}));
    // The same path as the original means no scaled copy was made, although the picture is 2400
    // pixels wide.
    EXPECT_EQ(upload->paths.first(), wide.toLocalFile());
    EXPECT_EQ(listState().files.first().source, FileSource::document);
    EXPECT_EQ(infos(), QStringList{"Unsupported file type: x.exe"});
    EXPECT_EQ(errors(), QStringList{"Cannot upload more than 3 files due to the limit."});
}

TEST_F(ComposerAttachmentsTest, SpotlightLocksOnlyOnPdfsOfConfidentialConversations) {
    makeComposer();
    drop({file("report.pdf"), file("notes.txt")});
    // Searches the preview again at each use, since a pointer kept from before a click may no
    // longer belong to the current preview.
    const auto toggles = [&] {
        return composer->uploadPreview()->findChildren<SpotlightLockToggle*>();
    };
    ASSERT_NE(composer->uploadPreview(), nullptr);
    EXPECT_TRUE(toggles().isEmpty());

    // The conversation turns confidential: the PDF alone gets its lock.
    container->read(conversationConfidentialityProvider).activate("team");
    // Lets the queued events run, so the preview has reacted to the change before the locks are
    // counted.
    drainEvents();
    ASSERT_EQ(toggles().size(), 1);
    SpotlightLockToggle* lock = toggles().first();
    EXPECT_FALSE(lock->isLocked());
    const QString pdfId = listState().files.first().id;
    // The lock is tied to the file's id in the list, which is not the upload id that goes out with
    // the message.
    EXPECT_EQ(lock->property("localId").toString(), pdfId);
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_TRUE(toggles().first()->isLocked());
    QTest::mouseClick(toggles().first(), Qt::LeftButton);
    EXPECT_FALSE(toggles().first()->isLocked());
    // The third click leaves it locked for the send: locked, unlocked, locked.
    QTest::mouseClick(toggles().first(), Qt::LeftButton);

    // Sent locked: the id goes among the spotlight ids as well.
    press(Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().uploadIds, (QStringList{"up-1", "up-2"}));
    // The locked PDF is in both lists; notes.txt has no lock and appears among the upload ids
    // alone.
    EXPECT_EQ(sent.first().spotlightUploadIds, QStringList{"up-1"});
}

TEST_F(ComposerAttachmentsTest, GalleryPicksFitTheFreeSlots) {
    MessageInputParams params = chatParams();
    params.attachmentPolicy.maxFiles = 3;
    params.attachmentPolicy.maxFileSizeBytes = 1000;
    makeComposer(params);
    drop({file("a.pdf")});
    const QUrl big = file("big.png", 5000);
    const QUrl one = image("one.png", 8, 8);
    const QUrl two = image("two.png", 8, 8);
    // Three picks come without a size, so the 5000 bytes of big.png have to be read from the file
    // itself. gone.png states a size but was never written. It takes no slot, leaving big.png and
    // one.png the two free ones, and two.png is cut off.
    galleryPick->next = {{dirs.filePath("gone.png"), "gone.png", 10},
                         {big.toLocalFile(), "big.png", std::nullopt},
                         {one.toLocalFile(), "one.png", std::nullopt},
                         {two.toLocalFile(), "two.png", std::nullopt}};
    toasts.shown.clear();
    run(composer->pickImagesFromGallery());
    // The vanished file is dropped; of the rest only two fit, and the large one is refused.
    EXPECT_EQ(upload->names, (QStringList{"a.pdf", "one.png"}));
    EXPECT_EQ(errors(), (QStringList{"File too large (max 1000 B): big.png",
                                     "Cannot upload more than 3 files due to the limit."}));

    // Full: the attach control goes and the gallery is not asked.
    drop({file("b.pdf")});
    EXPECT_FALSE(composer->attachButton()->isVisible());
    toasts.shown.clear();
    // The number of calls so far, to be compared after both refused attempts.
    const int asked = galleryPick->calls;
    composer->showImagePicker();
    EXPECT_EQ(errors(), QStringList{"Maximum 3 images allowed"});
    // Past the toasts' repeat filter.
    advance(2500);
    toasts.shown.clear();
    run(composer->pickImagesFromGallery());
    EXPECT_EQ(galleryPick->calls, asked);
    EXPECT_EQ(errors(), QStringList{"Maximum 3 images allowed"});
}

TEST_F(ComposerAttachmentsTest, ImagesTheViewerHandsOverOpenTheEditorWhileASlotIsFree) {
    makeComposer();
    QList<ImageMarkupRequest> opened;
    composer->openImageEditor = [&](ImageMarkupRequest request) -> QCoro::Task<ImageMarkupResult> {
        opened.append(request);
        return handBackUnchanged(std::move(request));
    };
    ComposerImageHandoffNotifier& handoff =
        container->read(composerImageHandoffProvider(QStringLiteral("team")));
    const QUrl photo = image("viewer.png", 8, 8);
    const ImageEditItem handed{photo.toLocalFile(), QStringLiteral("viewer.png"), 10,
                               FileSource::file};

    // Another conversation's hand-off is not this composer's.
    container->read(composerImageHandoffProvider(QStringLiteral("other"))).submit({handed});
    // Hand-offs are kept per conversation slug, and this composer listens to "team".
    EXPECT_TRUE(opened.isEmpty());

    // The editor is opened within this call, so the checks that follow need no waiting.
    handoff.submit({handed});
    EXPECT_FALSE(handoff.state().has_value()) << "taken at once";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().opensToolRail);
    EXPECT_EQ(opened.first().items, QList<ImageEditItem>{handed});
    EXPECT_EQ(opened.first().key.scope, QStringLiteral("chat_input"));
    EXPECT_EQ(opened.first().key.slug, QStringLiteral("team"));
    // The picture is shrunk off the UI thread before it uploads.
    for (int i = 0; i < 500 && upload->names.isEmpty(); ++i) {
        // Waits in real time, up to 5 seconds, because the scaling does not follow the virtual
        // clock. The stub notes the name as soon as the upload starts, which ends the loop.
        QTest::qWait(10);
    }
    EXPECT_EQ(upload->names, QStringList{"viewer.png"});

    // Ten queued files: the next hand-off is taken and refused.
    QList<QUrl> documents;
    for (int i = 0; i < 9; ++i) {
        documents.append(file(QStringLiteral("doc-%1.pdf").arg(i)));
    }
    drop(documents);
    // Nine documents and the picture from the viewer fill the ten slots the default policy allows.
    ASSERT_EQ(listState().files.size(), 10);
    toasts.shown.clear();
    handoff.submit({handed});
    EXPECT_FALSE(handoff.state().has_value());
    // The editor did not open again. The refused hand-off was cleared all the same, so it cannot
    // turn up later when a slot becomes free.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(errors(), QStringList{"Maximum 10 images allowed"});
}
