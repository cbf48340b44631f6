// Business canvas: one frame of a 300-card, 600-link canvas at 1280 × 800 (background, grid,
// flowing dashed links with heads) at 100 % and with every card in view; the link hit test
// over the 600 links; the export plus the read-back of the 300 cards' file.
// Goals: a frame < 4 ms, a hit test < 50 µs, export + parse < 10 ms.
// Run on one core: taskset -c 3 bench_business_infra.
#include "features/business_infra/domain/markdown/business_infra_markdown.h"
#include "features/business_infra/presentation/widgets/business_connection_painter.h"
#include "features/business_infra/presentation/widgets/business_infra_grid_painter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds one synthetic canvas in memory and times three kinds of work on it: painting frames into
// an image, finding the link at a point, and writing the canvas as text and reading it back. main
// makes the state once and hands it to the timing routines as const, so their figures rest on the
// same cards and links. Each routine prints its times beside the goal; a missed goal does not
// change the exit code.
constexpr int kBenchCards = 300;
constexpr int kColumns = 20;
// Offset between a card's own position and the space the painters work in. rectsOf and the
// hit-test points add it and benchFrame's view takes it out again, so all three must use the same
// value: at 50 % with a pan of 120, x = 100000 lands on 50000 + 120 - 50000 = 120 px.
constexpr double kWorld = 100000;

BusinessInfraState benchCanvas() {
    BusinessInfraState state;
    for (int i = 0; i < kBenchCards; ++i) {
        BusinessCard card;
        card.id = QStringLiteral("n%1").arg(i + 1);
        card.name = QStringLiteral("Business %1").arg(i + 1);
        card.position = QPointF((i % kColumns) * 420.0, (i / kColumns) * 320.0);
        card.owner = QStringLiteral("Owner %1").arg(i);
        card.contact = QStringLiteral("09123456789");
        card.contract = QStringLiteral("Annual maintenance contract");
        card.expiry = QDate(2026, 12, 31);
        card.ownershipDesc = QStringLiteral("Revenue shared\nwith the partner");
        BusinessEntity server;
        server.name = QStringLiteral("API");
        server.ip = QStringLiteral("10.0.0.1");
        server.cred = QStringLiteral("Vault: api");
        BusinessEntity app;
        app.category = EntityCategory::software;
        app.name = QStringLiteral("App");
        app.version = QStringLiteral("3.4.1");
        app.releaseDate = QDate(2026, 2, 20);
        card.entities = {server, app};
        state.cards.append(card);
    }
    int link = 0;
    const auto add = [&](int from, int to) {
        if (link < 600 && to < kBenchCards) {
            ++link;
            state.connections.append({QStringLiteral("c%1").arg(link),
                                      QStringLiteral("n%1").arg(from + 1),
                                      QStringLiteral("n%1").arg(to + 1)});
        }
    };
    // Offers 285 links to the right, 280 downwards and 40 diagonal ones, 605 with a valid target.
    // The cap in add cuts the last five, all in the bottom row, which leaves exactly 600.
    for (int i = 0; i < kBenchCards; ++i) {
        if (i % kColumns != kColumns - 1) {
            add(i, i + 1);
        }
        add(i, i + kColumns);
        if (i % 7 == 0) {
            // From the last column this wraps round: index 119 (row 5, column 19) links to 140
            // (row 7, column 0), a line across the whole canvas.
            add(i, i + kColumns + 1);
        }
    }
    return state;
}

std::shared_ptr<const BusinessCardRects> rectsOf(const BusinessInfraState& state) {
    auto map = std::make_shared<BusinessCardRects>();
    for (const BusinessCard& card : state.cards) {
        map->insert(card.id, QRectF(card.position + QPointF(kWorld, kWorld), QSizeF(320, 240)));
    }
    return map;
}

// Sorts a copy, so the caller's list keeps its order. The list must not be empty; an even count
// gives the upper of the two middle values, index 60 of 120.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

enum class FramePart { all, grid, links, background };

void benchFrame(const BusinessInfraState& state, double scale, double panX, double panY,
                const char* what, FramePart part = FramePart::all) {
    QImage surface(1280, 800, QImage::Format_ARGB32_Premultiplied);
    // At scale 0.15 with a pan of 10, 40 the cards' far corner, 8300 by 4720, lands on 1255, 748,
    // still inside the surface.
    const QTransform view(scale, 0, 0, scale, panX - kWorld * scale, panY - kWorld * scale);
    std::vector<double> frames;
    for (int frame = 0; frame < 120; ++frame) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&surface);
        painter.fillRect(surface.rect(), Qt::white);
        painter.setTransform(view);
        if (part == FramePart::all || part == FramePart::grid) {
            BusinessInfraGridPainter(view, QSizeF(1280, 800),
                                     BusinessInfraGridPainter::dotColorFor(Qt::darkGray, false),
                                     BusinessInfraGridPainter::lineColorFor(Qt::darkGray))
                .paint(painter);
        }
        // Prepared inside the timed span whichever part is painted, the rectangle map included, so
        // the run with the background alone gives the base cost that the other runs share.
        BusinessConnectionPaint links;
        links.connections = state.connections;
        links.rects = rectsOf(state);
        // The second division is between integers, which leaves the fraction of a 60-frame cycle:
        // frame 90 gives 1.5 - 1 = 0.5, and the phase stays below 1.
        links.dashPhase = frame / 60.0 - frame / 60;
        links.linkColor = QColor::fromRgba(0xFF1D2AA6);
        if (part == FramePart::all || part == FramePart::links) {
            BusinessConnectionPainter(std::move(links)).paint(painter);
        }
        painter.end();
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("frame, %d links, %s: median %.2f ms, worst %.2f ms (goal < 4 ms)\n",
                static_cast<int>(state.connections.size()), what, median(frames),
                *std::max_element(frames.begin(), frames.end()));
}

void benchHitTest(const BusinessInfraState& state) {
    const auto rects = rectsOf(state);
    const int calls = 20000;
    int hits = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        // The two remainders scatter the points over 8400 by 4800 units, slightly more than the
        // cards cover, and repeat the same points on each run: i = 300 gives 2700, 1500.
        const QPointF point(kWorld + (i * 37) % 8400, kWorld + (i * 53) % 4800);
        hits +=
            BusinessConnectionPainter::hitConnectionId(point, *rects, state.connections) ? 1 : 0;
    }
    std::printf("hitConnectionId over %d links: %.2f us a call (goal < 50 us) [%d hits]\n",
                static_cast<int>(state.connections.size()), timer.nsecsElapsed() / 1e3 / calls,
                hits);
}

void benchFile(const BusinessInfraState& state) {
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<double> rounds;
    qsizetype bytes = 0;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString text = BusinessInfraMarkdown::exportText(state, now, {0.5, 10, 20});
        const auto back = BusinessInfraMarkdown::parse(text);
        rounds.push_back(timer.nsecsElapsed() / 1e6);
        bytes = text.toUtf8().size();
        // A read-back that fails or holds another number of cards ends the routine before any time
        // is printed. The count alone is compared, not the fields.
        if (!back || back->state.cards.size() != kBenchCards) {
            std::printf("the file did not read back\n");
            return;
        }
    }
    // The export is timed again in a loop of its own, so its median comes from other rounds than
    // the combined figure.
    std::vector<double> writes;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString text = BusinessInfraMarkdown::exportText(state, now, {0.5, 10, 20});
        writes.push_back(timer.nsecsElapsed() / 1e6 + (text.isEmpty() ? 1 : 0));
    }
    std::printf("export + parse of %d cards (%lld KB): median %.2f ms, of it the export %.2f ms "
                "(goal < 10 ms)\n",
                kBenchCards, static_cast<long long>(bytes / 1024), median(rounds), median(writes));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const BusinessInfraState state = benchCanvas();
    benchFrame(state, 1.0, 120, 120, "100 %");
    // 20 × 15 cards of 420 × 320 spacing fill 8300 × 4720 units: about 0.15 shows them all.
    benchFrame(state, 0.15, 10, 40, "every card in view (15 %)");
    benchFrame(state, 0.5, 120, 120, "50 %");
    benchFrame(state, 0.5, 120, 120, "50 %, grid only", FramePart::grid);
    benchFrame(state, 0.5, 120, 120, "50 %, links only", FramePart::links);
    benchFrame(state, 1.0, 120, 120, "100 %, grid only", FramePart::grid);
    benchFrame(state, 1.0, 120, 120, "100 %, links only", FramePart::links);
    benchFrame(state, 1.0, 120, 120, "the background alone", FramePart::background);
    // Same arguments as the first call, so comparing the two lines shows what running first cost.
    benchFrame(state, 1.0, 120, 120, "100 %, again");
    benchHitTest(state);
    benchFile(state);
    return 0;
}
