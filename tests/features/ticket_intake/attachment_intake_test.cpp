/*
 * Checks how picked, dropped and pasted files become staged attachments and then uploads, using a
 * test host notifier, a scripted picker dialog and a fake upload server. Most tests call the
 * host's intake, spin the event loop until the returned task ends, and read the outcome from the
 * host's state, whose file list follows the upload queue. Staging can end well before the uploads
 * do, so checks on a final upload status wait for allSettled first. The last test sends drag, drop
 * and key events to real widgets and expects the same queue entries.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "test_dirs.h"
#include "ticket_intake_fixture.h"
#include "upload_harness.h"

#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"
#include "l10n/app_localizations_scope.h"
#include "shared/data_directories.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace {

using request_ticket_intake::attachmentOfPicked;

// The upload server answers only when the test says so.
class HeldUploads {
public:
    // The handler captures this, so the object has to stay alive for as long as uploads can reach
    // the backend.
    explicit HeldUploads(FakeBackend& backend) {
        backend.onDeferred("POST", UploadWiring::uploadPath,
                           [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                               // value(0) gives a default part when the body has none, so such a
                               // request is recorded with an empty name and does not index out of
                               // range.
                               held_.append({request.multipartParts().value(0).fileName,
                                             QPointer<FakeHttpResponder>(responder)});
                           });
    }
    QStringList names() const {
        QStringList names;
        for (const auto& [name, responder] : held_) {
            names << name;
        }
        return names;
    }
    // A responder that is already gone is passed over and uses up no number: with the second of
    // three gone, the replies are held-1 and held-2. Clearing the list afterwards keeps a second
    // call from answering the same request twice.
    void acceptAll() {
        int n = 0;
        for (const auto& [name, responder] : held_) {
            if (responder) {
                responder->send(FakeHttpReply::json(
                    200, QJsonObject{{"upload_id", QStringLiteral("held-%1").arg(++n)},
                                     {"status", "stored"}}));
            }
        }
        held_.clear();
    }

private:
    // In order of arrival. The responders are not owned here, so an entry's pointer can turn null
    // while it waits.
    QList<std::pair<QString, QPointer<FakeHttpResponder>>> held_;
};

// Encodes the same 4 by 4 red image on each call, so a later call gives the size to expect of a
// file written from an earlier paste.
QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The clipboard takes ownership of the mime data, so it is not deleted here. It carries PNG bytes
// and no text.
void putImageOnPasteboard() {
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), pngBytes());
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Setting text replaces the whole clipboard content, so an image left by an earlier test cannot be
// found by pasteImage.
void putTextOnPasteboard() {
    QGuiApplication::clipboard()->setText(QStringLiteral("only words here"));
}

class AttachmentIntakeTest : public ::testing::Test {
protected:
    // Looked up in the container on each call, because the notifier can be disposed when its
    // listener goes and built anew later. A reference kept across that would dangle.
    IntakeTestHostNotifier& host() { return h.container.read(intakeTestHostProvider); }
    const IntakeTestHostState& state() { return host().state(); }
    // The queue is a provider instance chosen by key, so it has to be read with the host's own
    // uploadKey to be the one the host fills.
    AttachmentUploadNotifier& queue() {
        return h.container.read(
            attachmentUploadNotifierProvider(IntakeTestHostNotifier::uploadKey));
    }

    // A file of `size` bytes in the test's folder.
    QString writeFile(const QString& name, qint64 size = 64) {
        // resize sets the length without a content buffer, so even the 10 MB case is cheap. The
        // checks are EXPECT because the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    PickedFile picked(const QString& name, qint64 size = 64) {
        return {writeFile(name, size), name, size};
    }

    // A file without a name gives an empty string, so it still shows up in a comparison and is not
    // silently dropped.
    QStringList queuedNames() {
        QStringList names;
        for (const UploadedFile& file : state().files) {
            names << file.fileName.value_or(QString());
        }
        return names;
    }
    // Failed files count as settled, and so does an empty queue. A true result therefore says
    // nothing about success or about how many files there are, which tests check separately.
    bool allSettled() {
        for (const UploadedFile& file : state().files) {
            if (file.uploadStatus == UploadStatus::pending ||
                file.uploadStatus == UploadStatus::uploading) {
                return false;
            }
        }
        return true;
    }
    // If spinUntil gives up first, the result comes back unfinished, so isDone() has to be checked
    // before get().
    template <class T> TaskResult<T> run(QCoro::Task<T> task) {
        TaskResult<T> result(std::move(task));
        spinUntil([&result] { return result.isDone(); });
        return result;
    }
    // Lets queued follow-ups run, disposals among them.
    void idle() {
        spinUntil([] { return false; }, 30);
        h.time.advance(0);
    }
    // Keeps the lines that contain the host's prefix, so log output from other parts does not
    // upset the comparisons.
    QStringList stagingLines(const DevLogCapture& log) const {
        return log.lines.filter(QStringLiteral("IntakeTestHostNotifier: "));
    }

    // Members are built in this order: wiring and server need h.backend, and hosting needs
    // h.container, so h comes before them. hosting stands last and is therefore released first,
    // while the container it listens to still exists.
    TestDirs dirs;
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer server{h.backend};
    InstalledPicker dialog;
    // Optional so that a test can drop the listener with reset(), as when the editor closes, and
    // open a new one with emplace().
    std::optional<ProviderSubscription> hosting{h.container.listen(intakeTestHostProvider, [] {})};
};

} // namespace

TEST_F(AttachmentIntakeTest, EachSourceFillsTheRecordAndOnlyImagesGetAPreview) {
    struct Case {
        const char* name;
        bool preview;
    };
    // PHOTO.JPG and live.HEIC show that case does not matter, and archive.png.zip that the last
    // extension decides. A gif gets no preview although it is an image.
    const Case names[] = {
        {"PHOTO.JPG", true}, {"scan.jpeg", true},        {"shot.png", true},
        {"live.HEIC", true}, {"sticker.webp", true},     {"anim.gif", false},
        {"README", false},   {"archive.png.zip", false}, {"report.pdf", false},
    };
    for (const Case& c : names) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString path = writeFile(name, 2048);

        const RequestTicketAttachment fromPicker = attachmentOfPicked(path, name, 2048);
        // The same file goes through both entries. The picker conversion is handed the name and
        // size, while the drop gets a bare path and has to find both itself, and the two records
        // must agree.
        TaskResult<QList<RequestTicketAttachment>> drop =
            run(requestTicketAttachmentsFromPaths({path}));
        ASSERT_TRUE(drop.isDone());
        ASSERT_EQ(drop.get().size(), 1);
        for (const RequestTicketAttachment& a : {fromPicker, drop.get().first()}) {
            EXPECT_EQ(a.id, path);
            EXPECT_EQ(a.name, name);
            EXPECT_EQ(a.localPath, path);
            EXPECT_EQ(a.size, 2048);
            // 2048 / 1024 = 2, shown with one decimal.
            EXPECT_EQ(a.sizeLabel, "2.0 KB");
            EXPECT_EQ(a.previewUrl.has_value(), c.preview);
            if (c.preview) {
                EXPECT_EQ(a.previewUrl, path) << "a staged file previews from its own path";
            }
            // Staged, so read from disk by the viewer and never a server attachment.
            EXPECT_FALSE(a.attachment.has_value());
        }
    }

    // The platform gave no path: the name and size make the id, and nothing is read from disk.
    const RequestTicketAttachment noPath = attachmentOfPicked({}, "photo.png", 512);
    EXPECT_EQ(noPath.id, "photo.png-512");
    EXPECT_FALSE(noPath.localPath);
    EXPECT_FALSE(noPath.previewUrl);
    EXPECT_EQ(noPath.size, 512);
    // A missing size counts as 0 in the id but leaves the label empty, so an unknown size is not
    // shown as zero bytes.
    const RequestTicketAttachment noSize = attachmentOfPicked({}, "memo", std::nullopt);
    EXPECT_EQ(noSize.id, "memo-0");
    EXPECT_EQ(noSize.sizeLabel, "");
}

TEST_F(AttachmentIntakeTest, PickingStagesWhatTheDialogGaveAndNothingElse) {
    struct Case {
        const char* what;
        // A function, so that the files are written when the case runs and not while the table is
        // built.
        std::function<QList<PickedFile>()> answer;
        std::optional<QString> throws;
        QStringList queued;
        std::optional<QString> error;
        QStringList logLines;
    };
    const Case cases[] = {
        {"cancelled", [] { return QList<PickedFile>{}; }, {}, {}, {}, {}},
        {"a file without a path is skipped",
         [this] {
             // The unusable entry comes first, which shows that skipping it does not end the pick
             // for the files after it.
             return QList<PickedFile>{{QString(), "memo.pdf", 100}, picked("notes.txt")};
         },
         {},
         {"notes.txt"},
         {},
         {}},
        {"a file without a size is skipped",
         [this] {
             // This file does exist on disk, so its size could be looked up, yet an entry that
             // reports no size is left out.
             return QList<PickedFile>{{writeFile("sizeless.pdf"), "sizeless.pdf", std::nullopt},
                                      picked("plan.docx")};
         },
         {},
         {"plan.docx"},
         {},
         {}},
        // The dropzone's "up to 5 MB" is a label only.
        {"a 10 MB PDF",
         [this] { return QList<PickedFile>{picked("big.pdf", 10 * 1024 * 1024)}; },
         {},
         {"big.pdf"},
         {},
         {}},
        {"the picker throws",
         [] { return QList<PickedFile>{}; },
         QStringLiteral("dialog crashed"),
         {},
         QStringLiteral("file_upload_error"),
         {"IntakeTestHostNotifier: attachment pick failed: dialog crashed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the queue and the error are cleared here. The server's
        // upload counter keeps running across cases, which is why its value is noted before each
        // pick.
        queue().clear();
        host().clearError();
        const int uploadsBefore = server.uploads;
        dialog.picker->answer = c.answer();
        // Set on each pass, with an empty value for most cases, so that a throw cannot carry over
        // from one case to the next.
        dialog.picker->throws = c.throws;
        DevLogCapture log;

        const TaskResult<void> picking = run(host().intake().pickAttachments());
        ASSERT_TRUE(picking.isDone());
        EXPECT_FALSE(picking.hasFailed()) << "a staging failure never leaves the intake";
        EXPECT_TRUE(dialog.picker->extensionsAsked.isEmpty()) << "any file type";
        EXPECT_EQ(queuedNames(), c.queued);
        EXPECT_EQ(state().error, c.error);
        EXPECT_EQ(stagingLines(log), c.logLines);

        ASSERT_TRUE(spinUntil([this] { return allSettled(); }));
        // Counts the uploads of this case alone. Skipped entries must not have reached the server.
        EXPECT_EQ(server.uploads - uploadsBefore, c.queued.size());
        for (const UploadedFile& file : state().files) {
            EXPECT_EQ(file.uploadStatus, UploadStatus::completed)
                << file.errorMessage.value_or(QString()).toStdString();
            EXPECT_EQ(file.source, FileSource::file);
        }
    }
    // Requests pile up over all the cases, so this covers the type sent for each upload begun in
    // the test. The check for an empty list keeps the loop from passing without looking at
    // anything.
    const QList<FakeHttpRequest> inits = h.backend.requestsTo(UploadWiring::initPath);
    ASSERT_FALSE(inits.isEmpty());
    for (const FakeHttpRequest& init : inits) {
        EXPECT_EQ(init.jsonObject().value("type"), "work_request");
    }
}

TEST_F(AttachmentIntakeTest, ThreePickedFilesArePendingAtOnceAndUploadSideBySide) {
    // Uploads get no answer before acceptAll, so the checks in between see a queue in which
    // nothing can have finished.
    HeldUploads held(h.backend);
    dialog.picker->answer = {picked("a.pdf"), picked("b.png"), picked("c.txt")};
    const TaskResult<void> picking = run(host().intake().pickAttachments());
    ASSERT_TRUE(picking.isDone());
    // The pick is over before any upload has: all three are in the queue, none done.
    EXPECT_EQ(queuedNames(), (QStringList{"a.pdf", "b.png", "c.txt"}));
    EXPECT_EQ(queue().state().pendingFiles().size(), 3);

    // Three unanswered requests at once are possible only if the uploads run in parallel. A queue
    // that waited for each reply would stop at one name and the spin would give up.
    ASSERT_TRUE(spinUntil([&] { return held.names().size() == 3; })) << "three uploads at once";
    held.acceptAll();
    ASSERT_TRUE(spinUntil([this] { return allSettled(); }));
    EXPECT_EQ(queue().state().completedUploadIds().size(), 3);
}

TEST_F(AttachmentIntakeTest, AHostClosedWhileThePickerIsOpenGetsNothingUploadedOrReported) {
    // The picker waits on this timer, so leaving it unstarted keeps the dialog open until the test
    // calls start(0).
    QTimer gate;
    gate.setSingleShot(true);
    dialog.picker->gate = &gate;
    dialog.picker->answer = {picked("late.pdf")};
    DevLogCapture log;
    // Held in a TaskResult and not passed to run(), which would wait here for a pick that cannot
    // end while the gate is closed.
    TaskResult<void> picking(host().intake().pickAttachments());
    ASSERT_EQ(dialog.picker->opened, 1);

    // The editor closes: nothing listens to the host or its queue any more.
    hosting.reset();
    idle();
    // exists() asks without creating. Reading the provider would build the host again and hide
    // that it was disposed.
    ASSERT_FALSE(h.container.exists(intakeTestHostProvider));
    gate.start(0);
    ASSERT_TRUE(spinUntil([&] { return picking.isDone(); }));
    // Spins on after the task has ended, so that an upload begun late would reach the server
    // before the counts are read.
    spinUntil([] { return false; }, 50);

    EXPECT_EQ(server.inits, 0);
    EXPECT_TRUE(h.backend.requestsTo(UploadWiring::initPath).isEmpty());
    EXPECT_TRUE(stagingLines(log).isEmpty());
    EXPECT_FALSE(
        h.container.exists(attachmentUploadNotifierProvider(IntakeTestHostNotifier::uploadKey)));

    // The same throw after the host went is logged, never reported.
    hosting.emplace(h.container.listen(intakeTestHostProvider, [] {}));
    QTimer second;
    second.setSingleShot(true);
    dialog.picker->gate = &second;
    dialog.picker->throws = QStringLiteral("dialog crashed");
    TaskResult<void> failing(host().intake().pickAttachments());
    hosting.reset();
    idle();
    second.start(0);
    ASSERT_TRUE(spinUntil([&] { return failing.isDone(); }));
    // The exception is caught inside the intake even with the host gone, so the task ends normally
    // and the log line is its trace.
    EXPECT_FALSE(failing.hasFailed());
    // The same capture has been running since the first pick, so one line in total also shows that
    // the quiet close logged nothing.
    EXPECT_EQ(stagingLines(log),
              QStringList{"IntakeTestHostNotifier: attachment pick failed: dialog crashed"});
}

TEST_F(AttachmentIntakeTest, ADropStagesTheFilesFoundAndSkipsTheRest) {
    QDir(dirs.root()).mkdir(QStringLiteral("album"));
    struct Case {
        const char* what;
        QStringList paths;
        QStringList queued;
    };
    // Folders, missing files and empty paths drop out singly while the rest of the drop goes on.
    // z.txt staying ahead of a.txt rules out sorting by name.
    const Case cases[] = {
        {"a folder and a file", {dirs.filePath("album"), writeFile("PHOTO.JPG")}, {"PHOTO.JPG"}},
        {"missing paths",
         {dirs.filePath("gone.pdf"), QString(), writeFile("kept.pdf")},
         {"kept.pdf"}},
        {"nothing left", {dirs.filePath("album"), dirs.filePath("gone.pdf")}, {}},
        {"in the order dropped", {writeFile("z.txt"), writeFile("a.txt")}, {"z.txt", "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue().clear();
        DevLogCapture log;
        const TaskResult<void> dropping = run(host().intake().dropAttachments(c.paths));
        ASSERT_TRUE(dropping.isDone());
        EXPECT_EQ(queuedNames(), c.queued);
        EXPECT_EQ(state().error, std::nullopt) << "skipped without a message";
        EXPECT_TRUE(stagingLines(log).isEmpty());
        ASSERT_TRUE(spinUntil([this] { return allSettled(); }));
    }
}

TEST_F(AttachmentIntakeTest, APastedImageIsWrittenPrivatelyAndTextIsLeftToTheField) {
    // Only text: no image, so the paste scope pastes the text.
    putTextOnPasteboard();
    TaskResult<bool> text = run(host().intake().pasteImage());
    ASSERT_TRUE(text.isDone());
    // False tells the caller that there was no image to take, which leaves it free to paste the
    // text.
    EXPECT_FALSE(text.get());
    EXPECT_TRUE(state().files.isEmpty());
    EXPECT_EQ(state().error, std::nullopt);

    putImageOnPasteboard();
    TaskResult<bool> image = run(host().intake().pasteImage());
    ASSERT_TRUE(image.isDone());
    EXPECT_TRUE(image.get());
    ASSERT_EQ(state().files.size(), 1);
    // Refers into the current state, so it is used before the spin below, during which the upload
    // may replace the entry. The status check after the spin fetches the file again.
    const UploadedFile& staged = state().files.first();
    // The name shown is plain image.png, while the file on disk is called image_ plus something
    // more, so the two are checked separately.
    EXPECT_EQ(staged.fileName, "image.png");
    const QFileInfo written(staged.filePath);
    EXPECT_EQ(written.absolutePath(), appTemporaryDirectory());
    EXPECT_NE(written.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_TRUE(written.fileName().startsWith("image_")) << written.fileName().toStdString();
    EXPECT_TRUE(written.fileName().endsWith(".png"));
    EXPECT_EQ(written.size(), pngBytes().size());
    // The mask keeps the read bits for group and others, and zero means neither of them may open
    // the pasted image.
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"image_*"}, QDir::Files).isEmpty())
        << "nothing in the shared temporary folder";
    ASSERT_TRUE(spinUntil([this] { return allSettled(); }));
    EXPECT_EQ(state().files.first().uploadStatus, UploadStatus::completed);
}

TEST_F(AttachmentIntakeTest, APasteWithoutAPrivateFolderWritesNothingAndReportsTheFailure) {
    // Someone else's link where the private folder belongs: it cannot be made private.
    const QString folder = appTemporaryDirectory();
    // QDir takes an empty path as the current directory, which the recursive removal on the next
    // line must not reach.
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QDir(dirs.root()).mkdir(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(dirs.filePath("elsewhere"), folder));
    putImageOnPasteboard();
    DevLogCapture log;

    TaskResult<bool> pasting = run(host().intake().pasteImage());
    ASSERT_TRUE(pasting.isDone());
    // The result says whether an image was found, not whether it was staged. The failure is
    // reported through the state's error.
    EXPECT_TRUE(pasting.get()) << "there was an image, so the text paste does not run";
    EXPECT_TRUE(state().files.isEmpty());
    EXPECT_EQ(state().error, "file_upload_error");
    const QStringList lines = stagingLines(log);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(
        lines.first().startsWith("IntakeTestHostNotifier: pasted image could not be staged: "))
        << lines.first().toStdString();
    // The folder behind the link is still empty, so nothing was written through it.
    EXPECT_TRUE(QDir(dirs.filePath("elsewhere")).isEmpty());
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"image_*"}, QDir::Files).isEmpty());
    // Removes the link and not the folder it points to, which frees the path for the tests that
    // follow.
    QFile::remove(folder);
}

TEST_F(AttachmentIntakeTest, RetryAndRemoveActOnTheQueuesFile) {
    // n counts the uploads, so the first to arrive is refused with a 422 and later ones, the retry
    // among them, are stored.
    server.uploadReply = [](int n, const FakeHttpRequest&) {
        return n == 1
                   ? FakeHttpReply::json(422, QJsonObject{{"failed_reason", "extension_blocked"}})
                   : FakeHttpReply::json(
                         200, QJsonObject{{"upload_id", "up-retried"}, {"status", "stored"}});
    };
    dialog.picker->answer = {picked("flaky.pdf"), picked("other.pdf")};
    run(host().intake().pickAttachments());
    ASSERT_TRUE(spinUntil([this] { return allSettled(); }));
    ASSERT_EQ(state().files.size(), 2);
    // Found by status, because uploads running side by side leave open which file came first. It
    // is a copy, since the list changes during the retry and the id is needed again for the
    // removal.
    const UploadedFile failed =
        *std::find_if(state().files.cbegin(), state().files.cend(),
                      [](const UploadedFile& f) { return f.uploadStatus == UploadStatus::failed; });
    const int initsBefore = server.inits;

    host().intake().retryAttachment(failed.id);
    ASSERT_TRUE(spinUntil([this] { return allSettled() && server.inits > 0; }));
    // A retry starts over with a new init request and does not just send the file again, so the
    // count has to grow.
    EXPECT_GT(server.inits, initsBefore);
    for (const UploadedFile& file : state().files) {
        EXPECT_EQ(file.uploadStatus, UploadStatus::completed);
    }
    EXPECT_EQ(h.backend.requestsTo(UploadWiring::initPath).last().jsonObject().value("type"),
              "work_request");

    // The id noted before the retry still names the file: a retry reuses its entry, and removing
    // it takes the queue from two files to one.
    host().intake().removeAttachment(failed.id);
    EXPECT_EQ(state().files.size(), 1);
}

// The host's page: the field's dropzone and paste scope go to the intake.
TEST_F(AttachmentIntakeTest, TheFieldHandsADropAndAPasteToTheIntake) {
    Q_UNUSED(h);
    // A local is destroyed before the fixture's members, so the page, a child of this window, goes
    // while h.container still exists.
    QWidget window;
    new QVBoxLayout(&window);
    new AppLocalizationsScope(&window);
    auto* page = new IntakeTestHostPage(h.container, &window);
    window.layout()->addWidget(page);
    window.resize(700, 500);
    window.show();
    // Lets the layout run, so that the dropzone has its real size when its centre is worked out
    // below.
    QApplication::processEvents();

    QDir(dirs.root()).mkdir(QStringLiteral("folder"));
    const QString file = writeFile("dropped.pdf");
    // The events below point to this object without owning it, so it has to outlive both of them.
    QMimeData mime;
    // A folder, a local file and a remote address. Just the local file may be staged, so the queue
    // grows by one and not by three.
    mime.setUrls({QUrl::fromLocalFile(dirs.filePath("folder")), QUrl::fromLocalFile(file),
                  QUrl("https://files.example/remote.png")});
    attachment_field::Dropzone* zone = page->field()->dropzone();
    const QPoint centre = zone->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the hover state can be checked straight
    // away.
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(zone->isHovered());
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    EXPECT_FALSE(zone->isHovered());
    // Staging goes on after the drop event has returned, so the file is waited for.
    ASSERT_TRUE(spinUntil([this] { return state().files.size() == 1; }));
    EXPECT_EQ(queuedNames(), QStringList{"dropped.pdf"});
    // The page shows the queue's file under the dropzone.
    ASSERT_TRUE(spinUntil([page] { return page->field() && page->field()->preview(); }));

    // Command or Control + V with an image pastes it as a file.
    putImageOnPasteboard();
    page->field()->setFocus();
    // Qt reports the Command key as ControlModifier on macOS, so this one event stands for both
    // shortcuts.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(page->field(), &press);
    ASSERT_TRUE(spinUntil([this] { return state().files.size() == 2; }));
    EXPECT_EQ(queuedNames(), (QStringList{"dropped.pdf", "image.png"}));
    // Lets the uploads finish before the window and the fixture are torn down.
    ASSERT_TRUE(spinUntil([this] { return allSettled(); }));
}
