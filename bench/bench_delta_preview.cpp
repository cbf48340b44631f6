// Preview text of stored message bodies: 10,000 rich-text deltas of typical
// message size (a few formatted runs, a mention, a list, sometimes an image)
// per iteration, whole and cut at a length limit.
#include "shared/delta/delta_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures deltaPreviewText over one fixed set of generated bodies, once with whole JSON and once
// with JSON cut short. Both benchmarks go through runPreviews, which builds the bodies before the
// timed loop, so that only the preview work is measured.
constexpr int kMessages = 10000;

// The same n always gives the same body; n = 100 mentions member 3 and week 48.
QString typicalDelta(int n) {
    QJsonArray ops;
    ops.append(QJsonObject{
        {"insert", QStringLiteral("Hi @[Member %1](u%1), about the report for week %2: ")
                       .arg(n % 97)
                       .arg(n % 52)}});
    ops.append(QJsonObject{{"insert", QStringLiteral("numbers are final")},
                           {"attributes", QJsonObject{{"bold", true}}}});
    ops.append(QJsonObject{{"insert", QStringLiteral(". Next steps:\nCheck the totals")}});
    // Quill keeps a list format on the line break that ends the line, so the item's text is a
    // separate op before it.
    ops.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "ordered"}}}});
    ops.append(QJsonObject{
        {"insert", QStringLiteral("Send it to #[Budget](k%1) before Friday").arg(n % 13)}});
    ops.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "ordered"}}}});
    if (n % 4 == 0) {
        // The insert is an object here, not a string, so the preview code also meets embeds.
        ops.append(QJsonObject{{"insert", QJsonObject{{"image", "uploads/p.png"}}}});
    }
    ops.append(QJsonObject{{"insert", QStringLiteral("Thanks! ကျေးဇူးတင်ပါတယ်\n")}});
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

std::vector<QString> messages(bool cut) {
    std::vector<QString> bodies;
    bodies.reserve(kMessages);
    for (int n = 0; n < kMessages; ++n) {
        QString body = typicalDelta(n);
        if (cut) {
            // Cutting at two thirds loses the closing bracket, so the body is no longer valid
            // JSON: 300 characters become 200.
            body.truncate(body.size() * 2 / 3);
        }
        bodies.push_back(std::move(body));
    }
    return bodies;
}

void runPreviews(benchmark::State& state, bool cut) {
    const std::vector<QString> bodies = messages(cut);
    qint64 characters = 0;
    for (auto _ : state) {
        for (const QString& body : bodies) {
            const QString preview = deltaPreviewText(body);
            characters += preview.size();
            benchmark::DoNotOptimize(preview.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    // The sum runs over all iterations, so it is divided by iterations times messages.
    state.counters["chars/msg"] =
        benchmark::Counter(double(characters) / double(state.iterations() * kMessages));
}

void BM_DeltaPreview10k(benchmark::State& state) {
    runPreviews(state, false);
}

void BM_DeltaPreview10kCut(benchmark::State& state) {
    runPreviews(state, true);
}

} // namespace

// One iteration covers all 10,000 bodies, so 1 ms here is 100 ns a message.
BENCHMARK(BM_DeltaPreview10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeltaPreview10kCut)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
