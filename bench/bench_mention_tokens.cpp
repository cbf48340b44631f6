// Mention conversions of a long document: 10,000 operations (formatted runs,
// runs holding member and keyword tokens, line breaks with list formats, an
// image now and then) converted tokens → embeds → tokens per iteration, as a
// long note is loaded into an editor and saved again.
#include "shared/delta/mention_embed.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Exact length of the array from longDocument, whatever the loop there overshoots by.
constexpr int kOps = 10000;

QJsonArray longDocument() {
    QJsonArray ops;
    // A pass adds four operations, or five when n is a multiple of 8, so eight passes add 33.
    // After 2424 passes there are 9999, and the next pass takes the count to 10004.
    for (int n = 0; ops.size() < kOps; ++n) {
        // The first arg fills both %1 markers, so a member's name and id agree: n = 100 gives
        // Member 3 with id u3 and week 48.
        ops.append(QJsonObject{
            {"insert",
             QStringLiteral("Hi @[Member %1](u%1), about week %2: ").arg(n % 97).arg(n % 52)}});
        ops.append(QJsonObject{{"insert", QStringLiteral("numbers are final")},
                               {"attributes", QJsonObject{{"bold", true}}}});
        // Text outside ASCII follows the token, so the conversions also handle such characters in
        // a run that has to be split.
        ops.append(QJsonObject{
            {"insert", QStringLiteral("Ask #[Budget](k%1) before Friday, ကျေးဇူးပါ").arg(n % 13)}});
        ops.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}});
        if (n % 8 == 0) {
            // An insert that is an object but not a mention, which the conversions meet among the
            // text runs.
            ops.append(QJsonObject{{"insert", QJsonObject{{"image", "uploads/p.png"}}}});
        }
    }
    // Drops the surplus from the last pass, here four operations. What remains ends with a text
    // run and not with a line break.
    while (ops.size() > kOps) {
        ops.removeLast();
    }
    return ops;
}

void BM_MentionRoundTrip10k(benchmark::State& state) {
    const QJsonArray ops = longDocument();
    // Returns a path for whatever id it is given, so a lookup through it never comes back empty.
    const MentionProfileResolver resolve = [](const QString& id) -> std::optional<QString> {
        return QStringLiteral("profiles/") + id + QStringLiteral(".png");
    };
    // The source array is const and both results are new values, so each pass starts from the same
    // tokens.
    for (auto _ : state) {
        const QJsonArray embedded = mentionTokensToEmbeds(ops, resolve);
        const QJsonArray back = mentionEmbedsToTokens(embedded);
        benchmark::DoNotOptimize(back.size());
    }
}

void BM_MentionTokensToEmbeds10k(benchmark::State& state) {
    const QJsonArray ops = longDocument();
    for (auto _ : state) {
        // No resolver is passed here, so the figure leaves out the cost of building profile paths.
        benchmark::DoNotOptimize(mentionTokensToEmbeds(ops).size());
    }
}

void BM_MentionEmbedsToTokens10k(benchmark::State& state) {
    // The embeds are made once, before timing starts, so the loop measures the way back alone.
    const QJsonArray embedded = mentionTokensToEmbeds(longDocument());
    for (auto _ : state) {
        benchmark::DoNotOptimize(mentionEmbedsToTokens(embedded).size());
    }
}

// The same conversions over a loaded document's operations, as the editors use them.
void BM_MentionRoundTripDocument10k(benchmark::State& state) {
    QJsonArray ops = longDocument();
    // The trimmed array ends in a text run, and a Delta document has to end with a newline before
    // it is loaded.
    ops.append(QJsonObject{{"insert", "\n"}});
    const QList<DeltaOperation> document = RichTextDocument::fromDelta(ops).operations();
    const MentionProfileResolver resolve = [](const QString& id) -> std::optional<QString> {
        return QStringLiteral("profiles/") + id + QStringLiteral(".png");
    };
    for (auto _ : state) {
        const QList<DeltaOperation> embedded = mentionTokensToEmbeds(document, resolve);
        benchmark::DoNotOptimize(mentionEmbedsToTokens(embedded).size());
    }
    // Shows the length of the list that was converted, taken from the loaded document and not from
    // kOps.
    state.counters["ops"] = double(document.size());
}

} // namespace

BENCHMARK(BM_MentionTokensToEmbeds10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MentionEmbedsToTokens10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MentionRoundTrip10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MentionRoundTripDocument10k)->Unit(benchmark::kMillisecond);
// This main creates no Qt application object, so benchmarks added here must not need widgets or an
// event loop.
BENCHMARK_MAIN();
