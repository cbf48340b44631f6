// The tickets page's painted views (offscreen, light theme), each figure the UI thread's work:
// "first_paint": five lanes of 30 tickets take their first page and the board paints;
// "move": a card leaves one lane for the top of another and both lanes repaint; "list_page":
// a page of 30 list rows is set, laid out and painted; "lane_scroll": one lane of 300 cards
// scrolled 120 px a frame and painted ("frame_max_ms", "frame_p99_ms"); "drag_move": a drag
// held over a lane box of 300 cards moves (only that lane repaints); "append": 30 cards join
// a lane of 300; "table_page": the table takes another page of 30 and paints; "creators":
// the creator choices over 1,500 tickets. Titles mix short, two-line and Myanmar texts.
// Run with QT_QPA_PLATFORM=offscreen.
#include "common_widget/board/board_lane_parts.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_cards.h"
#include "features/request_ticket/presentation/widgets/list/ticket_list_row.h"
#include "features/request_ticket/presentation/widgets/list/tickets_table.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using Lane = WorkRequestBoardStatus;
constexpr Lane kBenchLanes[] = {Lane::pending, Lane::todo, Lane::ongoing, Lane::completed,
                                Lane::rejected};

// Each field follows from the lane and the running index alone, so repeated runs paint the same
// rows. The index starts at from, which lets a caller ask for a later page: from 300 and count 30
// gives indexes 300 to 329, with no id shared with the first 300.
QList<WorkRequest> benchTickets(int count, Lane lane, int from = 0) {
    QList<WorkRequest> rows;
    const WorkRequestPriority priorities[] = {WorkRequestPriority::low, WorkRequestPriority::medium,
                                              WorkRequestPriority::high,
                                              WorkRequestPriority::urgent};
    for (int i = from; i < from + count; ++i) {
        WorkRequest ticket;
        // The lane is part of the id because the index starts over in every lane: ticket 5 has
        // tracking code SPT-10005 in all of them, and only the id tells them apart.
        ticket.id = QStringLiteral("wr-%1-%2").arg(int(lane)).arg(i);
        ticket.trackingCode = QStringLiteral("SPT-%1").arg(10000 + i);
        switch (i % 3) {
        case 0:
            ticket.title = QStringLiteral("Printer on floor %1 jams").arg(i);
            break;
        case 1:
            ticket.title = QStringLiteral("The VPN drops every hour when the office network is "
                                          "busy in the afternoon %1")
                               .arg(i);
            break;
        default:
            ticket.title = QStringLiteral("ဒုတိယထပ်ရှိ ပုံနှိပ်စက် ပိတ်နေသည် %1").arg(i);
            break;
        }
        ticket.boardStatus = lane;
        // The same remainder picks kind and priority, so the internal tickets are exactly the low
        // ones: index 8 is internal and low, index 9 support and medium.
        ticket.kind = i % 4 ? QStringLiteral("support") : QStringLiteral("internal");
        ticket.priority = priorities[i % 4];
        // Fifty requesters, ids 100 to 149. The name goes by odd and even, and since 50 is even an
        // id keeps one name: indexes 3 and 53 are both requester 103, Daw Khin Myo.
        ticket.requesterId = QString::number(100 + i % 50);
        ticket.requesterName =
            i % 2 ? QStringLiteral("Daw Khin Myo") : QStringLiteral("Ko Zaw Lin");
        ticket.templateName = QStringLiteral("IT support");
        if (i % 5 == 0) {
            ticket.clientName = QStringLiteral("Golden Land Logistics");
        }
        // Position and department come only with the long English title, so those tickets carry
        // the most text.
        if (i % 3 == 1) {
            ticket.requesterPosition = QStringLiteral("Operations Manager");
            ticket.departmentName = QStringLiteral("Operations");
        }
        ticket.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(i * 600);
        // Odd tickets keep a null due date. Even ones fall 0 to 18 days after 20 December, which
        // takes some of them into January.
        if (i % 2 == 0) {
            ticket.dueDate = QDateTime(QDate(2026, 12, 20), QTime(17, 0)).addDays(i % 20);
        }
        rows.append(ticket);
    }
    return rows;
}

// Page one of one with a total equal to the row count describes a lane that is fully loaded.
TicketBoardLane benchLane(QList<WorkRequest> rows) {
    TicketBoardLane lane;
    lane.meta.currentPage = 1;
    lane.meta.lastPage = 1;
    // Read before the move below, which leaves rows without its tickets.
    lane.meta.total = rows.size();
    lane.rows = std::move(rows);
    return lane;
}

// Gathers one sample per iteration and turns them into counters under a prefix. These cover just
// the span between clock.start() and add(), so they can be narrower than the time the library
// prints for the whole loop body.
struct Timings {
    std::vector<double> ms;
    void add(const QElapsedTimer& clock) { ms.push_back(double(clock.nsecsElapsed()) / 1e6); }
    void report(benchmark::State& state, const char* prefix) {
        // Sorting in place gives all three figures by index, at the cost of the order in which the
        // samples came.
        std::sort(ms.begin(), ms.end());
        if (ms.empty()) {
            return;
        }
        state.counters[std::string(prefix) + "_max_ms"] = ms.back();
        state.counters[std::string(prefix) + "_median_ms"] = ms[ms.size() / 2];
        // The index rounds down: 600 samples give 594, with five slower frames above it, while 40
        // samples give 39, the last one, so there the p99 equals the maximum.
        state.counters[std::string(prefix) + "_p99_ms"] = ms[ms.size() * 99 / 100];
    }
};

// Five lanes side by side, as the board places them.
struct BenchBoard {
    // Builds the lanes, fills them and paints once, so a bench that starts from here times changes
    // to a painted board and not its first paint.
    explicit BenchBoard(int cards) {
        int x = 0;
        for (Lane status : kBenchLanes) {
            auto* lane = new TicketBoardLaneCards(container, status, nullptr, &row);
            // The row has no layout, so each lane is placed by hand; x moves on by a lane and a
            // gap, and its final value is the width of the row.
            lane->setGeometry(x, 0, TicketBoard::kLaneWidth - 24, 760);
            lane->setLane(benchLane(benchTickets(cards, status)));
            lanes.push_back(lane);
            x += TicketBoard::kLaneWidth + TicketBoard::kLaneGap;
        }
        row.resize(x, 760);
        row.show();
        QApplication::processEvents();
        row.repaint();
    }
    // Declared before row on purpose. Members go in reverse order, so the row deletes its child
    // lanes while the container they were given still exists.
    ProviderContainer container;
    QWidget row;
    std::vector<TicketBoardLaneCards*> lanes;
};

// Every iteration needs lanes that have never held a ticket, so a new board is built and shown
// empty with the timing paused. The measured part is the replies arriving, the layout and the
// paint.
void BM_TicketBoardFirstPaint(benchmark::State& state) {
    Timings t;
    for (auto _ : state) {
        state.PauseTiming();
        ProviderContainer container;
        QWidget row;
        std::vector<TicketBoardLaneCards*> lanes;
        int x = 0;
        for (Lane status : kBenchLanes) {
            auto* lane = new TicketBoardLaneCards(container, status, nullptr, &row);
            lane->setGeometry(x, 0, TicketBoard::kLaneWidth - 24, 760);
            lanes.push_back(lane);
            x += TicketBoard::kLaneWidth + TicketBoard::kLaneGap;
        }
        row.resize(x, 760);
        row.show();
        QApplication::processEvents();
        // The tickets are made ahead, so building their strings does not count as UI work.
        std::vector<TicketBoardLane> replies;
        for (Lane status : kBenchLanes) {
            replies.push_back(benchLane(benchTickets(30, status)));
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        for (size_t i = 0; i < lanes.size(); ++i) {
            lanes[i]->setLane(replies[i]);
        }
        for (TicketBoardLaneCards* lane : lanes) {
            // Item views normally put their layout off until later. Asking for it here makes it
            // happen at a known point inside the clock.
            lane->doItemsLayout();
        }
        row.repaint();
        // The sample ends here, before the row and its lanes are destroyed at the end of the body.
        t.add(clock);
    }
    t.report(state, "first_paint");
}
// A fixed count makes the library call the function once, so the counters come from a known number
// of samples.
BENCHMARK(BM_TicketBoardFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_TicketBoardMove(benchmark::State& state) {
    BenchBoard board(30);
    TicketBoardLaneCards* todo = board.lanes[1];
    TicketBoardLaneCards* ongoing = board.lanes[2];
    Timings t;
    bool there = false;
    for (auto _ : state) {
        TicketBoardLaneCards* from = there ? ongoing : todo;
        TicketBoardLaneCards* to = there ? todo : ongoing;
        there = !there;
        QElapsedTimer clock;
        clock.start();
        // Both lanes are copied, edited and handed back whole through setLane, with each total
        // kept in step with its rows.
        TicketBoardLane source = from->cardsModel()->lane();
        TicketBoardLane target = to->cardsModel()->lane();
        WorkRequest moved = source.rows.takeFirst().movedTo(to->status());
        source.meta.total -= 1;
        target.rows.prepend(moved);
        target.meta.total += 1;
        from->setLane(source);
        to->setLane(target);
        from->doItemsLayout();
        to->doItemsLayout();
        from->viewport()->repaint();
        to->viewport()->repaint();
        t.add(clock);
    }
    t.report(state, "move");
}
BENCHMARK(BM_TicketBoardMove)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_TicketListPage(benchmark::State& state) {
    ProviderContainer container;
    TicketListView list(container);
    list.resize(1200, 760);
    list.show();
    QApplication::processEvents();
    Timings t;
    int page = 0;
    for (auto _ : state) {
        // Ten different pages in turn, starting at 0, 30 and so on up to 270, so two rounds in a
        // row never show the same tickets. The rows are made before the clock starts.
        const QList<WorkRequest> rows = benchTickets(30, Lane::todo, 30 * (page++ % 10));
        QElapsedTimer clock;
        clock.start();
        list.setTickets(rows);
        list.doItemsLayout();
        list.viewport()->repaint();
        t.add(clock);
    }
    t.report(state, "list_page");
}
BENCHMARK(BM_TicketListPage)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_TicketLaneScroll(benchmark::State& state) {
    ProviderContainer container;
    TicketBoardLaneCards lane(container, Lane::todo, nullptr);
    lane.resize(236, 800);
    lane.show();
    lane.setLane(benchLane(benchTickets(300, Lane::todo)));
    QApplication::processEvents();
    lane.repaint();
    QScrollBar* bar = lane.verticalScrollBar();
    // An untimed pass over the whole lane first, in the same 120 px steps, so that every card has
    // been in view before the frames are measured.
    for (int y = 0; y <= bar->maximum(); y += 120) {
        bar->setValue(y);
        lane.viewport()->repaint();
    }
    bar->setValue(0);
    // Taken after the warm-up pass, so layouts_rebuilt counts only what the timed scrolling builds
    // again.
    const int builtBefore = lane.laneDelegate()->layoutsBuilt();
    Timings t;
    int direction = 1;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The bar clamps its value, so a step past an end stops there and the next round turns
        // back. With a maximum of 1000, a step from 960 lands on 1000 and the one after goes to
        // 880.
        if (bar->value() >= bar->maximum()) {
            direction = -1;
        } else if (bar->value() <= bar->minimum()) {
            direction = 1;
        }
        bar->setValue(bar->value() + direction * 120);
        // Delivers what the scroll has posted before painting, so that work is charged to this
        // frame.
        QApplication::sendPostedEvents();
        lane.viewport()->repaint();
        t.add(clock);
    }
    t.report(state, "frame");
    state.counters["layouts_rebuilt"] = lane.laneDelegate()->layoutsBuilt() - builtBefore;
}
BENCHMARK(BM_TicketLaneScroll)->Unit(benchmark::kMillisecond)->Iterations(600);

// A lane box over a lane of cards that takes every id, as a board lane does for its tickets.
class BenchLaneBox final : public BoardLaneBox {
public:
    // The header and body come from the base class; the mime type has to be the one the drag
    // carries below.
    explicit BenchLaneBox(QWidget* parent)
        : BoardLaneBox(
              new BoardLaneHeader(
                  Qt::darkBlue, [](const AppLocalizations&) { return QStringLiteral("Ongoing"); }),
              QByteArray(TicketBoardLaneCards::mimeType), BoardLaneBoxLook{}, parent) {
        setAcceptDrops(true);
    }

protected:
    bool acceptsId(const QString&) const override { return true; }
    // Empty because the bench only hovers: no drop is sent, and the lane keeps its 300 cards.
    void takeId(const QString&) override {}
    QColor wash(const AppThemeData&) const override { return QColor(0xFFFFFCF3); }
    QColor ink(const AppThemeData&) const override { return QColor(0xFFD97706); }
};

void BM_TicketDragMove(benchmark::State& state) {
    ProviderContainer container;
    QWidget row;
    std::vector<BenchLaneBox*> boxes;
    int x = 0;
    for (Lane status : kBenchLanes) {
        auto* box = new BenchLaneBox(&row);
        box->setGeometry(x, 0, TicketBoard::kLaneWidth, 800);
        auto* cards = new TicketBoardLaneCards(container, status, nullptr, box->body());
        cards->setGeometry(0, 0, TicketBoard::kLaneWidth - 24, 740);
        cards->setLane(benchLane(benchTickets(300, status)));
        boxes.push_back(box);
        x += TicketBoard::kLaneWidth + TicketBoard::kLaneGap;
    }
    row.resize(x, 800);
    row.show();
    QApplication::processEvents();
    row.repaint();
    BenchLaneBox* hovered = boxes[2];
    QMimeData mime;
    // The payload has the form of the ids from benchTickets, lane number and then index.
    mime.setData(QString::fromLatin1(TicketBoardLaneCards::mimeType), "wr-1-2");
    // Qt sends drag moves on to the widget that accepted the enter event, so this must come before
    // the first move.
    QDragEnterEvent enter(QPoint(40, 100), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hovered, &enter);
    Timings t;
    int y = 100;
    for (auto _ : state) {
        // The pointer goes down 7 px a round, from 100 to 702, and then starts again at 100. It
        // stays inside the 800 px box and never repeats a position twice running.
        y = y >= 700 ? 100 : y + 7;
        QElapsedTimer clock;
        clock.start();
        QDragMoveEvent move(QPoint(40, y), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hovered, &move);
        QApplication::sendPostedEvents();
        hovered->repaint();
        t.add(clock);
    }
    t.report(state, "pointer_move");
    // A check on the run itself: 1 means the box still showed the drag at the end, so the moves
    // timed were ones it responded to.
    state.counters["highlighted"] = hovered->isDropHighlighted() ? 1 : 0;
}
BENCHMARK(BM_TicketDragMove)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_TicketLaneAppend(benchmark::State& state) {
    ProviderContainer container;
    TicketBoardLaneCards lane(container, Lane::todo, nullptr);
    lane.resize(236, 800);
    lane.show();
    QApplication::processEvents();
    Timings t;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the lane back to 300 painted cards, untimed. Without this the lane would already
        // hold the 330 of the round before and the append would change nothing.
        TicketBoardLane start = benchLane(benchTickets(300, Lane::todo));
        lane.setLane(start);
        lane.doItemsLayout();
        lane.viewport()->repaint();
        TicketBoardLane more = start;
        // The new rows start at index 300, so the first 300 stay as they were and the change is
        // purely at the end.
        more.rows += benchTickets(30, Lane::todo, 300);
        more.meta.total = more.rows.size();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        lane.setLane(more);
        lane.doItemsLayout();
        lane.viewport()->repaint();
        t.add(clock);
    }
    t.report(state, "append");
}
BENCHMARK(BM_TicketLaneAppend)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_TicketsTablePage(benchmark::State& state) {
    ProviderContainer container;
    TicketsTable table(container, benchTickets(30, Lane::todo), 1);
    table.resize(1200, 760);
    table.show();
    QApplication::processEvents();
    table.repaint();
    Timings t;
    int page = 1;
    for (auto _ : state) {
        ++page;
        const QList<WorkRequest> rows = benchTickets(30, Lane::todo, 30 * (page % 10));
        QElapsedTimer clock;
        clock.start();
        // The second argument is the number of the page's first row, counting from 1: page 2 gives
        // 31. It grows with page, while the tickets themselves repeat after ten pages.
        table.setTickets(rows, (page - 1) * 30 + 1);
        QApplication::sendPostedEvents();
        table.repaint();
        t.add(clock);
    }
    t.report(state, "page_switch");
    // Counted at all depths once the last page is in, so widgets left behind by page switches
    // would show up here.
    state.counters["child_widgets"] = double(table.findChildren<QWidget*>().size());
}
BENCHMARK(BM_TicketsTablePage)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_TicketCreatorOptions(benchmark::State& state) {
    // Five lanes of 300, built once. Every lane repeats the same 50 requester ids, so the work is
    // mostly meeting people already seen.
    QList<QList<WorkRequest>> lanes;
    for (Lane status : kBenchLanes) {
        lanes.append(benchTickets(300, status));
    }
    Timings t;
    qsizetype found = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        found = ticket_list_rules::creatorOptions(lanes).size();
        benchmark::DoNotOptimize(found);
        t.add(clock);
    }
    t.report(state, "creators");
    state.counters["choices"] = double(found);
}
BENCHMARK(BM_TicketCreatorOptions)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

int main(int argc, char** argv) {
    // Only a default: a platform set by the caller is kept. It has to be in place before
    // QApplication is constructed, which is when Qt reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    // Runs after QApplication has taken its own options out of argc and argv, leaving the
    // benchmark flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
