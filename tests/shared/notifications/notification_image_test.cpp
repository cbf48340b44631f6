/*
 * Checks how NotificationUtils turns a picture address into a local file attached to a
 * notification. A FakeBackend serves the pictures and counts the requests, the base fixture's
 * service records what was shown, and cacheFile works out where a picture belongs, so an outcome
 * can be read from the attachment, the request count and the files on disk. Whatever goes wrong
 * with the picture, the notification itself still has to be shown. Tests that depend on time hand
 * a VirtualTimeSource to NotificationUtils before the action they check.
 */
#include "notification_test_fixture.h"

#include "dev_log_capture.h"
#include "fake_backend.h"

#include "framework/async/virtual_time_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 8 leading bytes and 20 of text make up the 28, which has to change along with the text. The
// tests compare these bytes but don't decode them, so they also serve as a GIF or a WebP.
const QByteArray kImageBytes = QByteArray("\x89PNG\r\n\x1a\nnot really a picture", 28);

// The permission bits of everyone but the owner. Masking a file's permissions with this gives 0
// exactly when group and others have no access.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that can't be opened reads as empty, so comparing with the expected bytes also fails when
// it is missing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class NotificationImageTest : public NotificationTestBase {
protected:
    void SetUp() override {
        NotificationTestBase::SetUp();
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        // Three kinds of answer, chosen by the first part of the path: a picture for /img, a 404
        // for /missing and a success with an empty body for /blank.
        backend_.on("GET", QStringLiteral("/img/{name}"), [](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(200, kImageBytes, "image/png");
        });
        backend_.on("GET", QStringLiteral("/missing/{name}"),
                    [](const FakeHttpRequest&) { return FakeHttpReply::text(404, "gone"); });
        backend_.on("GET", QStringLiteral("/blank/{name}"),
                    [](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, {}); });
    }

    QString url(const QString& path) const { return backend_.httpBaseUrl() + path; }

    // Gives nullopt both when nothing was shown and when the last notification has no picture. A
    // test that has to tell these apart looks at `shown` as well.
    std::optional<QString> shownAttachment() const {
        return service_->shown.empty() ? std::nullopt
                                       : service_->shown.back().details.attachmentPath;
    }

    int requestsTo(const QString& path) const { return backend_.requestsTo(path).size(); }

    // The file name is the hash of the address's path followed by the extension. Host, port and
    // query don't enter into it, so /img/a.PNG and /img/a.PNG?size=2 on another host share one
    // file.
    QString cacheFile(const QString& path) const {
        return NotificationUtils::imageCacheDir() + QLatin1Char('/') +
               NotificationUtils::stableHash(path) + NotificationUtils::imageExtension(path);
    }

    FakeBackend backend_;
};

} // namespace

TEST_F(NotificationImageTest, PicturesAreCachedByPathAndAttachedByExtension) {
    // The extension is in capitals on purpose: it still has to count as a picture that can be
    // attached.
    show(QJsonObject{}, url(QStringLiteral("/img/a.PNG")));
    const QString cached = cacheFile(QStringLiteral("/img/a.PNG"));
    // In the user's cache folder, closed to everyone else; nothing in the shared one.
    EXPECT_TRUE(cached.startsWith(dirs_.cache() + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(NotificationUtils::imageCacheDir()).fileName(), "noti_images");
    EXPECT_EQ(QFileInfo(NotificationUtils::imageCacheDir()).permissions() & kOthers, 0);
    EXPECT_EQ(QFileInfo(cached).permissions() & kOthers, 0);
    EXPECT_TRUE(QDir(dirs_.filePath(QStringLiteral("tmp"))).isEmpty());
    EXPECT_EQ(shownAttachment(), cached);
    EXPECT_EQ(readAll(cached), kImageBytes);
    // The starting count for the next step, where it must still be 1.
    EXPECT_EQ(requestsTo(QStringLiteral("/img/a.PNG")), 1);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(NotificationUtils::imageCacheDir()).entryList(QDir::Files).size(), 1);

    // The same path on another host and with a query: the cached file, no request.
    show(QJsonObject{},
         QStringLiteral("http://localhost:%1/img/a.PNG?size=2").arg(backend_.httpPort()));
    EXPECT_EQ(shownAttachment(), cached);
    EXPECT_EQ(requestsTo(QStringLiteral("/img/a.PNG")), 1);

    // Downloaded, but not a picture the notification centre shows.
    for (const QString& path : {QStringLiteral("/img/b.webp"), QStringLiteral("/img/noext")}) {
        SCOPED_TRACE(path.toStdString());
        show(QJsonObject{}, url(path));
        EXPECT_EQ(shownAttachment(), std::nullopt);
        EXPECT_EQ(requestsTo(path), 1);
        // The extension decides only whether the picture is attached; the bytes are stored all the
        // same.
        EXPECT_EQ(readAll(cacheFile(path)), kImageBytes);
    }
}

TEST_F(NotificationImageTest, NoPictureWithoutAUsableAnswer) {
    DevLogCapture log;
    // In order: a 404, an empty body, no address at all, an address that can't be parsed and one
    // that isn't fetched over HTTP.
    const QString cases[] = {
        url(QStringLiteral("/missing/a.png")), url(QStringLiteral("/blank/a.png")),     QString(),
        QStringLiteral("http://[::1"),         QStringLiteral("file:///etc/hosts.png"),
    };
    for (const QString& address : cases) {
        SCOPED_TRACE(address.toStdString());
        show(QJsonObject{}, address);
        // Without this, the nullopt below would also pass if no notification had been shown.
        ASSERT_FALSE(service_->shown.empty());
        EXPECT_EQ(shownAttachment(), std::nullopt);
    }
    EXPECT_EQ(service_->shown.size(), std::size(cases));
    // A 404 is not tried again.
    EXPECT_EQ(requestsTo(QStringLiteral("/missing/a.png")), 1);
    EXPECT_FALSE(QFileInfo::exists(cacheFile(QStringLiteral("/missing/a.png"))));
    EXPECT_FALSE(QFileInfo::exists(cacheFile(QStringLiteral("/blank/a.png"))));
    // Only the refused file address counts as a failed download.
    EXPECT_EQ(log.lines.filter(QStringLiteral("notification image download failed")).size(), 1);
}

TEST_F(NotificationImageTest, TwoNotificationsWithOnePictureStartOneDownload) {
    // The test answers these requests itself when it chooses. A QPointer turns null if its
    // responder is deleted, which is checked before the answer is sent.
    QList<QPointer<FakeHttpResponder>> held;
    backend_.onDeferred(
        "GET", QStringLiteral("/slow/{name}"),
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held.append(responder); });
    // The event loop doesn't run between the two starts, so the second notification finds the
    // first one's download still under way. The two addresses name the host differently, but their
    // path, and with it the cache file, is the same.
    TaskResult<void> first(NotificationUtils::showNotificationWithActions(
        QStringLiteral("b1"), QJsonObject{}, QStringLiteral("t1"),
        url(QStringLiteral("/slow/p.gif"))));
    TaskResult<void> second(NotificationUtils::showNotificationWithActions(
        QStringLiteral("b2"), QJsonObject{}, QStringLiteral("t2"),
        QStringLiteral("http://localhost:%1/slow/p.gif").arg(backend_.httpPort())));
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return !held.isEmpty(); }, 5000));
    EXPECT_FALSE(first.isDone());
    EXPECT_FALSE(second.isDone());
    ASSERT_TRUE(held.front());
    // Only one request is answered, so both notifications have to finish from this single
    // download.
    held.front()->send(FakeHttpReply::bytes(200, kImageBytes, "image/gif"));
    ASSERT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return first.isDone() && second.isDone(); }, 5000));
    EXPECT_FALSE(first.hasFailed());
    EXPECT_FALSE(second.hasFailed());
    // Counted after both are done, so that a late second request would be seen too.
    EXPECT_EQ(held.size(), 1);
    ASSERT_EQ(service_->shown.size(), 2u);
    const QString cached = cacheFile(QStringLiteral("/slow/p.gif"));
    EXPECT_EQ(service_->shown[0].details.attachmentPath, cached);
    EXPECT_EQ(service_->shown[1].details.attachmentPath, cached);
}

TEST_F(NotificationImageTest, AStalledDownloadGivesUpAfterItsTimeOut) {
    VirtualTimeSource time;
    // Set before any download begins, because the time-out has to run on this clock for advance()
    // to reach it.
    NotificationUtils::setTimeSource(&time);
    QList<QPointer<FakeHttpResponder>> held;
    backend_.onDeferred("GET", QStringLiteral("/stall/{name}"),
                        [&held](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                            held.append(responder);
                            // The body stalls after the head.
                            if (request.path.endsWith(QLatin1String("body.png"))) {
                                // Announces 100 bytes and sends 7, so the client goes on waiting
                                // for the other 93.
                                responder->begin(200, {{"Content-Length", "100"}});
                                responder->write("partial");
                            }
                        });
    for (const QString& path :
         {QStringLiteral("/stall/head.png"), QStringLiteral("/stall/body.png")}) {
        SCOPED_TRACE(path.toStdString());
        DevLogCapture log;
        // `held` keeps growing over both rounds, so a new request is recognised by the size going
        // up.
        const int heldBefore = held.size();
        TaskResult<void> result(NotificationUtils::showNotificationWithActions(
            QStringLiteral("b"), QJsonObject{}, QStringLiteral("t"), url(path)));
        // Time may be moved only once the request has reached the server; otherwise the check
        // could run before the download is under way.
        ASSERT_TRUE(
            asyncdetail::spinEventLoopUntil([&] { return held.size() > heldBefore; }, 5000));
        // Tests both sides of the limit: still waiting at 4999 ms, given up at 5000.
        time.advance(4999);
        EXPECT_FALSE(result.isDone());
        time.advance(1);
        ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return result.isDone(); }, 5000));
        EXPECT_FALSE(result.hasFailed());
        EXPECT_EQ(shownAttachment(), std::nullopt);
        EXPECT_EQ(log.lines
                      .filter(QStringLiteral(
                          "notification image download failed, using launcher fallback: "))
                      .size(),
                  1);
        // The 7 bytes that did arrive must not end up under the cache name, or the next show would
        // take them for the picture.
        EXPECT_FALSE(QFileInfo::exists(cacheFile(path)));
    }
}

TEST_F(NotificationImageTest, PruneDeletesOnlyFilesOlderThanSevenDays) {
    VirtualTimeSource time;
    // The file ages below are counted from this moment. The clock moves only when told to, so a
    // slow run doesn't eat into the one-minute margins.
    time.setNow(QDateTime::currentDateTimeUtc());
    NotificationUtils::setTimeSource(&time);
    const QDir cache(NotificationUtils::imageCacheDir());
    // Also creates the cache folder itself, which makeFile needs.
    ASSERT_TRUE(cache.mkpath(QStringLiteral("old_folder")));
    const auto makeFile = [&](const QString& name, qint64 ageSeconds) {
        QFile file(cache.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("x"), 1);
        // Closing writes the byte out before the time is set; a write still pending would give the
        // file a new modification time. Append then opens it again without emptying it.
        file.close();
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(
            file.setFileTime(time.now().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    // 604800 seconds are 7 days of 86400. One file is a minute past the limit and the next a
    // minute short of it.
    makeFile(QStringLiteral("old.png"), 604800 + 60);
    makeFile(QStringLiteral("recent.png"), 604800 - 60);
    // Hidden files have to be pruned too, or left-over temporary files would pile up unseen.
    makeFile(QStringLiteral(".hidden_old.tmp"), 30 * 86400);
    // The next initialisation prunes without being waited for.
    ASSERT_TRUE(runTask(NotificationUtils::initialize()).has_value());
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [&] { return !cache.exists(QStringLiteral("old.png")); }, 5000));
    // The prune started by initialize() may still be at work when old.png is gone, so another one
    // is run to its end before the folder is listed.
    ASSERT_TRUE(runTask(NotificationUtils::pruneImageCache()).has_value());
    EXPECT_EQ(cache.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("old_folder"), QStringLiteral("recent.png")}));

    // No cache folder: nothing to do, nothing logged.
    ASSERT_TRUE(QDir(cache.path()).removeRecursively());
    // Started after the folder is gone, so it holds only what this last prune logs.
    DevLogCapture log;
    ASSERT_TRUE(runTask(NotificationUtils::pruneImageCache()).has_value());
    EXPECT_TRUE(log.lines.filter(QStringLiteral("prune failed")).isEmpty());
}

TEST_F(NotificationImageTest, ALinkedOrForeignCacheIsNeverUsedAndALinkedFileIsDownloadedOver) {
    // What the download finds in the cache's place; the switch below builds each of these.
    enum class Plant { linkedFolder, linkedFile, foreignFolder, folderOpenToOthers };
    struct Case {
        const char* name;
        Plant plant;
        // True if the picture is still downloaded and attached, false if the cache is refused and
        // the notification goes out without one.
        bool attached;
    };
    // The line runs between the folder and what is in it: a folder that is a link or belongs to
    // somebody else is refused, while a linked file or loose permissions in the user's own folder
    // are put right and the download goes on.
    const Case cases[] = {
        {"the cache folder is a symbolic link", Plant::linkedFolder, false},
        {"a cached picture is a symbolic link", Plant::linkedFile, true},
        {"the cache folder belongs to another user", Plant::foreignFolder, false},
        {"the cache folder is open to others", Plant::folderOpenToOthers, true},
    };
    const QByteArray planted("planted by someone else");
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.plant == Plant::foreignFolder && ::geteuid() != 0) {
            continue; // handing a folder to another user takes root
        }
        const QString cache = NotificationUtils::imageCacheDir();
        // Every case begins without a cache folder; a folder that doesn't exist counts as removed.
        ASSERT_TRUE(QDir(cache).removeRecursively());
        // The number rises here, before the path is built: the first round uses elsewhere0 and
        // /img/p1.png. A fresh path in each round means that its request count starts at 0.
        const QString elsewhere = dirs_.filePath(QStringLiteral("elsewhere%1").arg(caseNumber++));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        const QString path = QStringLiteral("/img/p%1.png").arg(caseNumber);
        const QString name = QFileInfo(cacheFile(path)).fileName();
        switch (c.plant) {
        case Plant::linkedFolder:
            // Carries the name the cache would look for, so following the link would count as a
            // hit and attach the planted bytes.
            writeFile(QDir(elsewhere).filePath(name), planted);
            // Creates only the parent folder, as the cache's own name has to stay free for the
            // link.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).absolutePath()));
            ASSERT_TRUE(QFile::link(elsewhere, cache));
            break;
        case Plant::linkedFile:
            writeFile(QDir(elsewhere).filePath(name), planted);
            ASSERT_TRUE(QDir().mkpath(cache));
            ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath(name), cacheFile(path)));
            break;
        case Plant::foreignFolder:
            ASSERT_TRUE(QDir().mkpath(cache));
            // Written before the folder changes hands. Here the planted file lies in the cache
            // itself, not in `elsewhere`.
            writeFile(cacheFile(path), planted);
            ASSERT_EQ(::chown(QFile::encodeName(cache).constData(), 65534, 65534), 0);
            break;
        case Plant::folderOpenToOthers:
            ASSERT_TRUE(QDir().mkpath(cache));
            // mkpath's permissions depend on the umask, so the folder is opened to everyone
            // explicitly. Nothing is planted in this case.
            ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 0777), 0);
            break;
        }
        DevLogCapture log;
        show(QJsonObject{}, url(path));
        if (c.attached) {
            EXPECT_EQ(shownAttachment(), cacheFile(path));
            // The bytes come from the server, although in the linked case a file was found under
            // that name. It must be replaced and not written through, so the link itself has to be
            // gone.
            EXPECT_EQ(readAll(cacheFile(path)), kImageBytes);
            EXPECT_FALSE(QFileInfo(cacheFile(path)).isSymLink());
            // The folder's loose permissions have to be tightened on the way.
            EXPECT_EQ(QFileInfo(cache).permissions() & kOthers, 0);
            EXPECT_EQ(requestsTo(path), 1);
        } else {
            EXPECT_EQ(shownAttachment(), std::nullopt);
            // The folder is refused before anything is asked of the server.
            EXPECT_EQ(requestsTo(path), 0);
            EXPECT_EQ(log.lines.filter(QStringLiteral("notification image cache refused")).size(),
                      1);
            // Nor is it pruned through.
            ASSERT_TRUE(runTask(NotificationUtils::pruneImageCache()).has_value());
            EXPECT_EQ(log.lines.filter(QStringLiteral("prune failed")).size(), 1);
        }
        // What was planted elsewhere is left as it was.
        const QString target =
            c.plant == Plant::foreignFolder ? cacheFile(path) : QDir(elsewhere).filePath(name);
        // The one case without a planted file to compare.
        if (c.plant != Plant::folderOpenToOthers) {
            EXPECT_EQ(readAll(target), planted);
        }
        if (c.plant == Plant::foreignFolder) {
            // Gives the folder back to the running user before the next round removes it.
            ASSERT_EQ(::chown(QFile::encodeName(cache).constData(), ::getuid(), ::getgid()), 0);
        }
        // A link left here would lead the next round's removeRecursively into the folder it points
        // to. QFile::remove takes away just the link.
        if (c.plant == Plant::linkedFolder) {
            ASSERT_TRUE(QFile::remove(cache));
        }
    }
}
