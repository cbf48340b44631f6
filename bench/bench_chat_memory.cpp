// What the long conversation costs in memory. The chat page over the 2,000 cached messages
// (chat_page_bench_world.h): opened, every message loaded and scrolled to the oldest a screen
// at a time (painted), then left (page closed, its notifier trimmed on the next turn); the heap
// added by the open and scroll, per message, and what stays after leaving. Also the chat
// state's own bytes per loaded message. Heap in use is mallinfo2's (arenas and mapped blocks)
// after malloc_trim. Three other conversations visited one after another tell a bounded cache
// (what stays stops growing) from one that keeps every left conversation.
//
// BENCH_COUNT_OBJECTS=1 also counts the live text documents and message text controls and the
// kept renderings after each leave (the count's own bookkeeping then weighs on the heap figures).

#include "chat_page_bench_world.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/delta_content/delta_rendering_pool.h"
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
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unordered_set>

// Qt's object hooks (what object inspectors use): called as any QObject is made and destroyed.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {

constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;

struct LiveObjects {
    std::mutex mutex;
    std::unordered_set<QObject*> all;
};
LiveObjects* liveObjects = nullptr;

void countObjects() {
    liveObjects = new LiveObjects;
    qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(+[](QObject* o) {
        std::lock_guard lock(liveObjects->mutex);
        liveObjects->all.insert(o);
    });
    qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(+[](QObject* o) {
        std::lock_guard lock(liveObjects->mutex);
        liveObjects->all.erase(o);
    });
}

struct ObjectCount {
    int documents = 0;
    int textControls = 0;
};

ObjectCount liveObjectCount() {
    ObjectCount count;
    std::lock_guard lock(liveObjects->mutex);
    for (QObject* o : liveObjects->all) {
        if (qobject_cast<QTextDocument*>(o)) {
            ++count.documents;
        } else if (qobject_cast<DeltaContent*>(o)) {
            ++count.textControls;
        }
    }
    return count;
}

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
ChatDetailPage* openSettled(int conversation = 0) {
    ChatDetailPage* page = world->open(conversation);
    if (!waitUntil([&] {
            return page->messageList() && !world->state(conversation).isLoading &&
                   !page->messageList()->itemPositions().isEmpty();
        })) {
        delete page;
        return nullptr;
    }
    pageBenchDrain();
    return page;
}

void loadEveryCachedMessage(int conversation = 0) {
    MessageNotifier& notifier =
        world->container->read(messageListProvider(pageBenchSlug(conversation))).notifier();
    while (world->state(conversation).messages.size() < kPageBenchRows) {
        const qsizetype before = world->state(conversation).messages.size();
        pageBenchFinish(notifier.loadMoreMessages());
        if (world->state(conversation).messages.size() == before) {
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

// What any first page costs (styles, fonts, glyphs, providers) is not the conversation's.
void warmUp() {
    static const bool warmed = [] {
        if (ChatDetailPage* page = openSettled()) {
            delete page;
        }
        pageBenchDrain();
        return true;
    }();
    (void)warmed;
}

void reportObjects(benchmark::State& state, const std::string& suffix) {
    state.counters["providers_live" + suffix] = double(world->container->providerCount());
    if (!liveObjects) {
        return;
    }
    const ObjectCount count = liveObjectCount();
    state.counters["documents_live" + suffix] = count.documents;
    state.counters["text_controls_live" + suffix] = count.textControls;
    state.counters["renderings_kept" + suffix] =
        double(world->container->read(deltaRenderingPoolProvider)->size());
}

void BM_LongConversationOpenScrollLeave(benchmark::State& state) {
    warmUp();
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
        reportObjects(state, "_open");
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
        reportObjects(state, "");
    }
}
BENCHMARK(BM_LongConversationOpenScrollLeave)->Iterations(1)->Unit(benchmark::kMillisecond);

// Three conversations never opened before, each opened, scrolled to its oldest and left in
// turn: what stays after each leave, from before the first.
void BM_ThreeConversationsOpenScrollLeave(benchmark::State& state) {
    warmUp();
    static int nextConversation = 1;
    for (auto _ : state) {
        const int first = nextConversation;
        nextConversation += 3;
        for (int c = first; c < first + 3; ++c) {
            world->seed(c);
        }
        const double base = heapInUse();
        for (int c = first; c < first + 3; ++c) {
            ChatDetailPage* page = openSettled(c);
            if (!page) {
                state.SkipWithError("the page did not open");
                return;
            }
            loadEveryCachedMessage(c);
            scrollToOldest(page->messageList());
            const qsizetype loaded = world->state(c).messages.size();
            delete page;
            const double left = heapInUse();
            if (loaded < kPageBenchRows || world->state(c).messages.size() >= loaded) {
                state.SkipWithError("expected every cached message loaded, then trimmed");
                return;
            }
            const std::string n = std::to_string(c - first + 1);
            state.counters["mb_kept_after_leave_" + n] = (left - base) / 1e6;
            reportObjects(state, "_" + n);
        }
    }
}
BENCHMARK(BM_ThreeConversationsOpenScrollLeave)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    if (qEnvironmentVariableIntValue("BENCH_COUNT_OBJECTS") == 1) {
        countObjects();
    }
    world = new ChatPageBench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete world;
    return 0;
}
