/*
 * Runs the attachment download controls, the toasts for finished downloads, the image actions and
 * the cache clearing on a real provider container. Only the stores, the database, the remote data
 * source and the clock are replaced, so a click travels through the queue and the data source to
 * the fake file server, and the result comes back through provider state. Tests read the outcome
 * from the widgets, the recorded toasts, the request counts and the files on disk. AppToast is
 * reached through static calls, so the fixture sets its overlay and clock up before a test and
 * takes them away afterwards.
 */
#include "base_repositories/local_persistence/app_database.h"
#include "core/cleaners/clear_cache_notifier.h"
#include "core/cleaners/local_data_stores.h"
#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"
#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "features/attachment/domain/repositories/downloaded_attachment_repository.h"
#include "features/attachment/presentation/offered/attachment_action_notifier.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/attachment/presentation/widgets/download_outcome_host.h"
#include "features/cache/domain/usecases/file_cache_use_cases.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include "api_harness.h"
#include "ranged_file_server.h"
#include "recording_toasts.h"
#include "test_dirs.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Encodes a real 4 by 4 picture, because the clipboard test needs bytes that decode to an image
// and not just some payload.
QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The download controls on the real queue, records and file server, with the
// application's providers overridden only where a test needs its own folder or server.
class DownloadControls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
        // The cleaners reach the real stores of this container.
        LocalDataStores stores;
        // The three callbacks look container up when they are called, not now. It is still null at
        // this point and is created further down with these same stores, so none of them may run
        // before that.
        stores.fileCacheClear = [this] {
            return container->read(clearCacheUseCaseProvider)->call();
        };
        stores.downloadedAttachmentsClear = [this] {
            return container->read(downloadedAttachmentRepositoryProvider)->clearAll();
        };
        stores.downloadQueueAbandon = [this] {
            return container->read(attachmentDownloadQueueProvider)->abandonAll();
        };
        // The container shares api.time with the API harness, so one advance() moves the timers of
        // both.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                localDataStoresProvider.overrideWithValue(stores),
                appDatabaseProvider.overrideWithValue(database),
                attachmentRemoteDataSourceProvider.overrideWith(
                    [this](Ref&) -> std::shared_ptr<AttachmentRemoteDataSource> {
                        // The data source talks to this fixture's fake backend. Its address and
                        // routes come from api, which is why attachment() builds its links from
                        // there.
                        return std::make_shared<AttachmentRemoteDataSourceImpl>(*api.service);
                    }),
            },
            &api.time);
        // AppToast keeps plain pointers to members of this fixture; TearDown has to clear them
        // before toasts and api are destroyed.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        host = std::make_unique<QWidget>();
        scope = new AppLocalizationsScope(host.get());
        host->resize(400, 200);
    }
    // The order matters: pending timers run first, while the widgets, toasts and container still
    // exist; then AppToast lets go of the fixture; then the widgets go before the container that
    // they read from.
    void TearDown() override {
        api.time.advance(60'000);
        // Stamps the slots for the two toast texts with time zero, so that a toast shown in this
        // test does not count as a recent duplicate in the next one.
        AppToast::reserveDedupSlot(QStringLiteral("File saved successfully"),
                                   QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        AppToast::reserveDedupSlot(QStringLiteral("File download failed"),
                                   QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        host.reset();
        container.reset();
    }

    // The file name comes from the id and not from the path: id "doc1" gives doc1.pdf whatever the
    // address ends in.
    Attachment attachment(const QString& id, const QString& path) const {
        Attachment a;
        a.id = id;
        a.type = AttachmentType::file;
        a.fileName = id + QStringLiteral(".pdf");
        a.fileUrl = api.url(path);
        return a;
    }
    // Goes through the container, so tests work on the same queue as the widgets and the cleaners.
    AttachmentDownloadQueue& queue() { return *container->read(attachmentDownloadQueueProvider); }

    TestDirs dirs;
    ApiHarness api;
    RangedFileServer files;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    RecordingToasts toasts;
    std::unique_ptr<QWidget> host;
    AppLocalizationsScope* scope = nullptr;
};

// The percentage is cut off, not rounded: 0.999 gives 99%, so 100% shows only when the fraction
// has reached 1. Larger values are held at 100%, as 1.7 shows.
TEST(AttachmentDownloadIndicatorLabel, DropsTheFractionPart) {
    const std::pair<double, const char*> cases[] = {{0.0, "0%"},    {0.004, "0%"}, {0.5, "50%"},
                                                    {0.999, "99%"}, {1.0, "100%"}, {1.7, "100%"}};
    for (const auto& [fraction, label] : cases) {
        EXPECT_EQ(AttachmentDownloadIndicator::percentLabel(fraction), QLatin1String(label));
    }
}

TEST_F(DownloadControls, TheControlDownloadsPausesResumesAndThenOffersTheFolder) {
    files.route(api.backend.http(), QStringLiteral("/files/report.pdf"));
    files.setContent(QStringLiteral("/files/report.pdf"), QByteArray(300'000, 'r'));
    // Slows the reply down so that the download is still running when the pause click comes.
    // Without it the 300'000 bytes could arrive before the state is seen as running.
    files.setThrottle(QStringLiteral("/files/report.pdf"), 10'000, 10);
    auto* indicator = new AttachmentDownloadIndicator(
        *container, attachment("doc1", "/files/report.pdf"), Qt::black, host.get());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    EXPECT_EQ(indicator->look(), AttachmentDownloadIndicator::Look::idle);
    EXPECT_TRUE(indicator->toolTip().isEmpty());

    QTest::mouseClick(indicator, Qt::LeftButton);
    // Waits for more than a tenth, over 30'000 bytes, so that the pause leaves a partial worth
    // resuming. The progress is empty until the download reports one, hence the fallback to 0.
    ASSERT_TRUE(spinUntil([&] { return indicator->downloadState().progress.value_or(0) > 0.1; }));
    EXPECT_EQ(indicator->look(), AttachmentDownloadIndicator::Look::running);
    EXPECT_EQ(indicator->toolTip(), QStringLiteral("Pause download"));
    EXPECT_TRUE(indicator->percentText().endsWith(QLatin1Char('%')));

    // The same click does a different thing in each look: it starts when idle, pauses when running
    // and resumes when paused.
    QTest::mouseClick(indicator, Qt::LeftButton);
    ASSERT_TRUE(
        spinUntil([&] { return indicator->look() == AttachmentDownloadIndicator::Look::paused; }));
    EXPECT_EQ(indicator->toolTip(), QStringLiteral("Resume download"));
    // A pause is the user's own choice and is not announced as a failed download.
    EXPECT_TRUE(toasts.shown.empty());

    files.setThrottle(QStringLiteral("/files/report.pdf"), 0);
    QTest::mouseClick(indicator, Qt::LeftButton);
    ASSERT_TRUE(spinUntil(
        [&] { return indicator->look() == AttachmentDownloadIndicator::Look::saved; }, 10000));
    EXPECT_EQ(indicator->toolTip(), QStringLiteral("Open download folder"));
    // A 206 shows that the third click went on from the stored part; a fresh start would have been
    // answered with 200.
    EXPECT_EQ(files.served().last().status, 206);
    ASSERT_TRUE(indicator->downloadState().savedPath.has_value());
    // The full size shows that the part from before the pause and the part after it were joined
    // without a gap or an overlap.
    EXPECT_EQ(QFile(*indicator->downloadState().savedPath).size(), 300'000);

    // The user deletes the saved copy: the record goes and the download icon returns.
    QFile::remove(*indicator->downloadState().savedPath);
    // Removing the file sends no signal to the provider. This call checks the recorded path
    // against the disk, and the look is read only after it has finished.
    auto revalidate = container->read(savedAttachmentPathProvider("doc1")).revalidateSavedPath();
    ASSERT_TRUE(runTask(std::move(revalidate)).has_value());
    EXPECT_EQ(indicator->look(), AttachmentDownloadIndicator::Look::idle);
}

TEST_F(DownloadControls, TheOutcomeHostShowsEachOutcomeOnceSuccessesFirst) {
    files.route(api.backend.http(), QStringLiteral("/files/a.pdf"));
    files.setContent(QStringLiteral("/files/a.pdf"), "a");
    api.backend.onJson("GET", QStringLiteral("/files/missing.pdf"), 404, QJsonObject{});
    // The failure ends first; both wait until a host shows them.
    auto failed = queue().enqueue(AttachmentDownloadJob::forAttachment(
        attachment("m", "/files/missing.pdf"), AttachmentDownloadKind::manual));
    // Run to its end before the next job is queued, so the failure is certain to be the older
    // outcome.
    ASSERT_TRUE(runTask(std::move(failed)).has_value());
    auto saved = queue().enqueue(AttachmentDownloadJob::forAttachment(
        attachment("a", "/files/a.pdf"), AttachmentDownloadKind::manual));
    // Fails on the same missing address as the manual job but adds no pending outcome, which is
    // why three jobs leave two.
    auto automatic = queue().enqueue(AttachmentDownloadJob::forAttachment(
        attachment("auto", "/files/missing.pdf"), AttachmentDownloadKind::automatic));
    ASSERT_TRUE(runTask(std::move(saved)).has_value());
    ASSERT_TRUE(runTask(std::move(automatic)).has_value());
    ASSERT_EQ(queue().state().pendingOutcomes.size(), 2);
    EXPECT_TRUE(toasts.shown.empty());

    auto* child = new QWidget;
    // Creating the host is enough to show what was waiting. The queue is empty right after the
    // constructor, so a second host would not show these outcomes again.
    auto* outcomeHost = new DownloadOutcomeHost(container.get(), child, host.get());
    EXPECT_EQ(outcomeHost->child(), child);

    EXPECT_TRUE(queue().state().pendingOutcomes.isEmpty());
    const QStringList shown = toasts.texts();
    ASSERT_EQ(shown.size(), 2);
    // The success comes first although the failure ended earlier, so the order shown is by kind
    // and not by time.
    EXPECT_EQ(shown.first(), QStringLiteral("File saved successfully"));
    EXPECT_EQ(shown.last(), QStringLiteral("File download failed"));
    ASSERT_TRUE(toasts.shown.back().description.has_value());
    EXPECT_FALSE(toasts.shown.back().description->text.isEmpty());
}

TEST_F(DownloadControls, ImageActionsFetchBytesAndTheEditSourceComesFromTheCache) {
    const QByteArray png = pngBytes();
    int requests = 0;
    api.backend.on("GET", QStringLiteral("/img/p.png"), [&](const FakeHttpRequest&) {
        ++requests;
        return FakeHttpReply::bytes(200, png, "image/png");
    });
    api.backend.on("GET", QStringLiteral("/img/empty.png"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, QByteArray()); });
    const QString url = api.url(QStringLiteral("/img/p.png"));
    auto& actions = container->read(attachmentActionProvider(url));
    QObject keep;
    // Keeps a listener on the provider while the test works through the plain reference in
    // actions.
    container->listen(attachmentActionProvider(url), &keep, [] {});

    // Both copies are started before either is waited for, so the second meets a download in
    // progress. It finishes without an error and without a request, which leaves the count at 1.
    auto copying = actions.copyImageToClipboard();
    // A second copy while the first downloads is ignored.
    auto ignored = actions.copyImageToClipboard();
    ASSERT_TRUE(runTask(std::move(copying)).has_value());
    ASSERT_TRUE(runTask(std::move(ignored)).has_value());
    EXPECT_TRUE(actions.state().copySucceeded);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    actions.acknowledgeCopyResult();
    // Compares the whole state with a default one, so acknowledging must leave no success flag or
    // error behind.
    EXPECT_EQ(actions.state(), AttachmentActionState{});

    QByteArray handed;
    // The notifier fetches the bytes and leaves the writing to this callback; the path it returns
    // becomes the result. Nothing is written here, the callback only keeps what it was given.
    auto saving = actions.saveToDisk([&](QByteArray bytes) -> QCoro::Task<std::optional<QString>> {
        handed = bytes;
        co_return QStringLiteral("/saved/p.png");
    });
    auto savedPath = runTask(std::move(saving));
    ASSERT_TRUE(savedPath.has_value());
    EXPECT_EQ(*savedPath, std::optional<QString>(QStringLiteral("/saved/p.png")));
    EXPECT_EQ(handed, png);

    auto edit = runTask(actions.resolveEditSource());
    // The outer optional is empty if the task did not finish in time, the inner one if no edit
    // source was found; both must hold before the value is read.
    ASSERT_TRUE(edit && *edit);
    EXPECT_EQ((*edit)->size, png.size());
    // Taken after the first edit because that one may still fetch the image. Only the difference
    // to the second call matters, and it must be zero.
    const int afterFirstEdit = requests;
    auto editAgain = runTask(actions.resolveEditSource());
    ASSERT_TRUE(editAgain && *editAgain);
    EXPECT_EQ((*editAgain)->path, (*edit)->path);
    EXPECT_EQ(requests, afterFirstEdit) << "an image already cached needs no request";

    const QString emptyUrl = api.url(QStringLiteral("/img/empty.png"));
    // Each address has its own notifier, so the state left by the first image does not show up
    // here.
    auto& empty = container->read(attachmentActionProvider(emptyUrl));
    container->listen(attachmentActionProvider(emptyUrl), &keep, [] {});
    ASSERT_TRUE(runTask(empty.copyImageToClipboard()).has_value());
    EXPECT_EQ(empty.state().copyError,
              std::optional<QString>(QStringLiteral("Empty response body")));
    // Returns a path that must not come back: with no bytes to hand over, the result is nullopt
    // and not "never".
    auto notSaved = runTask(empty.saveToDisk([](QByteArray) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("never");
    }));
    ASSERT_TRUE(notSaved.has_value());
    EXPECT_EQ(*notSaved, std::nullopt);
    // The saving flag has to be cleared on failure as well, or the action would look busy from
    // then on. The error is kept in downloadError, apart from the copyError checked above.
    EXPECT_FALSE(empty.state().isSaving);
    EXPECT_EQ(empty.state().downloadError,
              std::optional<QString>(QStringLiteral("Empty response body")));
}

TEST_F(DownloadControls, ClearingTheCacheEmptiesItAndMakesWatchersLookAgain) {
    int requests = 0;
    api.backend.on("GET", QStringLiteral("/img/logo.png"), [&](const FakeHttpRequest&) {
        ++requests;
        return FakeHttpReply::bytes(200, "logo");
    });
    const QString url = api.url(QStringLiteral("/img/logo.png"));
    QObject watcher;
    std::optional<QString> cachedPath;
    container->listen(cachedFileProvider(url), &watcher, [&](const AsyncValue<QString>& value) {
        // Takes only settled values. During a refresh the state can still carry the old path while
        // loading, and that must not pass for a new result.
        if (value.hasValue() && !value.isLoading()) {
            cachedPath = value.value();
        }
    });
    ASSERT_TRUE(spinUntil([&] { return cachedPath.has_value(); }));
    const QString firstPath = *cachedPath;
    EXPECT_EQ(requests, 1);

    const QString saved = dirs.filePath(QStringLiteral("Downloads/kept.pdf"));
    QDir().mkpath(QFileInfo(saved).absolutePath());
    QFile keptFile(saved);
    ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly));
    keptFile.write("kept");
    // Closing flushes the content, so the file is complete on disk before it is recorded as a
    // download.
    keptFile.close();
    runTask(container->read(downloadedAttachmentRepositoryProvider)
                ->recordDownload(QStringLiteral("kept"), QDateTime::currentDateTime(), saved));
    container->listen(savedAttachmentPathProvider(QStringLiteral("kept")), &watcher, [] {});
    // Makes sure that the record is visible before the clear. Otherwise the check for a missing
    // path at the end could pass without a record ever having been there.
    ASSERT_TRUE(spinUntil([&] {
        return container->read(savedAttachmentPathProvider(QStringLiteral("kept"))).state() ==
               std::optional<QString>(saved);
    }));

    // The path after the clear is the same as before, so only an emptied variable can show that a
    // new value arrived.
    cachedPath.reset();
    // Reaches the file cache, the download records and the queue through the callbacks that SetUp
    // placed in LocalDataStores.
    ASSERT_TRUE(runTask(container->read(clearCacheControllerProvider).clear(), 20000));

    // The file cache was emptied, so the watched picture is fetched again.
    ASSERT_TRUE(spinUntil([&] { return cachedPath.has_value(); }));
    // One fetch before the clear and one after it: the watcher looked again by itself, and the
    // emptied cache had to ask the server.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(*cachedPath, firstPath);
    // The records were forgotten; the user's file stays.
    ASSERT_TRUE(spinUntil([&] {
        return !container->read(savedAttachmentPathProvider(QStringLiteral("kept"))).state();
    }));
    EXPECT_TRUE(QFile::exists(saved));
}

} // namespace
