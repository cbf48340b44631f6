/*
 * Serves a fixed update manifest and the small page that its download link opens. The two routes
 * are tied by path: the link built in the first must end in the path registered by the second.
 */
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonObject>

// The Linux update manifest announces a version newer than any build, so the app's
// version label offers the update; its download link is a page on this backend.
void seedUpdate(FakeBackend& backend) {
    backend.on(
        "GET", QStringLiteral("/api/apk_versions/com.tolvik.quorvane.linux.json"),
        [](const FakeHttpRequest& request) {
            const QString host = QString::fromLatin1(request.header("Host"));
            const QString link = QStringLiteral("http://%1/downloads/quorvane").arg(host);
            printLine(QStringLiteral("UPDATE manifest served: version 99.0.0 at %1").arg(link));
            // The version is also written out in the log line above and in the page heading below;
            // a change here has to be made in all three.
            return FakeHttpReply::json(200, QJsonObject{{"product_name", "my Velmora App"},
                                                        {"package_name", "com.tolvik.quorvane"},
                                                        {"version", "99.0.0"},
                                                        {"release_date", "2024-01-01"},
                                                        {"download_link", link},
                                                        {"force", false}});
        });
    backend.on("GET", QStringLiteral("/downloads/quorvane"), [](const FakeHttpRequest&) {
        printLine(QStringLiteral("UPDATE download page opened"));
        return FakeHttpReply::bytes(
            200,
            "<!doctype html><title>my Velmora App</title>"
            "<h1>my Velmora App 99.0.0</h1><p>The dev backend has no installer to offer.</p>",
            "text/html; charset=utf-8");
    });
}
