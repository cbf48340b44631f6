#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback HTTP responder for still pictures of the signed-in shell: the health check
// and the company list answer, and the storage dashboard's calls over a sample company;
// everything else is "not found".
class StillBackend : public QTcpServer {
public:
    explicit StillBackend(QJsonArray companies, QObject* parent = nullptr);
    // "http://127.0.0.1:PORT", or empty when it cannot listen.
    QString start();
    // Answers requests whose path starts with `prefix` (before the built-in answers; the
    // longest matching prefix wins), with JSON or with the bytes of a file. Serving JSON again
    // under the same prefix replaces the earlier answer.
    void serveJson(const QByteArray& prefix, QJsonObject body);
    void serveFile(const QByteArray& prefix, QByteArray bytes, QByteArray contentType);
    // Leaves requests whose path starts with `prefix` unanswered until released; releasing
    // drops their connections, so the callers see them fail.
    void hold(const QByteArray& prefix);
    void release(const QByteArray& prefix);
    // Answers requests whose path starts with `prefix` with a 200 whose body is not JSON (a
    // proxy's error page), before anything served, until mended.
    void breakReplies(const QByteArray& prefix);
    void mendReplies(const QByteArray& prefix);

private:
    void answer(QTcpSocket* socket);
    static std::optional<QJsonObject> stillStorageReply(const QByteArray& path);

    struct Served {
        QByteArray prefix;
        QByteArray bytes;
        QByteArray contentType;
    };

    QJsonArray companies_;
    QList<Served> served_;
    QList<QByteArray> heldPrefixes_;
    QList<QByteArray> brokenPrefixes_;
    QList<QPair<QByteArray, QPointer<QTcpSocket>>> heldSockets_;
};
