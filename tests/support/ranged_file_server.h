#pragma once

#include "fake_http_request.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class FakeHttpResponder;
class FakeHttpServer;

// Serves files as a storage server does: a strong entity tag per content, Content-Length,
// "Range: bytes=N-" (206 with Content-Range), "If-Range" (a tag that no longer matches
// gets the whole file with 200) and 416 with "bytes */<length>" for a start past the end.
// Content is held in memory or streamed from a file on disk. A file can be replaced (a
// new tag), throttled, or have its next transfer dropped after a number of body bytes.
class RangedFileServer : public QObject {
    Q_OBJECT
public:
    struct Served {
        int status = 0;
        QByteArray range;
        QByteArray ifRange;
        qint64 bodyBytes = 0; // as announced
    };

    explicit RangedFileServer(QObject* parent = nullptr);

    // Adds a GET route for `path` that serves the file stored under `path`.
    void route(FakeHttpServer& http, const QString& path);
    // Answers one request with the file stored under `key` (404 when there is none).
    void respond(const FakeHttpRequest& request, FakeHttpResponder* responder, const QString& key);

    // Stores (or replaces) the content of `key`; every new content gets a new tag.
    void setContent(const QString& key, const QByteArray& bytes);
    void setDiskFile(const QString& key, const QString& path);
    bool has(const QString& key) const { return files_.contains(key); }
    QByteArray etag(const QString& key) const;
    // Sends at most `bytesPerTick` body bytes every `tickMs` of real time; 0 lifts it.
    void setThrottle(const QString& key, qint64 bytesPerTick, int tickMs = 20);
    // The next transfers of `key` break the connection after `bytes` body bytes, `times`
    // times in all.
    void dropAfter(const QString& key, qint64 bytes, int times = 1);

    const QList<Served>& served() const { return served_; }
    void clearServed() { served_.clear(); }

private:
    struct File {
        QByteArray bytes;
        QString diskPath;
        qint64 length = 0;
        QByteArray etag;
        qint64 bytesPerTick = 0;
        int tickMs = 20;
        qint64 dropAfter = -1;
        int dropsLeft = 0;
    };

    void stream(FakeHttpResponder* responder, const QString& key, qint64 from, qint64 to,
                qint64 dropAt);

    QHash<QString, File> files_;
    QList<Served> served_;
    int generation_ = 0;
};
