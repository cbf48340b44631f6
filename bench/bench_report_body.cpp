// Splitting stored report bodies, as the report list does for every report it paints:
// 10,000 deltas of 1 to 4 KB, half of them opening with a date line.
#include "features/conversation/presentation/report/utils/report_date_line.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

QStringList reportBodies(int count) {
    QStringList bodies;
    bodies.reserve(count);
    // The start has a time and the end has a date alone, so the encoded line covers both forms of
    // a moment.
    const ReportMoment from{QDate(2026, 3, 2), QTime(8, 30)};
    const ReportMoment to{QDate(2026, 3, 6), std::nullopt};
    for (int i = 0; i < count; ++i) {
        QJsonArray ops;
        // Spreads the targets over 1024 to 4095 without random numbers, so every run splits the
        // same bodies: i = 0 gives 1024, i = 1 gives 2001 and i = 4 wraps round to 1860.
        const int targetBytes = 1024 + (i * 977) % 3072;
        int bytes = 0;
        for (int line = 0; bytes < targetBytes; ++line) {
            const QString text =
                QStringLiteral("Site visit %1: checked pumps, @[Ann](u%2) signed off. ")
                    .arg(line)
                    .arg(i % 50);
            ops.append(QJsonObject{{"insert", text}});
            ops.append(
                QJsonObject{{"insert", "done"}, {"attributes", QJsonObject{{"bold", true}}}});
            ops.append(QJsonObject{{"insert", "\n"}});
            // An estimate: the text's length plus a flat 40 for the rest of the line. The loop
            // ends after the line that reaches the target, so a body can run slightly past it.
            bytes += int(text.size()) + 40;
        }
        bodies.append(i % 2 == 0
                          ? ReportDateLine::encodeBody(ops, from, to)
                          : QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact)));
    }
    return bodies;
}

void BM_SplitReportBodies(benchmark::State& state) {
    const QStringList bodies = reportBodies(10'000);
    for (auto _ : state) {
        for (const QString& body : bodies) {
            benchmark::DoNotOptimize(ReportDateLine::splitSource(body));
        }
    }
    // One item is one body, so the reported rate is bodies per second.
    state.SetItemsProcessed(state.iterations() * bodies.size());
}
BENCHMARK(BM_SplitReportBodies)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
