// Request ticket records: a list page of 30 tickets read from its bytes, and one ticket detail
// of 10 approvals, 40 submitted fields, 20 attachments and 200 history entries (with 20 status
// changes) read from its bytes and from its parsed object; 10,000 list queries hashed and
// compared.

#include "features/request_ticket/data/models/work_request_detail_model.h"
#include "features/request_ticket/data/models/work_request_model.h"
#include "features/request_ticket/domain/entities/work_request_query.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

QJsonObject ticketJson(int i) {
    // Both arrays are read with the same i % 5, so an entry of one belongs with the entry at its
    // place in the other: ticket 3 is task_open in lane completed. Keep them equally long and in
    // step.
    static const char* lanes[] = {"pending", "todo", "ongoing", "completed", "rejected"};
    static const char* statuses[] = {"in_review", "accepted", "approved", "task_open", "closed"};
    // The due day is 1 + i % 28, which stays within 01 to 28 and so gives a real date for any i.
    // On odd tickets client_name is present but null, so the page covers both a filled and a null
    // client.
    QJsonObject ticket{
        {"id", QStringLiteral("wr-%1").arg(i)},
        {"tracking_code", QStringLiteral("REQ-%1").arg(i, 5, 10, QLatin1Char('0'))},
        {"title", QStringLiteral("Replace the router of floor %1").arg(i)},
        {"status", statuses[i % 5]},
        {"board_status", lanes[i % 5]},
        {"priority", i % 4 == 0 ? "urgent" : "medium"},
        {"due_date",
         QStringLiteral("2026-03-%1T10:00:00.000000Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
        {"amount", "250000.00"},
        {"currency", "MMK"},
        {"requester_id", QStringLiteral("u-%1").arg(i % 7)},
        {"requester_name", "Aung Aung"},
        {"requester_profile", "https://files.example/profiles/u-1.png"},
        {"requester_position", "Engineer"},
        {"is_external_requester", i % 3 == 0},
        {"department_name", "IT"},
        {"client_name", i % 2 == 0 ? QJsonValue("Golden Lotus") : QJsonValue()},
        {"assignee_id", "u-3"},
        {"assignee_name", "Kyaw Kyaw"},
        {"assignee_profile", "https://files.example/profiles/u-3.png"},
        {"template_id", "tpl-1-4"},
        {"template_name", "IT support"},
        {"kind", i % 2 == 0 ? "support" : "internal"},
        {"current_step_no", 1 + i % 3},
        {"current_step_name", "Manager"},
        {"step_count", 3},
        {"movement_started_at", "2026-02-02 08:00:00"},
        {"created_at", "2026-02-01T09:30:00.000000Z"},
    };
    return ticket;
}

// Wraps the rows in the data and meta envelope and writes it without whitespace, so the parse time
// is not spent on indentation.
QByteArray pageReply(int rows) {
    QJsonArray data;
    for (int i = 0; i < rows; ++i) {
        data.append(ticketJson(i));
    }
    // The total is a fixed 300 whatever the number of rows. The page benchmark takes only data out
    // of the reply, so meta costs parse time and nothing more.
    const QJsonObject meta{{"current_page", 1}, {"per_page", rows}, {"total", 300}};
    return QJsonDocument(QJsonObject{{"data", data}, {"meta", meta}})
        .toJson(QJsonDocument::Compact);
}

// Makes count people with consecutive ids from seed on: people(3, 100) gives u-100, u-101 and
// u-102. Callers pick seeds far enough apart that the lists in one ticket do not share a person.
QJsonArray people(int count, int seed) {
    QJsonArray list;
    for (int p = 0; p < count; ++p) {
        // The second department is an empty object, so reading a person also meets a department
        // without a name.
        list.append(QJsonObject{
            {"id", QStringLiteral("u-%1").arg(seed + p)},
            {"name", QStringLiteral("Person %1").arg(seed + p)},
            {"position", "Manager"},
            {"departments", QJsonArray{QJsonObject{{"name", "Finance"}}, QJsonObject{}}}});
    }
    return list;
}

// Starts from the list fields of ticket 1 and adds the parts that belong to the detail, then puts
// the whole under data. The counts in the loops below are the size of the ticket being measured;
// changing one makes the times incomparable with earlier runs.
QByteArray detailReply() {
    QJsonObject detail = ticketJson(1);
    detail.insert("description", "A laptop for the new designer, with a dock and two screens.");
    QJsonArray approvals;
    for (int s = 0; s < 10; ++s) {
        QJsonObject step{
            {"id", QStringLiteral("ap-%1").arg(s)},
            {"step_no", s + 1},
            {"name", QStringLiteral("Step %1").arg(s + 1)},
            {"approve_options", QJsonArray{"Within budget", "Urgent need"}},
            {"reject_options", QJsonArray{"Over budget"}},
            {"purchase_request_options", QJsonObject{{"approve", QJsonArray{"Urgent need"}}}},
            {"fields", QJsonArray{QJsonObject{{"id", "f-1"},
                                              {"key", "cost_centre"},
                                              {"label", "Cost centre"},
                                              {"type", "select"},
                                              {"options", QJsonArray{"CC-1", "CC-2"}}}}}};
        // Steps 1 to 4 (s from 0 to 3) carry a decision and the other six have no verb, approver
        // or time at all. This agrees with the panel further down, whose current step is 5; move
        // the two together.
        if (s < 4) {
            step.insert("verb", "approve");
            step.insert("approver_name", "Daw Mya");
            step.insert("option_label", "Within budget");
            step.insert("acted_at", "2026-02-11T10:15:00.000000Z");
        }
        approvals.append(step);
    }
    detail.insert("approvals", approvals);
    // Eight types over 40 fields give five fields of each. The order matters, because the value
    // below is chosen by position in this array.
    static const char* types[] = {"text",   "textarea", "number",   "date",
                                  "select", "radio",    "checkbox", "attachment"};
    QJsonArray fields;
    for (int f = 0; f < 40; ++f) {
        const char* type = types[f % 8];
        // Position 6 is the checkbox, whose value is a list in one string, with uneven spaces
        // around the commas. Fields 6, 14, 22, 30 and 38 get it; the others get a plain answer
        // such as "Answer 7". If the types are reordered, the 6 has to follow.
        fields.append(QJsonObject{{"id", QStringLiteral("s-%1").arg(f)},
                                  {"key", QStringLiteral("field_%1").arg(f)},
                                  {"label", QStringLiteral("Field %1").arg(f)},
                                  {"type", type},
                                  {"value", f % 8 == 6 ? QStringLiteral("A, B ,C")
                                                       : QStringLiteral("Answer %1").arg(f)}});
    }
    detail.insert("fields", fields);
    QJsonArray attachments;
    for (int a = 0; a < 20; ++a) {
        // The same a % 2 test picks the data type and the file extension, so an image is a png and
        // a file is a pdf, ten of each.
        attachments.append(QJsonObject{
            {"id", QStringLiteral("at-%1").arg(a)},
            {"data_type", a % 2 == 0 ? "image" : "file"},
            {"file_name", QStringLiteral("scan-%1.%2").arg(a).arg(a % 2 == 0 ? "png" : "pdf")},
            {"file_url", QStringLiteral("https://files.example/at-%1").arg(a)},
            {"size", 20480 + a}});
    }
    detail.insert("attachments", attachments);
    QJsonArray steps;
    for (int s = 0; s < 10; ++s) {
        // Seeding with s * 2 gives each step two candidates of its own: step 1 has u-0 and u-1,
        // step 2 has u-2 and u-3, and so on up to u-19.
        steps.append(QJsonObject{{"step_no", s + 1}, {"candidates", people(2, s * 2)}});
    }
    detail.insert("panel", QJsonObject{{"current_step_no", 5},
                                       {"is_my_turn", true},
                                       {"can_create_task", true},
                                       {"assignees", people(3, 100)},
                                       {"candidates", people(3, 200)},
                                       {"task_assignees", people(2, 300)},
                                       {"open_task_count", 2},
                                       {"steps", steps}});
    QJsonArray history;
    for (int h = 0; h < 200; ++h) {
        // The from and to values are JSON numbers here, one whole and one with a fraction, whereas
        // the status history below holds text under the same keys.
        history.append(QJsonObject{
            {"id", QStringLiteral("h-%1").arg(h)},
            {"action", h == 0 ? "created" : "edited"},
            {"actor_name", "Aung Aung"},
            {"actor_profile", "https://files.example/profiles/u-1.png"},
            {"changes",
             QJsonObject{{"keys", QJsonArray{"amount"}}, {"from", 100 + h}, {"to", 250.5}}},
            {"created_at", "2026-02-11T10:00:00.000000Z"}});
    }
    detail.insert("history", history);
    QJsonArray statusHistory;
    for (int h = 0; h < 20; ++h) {
        // The lanes stand in keys of their own, while changes holds the ticket status before and
        // after. The time has no fraction of a second, unlike the other ISO times of this ticket.
        statusHistory.append(
            QJsonObject{{"id", QStringLiteral("sh-%1").arg(h)},
                        {"actor_name", "Daw Mya"},
                        {"from_board_status", "todo"},
                        {"to_board_status", "ongoing"},
                        {"changes", QJsonObject{{"from", "accepted"}, {"to", "task_open"}}},
                        {"created_at", "2026-02-11T10:15:00Z"}});
    }
    detail.insert("status_history", statusHistory);
    return QJsonDocument(QJsonObject{{"data", detail}}).toJson(QJsonDocument::Compact);
}

void BM_ReadTicketPage(benchmark::State& state) {
    // Built before the loop, so making the reply is not part of the time.
    const QByteArray reply = pageReply(30);
    for (auto _ : state) {
        const QJsonArray rows = QJsonDocument::fromJson(reply).object().value("data").toArray();
        // A new list in every pass, so the time includes allocating the 30 tickets and releasing
        // them at the end of the pass. Reserving keeps regrowth of the list out of it.
        QList<WorkRequest> tickets;
        tickets.reserve(rows.size());
        for (const QJsonValue& row : rows) {
            tickets.append(WorkRequestModel(row.toObject()).toEntity());
        }
        // Nothing else uses the tickets; this keeps the compiler from dropping the work that made
        // them.
        benchmark::DoNotOptimize(tickets);
    }
    // Set after the timed loop. It shows the size of the reply in units of 1024 bytes beside the
    // time, so a slower result can be told from a larger reply.
    state.counters["reply_kb"] = reply.size() / 1024.0;
}
BENCHMARK(BM_ReadTicketPage)->Unit(benchmark::kMicrosecond);

// Times the whole way from bytes to entity. Its difference from BM_ReadTicketDetailObject, which
// starts at the parsed object, is roughly the cost of the JSON parse.
void BM_ReadTicketDetail(benchmark::State& state) {
    const QByteArray reply = detailReply();
    for (auto _ : state) {
        const QJsonObject data = QJsonDocument::fromJson(reply).object().value("data").toObject();
        WorkRequestDetail detail = WorkRequestDetailModel(data).toEntity();
        benchmark::DoNotOptimize(detail);
    }
    state.counters["reply_kb"] = reply.size() / 1024.0;
}
BENCHMARK(BM_ReadTicketDetail)->Unit(benchmark::kMicrosecond);

// The same detail without the text parse: what the model's reading itself costs.
void BM_ReadTicketDetailObject(benchmark::State& state) {
    // The parse happens once, ahead of the loop, with the same reply as in BM_ReadTicketDetail, so
    // the two results can be set against each other.
    const QJsonObject data =
        QJsonDocument::fromJson(detailReply()).object().value("data").toObject();
    for (auto _ : state) {
        WorkRequestDetail detail = WorkRequestDetailModel(data).toEntity();
        benchmark::DoNotOptimize(detail);
    }
}
BENCHMARK(BM_ReadTicketDetailObject)->Unit(benchmark::kMicrosecond);

// The list query as the ticket providers compare it (goal: hashing and comparing 10,000
// queries each under 2 ms).
// Queries that differ in one filter or another, some with equal neighbours.
std::vector<WorkRequestQuery> tenThousandQueries() {
    // Each filter has a modulus of its own, so the filters are set in many combinations. Query 0
    // has a search, a creator, dates and both lanes but no priority; query 1 has only status,
    // priority, board status and page 2. The result is the same on every call, so hashing and
    // comparing work on the same data.
    std::vector<WorkRequestQuery> queries;
    queries.reserve(10000);
    const QDate from(2026, 12, 1);
    for (int i = 0; i < 10000; ++i) {
        WorkRequestQuery query;
        if (i % 3 == 0) {
            query.search = QStringLiteral("laptop %1").arg(i % 17);
        }
        if (i % 4 == 0) {
            query.createdBy = QStringLiteral("u-%1").arg(i % 23);
        }
        // Each modulus on a cast should stay within the number of values of its enum, or the cast
        // yields a value that has no name.
        query.status = static_cast<WorkRequestStatus>(i % 8);
        if (i % 5 != 0) {
            query.priority = static_cast<WorkRequestPriority>(i % 4);
        }
        // Only multiples of 6 get here, so i % 30 is 0, 6, 12, 18 or 24. For i = 24 the range runs
        // from 2026-12-25 to 2027-01-01, across the year's end.
        if (i % 6 == 0) {
            query.createdFrom = from.addDays(i % 30);
            query.createdTo = from.addDays(i % 30 + 7);
        }
        // The two lane tests are independent: query 2 has only external, query 7 only internal,
        // query 14 both and query 1 an empty set.
        if (i % 2 == 0) {
            query.lanes.insert(WorkRequestLane::external);
        }
        if (i % 7 == 0) {
            query.lanes.insert(WorkRequestLane::internal);
        }
        query.boardStatus = static_cast<WorkRequestBoardStatus>(i % 5);
        query.page = 1 + i % 3;
        queries.push_back(query);
    }
    return queries;
}

void BM_HashTenThousandQueries(benchmark::State& state) {
    const std::vector<WorkRequestQuery> queries = tenThousandQueries();
    for (auto _ : state) {
        // The sum is there to make use of every hash. It may wrap around, which is well defined
        // for an unsigned type and does not matter here.
        std::size_t sum = 0;
        for (const WorkRequestQuery& query : queries) {
            sum += qHash(query);
        }
        benchmark::DoNotOptimize(sum);
    }
}
// Reported in microseconds, so the goal of 2 ms reads as 2000.
BENCHMARK(BM_HashTenThousandQueries)->Unit(benchmark::kMicrosecond);

void BM_CompareTenThousandQueries(benchmark::State& state) {
    const std::vector<WorkRequestQuery> queries = tenThousandQueries();
    // Each against a copy of itself (the full comparison) and against its neighbour.
    const std::vector<WorkRequestQuery> copies = queries;
    for (auto _ : state) {
        int equal = 0;
        // Two comparisons per query, so a pass makes 20,000 of them; keep that in mind when
        // setting the time against the goal. The modulo pairs the last query, 9999, with query 0
        // instead of reading past the end.
        for (std::size_t i = 0; i < queries.size(); ++i) {
            equal += queries[i] == copies[i];
            equal += queries[i] == queries[(i + 1) % queries.size()];
        }
        benchmark::DoNotOptimize(equal);
    }
}
BENCHMARK(BM_CompareTenThousandQueries)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // As the program does at start: local times without a file check per conversion.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        // Reached when TZ is unset or empty, so a zone given by the caller stays in force. It has
        // to be set before the benchmarks run, since they may convert times; that is why this
        // program has a main of its own.
        qputenv("TZ", ":/etc/localtime");
    }
    // Takes the library's own options, such as a filter, out of the arguments, and so must come
    // before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
