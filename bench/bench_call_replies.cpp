// Call replies read into entities: presences of a 1,000-member roster (the presence lists
// follow the whole roster) and a call history page of 1,000 rows. The data sources start from
// the body the HTTP client decoded; the "Bytes" runs add that decoding.

#include "features/call/data/datasources/call_log_remote_datasource.h"
#include "features/call/data/models/voice_call_models.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// The flags repeat with different periods, so they combine in many ways. Row 7 has no account but
// is connected and "ringing"; row 53 is connected, set to do not disturb and "unavailable". Of
// 1,000 rows, 100 have no account.
QByteArray presenceReply(int rows) {
    static const char* lines[] = {"available", "talking", "ringing", "unavailable", "holding"};
    QJsonArray data;
    for (int i = 0; i < rows; ++i) {
        data.append(QJsonObject{{"user_id", QStringLiteral("member-%1").arg(i)},
                                {"has_account", i % 10 != 7},
                                {"connected", i % 9 != 0},
                                {"do_not_disturb", i % 50 == 3},
                                {"line_state", lines[i % 5]}});
    }
    // Compact output keeps indentation out of the bytes, so the runs that parse them don't spend
    // time on white space.
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

// Three kinds of call take turns: inbound answered, inbound unanswered and outbound unanswered.
// The 40 peers repeat, so the same id and name come back every 40 rows.
QByteArray historyReply(int rows) {
    QJsonArray data;
    for (int i = 0; i < rows; ++i) {
        data.append(QJsonObject{
            {"id", 100000 + i},
            {"direction", i % 3 == 2 ? "outbound" : "inbound"},
            {"answered", i % 3 == 0},
            {"start", QStringLiteral("2026-1%1-0%2T08:%3:00.000000Z")
                          .arg(i % 3)
                          .arg(1 + i % 9)
                          .arg(10 + i % 50)},
            {"duration", 30 + i % 600},
            {"peer", QJsonObject{{"id", QStringLiteral("member-%1").arg(i % 40)},
                                 {"name", QStringLiteral("Member number %1").arg(i % 40)}}},
            {"peer_number", QStringLiteral("0942%1").arg(100000 + i)}});
    }
    // The total is twice the row count, so the reply describes a first page with as many rows
    // still to come.
    return QJsonDocument(QJsonObject{{"data", data},
                                     {"meta", QJsonObject{{"offset", 0}, {"total", rows * 2}}}})
        .toJson(QJsonDocument::Compact);
}

// The JSON is parsed before the loop, so the time covers only turning the array into entities.
// Subtracting it from the "Bytes" run gives the approximate cost of parsing.
void BM_PresenceReply1000(benchmark::State& state) {
    const QJsonArray rows = QJsonDocument::fromJson(presenceReply(1000))
                                .object()
                                .value(QLatin1String("data"))
                                .toArray();
    for (auto _ : state) {
        QList<CallPresence> presences = CallPresenceModel::listFromJson(rows);
        benchmark::DoNotOptimize(presences);
    }
}
BENCHMARK(BM_PresenceReply1000)->Unit(benchmark::kMillisecond);

void BM_PresenceReply1000Bytes(benchmark::State& state) {
    const QByteArray bytes = presenceReply(1000);
    for (auto _ : state) {
        // Parsing and taking out the "data" array happen inside the loop, so every iteration
        // starts again from the raw bytes.
        const QJsonArray rows =
            QJsonDocument::fromJson(bytes).object().value(QLatin1String("data")).toArray();
        QList<CallPresence> presences = CallPresenceModel::listFromJson(rows);
        benchmark::DoNotOptimize(presences);
    }
}
BENCHMARK(BM_PresenceReply1000Bytes)->Unit(benchmark::kMillisecond);

void BM_HistoryPage1000(benchmark::State& state) {
    // readPage is given the whole reply object, with "meta" beside "data", whereas the presence
    // reader takes just the array. The 0 passed with it equals the offset in the reply.
    const QJsonValue body = QJsonDocument::fromJson(historyReply(1000)).object();
    for (auto _ : state) {
        CallLogPage page = CallLogRemoteDatasource::readPage(body, 0);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_HistoryPage1000)->Unit(benchmark::kMillisecond);

void BM_HistoryPage1000Bytes(benchmark::State& state) {
    const QByteArray bytes = historyReply(1000);
    for (auto _ : state) {
        // The parsed document is a temporary, so the time also includes freeing it on every
        // iteration.
        CallLogPage page =
            CallLogRemoteDatasource::readPage(QJsonDocument::fromJson(bytes).object(), 0);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_HistoryPage1000Bytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
