// Speed of the realtime socket's receive path: frames as the server sends them, parsed,
// routed and handed to the handlers bound on their channel.

#include "core/socket/reverb_service.h"
#include "framework/async/virtual_time_source.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <vector>

// The service's receive path, reached the way the socket reaches it.
class ReverbServiceProbe {
public:
    static void receive(ReverbService& service, const QString& raw) { service.onMessage(raw); }
};

namespace {

constexpr int framesPerRun = 100000;
// Frames that arrive together, in one turn of the event loop (one read of the socket).
constexpr int framesPerBurst = 16;
const QString channel = QStringLiteral("private-App.Models.User.1");

// Server events carry their data as a JSON text inside the frame, like Pusher sends them.
std::vector<QString> eventFrames() {
    std::vector<QString> frames;
    const char* events[] = {"NewMessage", "MessageUpdated", "ConversationUpdated", "Unbound"};
    for (int i = 0; i < 16; ++i) {
        const QJsonObject data{
            {"id", 1000 + i},
            {"conversation_slug", "team-room"},
            {"message", QStringLiteral("Message number %1 with some text").arg(i)},
            {"sender", QJsonObject{{"id", 7}, {"name", "Ada"}}},
            {"created_at", "2024-05-01T10:00:00.000000Z"}};
        const QJsonObject frame{
            {"event", QString::fromLatin1(events[i % 4])},
            {"channel", channel},
            {"data", QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))}};
        frames.push_back(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }
    return frames;
}

void BM_ReceiveAndDispatchEventFrames(benchmark::State& state) {
    VirtualTimeSource time;
    auto service = ReverbService::create(
        nullptr, [] { return true; }, time);
    int handled = 0;
    const ReverbEventHandler count = [&handled](const QJsonValue& data) {
        handled += data.isObject() ? 1 : 0;
    };
    service->bindOnly(channel, {{QStringLiteral("NewMessage"), count},
                                {QStringLiteral("NewMessage"), count},
                                {QStringLiteral("MessageUpdated"), count},
                                {QStringLiteral("ConversationUpdated"), count}});
    const std::vector<QString> frames = eventFrames();
    for (auto _ : state) {
        for (int i = 0; i < framesPerRun; ++i) {
            ReverbServiceProbe::receive(*service, frames[std::size_t(i) % frames.size()]);
            if ((i + 1) % framesPerBurst == 0) {
                // The turn ends: what the service left for after it (its log line) runs.
                QCoreApplication::sendPostedEvents();
            }
        }
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * framesPerRun);
}
BENCHMARK(BM_ReceiveAndDispatchEventFrames)->Unit(benchmark::kMillisecond);

// Each burst writes its "Event" line to the developer log; the benchmark measures the
// socket, not the terminal.
void dropLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropLogOutput);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
