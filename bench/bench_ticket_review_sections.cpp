// The sections of a ticket's review page. Reported: the header, due-date, description,
// approval information (12 steps), request information (60 read-only fields) and history log
// (200 entries) cards built and laid out at 1200 wide (goal: under 12 ms); the sentences of
// 1,000 history entries (goal: under 3 ms).

#include "features/request_ticket/presentation/widgets/detail/request_ticket_approval_info_card.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_description_text.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_detail_header.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_due_date_card.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_block.h"
#include "features/request_ticket/presentation/widgets/history/record_history_log_list.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_pieces.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// Builds one large ticket in memory and times two pieces of UI work. historyOf makes log entries
// in a repeating pattern of four shapes; bigTicket takes 200 of them and adds steps, candidates,
// fields and answers. The first benchmark builds a page of cards, lays it out and throws it away
// in each pass, while the second turns entries into text without a widget. The data is made before
// the timed loops, and main must create the application before the first benchmark makes a widget.
const RequestTicketFieldType kReviewBenchTypes[] = {
    RequestTicketFieldType::text,     RequestTicketFieldType::textarea,
    RequestTicketFieldType::number,   RequestTicketFieldType::date,
    RequestTicketFieldType::select,   RequestTicketFieldType::radio,
    RequestTicketFieldType::checkbox, RequestTicketFieldType::attachment};

// Entry i takes shape i % 4, so 200 entries hold 50 of each shape and 1,000 hold 250. The actor
// names repeat after nine, and the times run one minute apart from 09:00 UTC, which puts entry 199
// at 12:19.
QList<RecordHistoryEntry> historyOf(int count) {
    QList<RecordHistoryEntry> entries;
    for (int i = 0; i < count; ++i) {
        RecordHistoryEntry entry;
        entry.id = QString::number(i);
        entry.actorName = QStringLiteral("Person %1").arg(i % 9);
        entry.createdAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC).addSecs(i * 60);
        switch (i % 4) {
        case 0:
            entry.action = RecordHistoryAction::created;
            break;
        // This edit has both an old and a new value. The next shape has a new value alone, and the
        // last names two keys with no values, so the entries differ in what a sentence can be
        // built from.
        case 1:
            entry.action = RecordHistoryAction::edited;
            entry.changedKeys = {QStringLiteral("priority")};
            entry.from = QStringLiteral("medium");
            entry.to = QStringLiteral("urgent");
            break;
        case 2:
            entry.action = RecordHistoryAction::edited;
            entry.changedKeys = {QStringLiteral("due_date")};
            entry.to = QStringLiteral("2026-03-07T10:00:00Z");
            break;
        default:
            entry.action = RecordHistoryAction::edited;
            entry.changedKeys = {QStringLiteral("title"), QStringLiteral("client_name")};
            break;
        }
        entries.append(entry);
    }
    return entries;
}

WorkRequestDetail bigTicket() {
    WorkRequestDetail detail;
    detail.request.title = QStringLiteral("Laptop purchase for the design team");
    detail.request.trackingCode = QStringLiteral("REQ-0042");
    detail.request.templateName = QStringLiteral("Purchase");
    detail.request.requesterName = QStringLiteral("Aung Aung");
    detail.request.createdAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
    detail.request.dueDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    detail.description = QStringLiteral("A laptop for each new designer, with a dock and a "
                                        "second screen; the budget line is the design team's.");
    // This must agree with the step < 7 test below: steps 1 to 6 carry a decision, while steps 7
    // to 12 are left with just their number.
    detail.panel.currentStepNo = 7;
    for (int step = 1; step <= 12; ++step) {
        WorkRequestApproval approval;
        approval.stepNo = step;
        if (step < 7) {
            approval.verb = WorkRequestVerb::approve;
            approval.approverName = QStringLiteral("Approver %1").arg(step);
            approval.optionLabel = QStringLiteral("Within budget");
            approval.remark = QStringLiteral("Fine");
            // Adding 1 puts the decisions on successive days after the ticket's creation on 1
            // February: step 1 on the 2nd, step 6 on the 7th.
            approval.actedAt = QDateTime(QDate(2026, 2, step + 1), QTime(10, 0));
        }
        QList<WorkRequestCandidate> people;
        for (int p = 0; p < 4; ++p) {
            people.append({.id = QStringLiteral("%1-%2").arg(step).arg(p),
                           .name = QStringLiteral("Candidate %1").arg(p)});
        }
        // Candidates are stored under the same number as approval.stepNo. Their ids differ between
        // steps, such as 7-0 and 8-0, while the four names repeat.
        detail.panel.stepCandidates.insert(step, people);
        detail.approvals.append(approval);
    }
    // Sixty fields over eight types give the first four types eight fields each and the other four
    // seven. The 8 in the index must stay equal to the array's length, or types are skipped or the
    // index runs past the end.
    for (int i = 0; i < 60; ++i) {
        const QString key = QStringLiteral("field_%1").arg(i);
        detail.fields.append(
            {.id = key,
             .key = key,
             .label = QStringLiteral("Field %1").arg(i),
             .type = kReviewBenchTypes[i % 8],
             .options = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}});
        // The answer fills both the single value and the list, whatever the field's type, and is
        // stored under the field's own key.
        detail.answers.insert(key, {QStringLiteral("Two"), {QStringLiteral("One")}});
    }
    detail.history = historyOf(200);
    return detail;
}

void BM_ReviewSectionsBuildAndLayOut(benchmark::State& state) {
    ProviderContainer container;
    // The field block's callback holds a reference to this ticket, so it is declared before the
    // window and outlives the widgets.
    const WorkRequestDetail detail = bigTicket();
    QWidget window;
    window.resize(1200, 900);
    for (auto _ : state) {
        auto* page = new QWidget(&window);
        auto* column = new QVBoxLayout(page);
        QList<QWidget*> cards;
        cards << new RequestTicketDetailHeader(container, detail.request, page)
              << new RequestTicketDueDateCard(detail.request, page)
              << new RequestTicketDescriptionText(container, *detail.description, page)
              << new RequestTicketApprovalInfoCard(container, detail, {}, page)
              << new RequestTicketFieldBlock(
                     detail.fields, [&detail](const QString& key) { return detail.answerFor(key); },
                     {}, {}, page)
              << new RecordHistoryLogList(container, detail.history, page);
        column->addWidget(new request_ticket_review::CardColumn(cards, page));
        // The width is fixed before adjustSize so that the page's height is worked out for 1200
        // and not for the width the cards would prefer.
        page->setFixedWidth(1200);
        page->adjustSize();
        benchmark::DoNotOptimize(page->height());
        state.PauseTiming();
        // The window owns the page and lives through the whole run, so without this delete the
        // pages would pile up. The cards go with their page, and the pause keeps that work out of
        // the figure.
        delete page;
        // What the event loop does between two pages: events left waiting would make every
        // later post search a longer queue.
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

void BM_HistorySentences1000(benchmark::State& state) {
    const QList<RecordHistoryEntry> entries = historyOf(1000);
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    for (auto _ : state) {
        // The sentence builder is made anew in each pass, so its construction is part of the
        // timing. Summing the lengths gives the sentences a use, so the work can't be optimised
        // away.
        const RecordHistorySentences sentences(texts);
        qsizetype total = 0;
        for (const RecordHistoryEntry& entry : entries) {
            total += sentences.sentenceOf(entry).size();
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_ReviewSectionsBuildAndLayOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySentences1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt picks its platform while QApplication is being constructed, so this has to come first. It
    // replaces any value from the environment.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
