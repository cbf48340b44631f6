// A month of a busy calendar: the list reply of 500 events with ten guests and two reminders
// each, every row read as strictly as the list call reads the decoded reply, and turned into
// the view models the calendar draws (the goal: under 5 ms on one core); the same from the
// reply's bytes, decoding included; and the parts on their own.

#include "features/event_calendar/data/models/event_calendar_model.h"
#include "features/event_calendar/presentation/providers/event_list_notifier.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Builds one JSON reply in memory and times its way to calendar view models, whole and in stages.
// listReply makes the bytes, decodedRows turns them into a JSON array, eventFromJson makes a
// record of each row, and toUiModels makes view models of the records. Each benchmark prepares its
// input before its loop, so only the work inside the loop counts. The data derives from the row
// index and a fixed start date, so repeated runs measure the same content.
constexpr int eventCount = 500;
constexpr int guestsPerEvent = 10;

// Milliseconds come from the time and the quoted 000Z is literal text, which gives six fraction
// digits: 02:30 UTC on 1 March 2025 becomes 2025-03-01T02:30:00.000000Z. The shift to UTC has to
// come first, since the Z is written whatever the zone.
QString serverTime(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'"));
}

QJsonObject serverEvent(int i, const QDateTime& base) {
    // 3600LL makes the product 64-bit. Events start three hours apart and last one, so they don't
    // overlap; event 8 starts a day after event 0.
    const QDateTime start = base.addSecs(i * 3600LL * 3);
    QJsonArray guests;
    for (int g = 0; g < guestsPerEvent; ++g) {
        // Guest ids stay unique across events because g stays below 100: event 3 has guests 300 to
        // 309. The user ids 100 to 109 repeat in each event. Even guests accepted a day before the
        // start; odd ones are pending with a null time.
        guests.append(QJsonObject{
            {"id", i * 100 + g},
            {"user_id", 100 + g},
            {"name", QStringLiteral("Member %1").arg(g)},
            {"profile", QStringLiteral("avatars/%1.png").arg(g)},
            {"response", g % 2 == 0 ? "accepted" : "pending"},
            {"responded_at",
             g % 2 == 0 ? QJsonValue(serverTime(start.addDays(-1))) : QJsonValue(QJsonValue::Null)},
            {"is_organizer", g == 0},
        });
    }
    // The moduli mix the cases to be read: of 500 rows, 20 are all-day, 100 repeat weekly and 167
    // have the type "event".
    return QJsonObject{
        {"id", 7000 + i},
        {"title", QStringLiteral("Supplier meeting %1").arg(i)},
        {"description", QStringLiteral("Prices, delivery dates and the open orders.")},
        {"location", QStringLiteral("Meeting room %1").arg(i % 4)},
        {"starts_at", serverTime(start)},
        {"ends_at", serverTime(start.addSecs(3600))},
        {"is_all_day", i % 25 == 0},
        {"timezone", "Asia/Yangon"},
        {"status", "scheduled"},
        {"type", i % 3 == 0 ? "event" : "meeting"},
        {"color_code", i % 2 == 0 ? "#2437E0" : "#12AB34"},
        {"conversation_id", QJsonValue::Null},
        {"recurrence_rule", i % 5 == 0
                                ? QJsonValue(QJsonObject{{"freq", "weekly"}, {"interval", 1}})
                                : QJsonValue(QJsonValue::Null)},
        {"created_at", serverTime(base.addDays(-30))},
        {"updated_at", serverTime(base.addDays(-2))},
        {"created_by",
         QJsonObject{{"id", 1}, {"name", "Aung Min Thu"}, {"profile", QJsonValue::Null}}},
        {"invitees", guests},
        {"reminders", QJsonArray{QJsonObject{{"offset_minutes", 10}, {"channel", "in_app"}},
                                 QJsonObject{{"offset_minutes", 1440}, {"channel", "in_app"}}}},
        {"my_response", "accepted"},
        {"is_organizer", i % 4 == 0},
    };
}

QByteArray listReply() {
    const QDateTime base(QDate(2025, 3, 1), QTime(2, 30), Qt::UTC);
    QJsonArray rows;
    for (int i = 0; i < eventCount; ++i) {
        rows.append(serverEvent(i, base));
    }
    // The rows sit under "data", the key decodedRows looks up, so the two must change together.
    return QJsonDocument(QJsonObject{{"data", rows}}).toJson(QJsonDocument::Compact);
}

QList<EventCalendarUiModel> viewModelsOf(const QJsonArray& rows) {
    QList<EventCalendar> events;
    events.reserve(rows.size());
    for (const QJsonValue& row : rows) {
        events.append(event_calendar_model::eventFromJson(row.toObject()));
    }
    return EventListNotifier::toUiModels(events);
}

// Bytes that don't parse, or a missing "data" key, give an empty array rather than an error; the
// row count check in BM_ReadDecodedReplyIntoViewModels is what notices.
QJsonArray decodedRows(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object().value(QLatin1String("data")).toArray();
}

void BM_ReadDecodedReplyIntoViewModels(benchmark::State& state) {
    const QJsonArray rows = decodedRows(listReply());
    for (auto _ : state) {
        const QList<EventCalendarUiModel> models = viewModelsOf(rows);
        if (models.size() != eventCount) {
            // SkipWithError marks the run as failed but doesn't leave the loop, hence the return.
            state.SkipWithError("not every row read");
            return;
        }
        benchmark::DoNotOptimize(models);
    }
}
BENCHMARK(BM_ReadDecodedReplyIntoViewModels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadReplyBytesIntoViewModels(benchmark::State& state) {
    const QByteArray bytes = listReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(viewModelsOf(decodedRows(bytes)));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadReplyBytesIntoViewModels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts: the bytes decoded alone, and the rows read without the view models.
void BM_DecodeListReply(benchmark::State& state) {
    const QByteArray bytes = listReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    }
}
BENCHMARK(BM_DecodeListReply)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadDecodedRows(benchmark::State& state) {
    const QJsonArray rows = decodedRows(listReply());
    for (auto _ : state) {
        // Built anew each round, so allocating and freeing the records is part of the time, as it
        // is in viewModelsOf.
        QList<EventCalendar> events;
        events.reserve(rows.size());
        for (const QJsonValue& row : rows) {
            events.append(event_calendar_model::eventFromJson(row.toObject()));
        }
        benchmark::DoNotOptimize(events);
    }
}
BENCHMARK(BM_ReadDecodedRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewModelsOfRecords(benchmark::State& state) {
    const QJsonArray rows = decodedRows(listReply());
    QList<EventCalendar> events;
    for (const QJsonValue& row : rows) {
        events.append(event_calendar_model::eventFromJson(row.toObject()));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(EventListNotifier::toUiModels(events));
    }
}
BENCHMARK(BM_ViewModelsOfRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Takes the benchmark flags, such as --benchmark_filter, out of argv, so it has to come before
    // the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
