/*
 * Drives the image viewer's action bar through mouse clicks and reads back its buttons, progress
 * text, toasts and saved files. A click starts work in a notifier, which fetches the photo from a
 * loopback server. The server parks its responder in `held`, so a test can inspect the busy state
 * before it sends a reply, then spin the event loop until the bar has changed. Bars refer to the
 * fixture's container, zoom and window, so these must outlive each bar. Saved copies are recorded
 * by attachment id while actions are shared by file URL, which is why looping tests vary the id.
 */
#include "base_repositories/local_persistence/app_database.h"
#include "common_widget/photo_view/photo_view_controller.h"
#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"
#include "features/attachment/presentation/offered/attachment_action_notifier.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/image_viewer/image_action_bar.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "features/photo_geotag/presentation/providers/photo_geotag_providers.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"
#include "utils/files/command_runner.h"

#include "api_harness.h"
#include "recording_toasts.h"
#include "test_dirs.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// 2.4 × 1,048,576 is 2,516,582.4, so this whole number of bytes is shown as "2.4 MB" when a
// megabyte counts as 1024 × 1024. The progress texts below depend on it.
constexpr qint64 kTwoPointFourMegabytes = 2'516'582;

// Encodes a small solid image in memory. Repeated calls give equal bytes, so a test can send one
// result from the server and compare a saved or cached file with another. QBuffer writes straight
// into `bytes`, so nothing has to be flushed before the return.
QByteArray barPngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bar in a real window over the real action notifier, download records (SQLite) and a
// loopback file server whose replies a test can hold back.
class ImageActionBarTest : public ::testing::Test {
protected:
    // Builds the pieces in the order they depend on each other: the database in the temporary
    // folder, the container that overrides its providers with it, then the window that will hold
    // the bars. ASSERT_TRUE comes first because no database can be opened without a valid folder.
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                appDatabaseProvider.overrideWithValue(database),
                attachmentRemoteDataSourceProvider.overrideWith(
                    [this](Ref&) -> std::shared_ptr<AttachmentRemoteDataSource> {
                        // The real data source is kept and only pointed at the harness's service,
                        // so downloads in these tests go through actual requests and replies.
                        return std::make_shared<AttachmentRemoteDataSourceImpl>(*api.service);
                    }),
                isConversationConfidentialProvider.overrideWith(
                    [](Ref&, const QString& slug) { return slug == QStringLiteral("secret"); }),
                // The file server holds its replies for the actions' tests; a remote photo's
                // location (a file cache download, tested with the geotag feature) stays out.
                photoLocationProvider.overrideWith([](const QString& key) {
                    return std::make_unique<PhotoLocationNotifier>(
                        key.startsWith(QLatin1String("http")) ? QString() : key);
                }),
            },
            &api.time);
        // These setters are static and receive raw pointers to fixture members. TearDown has to
        // clear them, or the next toast after this test would reach a destroyed object.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        window = std::make_unique<QWidget>();
        new AppLocalizationsScope(window.get());
        // At this width the bar shows its zoom buttons; the zoom test later narrows the window to
        // 700 to see them disappear.
        window->resize(1280, 800);
        // The handler only remembers the responder and answers nothing. A request for the photo
        // therefore stays pending until the test calls send() on `held`, which keeps the progress
        // state on screen for as long as the checks need it.
        api.backend.onDeferred(
            "GET", QStringLiteral("/img/photo.png"),
            [this](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    }
    // Toast state is cleaned while the overlay and time source are still installed, and only then
    // are both pointers cleared. The window goes before the container because the bars in it were
    // built with a reference to that container.
    void TearDown() override {
        api.time.advance(60'000);
        for (const char* text : {"Image copied", "Failed to copy image", "File download failed",
                                 "File saved successfully", "Could not open folder"}) {
            // The call is static, so what it records outlasts this fixture. Each toast text
            // checked in these tests gets a slot dated at the epoch, so a toast from one test does
            // not count as a recent duplicate in the next. A test that expects a new text should
            // add it to the list.
            AppToast::reserveDedupSlot(QLatin1String(text),
                                       QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        }
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        // Deleting the window here also deletes any bar still in it. It cannot be left to the
        // member destructors: `zoom` is declared after `window` and would be destroyed first,
        // while bars still hold a pointer to it.
        window.reset();
        container.reset();
    }

    // Gives every test the same id and URL, so a test that shows several bars must change the id
    // itself. An empty `size` stands for a photo whose size is not known.
    Attachment photo(std::optional<qint64> size = kTwoPointFourMegabytes) const {
        Attachment a;
        a.id = QStringLiteral("img-1");
        a.type = AttachmentType::image;
        a.fileName = QStringLiteral("holiday.png");
        a.fileUrl = api.url(QStringLiteral("/img/photo.png"));
        a.size = size;
        return a;
    }

    // The bar becomes a child of the window, which deletes it at the latest in TearDown; loops
    // delete it sooner. Exposure is checked with EXPECT because gtest's ASSERT macros return
    // without a value and cannot be used in a function that returns one.
    ImageActionBar* showBar(const Attachment& attachment, std::optional<QString> slug = {},
                            std::optional<QString> expiring = {}, bool allowEdit = true) {
        auto* bar = new ImageActionBar(*container, attachment, std::move(slug), allowEdit,
                                       std::move(expiring), &zoom, window.get());
        bar->move(10, 10);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return bar;
    }

    // The shown control of that name (replaced ones linger hidden until deleted).
    template <class T = QAbstractButton> T* find(ImageActionBar* bar, const char* name) {
        for (T* found : bar->findChildren<T*>(QLatin1String(name))) {
            // isVisibleTo(bar) asks whether the control would show if the bar did, so the answer
            // does not depend on the state of the window. A null result means that the control is
            // not offered at the moment, and tests use it in that sense. Search again after a
            // state change, since an earlier pointer may belong to a replaced control.
            if (found->isVisibleTo(bar)) {
                return found;
            }
        }
        return nullptr;
    }

    TestDirs dirs;
    ApiHarness api;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    ViewerZoom zoom;
    // A QPointer turns null when the responder is deleted, so waits check it before they call
    // isOpen(). Each new request for the photo replaces the previous responder.
    QPointer<FakeHttpResponder> held;
};

// Follows one save from click to finished file, once with a known size and once without, where a
// dash takes the place of the number.
TEST_F(ImageActionBarTest, SavingShowsItsProgressThenOffersTheDownloadFolder) {
    struct Case {
        std::optional<qint64> size;
        const char* progress;
    };
    const Case cases[] = {{kTwoPointFourMegabytes, "Downloading a 2.4 MB image. Please wait..."},
                          {std::nullopt, "Downloading a — image. Please wait..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        Attachment attachment = photo(c.size);
        // Both rounds share one container and database, and saved copies are looked up by id. The
        // ids become "img-12516582" and "img-10"; with equal ids the second bar would find the
        // first round's copy and offer the folder button instead of saving.
        attachment.id += QString::number(c.size.value_or(0));
        ImageActionBar* bar = showBar(attachment);
        QAbstractButton* save = find(bar, "saveImageButton");
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(find(bar, "openDownloadFolderButton"), nullptr);

        QTest::mouseClick(save, Qt::LeftButton);
        // Once the request is open the download has begun but cannot finish, so the checks down to
        // send() see a stable busy state.
        ASSERT_TRUE(spinUntil([&] { return held && held->isOpen(); }));
        EXPECT_EQ(bar->progressText(), QString::fromUtf8(c.progress));
        auto* pill = find<QWidget>(bar, "imageActionPill");
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->toolTip(), QString::fromUtf8(c.progress));
        EXPECT_EQ(find(bar, "saveImageButton"), nullptr) << "the pill takes the save slot";
        EXPECT_NE(find(bar, "rotateButton"), nullptr);
        EXPECT_NE(find(bar, "closeViewerButton"), nullptr);

        held->send(FakeHttpReply::bytes(200, barPngBytes(), "image/png"));
        ASSERT_TRUE(spinUntil([&] { return find(bar, "openDownloadFolderButton") != nullptr; }));
        QAbstractButton* reveal = find(bar, "openDownloadFolderButton");
        EXPECT_EQ(reveal->toolTip(), QStringLiteral("Open download folder"));
        EXPECT_EQ(find(bar, "saveImageButton"), nullptr);
        EXPECT_TRUE(bar->progressText().isEmpty());
        // The path is read from the provider because the file name is chosen during the save. The
        // file is then opened to prove that the served bytes reached the disk.
        const std::optional<QString> saved =
            container->read(fileDownloadProvider(attachment.id)).savedPath;
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(saved->endsWith(QStringLiteral(".png"))) << saved->toStdString();
        QFile file(*saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), barPngBytes());
        EXPECT_TRUE(toasts.texts().contains(QStringLiteral("File saved successfully")));
        // The next bar has the same file URL and so the same action notifier. Deleting this one
        // leaves a single bar reacting to it.
        delete bar;
    }
}

// Runs a good copy, a failed copy and a failed save on one bar. Each must end with the notifier
// back in its default state, so that an outcome already announced is not pending when the next
// action starts.
TEST_F(ImageActionBarTest, CopyingShowsItsProgressAndEachOutcomeIsAnnouncedOnce) {
    ImageActionBar* bar = showBar(photo());
    AttachmentActionNotifier& actions = container->read(attachmentActionProvider(photo().fileUrl));

    // The copy is started on the notifier, not through the bar. The bar still shows the progress
    // because it follows the notifier found under the photo's URL.
    auto copying = actions.copyImageToClipboard();
    ASSERT_TRUE(spinUntil([&] { return held && held->isOpen(); }));
    EXPECT_EQ(bar->progressText(), QStringLiteral("Copying a 2.4 MB image. Please wait..."));
    EXPECT_EQ(find(bar, "saveImageButton"), nullptr);
    held->send(FakeHttpReply::bytes(200, barPngBytes(), "image/png"));
    // A value here means only that the task ran to its end. The failing copy below returns one
    // too, so success is judged by the toasts.
    ASSERT_TRUE(runTask(std::move(copying)).has_value());
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{QStringLiteral("Image copied")});
    EXPECT_EQ(actions.state(), AttachmentActionState{}) << "acknowledged right after its toast";
    EXPECT_NE(find(bar, "saveImageButton"), nullptr) << "the save button is back";

    // A failed copy: an error toast with the reason on its second line.
    auto failing = actions.copyImageToClipboard();
    ASSERT_TRUE(spinUntil([&] { return held && held->isOpen(); }));
    // The request itself succeeds with status 200, but an empty body cannot be decoded as an
    // image. This makes the copy fail after the download, not during it.
    held->send(FakeHttpReply::bytes(200, QByteArray(), "image/png"));
    ASSERT_TRUE(runTask(std::move(failing)).has_value());
    ASSERT_EQ(toasts.texts(ToastKind::error), QStringList{QStringLiteral("Failed to copy image")});
    ASSERT_TRUE(toasts.shown.back().description.has_value());
    EXPECT_FALSE(toasts.shown.back().description->text.isEmpty());
    EXPECT_EQ(actions.state(), AttachmentActionState{});

    // A failed save download.
    QTest::mouseClick(find(bar, "saveImageButton"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return held && held->isOpen(); }));
    held->send(FakeHttpReply::bytes(404, QByteArray("{}"), "application/json"));
    // The progress pill occupies the save slot during the download, so the return of the save
    // button marks the end of the failed attempt. No folder button may appear, since nothing was
    // saved.
    ASSERT_TRUE(spinUntil([&] { return find(bar, "saveImageButton") != nullptr; }));
    EXPECT_TRUE(toasts.texts(ToastKind::error).contains(QStringLiteral("File download failed")));
    EXPECT_EQ(actions.state(), AttachmentActionState{});
    EXPECT_EQ(find(bar, "openDownloadFolderButton"), nullptr);
}

// Two separate reasons block saving: the expiring id in the first case and the confidential slug
// in the second, which the fixture's override recognises. Rotate, zoom and close stay available in
// both.
TEST_F(ImageActionBarTest, WhereSavingIsNotAllowedTheSlotOffersOnlyASavedCopy) {
    struct Case {
        const char* name;
        std::optional<QString> slug;
        std::optional<QString> expiring;
    };
    const Case cases[] = {
        {"another member's self-deleting image", QStringLiteral("open"), QStringLiteral("m-9")},
        {"a confidential conversation", QStringLiteral("secret"), std::nullopt},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attachment attachment = photo();
        // A fresh id for each round, "img-kept-1" and then "img-kept-2", keeps the copy recorded
        // in the first round from showing a folder button at the start of the second.
        attachment.id = QStringLiteral("img-kept-%1").arg(++round);
        ImageActionBar* bar = showBar(attachment, c.slug, c.expiring);
        EXPECT_EQ(find(bar, "saveImageButton"), nullptr);
        EXPECT_EQ(find(bar, "openDownloadFolderButton"), nullptr);
        EXPECT_NE(find(bar, "rotateButton"), nullptr);
        EXPECT_NE(find(bar, "zoomInButton"), nullptr);
        EXPECT_NE(find(bar, "closeViewerButton"), nullptr);

        // A copy saved earlier can still be shown in its folder.
        const QString path = dirs.filePath(QStringLiteral("holiday.png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(barPngBytes());
        file.close();
        // Records the copy directly, as saving through the bar is not possible here. The file is
        // written beforehand so that the recorded path names a real file.
        container->read(savedAttachmentPathProvider(attachment.id)).recordSaved(path);
        ASSERT_TRUE(spinUntil([&] { return find(bar, "openDownloadFolderButton") != nullptr; }));
        EXPECT_EQ(find(bar, "saveImageButton"), nullptr);
        delete bar;
    }
}

// Stands in for the file manager: records what would have been opened.
class RecordingCommandRunner : public CommandRunner {
public:
    // Stores the program as the first entry of the list, followed by its arguments, and returns
    // whatever `outcome` holds at that time. The parameters are taken by value, so the coroutine
    // owns its copies.
    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) override {
        commands << (QStringList{program} + arguments);
        co_return outcome;
    }
    QList<QStringList> commands;
    // Starts as a successful run. A test can replace it between clicks to make later commands
    // fail.
    CommandOutcome outcome{.started = true, .exitCode = 0};
};

TEST_F(ImageActionBarTest, TheDownloadFolderButtonRevealsTheSavedCopy) {
    auto runner = std::make_shared<RecordingCommandRunner>();
    // The runner is installed for the whole process, so the test removes it again at the end. The
    // test keeps its own shared pointer to read the recorded commands and to change the outcome.
    CommandRunner::install(runner);
    const QString path = dirs.filePath(QStringLiteral("holiday-saved.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(barPngBytes());
    file.close();
    ImageActionBar* bar = showBar(photo());
    container->read(savedAttachmentPathProvider(photo().id)).recordSaved(path);
    ASSERT_TRUE(spinUntil([&] { return find(bar, "openDownloadFolderButton") != nullptr; }));

    QTest::mouseClick(find(bar, "openDownloadFolderButton"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !runner->commands.isEmpty(); }));
    // Looks for the folder anywhere in the joined command, so the check does not depend on which
    // program is run or how its arguments are arranged.
    EXPECT_TRUE(runner->commands.first().join(QLatin1Char(' ')).contains(dirs.root()))
        << runner->commands.first().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(toasts.texts().contains(QStringLiteral("Could not open folder")));

    // From here on the command cannot start at all. The bar must report that with an error toast,
    // and the larger command count shows that it did try again.
    runner->outcome = CommandOutcome{.started = false, .exitCode = -1, .error = "no manager"};
    const qsizetype before = runner->commands.size();
    QTest::mouseClick(find(bar, "openDownloadFolderButton"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] {
        return toasts.texts(ToastKind::error).contains(QStringLiteral("Could not open folder"));
    }));
    EXPECT_GT(runner->commands.size(), before);
    CommandRunner::install(nullptr);
}

// The controller gets its scale before the bar exists, so the bar starts at the fit: 0.5 becomes
// the base and counts as zoom 1.0. That is why zooming in is enabled and zooming out is not.
TEST_F(ImageActionBarTest, ZoomButtonsFollowTheScaleAndOnlyDesktopWindowsHaveThem) {
    // The photo view reports its fitted scale at rest.
    zoom.controller()->updateMultiple(QPointF(), 0.5);
    ImageActionBar* bar = showBar(photo());
    QAbstractButton* zoomIn = find(bar, "zoomInButton");
    QAbstractButton* zoomOut = find(bar, "zoomOutButton");
    ASSERT_TRUE(zoomIn && zoomOut);
    EXPECT_EQ(zoomIn->toolTip(), QStringLiteral("Zoom in"));
    EXPECT_EQ(zoomOut->toolTip(), QStringLiteral("Zoom out"));
    EXPECT_TRUE(zoomIn->isEnabled());
    EXPECT_FALSE(zoomOut->isEnabled()) << "nothing to zoom out of at the fitted size";

    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(zoom.scale(), 1.25);
    EXPECT_TRUE(zoomOut->isEnabled());
    // The click has already given 1.25. Seven more steps of 1.25 would reach about 5.96, so the
    // seventh stops at 5.0 and the remaining three change nothing. One step out then gives 5.0 /
    // 1.25 = 4.0.
    for (int i = 0; i < 10; ++i) {
        zoom.zoomIn();
    }
    EXPECT_DOUBLE_EQ(zoom.scale(), 5.0);
    EXPECT_FALSE(zoomIn->isEnabled());
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(zoom.scale(), 4.0);
    EXPECT_TRUE(zoomIn->isEnabled());

    QTest::mouseClick(find(bar, "rotateButton"), Qt::LeftButton);
    EXPECT_EQ(zoom.quarterTurns(), 1);
    EXPECT_EQ(find(bar, "rotateButton")->toolTip(), QStringLiteral("Rotate"));

    // The click only emits the signal; the bar stays alive, which lets the test go on to resize
    // the window with it.
    QSignalSpy closing(bar, &ImageActionBar::closeRequested);
    QTest::mouseClick(find(bar, "closeViewerButton"), Qt::LeftButton);
    EXPECT_EQ(closing.count(), 1);

    // Below the desktop width the zoom buttons go but rotate stays. The bar's maximum width must
    // leave at least 20 of the window's 700 pixels free. processEvents() lets the resize take
    // effect before the controls are searched for again.
    window->resize(700, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(find(bar, "zoomInButton"), nullptr);
    EXPECT_EQ(find(bar, "zoomOutButton"), nullptr);
    EXPECT_NE(find(bar, "rotateButton"), nullptr);
    EXPECT_LE(bar->maximumWidth(), 680);
    window->resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_NE(find(bar, "zoomInButton"), nullptr);
}

// Needs no fixture, since both helpers work on the attachment alone.
TEST(ImageActionBarNames, SavedImagesKeepTheirNameAndExtension) {
    struct Case {
        std::optional<QString> fileName;
        QString fileUrl;
        const char* extension;
        const char* identifier;
    };
    // The file name wins over the URL: "holiday.PNG" gives "png" in lower case although the URL
    // ends in .jpg. Only the last dot splits, so "archive.tar.gif" keeps "archive.tar" as its
    // name. Without a name the URL supplies the extension and "image" the identifier; if the URL
    // has no extension either, "jpg" is used.
    const Case cases[] = {
        {QStringLiteral("holiday.PNG"), QStringLiteral("/f/x.jpg"), "png", "holiday"},
        {QStringLiteral("archive.tar.gif"), QStringLiteral("/f/x"), "gif", "archive.tar"},
        {std::nullopt, QStringLiteral("/f/photo.webp"), "webp", "image"},
        {QString(), QStringLiteral("/f/blob"), "jpg", "image"},
    };
    for (const Case& c : cases) {
        Attachment a;
        a.fileName = c.fileName;
        a.fileUrl = c.fileUrl;
        EXPECT_EQ(image_action_bar::saveFileExtension(a), QLatin1String(c.extension));
        EXPECT_EQ(image_action_bar::saveIdentifier(a), QLatin1String(c.identifier));
    }
}

} // namespace

TEST_F(ImageActionBarTest, EditIsOfferedOnlyForAnEditableImageOfAConversation) {
    struct Case {
        const char* name;
        const char* fileName;
        std::optional<QString> slug;
        std::optional<QString> expiring;
        bool allowEdit;
        bool offered;
    };
    // The first row is the one that offers editing. Every other row changes a single input from
    // it, so a failing row points at the condition that broke. The GIF row changes only the file
    // name; its URL still ends in .png.
    const Case cases[] = {
        {"a photo of a conversation", "holiday.png", QStringLiteral("team"), {}, true, true},
        {"a GIF", "party.gif", QStringLiteral("team"), {}, true, false},
        {"a report or an archive", "holiday.png", QStringLiteral("team"), {}, false, false},
        {"another member's self-deleting image", "holiday.png", QStringLiteral("team"),
         QStringLiteral("m-9"), true, false},
        {"a conversation that forbids downloads",
         "holiday.png",
         QStringLiteral("secret"),
         {},
         true,
         false},
        {"no conversation", "holiday.png", {}, {}, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attachment attachment = photo();
        attachment.id += QString::number(++n);
        attachment.fileName = QString::fromLatin1(c.fileName);
        ImageActionBar* bar = showBar(attachment, c.slug, c.expiring, c.allowEdit);
        QAbstractButton* edit = find(bar, "editImageButton");
        EXPECT_EQ(edit != nullptr, c.offered);
        if (edit) {
            EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit"));
        }
        delete bar;
    }
}

// Editing needs a local file, so the click first fetches the image, then passes it to the composer
// of the conversation and asks the viewer to close.
TEST_F(ImageActionBarTest, EditHandsTheCachedImageToTheComposerAndClosesTheViewer) {
    ImageActionBar* bar = showBar(photo(), QStringLiteral("team"));
    QSignalSpy closed(bar, &ImageActionBar::closeRequested);
    QAbstractButton* edit = find(bar, "editImageButton");
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return held && held->isOpen(); }));
    EXPECT_EQ(bar->progressText(), QStringLiteral("Preparing a 2.4 MB image. Please wait..."));
    EXPECT_EQ(find(bar, "editImageButton"), nullptr) << "hidden while the image is fetched";
    held->send(FakeHttpReply::bytes(200, barPngBytes(), "image/png"));

    // The handoff is looked up by the slug the bar was given. Another slug would give a different
    // notifier, whose state would stay empty.
    ComposerImageHandoffNotifier& handoff =
        container->read(composerImageHandoffProvider(QStringLiteral("team")));
    ASSERT_TRUE(spinUntil([&] { return handoff.state().has_value(); }));
    EXPECT_EQ(closed.count(), 1);
    const QList<ImageEditItem> items = *handoff.state();
    ASSERT_EQ(items.size(), 1);
    const ImageEditItem& item = items.first();
    EXPECT_EQ(item.name, QStringLiteral("holiday.png"));
    EXPECT_EQ(item.source, FileSource::file);
    EXPECT_EQ(item.size, barPngBytes().size());
    EXPECT_FALSE(item.isEdited());
    // The item carries a path, not the bytes. Reading the file proves that the path leads to the
    // image that was served.
    QFile cached(item.path);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), barPngBytes());
    delete bar;
}

TEST_F(ImageActionBarTest, LocationIsOfferedOnlyForAPhotoWithAStamp) {
    struct Case {
        const char* file;
        bool offered;
    };
    const Case cases[] = {
        {"north_two_line_place.jpg", true},
        {"no_gps.jpg", false},
        {"latitude_only.jpg", false},
        {"gps.png", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QStringLiteral(PHOTO_GEOTAG_FIXTURES_DIR "/") + QLatin1String(c.file);
        Attachment attachment = photo();
        attachment.id += QString::number(++n);
        // The local path doubles as the provider key. It does not start with "http", so the
        // fixture's override passes it on unchanged and the location is read from the file without
        // a download.
        attachment.localPath = path;
        ImageActionBar* bar = showBar(attachment, QStringLiteral("team"));
        // The lookup reports a value even when the photo has no usable location, so this wait ends
        // for all four files. Events are then processed to let the bar update; otherwise a missing
        // button could simply mean that it had not appeared yet.
        ASSERT_TRUE(spinUntil(
            [&] { return container->read(photoLocationProvider(path)).state().hasValue(); }));
        QCoreApplication::processEvents();
        QAbstractButton* location = find(bar, "photoLocationButton");
        EXPECT_EQ(location != nullptr, c.offered);
        if (location) {
            EXPECT_EQ(location->toolTip(), QStringLiteral("Location"));
        }
        delete bar;
    }
}
