// What the long conversation costs in memory. The chat page over the 2,000 cached messages
// (chat_page_bench_world.h): opened, every message loaded and scrolled to the oldest a screen
// at a time (painted), then left (page closed, its notifier trimmed on the next turn); the heap
// added by the open and scroll, per message, and what stays after leaving. Also the chat
// state's own bytes per loaded message. Heap in use is mallinfo2's (arenas and mapped blocks)
// after malloc_trim.

#include "chat_page_bench_world.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace {

ChatPageBench* world = nullptr;

// What the event loop deletes on its next turn: outside exec() nothing deletes it.
void deletePosted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double heapInUse() {
    pageBenchDrain();
    deletePosted();
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (timer.elapsed() > 20000) {
            return false;
        }
    }
    return true;
}

// Opened and settled at the newest rows.
ChatDetailPage* openSettled() {
    ChatDetailPage* page = world->open();
    if (!waitUntil([&] {
            return page->messageList() && !world->state().isLoading &&
                   !page->messageList()->itemPositions().isEmpty();
        })) {
        delete page;
        return nullptr;
    }
    pageBenchDrain();
    return page;
}

void loadEveryCachedMessage() {
    MessageNotifier& notifier =
        world->container->read(messageListProvider(kPageBenchSlug)).notifier();
    while (world->state().messages.size() < kPageBenchRows) {
        const qsizetype before = world->state().messages.size();
        pageBenchFinish(notifier.loadMoreMessages());
        if (world->state().messages.size() == before) {
            break;
        }
    }
    pageBenchDrain();
}

// A screen at a time up to the oldest row, each step painted.
void scrollToOldest(PositionedList* list) {
    int reached = -1;
    while (true) {
        int top = 0;
        for (const ItemPosition& p : list->itemPositions()) {
            top = std::max(top, p.index);
        }
        if (top <= reached) {
            break;
        }
        reached = top;
        list->jumpTo(top + 1, 0);
        QCoreApplication::sendPostedEvents();
        deletePosted();
        QPixmap frame(list->size());
        list->render(&frame);
    }
    pageBenchDrain();
}

void BM_LongConversationOpenScrollLeave(benchmark::State& state) {
    // What any first page costs (styles, fonts, glyphs, providers) is not the conversation's.
    static const bool warmed = [] {
        if (ChatDetailPage* page = openSettled()) {
            delete page;
        }
        pageBenchDrain();
        return true;
    }();
    (void)warmed;
    for (auto _ : state) {
        const qsizetype keptBefore = world->state().messages.size();
        const double base = heapInUse();
        ChatDetailPage* page = openSettled();
        if (!page) {
            state.SkipWithError("the page did not open");
            break;
        }
        loadEveryCachedMessage();
        scrollToOldest(page->messageList());
        const qsizetype loaded = world->state().messages.size();
        const double opened = heapInUse();
        delete page;
        const double left = heapInUse();
        if (loaded < kPageBenchRows || world->state().messages.size() > loaded) {
            state.SkipWithError("expected every cached message loaded, then trimmed");
            break;
        }
        state.counters["messages_loaded"] = double(loaded);
        state.counters["messages_kept"] = double(world->state().messages.size());
        state.counters["mb_added_open_scroll"] = (opened - base) / 1e6;
        state.counters["mb_kept_after_leave"] = (left - base) / 1e6;
        state.counters["bytes_per_message"] = (opened - base) / double(loaded - keptBefore);
    }
}
BENCHMARK(BM_LongConversationOpenScrollLeave)->Iterations(1)->Unit(benchmark::kMillisecond);

// The chat state alone: n messages of the conversation as the notifier holds them.
void BM_LoadedStateBytesPerMessage(benchmark::State& state) {
    const int n = int(state.range(0));
    QList<QJsonObject> rows;
    rows.reserve(n);
    for (int i = 1; i <= n; ++i) {
        rows.append(pageBenchRow(i));
    }
    for (auto _ : state) {
        const double base = heapInUse();
        MessageList messages;
        messages.reserve(n);
        for (const QJsonObject& row : rows) {
            messages.append(ChatMessage(ChatMessageModel::fromJson(row)));
        }
        const MessageState loaded = MessageState{}.copyWith({.messages = messages});
        messages.clear();
        benchmark::DoNotOptimize(loaded.listShape());
        const double held = heapInUse();
        state.counters["bytes_per_message"] = (held - base) / n;
    }
}
BENCHMARK(BM_LoadedStateBytesPerMessage)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    world = new ChatPageBench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete world;
    return 0;
}
