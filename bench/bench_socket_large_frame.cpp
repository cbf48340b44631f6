// One very large NewMessage frame on the realtime service's receive path, as the socket
// hands it over (a Pusher frame whose data is a JSON text), for 1 MB and 20 MB of text:
// how long the receive call holds the UI thread, the longest stretch the UI thread did not
// answer a 1 ms heartbeat until the handler ran, the time to the handler, and the handler's
// own share (the message model, built like the conversation's channel handler builds it).
// Both with a handler reading the model itself and with one whose reading runs where the
// frame is decoded. Then a burst (small, large, small) checked for order. A plain program
// printing figures; the goal is every stall within a 16 ms frame.
#include "core/socket/reverb_service.h"
#include "core/socket/socket_payload.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "framework/async/virtual_time_source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

// The service's receive path, reached the way the socket reaches it.
class ReverbServiceProbe {
public:
    static void receive(ReverbService& service, const QString& raw) { service.onMessage(raw); }
};

namespace {

const QString channel = QStringLiteral("presence-chat.bench");

double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

QString newMessageFrame(const QString& id, const QString& content) {
    const QJsonObject message{
        {QStringLiteral("id"), id},
        {QStringLiteral("conversation_id"), QStringLiteral("c1")},
        {QStringLiteral("sender_id"), QStringLiteral("u2")},
        {QStringLiteral("sender"), QStringLiteral("Aye")},
        {QStringLiteral("message_type"), QStringLiteral("text")},
        {QStringLiteral("message"), content},
        {QStringLiteral("reply_to_id"), QJsonValue::Null},
        {QStringLiteral("created_at"), QStringLiteral("2026-12-28T04:00:00Z")}};
    const QJsonObject frame{
        {QStringLiteral("event"), QStringLiteral("NewMessage")},
        {QStringLiteral("channel"), channel},
        {QStringLiteral("data"),
         QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact))}};
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

// `prepared`: the handler reads the message model as the conversation's channel handler
// does (where the socket decodes the frame); else it reads it itself on the UI thread.
void runFor(int characters, const char* label, bool prepared) {
    std::printf("== %s message (%d characters), message model read %s\n", label, characters,
                prepared ? "with the frame's decode" : "by the handler on the UI thread");
    VirtualTimeSource time;
    auto service = ReverbService::create(
        nullptr, [] { return true; }, time);
    std::vector<QString> ids;
    double modelMs = 0;
    bool whole = false;
    using Reading = MessageNotifier::NewMessageReading;
    const auto consume = [&](const QJsonValue& data, Reading reading) {
        QElapsedTimer model;
        model.start();
        if (!reading.parsed) {
            const std::optional<QJsonObject> decoded =
                decodeSocketPayload(data, QStringLiteral("NewMessage"));
            if (!decoded) {
                return;
            }
            reading.parsed = std::make_shared<const SocketNewMessage>(
                ChatMessageModel::parseSocketNewMessage(*decoded));
        }
        modelMs += msSince(model);
        whole = whole || reading.parsed->message.content.size() == characters;
        ids.push_back(reading.parsed->message.id);
    };
    const ReverbEventHandler handler =
        prepared ? ReverbEventHandler::prepared<Reading>(&MessageNotifier::readNewMessage, consume)
                 : ReverbEventHandler([consume](const QJsonValue& data) { consume(data, {}); });
    service->bindOnly(channel, {{QStringLiteral("NewMessage"), handler}});
    const QString frame = newMessageFrame(QStringLiteral("big"), QString(characters, u'x'));

    // The heartbeat measures every stretch the UI thread was busy, the receive call included.
    double longestStall = 0;
    QElapsedTimer beat;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, msSince(beat));
        beat.start();
    });
    heartbeat.start();
    QCoreApplication::processEvents();
    beat.start();
    QElapsedTimer clock;
    clock.start();
    ReverbServiceProbe::receive(*service, frame);
    const double receiveMs = msSince(clock);
    QEventLoop loop;
    QTimer done;
    done.setInterval(0);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (!ids.empty()) {
            loop.quit();
        }
    });
    done.start();
    if (ids.empty()) {
        loop.exec();
    }
    const double handledMs = msSince(clock);
    longestStall = std::max(longestStall, msSince(beat));
    heartbeat.stop();
    std::printf("  receive call held the UI thread %.1f ms; handled after %.1f ms; longest UI "
                "stall %.1f ms (of which the handler's message model %.1f ms); body whole: %s\n",
                receiveMs, handledMs, longestStall, modelMs, whole ? "yes" : "NO");

    // small, large, small in one go: handled in that order.
    ids.clear();
    ReverbServiceProbe::receive(*service,
                                newMessageFrame(QStringLiteral("s1"), QStringLiteral("a")));
    ReverbServiceProbe::receive(*service,
                                newMessageFrame(QStringLiteral("big2"), QString(characters, u'z')));
    ReverbServiceProbe::receive(*service,
                                newMessageFrame(QStringLiteral("s2"), QStringLiteral("b")));
    done.start();
    if (ids.size() < 3) {
        QObject::disconnect(&done, nullptr, nullptr, nullptr);
        QObject::connect(&done, &QTimer::timeout, [&] {
            if (ids.size() >= 3) {
                loop.quit();
            }
        });
        loop.exec();
    }
    const bool ordered = ids == std::vector<QString>{QStringLiteral("s1"), QStringLiteral("big2"),
                                                     QStringLiteral("s2")};
    std::printf("  burst small, large, small handled in order: %s\n", ordered ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    for (const bool prepared : {false, true}) {
        runFor(1 << 20, "1 MB", prepared);
        runFor(20 << 20, "20 MB", prepared);
    }
    return 0;
}
