// The ticket review page with a large ticket:
//
//   bench_ticket_review [rounds, default 20]
//
// A ticket of 12 approvals, 40 submitted fields, 30 attachments and 200 history entries.
// Reports the time from creating the page to its first painted content (goal: under 50 ms)
// and to every card in (the comments and the history log come on the next turn of the loop),
// and for a reload after an action (the step moves on: the panel, one approval and one history
// entry change) the time from the new detail to the page painted again, with the cards made
// again out of those shown (goal: only the cards whose part of the ticket changed). The detail
// and the comments come from stand-in notifiers, so no server is involved.
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/data/models/work_request_detail_model.h"
#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The detail the page loads; a reload reads it again.
WorkRequestDetail current;

// Builds the ticket before the action (false) or after it (true). The two differ only in the
// decision on step 6, the current step going from 6 to 7, whose turn it is, and one more history
// entry. Everything else must stay identical, or cards that should be kept would rightly be made
// again and the count would lose its meaning.
QJsonObject bigTicket(bool movedOn) {
    QJsonArray approvals;
    for (int step = 1; step <= 12; ++step) {
        QJsonObject a{{"id", QStringLiteral("ap-%1").arg(step)},
                      {"step_no", step},
                      {"name", QStringLiteral("Step %1").arg(step)},
                      {"approve_options", QJsonArray{"Within budget", "Needs purchase"}},
                      {"reject_options", QJsonArray{"Over budget"}},
                      {"approver_name", QStringLiteral("Approver %1").arg(step)}};
        // Steps 1 to 5 are decided in both tickets, and step 6 only once the ticket has moved on.
        // The rest have an approver but no verb.
        if (step < 6 || (movedOn && step == 6)) {
            a.insert("verb", "approve");
            a.insert("option_label", "Within budget");
            a.insert("remark", QStringLiteral("Looked at the quotation for step %1.").arg(step));
            a.insert("acted_at",
                     QStringLiteral("2026-12-%1T09:00:00Z").arg(step, 2, 10, QChar('0')));
        }
        approvals.append(a);
    }
    QJsonArray fields;
    // Seven types over 40 fields: the first five types come up six times, radio and checkbox five
    // times.
    for (int i = 0; i < 40; ++i) {
        static const char* types[] = {"text",   "textarea", "number",  "date",
                                      "select", "radio",    "checkbox"};
        const char* type = types[i % 7];
        QString value = QStringLiteral("Answer %1").arg(i);
        // The value has to suit the type: a date field gets a real date and a checkbox gets
        // several of its options in one string. Wrapping the type in QLatin1String makes this a
        // comparison of text; two plain char pointers would be compared by address.
        if (QLatin1String(type) == "date") {
            value = QStringLiteral("2026-12-20");
        } else if (QLatin1String(type) == "checkbox") {
            value = QStringLiteral("A, B");
        }
        fields.append(QJsonObject{{"id", QString::number(i)},
                                  {"key", QStringLiteral("f_%1").arg(i)},
                                  {"label", QStringLiteral("Field %1").arg(i)},
                                  {"type", type},
                                  {"options", QJsonArray{"A", "B", "C"}},
                                  {"value", value}});
    }
    QJsonArray attachments;
    for (int i = 0; i < 30; ++i) {
        // Every third attachment, starting with the first, is a png image and the others are pdf
        // files: 10 images and 20 files.
        attachments.append(QJsonObject{
            {"id", QStringLiteral("at-%1").arg(i)},
            {"data_type", i % 3 ? "file" : "image"},
            {"file_name", QStringLiteral("file-%1.%2").arg(i).arg(i % 3 ? "pdf" : "png")},
            {"file_url", QStringLiteral("https://files.example/at-%1").arg(i)},
            {"size", 2048 + i}});
    }
    QJsonArray history;
    // The additional entry goes at the end, so the first 200 are the same in both tickets.
    const int entries = movedOn ? 201 : 200;
    for (int i = 0; i < entries; ++i) {
        QJsonObject entry{{"id", QStringLiteral("h-%1").arg(i)},
                          {"action", i == 0 ? "created" : "edited"},
                          {"actor_name", QStringLiteral("Member %1").arg(i % 9)},
                          {"created_at", QStringLiteral("2026-11-01T09:00:00Z")}};
        // The edits form a chain, entry 5 going from "Title 4" to "Title 5". Entry 0 is the
        // creation and has no changes.
        if (i > 0) {
            entry.insert("changes", QJsonObject{{"keys", QJsonArray{"title"}},
                                                {"from", QStringLiteral("Title %1").arg(i - 1)},
                                                {"to", QStringLiteral("Title %1").arg(i)}});
        }
        history.append(entry);
    }
    QJsonArray statusHistory;
    for (int i = 0; i < 6; ++i) {
        statusHistory.append(QJsonObject{{"id", QStringLiteral("sh-%1").arg(i)},
                                         {"actor_name", "Ko Ko"},
                                         {"from_board_status", "pending"},
                                         {"to_board_status", "todo"},
                                         {"created_at", "2026-11-02T10:00:00Z"}});
    }
    return QJsonObject{
        {"id", "wr-bench"},
        {"tracking_code", "SPT-09999"},
        {"title", "Fit-out of the fourth floor"},
        {"status", "in_review"},
        {"board_status", "pending"},
        {"kind", "internal"},
        {"requester_name", "Ko Ko"},
        {"description", "Desks, chairs and two meeting rooms."},
        {"approvals", approvals},
        {"fields", fields},
        {"attachments", attachments},
        {"panel", QJsonObject{{"is_my_turn", !movedOn}, {"current_step_no", movedOn ? 7 : 6}}},
        {"history", history},
        {"status_history", statusHistory}};
}

// Takes the place of the notifier that loads the detail. Its build hands out whatever current
// holds at that moment, so main must assign current before it opens the page or invalidates the
// provider.
class BenchDetail : public RequestTicketDetailNotifier {
public:
    explicit BenchDetail(QString id) : RequestTicketDetailNotifier(std::move(id)) {}

protected:
    QCoro::Task<WorkRequestDetail> build(Ref&) override { co_return current; }
};

// Answers at once with no comments, so the time for the comments card is that of the card and not
// of any entries.
class BenchComments : public RecordCommentsNotifier {
public:
    explicit BenchComments(RecordCommentThread thread)
        : RecordCommentsNotifier(std::move(thread)) {}

protected:
    QCoro::Task<QList<RecordComment>> build(Ref&) override { co_return QList<RecordComment>{}; }
};

class BenchHistory : public RecordCommentHistoryNotifier {
public:
    explicit BenchHistory(RecordCommentThread thread)
        : RecordCommentHistoryNotifier(std::move(thread)) {}

protected:
    QCoro::Task<QList<RecordCommentHistoryEntry>> build(Ref&) override {
        co_return QList<RecordCommentHistoryEntry>{};
    }
};

// Works on a copy, so the caller's order of rounds is kept. With an even count it takes the upper
// of the two middle values: of 20 it is the 11th smallest. No values give 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Several passes, because handling one event can post another that a single pass may leave
// waiting. It is called outside the timed stretches so that leftovers of one step are not charged
// to the next.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// The keys under which the page is asked for its cards. The count of cards made again covers just
// these, so a card new to the page has to be added here to be counted.
const QStringList kCards{"due",        "description",  "attachments",   "requestInformation",
                         "attributes", "changeStatus", "statusHistory", "createTask",
                         "stranded",   "approvals",    "comments",      "historyLog"};

} // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is constructed, which is when the platform is chosen.
    // With offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one round for
    // the medians.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    // Declared ahead of the container, which is given its address, and therefore destroyed after
    // it.
    RealTimeSource time;
    ProviderContainer container(
        {requestTicketDetailProvider.overrideWith(
             [](const QString& id) { return std::make_unique<BenchDetail>(id); }),
         recordCommentsProvider.overrideWith([](const RecordCommentThread& thread) {
             return std::make_unique<BenchComments>(thread);
         }),
         recordCommentHistoryProvider.overrideWith([](const RecordCommentThread& thread) {
             return std::make_unique<BenchHistory>(thread);
         })},
        &time);
    // Both tickets are read from JSON here, once, so that the rounds measure the page and not the
    // model.
    const WorkRequestDetail before = WorkRequestDetailModel(bigTicket(false)).toEntity();
    const WorkRequestDetail after = WorkRequestDetailModel(bigTicket(true)).toEntity();

    std::vector<double> opens;
    std::vector<double> completes;
    std::vector<double> reloads;
    int rebuilt = 0;
    int shown = 0;
    QStringList rebuiltKeys;
    for (int round = 0; round < rounds; ++round) {
        current = before;
        settle();
        QElapsedTimer opened;
        // Started before the constructor, so creating the page counts towards its opening.
        opened.start();
        auto* page = new RequestTicketReviewPage(container, QStringLiteral("wr-bench"));
        page->resize(1400, 900);
        page->show();
        while (page->body()->shown() != AsyncValueWidget::Shown::data) {
            QCoreApplication::processEvents();
        }
        // Paints at once instead of leaving the paint queued, so the time taken on the next line
        // includes it.
        page->repaint();
        opens.push_back(opened.nsecsElapsed() / 1e6);
        // The comments and the history log follow on the next turn of the loop.
        while (!page->card(QStringLiteral("historyLog")) ||
               !page->card(QStringLiteral("comments"))) {
            QCoreApplication::processEvents();
        }
        page->repaint();
        // Read from the same clock as the opening, so this time contains that one and is not an
        // addition to it.
        completes.push_back(opened.nsecsElapsed() / 1e6);
        settle();

        // The action was accepted: the step moved on and the detail reloads.
        QHash<QString, QPointer<QWidget>> cards;
        // A QPointer turns null when its widget is deleted. A plain pointer could match a new card
        // that happened to get the address of a deleted one, and that card would pass for kept. A
        // key without a card is stored as null.
        for (const QString& key : kCards) {
            cards.insert(key, page->card(key));
        }
        current = after;
        QElapsedTimer reloaded;
        reloaded.start();
        // Makes the detail provider build again, which now reads the ticket put into current
        // above.
        container.invalidate(requestTicketDetailProvider(QStringLiteral("wr-bench")));
        // With the new ticket it is no longer the user's turn. The attributes card gone and the
        // footer hidden are the sign that the new detail has reached the page; both have to hold
        // before the clock is read.
        while (page->card("attributes") || page->footer()->isVisibleTo(page)) {
            QCoreApplication::processEvents();
        }
        page->repaint();
        reloads.push_back(reloaded.nsecsElapsed() / 1e6);
        // Reset in every round, so the figures printed at the end are those of the last round,
        // whereas the times are medians over all of them.
        rebuilt = 0;
        shown = 0;
        rebuiltKeys.clear();
        for (const QString& key : kCards) {
            // A card that went away with the reload, as attributes does, counts neither as shown
            // nor as made again.
            if (!page->card(key)) {
                continue;
            }
            ++shown;
            // A different widget under the same key means the card was made again. A card that was
            // not there before compares with null and counts too.
            if (page->card(key) != cards.value(key).data()) {
                ++rebuilt;
                rebuiltKeys.append(key);
            }
        }
        delete page;
        settle();
    }
    std::printf("review page: 12 approvals, 40 fields, 30 attachments, 200 history entries\n");
    std::printf("  opened to its painted content: median %.1f ms over %d (goal < 50 ms)\n",
                median(opens), rounds);
    std::printf("  every card in, the comments and the history log too: median %.1f ms\n",
                median(completes));
    std::printf("  reload after an action, repainted: median %.1f ms\n", median(reloads));
    std::printf("  cards made again: %d of %d (%s; goal: only those whose part changed)\n", rebuilt,
                shown, qPrintable(rebuiltKeys.join(QStringLiteral(", "))));
    return 0;
}
