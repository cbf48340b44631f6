// The tickets page's state work on the UI thread:
//   BM_CreatorChoices1500  the creator filter's choices over the board's five lanes of 300
//                          tickets each (1,500 rows, 60 requesters, names renamed by later
//                          rows), as the choices rebuild whenever a lane pages or a card
//                          moves. Goal: under 0.5 ms.
#include "features/request_ticket/presentation/providers/tickets_providers.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

WorkRequest benchTicket(int i, WorkRequestBoardStatus lane) {
    WorkRequest ticket;
    ticket.id = QString::number(100000 + i);
    ticket.trackingCode = QStringLiteral("TCK-%1").arg(100000 + i);
    ticket.title = QStringLiteral("Printer on the third floor jams on every job %1").arg(i);
    ticket.boardStatus = lane;
    ticket.kind = QStringLiteral("support");
    ticket.requesterId = QStringLiteral("u%1").arg(i % 60);
    // Upper and lower case names, so the character-code order does real work.
    ticket.requesterName =
        (i % 3 ? QStringLiteral("Requester %1") : QStringLiteral("ko %1")).arg((i * 7) % 60);
    ticket.templateName = QStringLiteral("IT support");
    ticket.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return ticket;
}

void BM_CreatorChoices1500(benchmark::State& state) {
    QList<QList<WorkRequest>> lanes;
    int n = 0;
    for (const WorkRequestBoardStatus lane :
         {WorkRequestBoardStatus::pending, WorkRequestBoardStatus::todo,
          WorkRequestBoardStatus::ongoing, WorkRequestBoardStatus::completed,
          WorkRequestBoardStatus::rejected}) {
        QList<WorkRequest> rows;
        for (int i = 0; i < 300; ++i) {
            rows.append(benchTicket(n++, lane));
        }
        lanes.append(rows);
    }
    qsizetype choices = 0;
    for (auto _ : state) {
        const QList<TicketCreatorOption> options = ticket_list_rules::creatorOptions(lanes);
        choices = options.size();
        benchmark::DoNotOptimize(options);
    }
    state.counters["choices"] = double(choices);
}
BENCHMARK(BM_CreatorChoices1500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
