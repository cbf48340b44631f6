// Business canvas: dragging 50 selected cards across a 300-card canvas (each card with a
// server and an app entity, 300 links) at 1280 × 800 and 50 %: each move event runs the drag
// step (the 50 positions into the canvas state, the nodes brought up to date) and one paint
// of the whole canvas (grid, links, every card in view).
// Goal: under 8 ms per move event. Run on one core: taskset -c 3 bench_business_infra_drag.
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_card_node.h"
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Replays a mouse drag on a real canvas widget, with nothing shown on screen, and times each move.
// main fills the canvas state through its notifier, selects the first cards through the same
// container, then sends the mouse events straight to the widget. A move's time covers handling the
// event and painting the whole widget into an image. main starts no event loop, so work left
// waiting for one is not in the figures.
constexpr int kDragCards = 300;
constexpr int kDragSelected = 50;

void fill(BusinessInfraNotifier& canvas) {
    for (int i = 0; i < kDragCards; ++i) {
        BusinessCard card;
        card.name = QStringLiteral("Business %1").arg(i + 1);
        card.position = QPointF((i % 20) * 420.0, (i / 20) * 560.0);
        card.owner = QStringLiteral("Owner %1").arg(i);
        card.contact = QStringLiteral("09123456789");
        card.contract = QStringLiteral("Annual maintenance contract");
        card.expiry = QDate(2027, 12, 31);
        card.reminder = QDate(2027, 11, 30);
        card.pic = QStringLiteral("Project Manager");
        BusinessEntity server;
        server.name = QStringLiteral("API");
        server.domain = QStringLiteral("api.example.com");
        server.ip = QStringLiteral("10.0.0.1");
        server.cpu = QStringLiteral("2 vCPU");
        server.ram = QStringLiteral("4 GB");
        BusinessEntity app;
        app.category = EntityCategory::software;
        app.name = QStringLiteral("App");
        app.version = QStringLiteral("3.4.1");
        app.shortDesc = QStringLiteral("Orders and delivery tracking for the shop's customers");
        card.entities = {server, app};
        canvas.insertCard(card);
    }
    // No id is set above, so the ids are read back from the state. The list is a copy, which stays
    // fixed while addConnection changes the state.
    const QList<BusinessCard> cards = canvas.state().cards;
    // Links each card to the next in 299 calls; the link from a row's last card to the next row's
    // first runs back across all 20 columns.
    for (int i = 0; i + 1 < kDragCards; ++i) {
        canvas.addConnection(cards.at(i).id, cards.at(i + 1).id);
    }
}

// Sorts a copy, so the median and the maximum of the same list can be arguments of one call in
// either order. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProviderContainer container(&RealTimeSource::instance());
    BusinessInfraNotifier& state = container.read(businessInfraProvider);
    fill(state);
    BusinessInfraCanvas canvas(container, RealTimeSource::instance());
    canvas.resize(1280, 800);
    canvas.applyTransform({0.15, 10, 10});
    QSet<QString> selected;
    for (int i = 0; i < kDragSelected; ++i) {
        selected.insert(state.state().cards.at(i).id);
    }
    container.read(selectedBusinessCardIdsProvider).set(selected);
    const QString first = state.state().cards.first().id;
    QImage surface(1280, 800, QImage::Format_ARGB32_Premultiplied);
    {
        // The first paint runs untimed, so what it alone has to set up is not counted as a move.
        // The block ends this painter before another one opens on the same image.
        QPainter warm(&surface);
        canvas.render(&warm);
    }
    const QRectF card = canvas.cardRectOnScreen(first);
    const double s = canvas.viewTransform().m11();
    // The header's rectangle is in the card's own units, so its centre is scaled to pixels before
    // it is added to the corner on screen: 100 units at 15 % are 15 px.
    QPointF at =
        card.topLeft() + canvas.nodeOf(first)->rectOf(BusinessCardNode::Part::header).center() * s;
    QMouseEvent press(QEvent::MouseButtonPress, at, canvas.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &press);
    std::vector<double> moves;
    for (int i = 0; i < 240; ++i) {
        at += QPointF(3, 1);
        QElapsedTimer timer;
        timer.start();
        // A move names no changed button but keeps the left one among those held, which is how Qt
        // reports a move during a drag.
        QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns after the handler has run, so the drag step falls inside the timed
        // span.
        QApplication::sendEvent(&canvas, &move);
        QPainter painter(&surface);
        canvas.render(&painter);
        // Ended before the clock is read, and before the next round opens a painter on the same
        // surface.
        painter.end();
        moves.push_back(timer.nsecsElapsed() / 1e6);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, canvas.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &release);
    const QPointF moved = state.state().cards.first().position;
    std::printf("drag of %d selected among %d cards, every card in view (15 %%): median %.2f ms, "
                "worst %.2f ms a move (goal < 8 ms) [first card at %.0f, %.0f]\n",
                kDragSelected, kDragCards, median(moves),
                *std::max_element(moves.begin(), moves.end()), moved.x(), moved.y());
    canvas.applyTransform({0.5, 10, 10});
    // Drops the times taken at 15 %, so the second line covers the 120 moves at 50 % alone.
    moves.clear();
    QApplication::sendEvent(&canvas, &press);
    for (int i = 0; i < 120; ++i) {
        at += QPointF(2, 1);
        QElapsedTimer timer;
        timer.start();
        QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        QPainter painter(&surface);
        canvas.render(&painter);
        painter.end();
        moves.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("the same at 50 %%: median %.2f ms, worst %.2f ms a move (goal < 8 ms)\n",
                median(moves), *std::max_element(moves.begin(), moves.end()));
    return 0;
}
