// Formatters run for every row of long lists (messages, files, ledgers).
#include "utils/files/save_file_util.h"
#include "utils/format/date_time_context.h"
#include "utils/format/date_time_parser.h"
#include "utils/format/price_formatter.h"
#include "utils/format/token_amount_formatter.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/format/util_file_size_formatter.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// Times single calls of the date, size, amount, price and file name formatters. The date
// benchmarks first call pinZone, so the machine's own zone isn't what DateTimeContext holds, and
// the call sits outside the timed loop. The size and amount benchmarks step through changing
// values, while the others repeat one fixed input.
const QDateTime kTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());

void pinZone() {
    // The static local runs the lambda on the first call only, so whichever date benchmark a
    // filter selects sets the zone, and later calls do nothing.
    static const bool pinned = [] {
        DateTimeContext::setTimeZone(QTimeZone("Europe/Berlin"));
        return true;
    }();
    benchmark::DoNotOptimize(pinned);
}

void BM_FormatDateWithAmPm(benchmark::State& state) {
    pinZone();
    for (auto _ : state) {
        benchmark::DoNotOptimize(UtilDateTimeParser::formatDateWithAmPm(kTime));
    }
}
BENCHMARK(BM_FormatDateWithAmPm);

void BM_FormatMessageTimestamp(benchmark::State& state) {
    pinZone();
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatMessageTimestamp(kTime));
    }
}
BENCHMARK(BM_FormatMessageTimestamp);

void BM_FormatChatTimestamp(benchmark::State& state) {
    pinZone();
    const QString text = QStringLiteral("2024-03-05T08:15:00.123456Z");
    for (auto _ : state) {
        benchmark::DoNotOptimize(UtilDateTimeParser::formatChatTimestamp(text));
    }
}
BENCHMARK(BM_FormatChatTimestamp);

void BM_FileSize(benchmark::State& state) {
    qint64 bytes = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UtilFileSizeFormatter::format(bytes));
        // Walks 1, 8, 57, 400 and on, so the magnitudes vary. The result stays between 1 and
        // 5,000,000,000, and the product stays below 2^63.
        bytes = bytes * 7 % 5'000'000'000LL + 1;
    }
}
BENCHMARK(BM_FileSize);

void BM_TokenAmount(benchmark::State& state) {
    qint64 value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TokenAmountFormatter::compact(value));
        // The same scheme with other constants: 1, 14, 183, 2380, never zero and at most
        // 50,000,000.
        value = value * 13 % 50'000'000 + 1;
    }
}
BENCHMARK(BM_TokenAmount);

void BM_Price(benchmark::State& state) {
    const QString usd = QStringLiteral("usd");
    for (auto _ : state) {
        benchmark::DoNotOptimize(PriceFormatter::format(usd, 1234567.89));
    }
}
BENCHMARK(BM_Price);

void BM_BuildSaveFileName(benchmark::State& state) {
    const QString name = QStringLiteral("Quarterly report: ../draft?\t(final)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveFileUtil::buildSaveFileName(QStringLiteral(".PDF"), name));
    }
}
BENCHMARK(BM_BuildSaveFileName);

} // namespace

BENCHMARK_MAIN();
