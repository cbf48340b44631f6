#pragma once

// The chat page's bench world: an offscreen 1280 x 800 window over a conversation whose cache
// holds 2,000 messages, against the fake backend on loopback (the check answers that nothing
// is new), with the signed-in user "u1" of the company "co1".

#include "socket_harness.h"

#include "framework/async/coro.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <stdexcept>

class AppDatabase;
class BaseAPIService;
class ChatDetailPage;
class ProviderContainer;
class SharedPrefUtils;
struct MessageState;

constexpr int kPageBenchRows = 2000;
inline const QString kPageBenchSlug = QStringLiteral("bench-chat");

// Row i of the conversation (1 is the oldest), as the server sends it. Conversation n > 0 is
// another one of as many rows: its own slug, ids and texts.
QJsonObject pageBenchRow(int i, int conversation = 0);
QString pageBenchSlug(int conversation);

template <class T> auto pageBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

struct ChatPageBench {
    QTemporaryDir dir;
    SocketHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;

    ChatPageBench();
    ~ChatPageBench();

    // Conversation 0 is cached from the start; another is cached by seed.
    void seed(int conversation);
    ChatDetailPage* open(int conversation = 0);
    const MessageState& state(int conversation = 0);
};

// A few turns of the event loop.
void pageBenchDrain();
