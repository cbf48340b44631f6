#pragma once

#include <QJsonArray>
#include <QTcpServer>

// A loopback HTTP responder for still pictures of the signed-in shell: the health check
// and the company list answer, everything else is "not found".
class StillBackend : public QTcpServer {
public:
    explicit StillBackend(QJsonArray companies, QObject* parent = nullptr);
    // "http://127.0.0.1:PORT", or empty when it cannot listen.
    QString start();

private:
    void answer(QTcpSocket* socket);

    QJsonArray companies_;
};
