#include "still_backend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

StillBackend::StillBackend(QJsonArray companies, QObject* parent)
    : QTcpServer(parent), companies_(std::move(companies)) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString StillBackend::start() {
    if (!listen(QHostAddress::LocalHost, 0)) {
        return {};
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void StillBackend::answer(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    // Only the request line matters; bodies of these requests are small and ignored.
    const QList<QByteArray> line = request.left(request.indexOf('\r')).split(' ');
    const QByteArray path = line.size() > 1 ? line[1] : QByteArray();
    int status = 404;
    QJsonObject body{{"message", "not found"}};
    if (path.startsWith("/health-check")) {
        status = 200;
        body = QJsonObject{{"status", "ok"}};
    } else if (path.startsWith("/company/list")) {
        status = 200;
        body = QJsonObject{{"data", companies_}};
    }
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    socket->write(
        "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) +
        "\r\nConnection: close\r\n\r\n" + json);
    socket->disconnectFromHost();
}
