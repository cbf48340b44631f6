// Conversation membership at scale. The roster index of 10,000 members rebuilt after a roster
// change, and how many member lookups hear of a change to one member (500 watched). A
// conversation of 5,000 members: the members reply from the fake backend on loopback to the
// answered permission questions, wall-clock and the UI thread's own CPU time ("ui_ms"); the
// reply is decoded and parsed on a pool thread, and the server answers from its own thread.

#include "base_repositories/api/base_api_service.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "core/network/session_links.h"
#include "fake_http_server.h"
#include "features/member/data/datasources/conversation_member_service.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/providers/member_lookup_providers.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

// Processor time of the calling thread alone, in milliseconds: 2 s and 500,000,000 ns give 2500.
// Time asleep in an event loop and work on other threads don't count. Only the difference between
// two calls on the same thread has a meaning.
double membersBenchUiCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The member at index i has the id 10000 + i, so index 20 is "10020"; the benchmarks pick members
// by index and rely on the ids being unique.
QList<CompanyMember> membersBenchRoster(int count) {
    QList<CompanyMember> roster;
    roster.reserve(count);
    for (int i = 0; i < count; ++i) {
        CompanyMember member;
        member.id = QString::number(10'000 + i);
        member.name = QStringLiteral("Member Number %1 Aung").arg(i);
        member.profile = QStringLiteral("https://cdn.example.com/avatars/%1.png").arg(i);
        member.active = true;
        roster.append(member);
    }
    return roster;
}

// The roster as the benchmark sets it.
class MembersBenchRoster : public CompanySelectMembersNotifier {
public:
    // The list is borrowed, not copied, so it must outlive the notifier. The benchmarks declare
    // their roster before the container for that reason.
    explicit MembersBenchRoster(const QList<CompanyMember>* rows) : rows_(rows) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        // Reads the borrowed list anew at each build, which is how an edit followed by an
        // invalidate reaches the providers. The copy shares storage until the benchmark next
        // writes to its roster; that write then detaches, and the rows already handed out stay as
        // they were.
        const QList<CompanyMember> rows = *rows_;
        co_return rows;
    }

private:
    const QList<CompanyMember>* rows_;
};

// Each iteration renames one member, going round the roster, and invalidates it with the timer
// paused. The timed part is the read of the index that follows.
void BM_RosterIndexRebuild10000(benchmark::State& state) {
    QList<CompanyMember> roster = membersBenchRoster(10'000);
    ProviderContainer container({companySelectMembersProvider.overrideWith(
        [&roster] { return std::make_unique<MembersBenchRoster>(&roster); })});
    const ProviderSubscription rosterAlive = container.listen(companySelectMembersProvider, [] {});
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The write may first have to copy all 10,000 members, since the published roster can
        // still share their storage. The paused timer keeps that copy out of the figure.
        roster[round % roster.size()].name = QStringLiteral("Renamed %1").arg(round);
        ++round;
        container.invalidate(companySelectMembersProvider);
        state.ResumeTiming();
        const CompanyMemberIndex& index = container.read(companyMemberIndexProvider);
        benchmark::DoNotOptimize(index->size());
    }
}
BENCHMARK(BM_RosterIndexRebuild10000)->Unit(benchmark::kMillisecond);

// The index alone over a roster already published.
void BM_RosterIndexOnly10000(benchmark::State& state) {
    QList<CompanyMember> roster = membersBenchRoster(10'000);
    ProviderContainer container({companySelectMembersProvider.overrideWith(
        [&roster] { return std::make_unique<MembersBenchRoster>(&roster); })});
    const ProviderSubscription rosterAlive = container.listen(companySelectMembersProvider, [] {});
    for (auto _ : state) {
        state.PauseTiming();
        // Only the index is invalidated and the roster stays as it was, so the gap between this
        // figure and the one above is the cost of the roster's own change.
        container.invalidate(companyMemberIndexProvider);
        state.ResumeTiming();
        const CompanyMemberIndex& index = container.read(companyMemberIndexProvider);
        benchmark::DoNotOptimize(index->size());
    }
}
BENCHMARK(BM_RosterIndexOnly10000)->Unit(benchmark::kMillisecond);

// The watched members are at indexes 0, 20, 40 and so on to 9980. The member renamed in the loop
// is at index 20, the one the second watcher follows, so ideally one watcher in 500 is told per
// iteration. The counter shows how many really were.
void BM_OneMemberChangedTellsItsWatchers(benchmark::State& state) {
    QList<CompanyMember> roster = membersBenchRoster(10'000);
    ProviderContainer container({companySelectMembersProvider.overrideWith(
        [&roster] { return std::make_unique<MembersBenchRoster>(&roster); })});
    // Declared before the watchers, whose callbacks write to it, so that it is destroyed after
    // them.
    int told = 0;
    std::vector<ProviderSubscription> watchers;
    for (int i = 0; i < 500; ++i) {
        watchers.push_back(
            container.listen(companyMemberByIdProvider(roster[i * 20].id), [&told] { ++told; }));
    }
    int round = 0;
    int changes = 0;
    for (auto _ : state) {
        // The round number makes each name new, so every iteration holds a real change to this
        // member.
        roster[20].name = QStringLiteral("Renamed %1").arg(round++);
        // Cleared before the invalidate and read right after it, so the sum holds only the calls
        // made while the invalidate runs, not those from setting up the watchers.
        told = 0;
        container.invalidate(companySelectMembersProvider);
        changes += told;
    }
    state.counters["watchers_told"] =
        benchmark::Counter(double(changes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneMemberChangedTellsItsWatchers)->Unit(benchmark::kMillisecond);

// The server answers from a thread of its own, as a real one would, so the UI thread's
// figures hold only the app's own work.
struct MembersBenchApi {
    // Starts the server thread, creates the server on it and points an API service at its port.
    // One member, the middle one, is an Admin: with 5,000 members that is index 2500 with the id
    // 22500, and the same id is kept in self so the permission question gets a yes.
    explicit MembersBenchApi(int members) {
        QJsonArray rows;
        for (int i = 0; i < members; ++i) {
            rows.append(
                QJsonObject{{"id", QString::number(20'000 + i)},
                            {"participant_id", QStringLiteral("cp-%1").arg(i)},
                            {"conversation_role", i == members / 2 ? "Admin" : "participant"},
                            {"system_role", "staff"},
                            {"name", QStringLiteral("Conversation Member %1").arg(i)},
                            {"email", QStringLiteral("member.%1@example.com").arg(i)},
                            {"is_external", false},
                            {"profile", QJsonValue::Null},
                            {"conversation", "big"},
                            {"user_status", "offline"},
                            {"status", "active"}});
        }
        // Built once and captured by the handler, so answering a request doesn't include making
        // the 5,000 rows.
        const FakeHttpReply reply = FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        serverThread.start();
        serverContext.moveToThread(&serverThread);
        bool listening = false;
        // The blocking call makes the server belong to the server thread, where its requests are
        // handled, and returns only when the lambda is done. That is why the lambda may write to
        // the local flag, and why http is set before its port is read below. The context must
        // already have moved: a blocking call to an object of the calling thread would deadlock.
        QMetaObject::invokeMethod(
            &serverContext,
            [&] {
                http = new FakeHttpServer(&serverContext);
                listening = http->listen(QHostAddress::LocalHost);
                http->on("GET", QStringLiteral("/conversation/big/members"),
                         [reply](const FakeHttpRequest&) { return reply; });
            },
            Qt::BlockingQueuedConnection);
        if (!listening) {
            throw std::runtime_error("the fake server did not start");
        }
        BaseAPIService::Config config;
        config.apiKey = QStringLiteral("bench");
        config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
        config.timeSource = &RealTimeSource::instance();
        service = std::make_unique<BaseAPIService>(
            QStringLiteral("http://127.0.0.1:%1").arg(http->port()), config);
        self = QString::number(20'000 + members / 2);
    }
    ~MembersBenchApi() {
        // The server is deleted on its own thread, which needs that thread's event loop still
        // running, so this comes before quit. The wait then makes sure the thread has ended before
        // the QThread object is destroyed.
        QMetaObject::invokeMethod(
            &serverContext, [this] { delete http; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    }

    QThread serverThread;
    QObject serverContext;
    // A child of serverContext, but deleted explicitly in the destructor; that takes it off its
    // parent, so it isn't deleted twice.
    FakeHttpServer* http = nullptr;
    std::unique_ptr<BaseAPIService> service;
    QString self;
};

// Each iteration uses a new container, so no members are kept from the round before and the reply
// is fetched again. The clock runs from the first listen until the signed-in Admin is allowed to
// manage members; building and disposing of the container fall outside it.
void BM_ConversationMembersReplyToReady5000(benchmark::State& state) {
    MembersBenchApi api(5'000);
    double uiMs = 0;
    for (auto _ : state) {
        ProviderContainer container({
            memberServiceProvider.overrideWith(
                [&api](Ref&) { return std::make_shared<ConversationMemberService>(*api.service); }),
            signedInUserIdProvider.overrideWithValue(std::optional<QString>(api.self)),
        });
        QEventLoop loop;
        bool ready = false;
        const double cpuBefore = membersBenchUiCpuMs();
        QElapsedTimer wall;
        wall.start();
        const ProviderSubscription manage = container.listen(
            canManageConversationMembersProvider(QStringLiteral("big")), [&](bool allowed) {
                // A first answer of false, before the members are known, is passed over; only a
                // yes ends the wait.
                if (allowed) {
                    ready = true;
                    loop.quit();
                }
            });
        const ProviderSubscription external =
            container.listen(isCurrentUserExternalProvider(QStringLiteral("big")), [] {});
        // If the answer came during the listen calls, quit was called on a loop not yet running
        // and would have no effect, so exec must be skipped or it would never return.
        if (!ready) {
            loop.exec();
        }
        // Manual times are given in seconds, hence the division by 1e9.
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        uiMs += membersBenchUiCpuMs() - cpuBefore;
        // Every row says is_external false, so a true here can't come from the reply and means the
        // question was answered without it.
        if (container.read(isCurrentUserExternalProvider(QStringLiteral("big")))) {
            state.SkipWithError("the member list was not answered");
            break;
        }
        container.dispose();
    }
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConversationMembersReplyToReady5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The service alone: the reply to the parsed members, no providers.
void BM_ConversationMembersServiceOnly5000(benchmark::State& state) {
    // Compared with the benchmark above, the difference is what the providers add; compared with
    // the transport alone below, it is the cost of decoding and parsing.
    MembersBenchApi api(5'000);
    ConversationMemberService service(*api.service);
    double uiMs = 0;
    for (auto _ : state) {
        const double cpuBefore = membersBenchUiCpuMs();
        QElapsedTimer wall;
        wall.start();
        TaskResult<QList<ConversationMember>> fetched(
            service.fetchMembers(QStringLiteral("big"), MemberStatus::active));
        QEventLoop loop;
        while (!fetched.isDone()) {
            // Sleeps until an event arrives instead of spinning, so waiting for the reply adds
            // next to nothing to the thread's CPU time.
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        uiMs += membersBenchUiCpuMs() - cpuBefore;
        // Taken only after both clocks are read, so fetching the result isn't measured.
        benchmark::DoNotOptimize(fetched.get().size());
    }
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConversationMembersServiceOnly5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same reply fetched as bytes and not read: the loopback transport that the figures
// above include.
void BM_MembersReplyTransportOnly5000(benchmark::State& state) {
    MembersBenchApi api(5'000);
    BaseAPIRepo repo(*api.service);
    double uiMs = 0;
    for (auto _ : state) {
        HttpCallOptions options;
        // Asking for bytes leaves the JSON undecoded, while the request goes to the same path on
        // the same server.
        options.responseType = HttpResponseType::Bytes;
        const double cpuBefore = membersBenchUiCpuMs();
        QElapsedTimer wall;
        wall.start();
        TaskResult<HttpResponse> fetched(
            repo.get(QStringLiteral("/conversation/big/members"), {}, options));
        QEventLoop loop;
        while (!fetched.isDone()) {
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        uiMs += membersBenchUiCpuMs() - cpuBefore;
        benchmark::DoNotOptimize(fetched.get().body.size());
    }
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MembersReplyTransportOnly5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Takes the place of Qt's own log output, so that writing to the terminal doesn't count as UI
// thread time.
void dropMembersBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    // The event loops and the network calls need the application object, so it is made before any
    // benchmark runs, and the thread that makes it is the UI thread of the figures.
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropMembersBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
