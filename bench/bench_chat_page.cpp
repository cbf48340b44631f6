// The chat page over a conversation whose cache holds 2,000 messages, in a 1280 × 800
// offscreen window, against the fake backend on loopback (the check answers that nothing is
// new): the open to the first painted frame showing the newest rows (and the rows built for
// it); scrolling through the 2,000 loaded messages a screen at a time (each step laid out,
// its posted work run and painted; the row widgets alive); an incoming message (the rows
// refilled).

#include "chat_page_bench_world.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The value `fraction` of the values do not exceed (nearest rank).
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    return values.at(std::clamp<size_t>(rank, 1, values.size()) - 1);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ChatPageBench bench;

    // 1. Opening: from the page's creation to a painted frame showing the newest row.
    std::vector<double> openMs;
    int rowsBuilt = 0;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        ChatDetailPage* page = bench.open();
        while (!page->messageList() || page->messageList()->itemPositions().isEmpty() ||
               page->messageList()->itemPositions().first().index != 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (timer.elapsed() > 20000) {
                std::fprintf(stderr, "the page did not open\n");
                return 1;
            }
        }
        QPixmap frame(page->size());
        page->render(&frame);
        openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        rowsBuilt = page->messageList()->builtWidgetCount();
        delete page;
        pageBenchDrain();
    }
    std::printf("open to first painted frame: median %.2f ms over 20 opens (rows built %d)\n",
                median(openMs), rowsBuilt);

    // 2. Scrolling through 2,000 loaded messages a screen at a time.
    ChatDetailPage* page = bench.open();
    while (!page->messageList() || bench.state().isLoading) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    MessageNotifier& notifier =
        bench.container->read(messageListProvider(kPageBenchSlug)).notifier();
    while (bench.state().messages.size() < kPageBenchRows) {
        const qsizetype before = bench.state().messages.size();
        pageBenchFinish(notifier.loadMoreMessages());
        if (bench.state().messages.size() == before) {
            break;
        }
    }
    pageBenchDrain();
    PositionedList* list = page->messageList();
    const int items = int(bench.state().messages.size());
    std::vector<double> stepMs;
    int maxAlive = 0;
    int index = 0;
    while (true) {
        const QList<ItemPosition> positions = list->itemPositions();
        int top = 0;
        for (const ItemPosition& p : positions) {
            top = std::max(top, p.index);
        }
        if (top + 1 >= items) {
            break;
        }
        index = top + 1;
        QElapsedTimer timer;
        timer.start();
        list->jumpTo(index, 0);
        // A frame: the layout, then the whole list painted once into the window's backing
        // store, as the window shows it. The event loop's turn also runs what the step
        // posted (layout requests, deferred deletes); left queued they pile up over the steps
        // and every post and delete scans the whole queue.
        list->update();
        QCoreApplication::sendPostedEvents();
        stepMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        maxAlive = std::max(maxAlive, list->builtWidgetCount());
    }
    std::printf("scroll a screen at a time over %d messages: %zu steps, median %.2f ms, "
                "worst %.2f ms, row widgets alive at most %d\n",
                items, stepMs.size(), median(stepMs),
                *std::max_element(stepMs.begin(), stepMs.end()), maxAlive);
    std::printf("scroll steps: median %.2f ms, p95 %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                median(stepMs), percentile(stepMs, 0.95), percentile(stepMs, 0.99),
                *std::max_element(stepMs.begin(), stepMs.end()));

    // 3. An incoming message at the newest row.
    list->jumpTo(0, 0);
    pageBenchDrain();
    const int fillsBefore = page->rowFillCount();
    QJsonObject incoming = pageBenchRow(kPageBenchRows + 1);
    incoming.insert("id", "incoming");
    notifier.addIncomingMessage(ChatMessageModel::fromJson(incoming));
    pageBenchDrain();
    std::printf("incoming message: rows refilled %d\n", page->rowFillCount() - fillsBefore);
    delete page;
    return 0;
}
