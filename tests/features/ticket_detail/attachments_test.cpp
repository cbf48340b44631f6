#include "ticket_detail_fixture.h"

#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/images/image_cache_provider.h"
#include "features/attachment/domain/entities/attachment_download_job.h"
#include "features/attachment/domain/entities/attachment_download_state.h"
#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "features/attachment/domain/repositories/downloaded_attachment_repository.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/document/presentation/offered/document_viewer.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_viewer.h"
#include "held_image_cache.h"
#include "shared/env.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoroSignal>

#include <gtest/gtest.h>

using attachment_list::Tile;
using attachment_list::TileAction;
using attachment_viewer::Disc;
using attachment_viewer::Preview;
using attachment_viewer::ViewerPage;

namespace {

// Records the jobs asked for; nothing downloads.
class RecordingDownloadQueue final : public AttachmentDownloadQueue {
public:
    // A QCoro task starts running at once, so the id is already recorded when enqueue returns. The
    // false result and the state that never changes keep any download from appearing to progress.
    QCoro::Task<bool> enqueue(AttachmentDownloadJob job) override {
        jobs.append(job.attachmentId);
        co_return false;
    }
    void pause(const QString&) override {}
    void acknowledgeOutcomes(const QList<AttachmentDownloadOutcome>&) override {}
    QCoro::Task<void> abandonAll() override { co_return; }
    const AttachmentDownloadQueueState& state() const override { return state_; }
    // The listener is dropped because the state here never changes, so there is nothing to report.
    void setStateListener(StateListener) override {}

    QStringList jobs;

private:
    AttachmentDownloadQueueState state_;
};

// Saved files by attachment id, in memory.
class SavedFiles final : public DownloadedAttachmentRepository {
public:
    QCoro::Task<void> recordDownload(QString id, QDateTime, QString path) override {
        paths.insert(id, path);
        co_return;
    }
    // The id is taken by value, so the coroutine keeps its own copy while it is suspended. A
    // reference could outlive the caller's string.
    QCoro::Task<std::optional<QString>> findExistingDownloadPath(QString id) override {
        // Answers later, as the database does.
        QTimer later;
        // A single-shot timer of 0 ms fires on the next turn of the event loop. Callers therefore
        // see no answer straight away, and a test has to wait for the result.
        later.setSingleShot(true);
        later.start(0);
        co_await qCoro(&later, &QTimer::timeout);
        // The lookup happens after the wait, so a path added in the meantime is found as well.
        co_return paths.contains(id) ? std::optional<QString>(paths.value(id)) : std::nullopt;
    }
    QCoro::Task<void> clearAll() override {
        paths.clear();
        co_return;
    }
    QHash<QString, QString> paths;
};

// Notes which attachment was to be shown and opens no window, so a tap on a document can be
// checked by its id.
class RecordingLauncher final : public DocumentViewerLauncher {
public:
    void show(QWidget*, ProviderContainer&, const Attachment& attachment,
              const DocumentViewerOptions&) override {
        opened.append(attachment.id);
    }
    QStringList opened;
};

struct AttachmentWorld {
    std::shared_ptr<HeldImageCache> images = std::make_shared<HeldImageCache>();
    std::shared_ptr<RecordingDownloadQueue> queue = std::make_shared<RecordingDownloadQueue>();
    std::shared_ptr<SavedFiles> saved = std::make_shared<SavedFiles>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();

    std::vector<ProviderOverride> overrides() const {
        // Each pointer is converted to its interface type first, because the providers deal in the
        // interfaces and not in the recording classes.
        return {imageCacheProvider.overrideWithValue(std::shared_ptr<ImageCache>(images)),
                attachmentDownloadQueueProvider.overrideWithValue(
                    std::shared_ptr<AttachmentDownloadQueue>(queue)),
                downloadedAttachmentRepositoryProvider.overrideWithValue(
                    std::shared_ptr<DownloadedAttachmentRepository>(saved)),
                documentViewerLauncherProvider.overrideWithValue(
                    std::shared_ptr<DocumentViewerLauncher>(launcher))};
    }
};

AttachmentModel remote(const QString& id, const QString& name, const QString& url) {
    Attachment attachment;
    attachment.id = id;
    attachment.fileName = name;
    attachment.fileUrl = url;
    return AttachmentModel(attachment);
}

// The server file and the preview address are independent, and the tests rely on each combination.
// A preview alone can be viewed but not downloaded, a server file alone can be downloaded or
// opened as a document, and with neither the tile does nothing.
RequestTicketAttachment file(const QString& id, const QString& name,
                             std::optional<AttachmentModel> server,
                             std::optional<QString> preview = std::nullopt) {
    RequestTicketAttachment attachment;
    attachment.id = id;
    attachment.name = name;
    attachment.sizeLabel = QStringLiteral("2 KB");
    attachment.previewUrl = std::move(preview);
    attachment.attachment = std::move(server);
    return attachment;
}

// Sets the content host for as long as the object lives. The destructor also runs when a failed
// ASSERT leaves the test early, so the override cannot leak into the next test.
struct ContentHost {
    ContentHost() { Env::setOverrideForTesting(QStringLiteral("CONTENT_HOST"), "cdn.example"); }
    ~ContentHost() { Env::clearOverridesForTesting(); }
};

} // namespace

TEST(RequestTicketAttachmentViewerTest, OnlyAStagedLocalFileIsReadFromDisk) {
    ContentHost host;
    QTemporaryDir dir;
    const QString staged = dir.filePath("staged.png");
    // A real picture is written to disk so that the staged path names a file that exists and can
    // be decoded.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(staged));
    AttachmentWorld world;
    TicketDetailScreen s(1280, world.overrides());
    struct Case {
        const char* name;
        RequestTicketAttachment attachment;
        bool localFile;
        QString fetched;
    };
    RequestTicketAttachment stagedFile = file("l-1", "staged.png", std::nullopt, staged);
    // The local path is what marks a file as staged by the user. The other cases have only a
    // preview address, and however that address looks, it must not lead to a read from disk.
    stagedFile.localPath = staged;
    // An https address is fetched unchanged. Anything else the server sends is treated as a stored
    // path and put behind the content host, and that includes a file address, which thereby turns
    // into a harmless web request.
    const std::vector<Case> cases = {
        {"a file address from the server",
         file("a-1", "passwd", std::nullopt, QStringLiteral("file:///etc/passwd")), false,
         "https://cdn.example/tolvik-ai-chat/file:///etc/passwd"},
        {"a stored path", file("a-2", "a.png", std::nullopt, QStringLiteral("uploads/a.png")),
         false, "https://cdn.example/tolvik-ai-chat/uploads/a.png"},
        {"a secure address",
         file("a-3", "b.png", std::nullopt, QStringLiteral("https://files.example/b.png")), false,
         "https://files.example/b.png"},
        {"the user's staged file", stagedFile, true, QString()},
    };
    for (const Case& c : cases) {
        auto* preview =
            new Preview(s.container, attachment_viewer::previewSourceOf(c.attachment), s.home);
        preview->resize(200, 200);
        EXPECT_EQ(preview->showsLocalFile(), c.localFile) << c.name;
        // An empty expected address stands for a picture that comes from disk, so no network image
        // may exist.
        if (c.fetched.isEmpty()) {
            EXPECT_EQ(preview->networkImage(), nullptr) << c.name;
        } else {
            // An ASSERT, because the next line dereferences the image.
            ASSERT_NE(preview->networkImage(), nullptr) << c.name;
            EXPECT_EQ(preview->networkImage()->fullUrl(), c.fetched) << c.name;
            // The cache was asked for exactly this address, so the address shown by the widget is
            // also the one it fetches.
            EXPECT_TRUE(world.images->entries.contains(c.fetched)) << c.name;
        }
        delete preview;
    }
}

TEST(RequestTicketAttachmentViewerTest, TheDownloadDiscFollowsTheSavedCopyAndIsGreyWithoutAFile) {
    AttachmentWorld world;
    TicketDetailScreen s(1280, world.overrides());
    // There is a preview to look at but no server file behind it, so the download disc is grey and
    // inert while the close disc is unaffected.
    auto* bare = new ViewerPage(
        s.container, file("p-1", "photo.png", std::nullopt, QStringLiteral("https://x/p.png")),
        [] {}, s.home);
    s.place(bare, 1200);
    EXPECT_TRUE(bare->downloadDisc()->isInert());
    EXPECT_EQ(bare->downloadDisc()->iconColor(), QColor(0xFFBDBDBD));
    EXPECT_EQ(bare->downloadDisc()->tooltip(), "Download");
    EXPECT_EQ(bare->closeDisc()->tooltip(), "Close");

    // The saved copy is stored under the server's id "srv-2", not the list id "p-2", and before
    // the page is built, so the page finds it on its first lookup.
    world.saved->paths.insert("srv-2", "/tmp/photo.png");
    auto* kept = new ViewerPage(
        s.container,
        file("p-2", "photo.png", remote("srv-2", "photo.png", "https://x/p.png"),
             QStringLiteral("https://x/p.png")),
        [] {}, s.home);
    s.place(kept, 1200);
    // The store answers on a later turn of the event loop, so the tooltip changes only after the
    // page is already shown.
    ASSERT_TRUE(QTest::qWaitFor(
        [kept] { return kept->downloadDisc()->tooltip() == "Open download folder"; }));
    EXPECT_FALSE(kept->downloadDisc()->isInert());
    // The image in at most 702 × 702, 48 from the edges.
    kept->setFixedSize(1200, 900);
    EXPECT_EQ(kept->imageRect().size(), QSize(702, 702));
    // Now the width decides: 500 less 2 × 48 is 404. The area stays square, so the height follows
    // it down.
    kept->setFixedSize(500, 900);
    EXPECT_EQ(kept->imageRect().size(), QSize(404, 404));
}

TEST(RequestTicketAttachmentViewerTest, ATapOutsideTheImageClosesItAndWheelZoomStopsAtFour) {
    AttachmentWorld world;
    TicketDetailScreen s(1280, world.overrides());
    int closes = 0;
    auto* page = new ViewerPage(
        s.container, file("p-1", "photo.png", std::nullopt, "https://x/p.png"),
        [&closes] { ++closes; }, s.home);
    s.place(page, 1200);
    page->resize(1200, 900);
    // A tap on the image itself must not close the page.
    QTest::mouseClick(page, Qt::LeftButton, {}, page->imageRect().center());
    EXPECT_EQ(closes, 0);
    // A delta of 120 is one notch of an ordinary wheel. Twenty notches are enough to run into the
    // limit, and the zoom must then stand exactly on it.
    for (int i = 0; i < 20; ++i) {
        QWheelEvent wheel(QPointF(page->imageRect().center()), page->mapToGlobal(QPointF()),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        // sendEvent delivers the event before it returns and does not take ownership, so a wheel
        // event on the stack is fine.
        QApplication::sendEvent(page, &wheel);
    }
    EXPECT_DOUBLE_EQ(page->zoom(), ViewerPage::kMaxZoom);
    // The page is still fully zoomed in here, and a tap near its lower left corner must count as
    // outside the image all the same.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 850));
    EXPECT_EQ(closes, 1);
}

TEST(RequestTicketAttachmentTileTest, ATapRoutesByPreviewServerFileAndKind) {
    AttachmentWorld world;
    TicketDetailScreen s(1280, world.overrides());
    struct Case {
        const char* name;
        RequestTicketAttachment attachment;
        TileAction action;
        bool indicator;
    };
    // Rows 0, 1, 3 and 6 are used again by index further down, so new rows belong at the end. A
    // preview goes first and opens the image viewer. Without one the file name decides, in any
    // letter case: "report.PDF" counts as a PDF although its address has no extension. A kind the
    // document viewer does not take, such as a zip, is downloaded.
    const std::vector<Case> cases = {
        {"preview",
         file("t-1", "photo.png", remote("s-1", "photo.png", "https://x/1.png"),
              QStringLiteral("https://x/1.png")),
         TileAction::viewer, true},
        {"no server attachment", file("t-2", "draft.pdf", std::nullopt), TileAction::none, false},
        {"purged", file("t-3", "old.png", std::nullopt), TileAction::none, false},
        {"upper-case PDF", file("t-4", "report.PDF", remote("s-4", "report.PDF", "https://x/4")),
         TileAction::documentViewer, true},
        {"docx", file("t-5", "memo.docx", remote("s-5", "memo.docx", "https://x/5.docx")),
         TileAction::documentViewer, true},
        {"video", file("t-6", "clip.mp4", remote("s-6", "clip.mp4", "https://x/6.mp4")),
         TileAction::documentViewer, true},
        {"zip", file("t-7", "bundle.zip", remote("s-7", "bundle.zip", "https://x/7.zip")),
         TileAction::download, true},
    };
    for (const Case& c : cases) {
        auto* tile = new Tile(s.container, c.attachment, s.home);
        EXPECT_EQ(tile->action(), c.action) << c.name;
        // The indicator follows the server file, so even a tile that opens a viewer has one, while
        // a tile with nothing to download has none.
        EXPECT_EQ(tile->downloadIndicator() != nullptr, c.indicator) << c.name;
        EXPECT_EQ(tile->isTappable(), c.action != TileAction::none) << c.name;
        delete tile;
    }

    // From here on the taps are real. The launcher must receive the server's id "s-4", not the
    // tile's "t-4".
    auto* pdf = new Tile(s.container, cases[3].attachment, s.home);
    s.place(pdf, 300);
    QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(world.launcher->opened, QStringList{"s-4"});

    auto* none = new Tile(s.container, cases[1].attachment, s.home);
    s.place(none, 300);
    QTest::mouseClick(none, Qt::LeftButton, {}, QPoint(20, 20));
    // This has to come before the zip is tapped, since the same queue is used throughout. It also
    // shows that the PDF tap queued no download.
    EXPECT_TRUE(world.queue->jobs.isEmpty());
    EXPECT_EQ(s.shown<ViewerPage>(), nullptr);

    auto* zip = new Tile(s.container, cases[6].attachment, s.home);
    s.place(zip, 300);
    QTest::mouseClick(zip, Qt::LeftButton, {}, QPoint(20, 20));
    // The queue holds exactly one job, so neither the PDF nor the empty tile added anything.
    EXPECT_EQ(world.queue->jobs, QStringList{"s-7"});
    // Once saved, a tap reveals the copy instead of downloading again.
    s.container.read(savedAttachmentPathProvider("s-7")).recordSaved("/tmp/bundle.zip");
    // The indicator learns of the saved path through the provider and not from the tile, so its
    // look may change only after some turns of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([zip] {
        return zip->downloadIndicator()->look() == AttachmentDownloadIndicator::Look::saved;
    }));
    // Recording through the provider also writes to the store, again under the server's id.
    EXPECT_EQ(world.saved->paths.value("s-7"), "/tmp/bundle.zip");

    auto* photo = new Tile(s.container, cases[0].attachment, s.home);
    s.place(photo, 300);
    QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(20, 20));
    // The viewer opens asynchronously, and it closes the same way, so both are awaited. Taking the
    // pointer before the wait succeeds would give null.
    ASSERT_TRUE(QTest::qWaitFor([&s] { return s.shown<ViewerPage>() != nullptr; }));
    s.shown<ViewerPage>()->closeDisc()->setFocus();
    QTest::mouseClick(s.shown<ViewerPage>()->closeDisc(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&s] { return s.shown<ViewerPage>() == nullptr; }));
}

TEST(RequestTicketAttachmentListTest, TwoTilesARowOnDesktopAndOneWhenNarrow) {
    AttachmentWorld world;
    // The attachments are plain values without a server file, so the same list can serve both
    // screens.
    const QList<RequestTicketAttachment> three = {file("t-1", "a.pdf", std::nullopt),
                                                  file("t-2", "b.pdf", std::nullopt),
                                                  file("t-3", "c.pdf", std::nullopt)};
    {
        TicketDetailScreen s(1280, world.overrides());
        auto* list = new RequestTicketAttachmentList(s.container, three, s.home);
        s.place(list, 617);
        // The list's height depends on its width, so it is set from heightForWidth, and the events
        // are processed so that the layout is done before positions are read.
        list->resize(617, list->heightForWidth(617));
        QApplication::processEvents();
        const QList<Tile*>& tiles = list->tiles();
        // Two tiles share 617 with a gap of 16 between them. Half of the remaining 601 is 300 in
        // whole pixels, so the second tile starts at 300 + 16 = 316.
        EXPECT_EQ(tiles[0]->width(), 300);
        EXPECT_EQ(tiles[1]->x(), 316);
        EXPECT_EQ(tiles[1]->y(), tiles[0]->y());
        // The third tile has no partner and begins a new row at the left edge, one tile height and
        // one gap further down.
        EXPECT_EQ(tiles[2]->x(), 0);
        EXPECT_EQ(tiles[2]->y(), Tile::kHeight + RequestTicketAttachmentList::kGapDown);
        EXPECT_EQ(tiles[0]->nameLabel()->fullText(), "a.pdf");
        EXPECT_EQ(tiles[0]->iconAsset(), "assets/svgs/pdf_extension_icon.svg");
    }
    {
        TicketDetailScreen s(700, world.overrides());
        auto* list = new RequestTicketAttachmentList(s.container, three, s.home);
        s.place(list, 600);
        list->resize(600, list->heightForWidth(600));
        QApplication::processEvents();
        // On the narrow screen each tile takes the full width, so tile i has i tiles and i gaps
        // above it.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list->tiles()[i]->width(), 600);
            EXPECT_EQ(list->tiles()[i]->x(), 0);
            EXPECT_EQ(list->tiles()[i]->y(),
                      i * (Tile::kHeight + RequestTicketAttachmentList::kGapDown));
        }
    }
}
