/*
 * Sends HTTP requests to a base URL and turns each reply into a plain HttpResult. get() and post()
 * block in wait(), which runs a local event loop until the reply finishes or the time limit
 * passes; startPost() hands back the raw reply for reading as it streams.
 */
#pragma once

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <memory>

struct HttpResult {
    // False means the time limit passed; the other fields then hold whatever had arrived.
    bool finished = false;
    // Stays 0 when no HTTP response came, such as on a refused connection.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;

    // Gives an empty object when the body is not JSON or is an array.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// QNetworkAccessManager against the fake backend, with calls that wait for the reply.
class HttpTestClient {
public:
    static constexpr int kWaitMs = 10000;

    explicit HttpTestClient(const QString& baseUrl) : baseUrl_(baseUrl) {
        nam_.setProxy(QNetworkProxy::NoProxy);
    }

    QNetworkAccessManager& nam() { return nam_; }
    QNetworkRequest request(const QString& pathAndQuery) const {
        return QNetworkRequest(QUrl(baseUrl_ + pathAndQuery));
    }

    // Takes ownership of the reply, which must not be used once control returns to an event loop.
    static HttpResult wait(QNetworkReply* reply) {
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
            reply, [](QNetworkReply* r) { r->deleteLater(); });
        HttpResult result;
        // A finished reply does not emit finished() again, so looping would last the full limit.
        if (!reply->isFinished()) {
            // An event loop rather than qWaitFor, which naps 10 ms between polls.
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        result.finished = reply->isFinished();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.error = reply->error();
        if (reply->isOpen()) {
            result.body = reply->readAll();
        }
        return result;
    }

    HttpResult get(const QString& pathAndQuery) { return wait(nam_.get(request(pathAndQuery))); }

    // Starts a POST without waiting, for replies a test reads as they come.
    QNetworkReply* startPost(const QString& path, const QByteArray& body,
                             const QByteArray& contentType = "application/json",
                             const QByteArray& bearer = {}) {
        QNetworkRequest req = request(path);
        req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        if (!bearer.isEmpty()) {
            req.setRawHeader("Authorization", "Bearer " + bearer);
        }
        // The caller owns this reply: pass it to wait() or delete it.
        return nam_.post(req, body);
    }

    HttpResult post(const QString& path, const QByteArray& body,
                    const QByteArray& contentType = "application/json",
                    const QByteArray& bearer = {}) {
        return wait(startPost(path, body, contentType, bearer));
    }

private:
    QString baseUrl_;
    QNetworkAccessManager nam_;
};
