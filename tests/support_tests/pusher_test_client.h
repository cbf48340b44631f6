#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkProxy>
#include <QTimer>
#include <QWebSocket>

#include <functional>

// A bare Pusher-protocol client over a real QWebSocket that keeps every frame it receives.
class PusherTestClient {
public:
    static constexpr int kWaitMs = 10000;

    PusherTestClient() {
        socket_.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            frames_.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket_, &QWebSocket::disconnected, [this] { disconnected_ = true; });
    }

    // Opens ws://.../app/<key>?protocol=7... and waits for the handshake; returns the socket
    // id, or an empty text when the server refused.
    QString connectTo(const QString& socketUrl, const QString& appKey,
                      const QString& query = QStringLiteral("protocol=7&client=test&version=1.0")) {
        socket_.open(QUrl(socketUrl + "/app/" + appKey + "?" + query));
        const QJsonObject established = waitForEvent("pusher:connection_established");
        const QJsonObject data =
            QJsonDocument::fromJson(established.value("data").toString().toUtf8()).object();
        socketId_ = data.value("socket_id").toString();
        return socketId_;
    }

    QString socketId() const { return socketId_; }
    QWebSocket& socket() { return socket_; }
    const QList<QJsonObject>& frames() const { return frames_; }
    bool isDisconnected() const { return disconnected_; }

    void send(const QJsonObject& frame) {
        socket_.sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    void subscribe(const QString& channel, const QString& auth = {},
                   const QString& channelData = {}) {
        QJsonObject data{{"channel", channel}};
        if (!auth.isEmpty()) {
            data.insert("auth", auth);
        }
        if (!channelData.isEmpty()) {
            data.insert("channel_data", channelData);
        }
        send({{"event", "pusher:subscribe"}, {"data", data}});
    }

    // Waits for the next frame of `event` not yet taken by an earlier wait; an empty
    // object when none came (or the socket closed first).
    QJsonObject waitForEvent(const QString& event) {
        if (!waitUntil([&] { return indexOf(event) >= 0 || disconnected_; })) {
            return {};
        }
        const qsizetype found = indexOf(event);
        if (found < 0) {
            return {};
        }
        taken_ = found + 1;
        return frames_[found];
    }

    bool waitForDisconnect() {
        return waitUntil([this] { return disconnected_; });
    }

    // Runs the event loop until `done` holds, checking it after each frame and at the close;
    // false when the bound runs out first.
    bool waitUntil(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(kWaitMs);
        while (!done()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QEventLoop loop;
            QObject::connect(&socket_, &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
            QObject::connect(&socket_, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
            QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    // Events received so far, in order.
    QStringList events() const {
        QStringList names;
        for (const QJsonObject& frame : frames_) {
            names.append(frame.value("event").toString());
        }
        return names;
    }

private:
    qsizetype indexOf(const QString& event) const {
        for (qsizetype i = taken_; i < frames_.size(); ++i) {
            if (frames_[i].value("event").toString() == event) {
                return i;
            }
        }
        return -1;
    }

    QWebSocket socket_;
    QList<QJsonObject> frames_;
    qsizetype taken_ = 0;
    QString socketId_;
    bool disconnected_ = false;
};

// The JSON text in a frame's `data`, decoded.
inline QJsonObject frameData(const QJsonObject& frame) {
    return QJsonDocument::fromJson(frame.value("data").toString().toUtf8()).object();
}
