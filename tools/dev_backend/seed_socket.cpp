#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

// The realtime side of the dev backend. The Pusher server itself (handshake, ping and pong,
// signed subscriptions, client events relayed to the other sockets of a channel) is part of
// FakeBackend; this area lets a developer look at it and send server events by hand:
//
//   curl -s localhost:8080/debug/socket
//   curl -s -X POST localhost:8080/debug/socket/events
//        -d '{"channel":"private-App.Models.User.1","event":"NewMessage","data":{"id":1}}'
void seedSocket(FakeBackend& backend) {
    backend.on("GET", QStringLiteral("/debug/socket"), [&backend](const FakeHttpRequest&) {
        QJsonObject channels;
        for (const QString& channel : backend.subscriptions()) {
            channels.insert(channel, backend.pusher().subscriberCount(channel));
        }
        return FakeHttpReply::json(
            200,
            QJsonObject{{"connections", QJsonArray::fromStringList(backend.pusher().socketIds())},
                        {"channels", channels},
                        {"client_events", int(backend.clientEvents().size())}});
    });

    backend.on(
        "POST", QStringLiteral("/debug/socket/events"), [&backend](const FakeHttpRequest& request) {
            const QJsonObject body = request.jsonObject();
            const QJsonValue channel = body.value(QLatin1String("channel"));
            const QJsonValue event = body.value(QLatin1String("event"));
            if (!channel.isString() || channel.toString().isEmpty() || !event.isString() ||
                event.toString().isEmpty()) {
                return FakeHttpReply::json(
                    422, QJsonObject{{"message", "channel and event must be texts"}});
            }
            const QJsonValue data = body.contains(QLatin1String("data"))
                                        ? body.value(QLatin1String("data"))
                                        : QJsonValue(QJsonObject());
            const int delivered = backend.pushEvent(channel.toString(), event.toString(), data);
            printLine(QStringLiteral("SOCKET pushed %1 on %2 to %3 connection(s)")
                          .arg(event.toString(), channel.toString())
                          .arg(delivered));
            return FakeHttpReply::json(200, QJsonObject{{"delivered", delivered}});
        });
}
