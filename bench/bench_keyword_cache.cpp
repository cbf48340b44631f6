// The keyword cache at five thousand keywords: the cold load written with replaceAll (the
// rows built on the UI thread, the statements on the database's own), read back for the
// "#" picker (kept in memory after the load; and a new session's first read from the
// table), and one keystroke's filtering of every name by a three-letter query.

#include "base_repositories/local_persistence/app_database.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "framework/async/coro.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// Measures a keyword store with five thousand generated entries: writing them all, building only
// the rows, reading them back with and without a copy in memory, and filtering them by a short
// query. The database benchmarks each set up a temporary folder with its own preferences and
// database, and wait for every asynchronous call before going on. Reads and the filter check how
// many entries come out, so a run that lost data reports an error instead of a fast time. Rates
// are given per keyword, not per call.
constexpr int keywordCount = 5000;

// The number in the name keeps each one distinct while the ten stems repeat, 500 times each. For i
// = 11 this gives id 100011, name "Shipment 11", token "#[k](11)" and an update time of 08:00:11.
QList<MentionableKeywordModel> companyKeywords() {
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    const char* const stems[] = {"Budget",  "Shipment", "Warehouse", "Supplier", "Payroll",
                                 "Invoice", "Customs",  "Fleet",     "Tender",   "Audit"};
    QList<MentionableKeywordModel> models;
    models.reserve(keywordCount);
    for (int i = 0; i < keywordCount; ++i) {
        models.append(MentionableKeywordModel::fromJson(QJsonObject{
            {"id", QString::number(100000 + i)},
            {"name", QStringLiteral("%1 %2").arg(QLatin1String(stems[i % 10])).arg(i)},
            {"token", QStringLiteral("#[k](%1)").arg(i)},
            {"relative_words", QJsonArray{"cost", "plan", QString::number(i)}},
            {"updated_at", base.addSecs(i).toString(Qt::ISODateWithMs)},
        }));
    }
    return models;
}

// Runs the task to its end so that a benchmark can use its result like that of a plain call. The
// wait is limited to 60,000 ms; without a result by then it throws, and no benchmark here catches
// that.
template <class T> auto finish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 60000);
    if (!result) {
        throw std::runtime_error("cache call did not finish");
    }
    return std::move(*result);
}

// The order of the members matters: they are destroyed from the last to the first, so the source
// goes before the database whose DAO it was given, and the folder is removed after the database is
// gone.
struct KeywordBench {
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<MentionableKeywordsLocalDataSource> source;

    KeywordBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        // The preferences are loaded completely before the source receives them.
        finish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        source = std::make_unique<MentionableKeywordsLocalDataSource>(
            db->cachedMentionableKeywordsDao(), prefs);
    }
};

void BM_ColdLoadReplaceAll(benchmark::State& state) {
    KeywordBench bench;
    const QList<MentionableKeywordModel> models = companyKeywords();
    for (auto _ : state) {
        // The models are built once outside the loop, so only the write is timed. From the second
        // iteration on, it replaces the rows of the one before.
        if (!finish(bench.source->replaceAll(models, QDateTime::currentDateTime()))) {
            state.SkipWithError("replaceAll failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * keywordCount);
}
BENCHMARK(BM_ColdLoadReplaceAll)->Unit(benchmark::kMillisecond);

// The part of the cold load that runs on the UI thread: the rows and their JSON text.
void BM_ColdLoadRowsOnUiThread(benchmark::State& state) {
    const QList<MentionableKeywordModel> models = companyKeywords();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        auto rows = MentionableKeywordsLocalDataSource::toCompanions(models, now, std::nullopt);
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * keywordCount);
}
BENCHMARK(BM_ColdLoadRowsOnUiThread)->Unit(benchmark::kMillisecond);

// The load and the reads go through the same source object, which is what lets the reads use its
// copy in memory. The conversion to entities is part of the time, unlike in the new-session
// benchmark.
void BM_ReadBackForThePicker(benchmark::State& state) {
    KeywordBench bench;
    if (!finish(bench.source->replaceAll(companyKeywords(), QDateTime::currentDateTime()))) {
        state.SkipWithError("replaceAll failed");
        return;
    }
    for (auto _ : state) {
        const QList<MentionableKeywordModel> models =
            finish(bench.source->getMentionableKeywords());
        QList<MentionableKeyword> entities;
        entities.reserve(models.size());
        for (const MentionableKeywordModel& model : models) {
            entities.append(model.toEntity());
        }
        if (entities.size() != keywordCount) {
            static std::string why;
            why = "expected every keyword back, got " + std::to_string(entities.size());
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(entities);
    }
    state.SetItemsProcessed(state.iterations() * keywordCount);
}
BENCHMARK(BM_ReadBackForThePicker)->Unit(benchmark::kMillisecond);

// The first read of a session: nothing kept in memory, the rows decoded from the table.
void BM_ReadBackInANewSession(benchmark::State& state) {
    KeywordBench bench;
    finish(bench.source->replaceAll(companyKeywords(), QDateTime::currentDateTime()));
    for (auto _ : state) {
        // A new source per iteration starts without the copy held by bench.source, yet reads the
        // same table through the shared database.
        MentionableKeywordsLocalDataSource fresh(bench.db->cachedMentionableKeywordsDao(),
                                                 bench.prefs);
        const QList<MentionableKeywordModel> models = finish(fresh.getMentionableKeywords());
        if (models.size() != keywordCount) {
            state.SkipWithError("expected every keyword back");
            break;
        }
        benchmark::DoNotOptimize(models);
    }
    state.SetItemsProcessed(state.iterations() * keywordCount);
}
BENCHMARK(BM_ReadBackInANewSession)->Unit(benchmark::kMillisecond);

void BM_FilterOneKeystroke(benchmark::State& state) {
    QList<MentionableKeyword> keywords;
    for (const MentionableKeywordModel& model : companyKeywords()) {
        keywords.append(model.toEntity());
    }
    // Only "Shipment" contains these letters, and neither the related words nor the numbers do, so
    // 500 of the 5000 must match. The query is lower case and the name is not, so the count also
    // depends on matching without regard to case.
    const QString query = QStringLiteral("shi");
    for (auto _ : state) {
        int kept = 0;
        for (const MentionableKeyword& keyword : keywords) {
            kept += KeywordMentionInputNotifier::matches(keyword, query) ? 1 : 0;
        }
        if (kept != keywordCount / 10) {
            // SkipWithError does not leave the loop by itself, hence the break after it.
            state.SkipWithError("expected one keyword in ten");
            break;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * keywordCount);
}
BENCHMARK(BM_FilterOneKeystroke)->Unit(benchmark::kMicrosecond);

// Every write logs a line; the benchmark measures the cache, not the terminal.
void dropCacheLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // This silences every Qt message of the process, warnings included, so a failure has to
    // surface through SkipWithError or an exception.
    qInstallMessageHandler(dropCacheLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
