/*
 * Answers GET requests with stored bytes or a disk file, whole or from an offset, and can slow a
 * transfer or cut it short. respond picks the status and headers, logs the request in served_ and
 * hands the body to stream, which sends it in pieces from timer callbacks, so an event loop must
 * run. stream copies the entry when it starts, so later changes to content or settings affect only
 * later transfers.
 */
#include "ranged_file_server.h"

#include "fake_http_responder.h"
#include "fake_http_server.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

// Size of an unthrottled piece; stream also pauses while more than four of these (1 MiB) are
// unsent.
constexpr qint64 rangedChunkBytes = 256 * 1024;

} // namespace

RangedFileServer::RangedFileServer(QObject* parent) : QObject(parent) {
}

void RangedFileServer::route(FakeHttpServer& http, const QString& path) {
    http.onDeferred("GET", path,
                    [this, path](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                        respond(request, responder, path);
                    });
}

// An existing entry keeps its throttle and drop settings. The generation goes into the hash so
// that storing the same bytes again still gives a new tag.
void RangedFileServer::setContent(const QString& key, const QByteArray& bytes) {
    File& file = files_[key];
    file.bytes = bytes;
    file.diskPath.clear();
    file.length = bytes.size();
    ++generation_;
    file.etag =
        '"' +
        QCryptographicHash::hash(bytes + QByteArray::number(generation_), QCryptographicHash::Sha1)
            .toHex()
            .left(16) +
        '"';
}

// The length is read once, here, and later ranges and announced lengths rely on it. A file of 255
// bytes at generation 3 gets the tag "ff-3", quotes included.
void RangedFileServer::setDiskFile(const QString& key, const QString& path) {
    File& file = files_[key];
    file.bytes.clear();
    file.diskPath = path;
    const QFileInfo info(path);
    file.length = info.size();
    ++generation_;
    file.etag =
        '"' + QByteArray::number(info.size(), 16) + '-' + QByteArray::number(generation_) + '"';
}

QByteArray RangedFileServer::etag(const QString& key) const {
    return files_.value(key).etag;
}

void RangedFileServer::setThrottle(const QString& key, qint64 bytesPerTick, int tickMs) {
    files_[key].bytesPerTick = bytesPerTick;
    files_[key].tickMs = tickMs;
}

void RangedFileServer::dropAfter(const QString& key, qint64 bytes, int times) {
    files_[key].dropAfter = bytes;
    files_[key].dropsLeft = times;
}

void RangedFileServer::respond(const FakeHttpRequest& request, FakeHttpResponder* responder,
                               const QString& key) {
    Served served;
    served.range = request.header("Range");
    served.ifRange = request.header("If-Range");
    auto found = files_.find(key);
    if (found == files_.end()) {
        served.status = 404;
        served_.append(served);
        responder->send(FakeHttpReply::notFound());
        return;
    }
    File& file = *found;
    const FakeHttpHeaders common{{"ETag", file.etag},
                                 {"Accept-Ranges", "bytes"},
                                 {"Content-Type", "application/octet-stream"}};
    qint64 from = 0;
    bool partial = false;
    // Only an open-ended range matches; bytes=0-99 is answered with the whole file and 200.
    static const QRegularExpression rangePattern(QStringLiteral("^bytes=(\\d+)-$"));
    const QRegularExpressionMatch match =
        rangePattern.match(QString::fromLatin1(served.range.trimmed()));
    const bool tagMatches = served.ifRange.isEmpty() || served.ifRange == file.etag;
    if (match.hasMatch() && tagMatches) {
        from = match.captured(1).toLongLong();
        // Offsets start at zero: with 100 bytes, bytes=99- gets the last byte and bytes=100- gets
        // 416.
        if (from >= file.length) {
            served.status = 416;
            served_.append(served);
            FakeHttpReply refusal = FakeHttpReply::empty(416);
            refusal.headers = common;
            refusal.withHeader("Content-Range", "bytes */" + QByteArray::number(file.length));
            responder->send(refusal);
            return;
        }
        partial = true;
    }
    FakeHttpHeaders headers = common;
    // The end in Content-Range is inclusive: 100 bytes resumed at 40 give "bytes 40-99/100" and a
    // body of 60.
    if (partial) {
        headers.append({"Content-Range", "bytes " + QByteArray::number(from) + '-' +
                                             QByteArray::number(file.length - 1) + '/' +
                                             QByteArray::number(file.length)});
    }
    served.status = partial ? 206 : 200;
    served.bodyBytes = file.length - from;
    // Logged before the body goes out, so bodyBytes stays the announced count even when the
    // transfer is then dropped.
    served_.append(served);
    qint64 dropAt = -1;
    if (file.dropsLeft > 0) {
        --file.dropsLeft;
        // The drop point counts from where this transfer starts: resuming at 1000 with dropAfter
        // 500 breaks at offset 1500.
        dropAt = from + file.dropAfter;
    }
    responder->beginWithLength(served.status, file.length - from, headers);
    stream(responder, key, from, file.length, dropAt);
}

void RangedFileServer::stream(FakeHttpResponder* responder, const QString& key, qint64 from,
                              qint64 to, qint64 dropAt) {
    // One transfer: the content as it was when it began, read piece by piece.
    const File file = files_.value(key);
    auto source = std::make_shared<QFile>(file.diskPath);
    // respond has already sent the status and length, so a disk file that cannot be opened or
    // positioned can no longer become an error reply.
    if (!file.diskPath.isEmpty() && (!source->open(QIODevice::ReadOnly) || !source->seek(from))) {
        responder->abort();
        return;
    }
    // Shared, because the timer callbacks go on using the position after this function returns.
    auto position = std::make_shared<qint64>(from);
    QPointer<FakeHttpResponder> guard(responder);
    auto step = std::make_shared<std::function<void()>>();
    *step = [guard, file, source, position, to, dropAt, step]() mutable {
        if (!guard || !guard->isOpen()) {
            *step = nullptr;
            return;
        }
        // Too much is still unsent, so look again in a millisecond without reading more.
        if (guard->pendingBytes() > 4 * rangedChunkBytes) {
            QTimer::singleShot(1, guard.data(), [step] {
                if (*step) {
                    (*step)();
                }
            });
            return;
        }
        qint64 want = file.bytesPerTick > 0 ? file.bytesPerTick : rangedChunkBytes;
        want = qMin(want, to - *position);
        // The piece is cut to end exactly at the drop point; a drop after 0 bytes writes nothing
        // and breaks off at once.
        if (dropAt >= 0) {
            want = qMin(want, dropAt - *position);
        }
        if (want > 0) {
            const QByteArray piece =
                file.diskPath.isEmpty() ? file.bytes.mid(*position, want) : source->read(want);
            guard->write(piece);
            *position += piece.size();
        }
        // Checked before the normal end, so a drop point equal to the end still breaks the
        // connection.
        if (dropAt >= 0 && *position >= dropAt) {
            guard->breakOff();
            *step = nullptr;
            return;
        }
        if (*position >= to) {
            guard->end();
            *step = nullptr;
            return;
        }
        // Let the socket drain before the next piece so memory stays bounded.
        QTimer::singleShot(file.bytesPerTick > 0 ? file.tickMs : 0, guard.data(), [step] {
            if (*step) {
                (*step)();
            }
        });
    };
    (*step)();
}
