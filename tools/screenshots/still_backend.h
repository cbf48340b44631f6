#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>

// A loopback HTTP responder for still pictures of the signed-in shell: the health check
// and the company list answer, and the storage dashboard's calls over a sample company;
// everything else is "not found".
class StillBackend : public QTcpServer {
public:
    explicit StillBackend(QJsonArray companies, QObject* parent = nullptr);
    // "http://127.0.0.1:PORT", or empty when it cannot listen.
    QString start();

private:
    void answer(QTcpSocket* socket);
    static std::optional<QJsonObject> stillStorageReply(const QByteArray& path);

    QJsonArray companies_;
};
