// The members side sheet over a group of 5,000 members, offscreen at 1280 × 800. Opening the
// sheet while the member list is still held (its 120 s) to its first painted frame; one search
// keystroke: re-filter, regroup and repaint the members tab; scrolling the tab one step and
// painting the frame, with the number of rows painted.

#include "base_repositories/api/base_api_service.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "core/network/session_links.h"
#include "fake_backend.h"
#include "features/member/data/datasources/conversation_member_service.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/members_side_sheet.h"
#include "features/member/presentation/widgets/member_sheet_tab.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kSheetBenchMembers = 5'000;

// The shared stage for the three benchmarks: a fake server, the API service that talks to it, a
// container with the member list loaded, and a window to hold the sheets. The constructor builds
// them in that order because each needs the one before, and it returns after the list has loaded
// or the wait has run out.
struct SheetBench {
    SheetBench() {
        if (!backend.start()) {
            throw std::runtime_error("the fake backend did not start");
        }
        // Both arrays are indexed by i % 5, so role and system role go in fixed pairs: row 7 is an
        // "admin" in "management". "admin" and "Admin" differ in case only, so the data holds both
        // spellings.
        const char* roles[] = {"participant", "observer", "admin", "Admin", "participant"};
        const char* systems[] = {"staff", "bod", "management", "supervisor", "contractor"};
        QJsonArray rows;
        for (int i = 0; i < kSheetBenchMembers; ++i) {
            // Ids run from 30000 to 34999. Row 0 is the owner, and its id 30000 is also the
            // signed-in user set below.
            rows.append(QJsonObject{{"id", QString::number(30'000 + i)},
                                    {"participant_id", QStringLiteral("sp-%1").arg(i)},
                                    {"conversation_role", i == 0 ? "owner" : roles[i % 5]},
                                    {"system_role", systems[i % 5]},
                                    {"name", QStringLiteral("Sheet Member %1 Aung").arg(i)},
                                    {"email", QStringLiteral("sheet.%1@example.com").arg(i)},
                                    {"is_external", false},
                                    {"profile", QJsonValue::Null},
                                    {"status", "active"}});
        }
        // The handler keeps its own copy of the rows, because it answers requests after this
        // constructor's local array is gone.
        backend.on("GET", "/conversation/big/members", [rows](const FakeHttpRequest& request) {
            // Only a request for active members gets the 5,000 rows. Any other status gets an
            // empty list, so no member is served under two statuses.
            const bool active =
                request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("active");
            return FakeHttpReply::json(200, QJsonObject{{"data", active ? rows : QJsonArray{}}});
        });
        BaseAPIService::Config config;
        config.apiKey = QStringLiteral("bench");
        config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
        config.timeSource = &RealTimeSource::instance();
        service = std::make_unique<BaseAPIService>(backend.httpBaseUrl(), config);
        // The service override captures this object and reads the service when the provider is
        // built, so the service must be set first and the object must stay at its address.
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            memberServiceProvider.overrideWith(
                [this](Ref&) { return std::make_shared<ConversationMemberService>(*service); }),
            signedInUserIdProvider.overrideWithValue(
                std::optional<QString>(QStringLiteral("30000"))),
            hasPermissionProvider.overrideWith([](Ref&, const QString&) { return true; }),
            showDirectChatProvider.overrideWith(
                [](Ref&, const DirectChatGateKey&) { return true; }),
            imageCacheProvider.overrideWithValue(std::shared_ptr<ImageCache>()),
        });
        // The list as the chat page leaves it: loaded and held.
        held = container->listen(
            conversationMembersProvider(ConversationMembersKey{"big", MemberStatus::active}),
            [](const auto&) {});
        // The reply is handled on this thread, so events have to be run while waiting. After 30
        // seconds the wait ends without an error; the open benchmark then reports the missing rows
        // through its own row check.
        QEventLoop loop;
        QElapsedTimer waited;
        waited.start();
        while (!container
                    ->read(conversationMembersProvider(
                        ConversationMembersKey{"big", MemberStatus::active}))
                    .state()
                    .hasValue() &&
               waited.elapsed() < 30'000) {
            loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        window.resize(1280, 800);
        window.show();
    }

    // Paints the whole widget once, as a frame would.
    static void paintFrame(QWidget* widget) {
        // Rendering into an image makes the paint happen inside this call, so the caller's clock
        // covers it without waiting for a paint event. The image is made anew for each frame, and
        // that allocation is part of the measured time.
        QImage frame(widget->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        widget->render(&painter);
    }

    FakeBackend backend;
    std::unique_ptr<BaseAPIService> service;
    std::unique_ptr<ProviderContainer> container;
    // Keeps the list watched for as long as the bench lives, so deleting a sheet between
    // iterations does not leave the list without a listener.
    ProviderSubscription held;
    QWidget window;
};

// The first call builds the bench, which includes loading the list. Each benchmark calls this
// before its loop, so that cost is never timed. Everything in the bench is shared, so state left
// by one benchmark is seen by the next.
SheetBench& sheetBench() {
    // Never destroyed: its widgets and clients must not outlive the application object.
    static auto* bench = new SheetBench;
    return *bench;
}

// The caller must delete the sheet; otherwise it stays a child of the shared window.
MembersSideSheet* openSheet(SheetBench& bench) {
    auto* sheet =
        new MembersSideSheet(*bench.container, QStringLiteral("big"), false, &bench.window);
    // Docks the sheet at the right edge of the 1280 px window: it starts at x = 860, is 420 px
    // wide and takes the full height of 800.
    sheet->setGeometry(1280 - 420, 0, 420, 800);
    // The qualified name calls QWidget's own show, whatever the sheet class may declare under that
    // name.
    sheet->QWidget::show();
    return sheet;
}

void BM_OpenMembersSheetHeld5000(benchmark::State& state) {
    SheetBench& bench = sheetBench();
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        // No events are run between opening and painting, so the rows have to be there from the
        // held list at once. A list that came with a later event would miss this frame.
        MembersSideSheet* sheet = openSheet(bench);
        SheetBench::paintFrame(sheet);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        auto* tab = qobject_cast<MemberSheetTab*>(sheet->page(0));
        // Counted after the time has been set, as is the deletion, so neither is part of the
        // measured opening.
        rows = tab && tab->rowsView() ? int(tab->rowsView()->rows().size()) : 0;
        delete sheet;
    }
    state.counters["rows"] = rows;
    // A lower bound and not an exact match, so a view that holds further rows beside the members
    // still passes.
    if (rows < kSheetBenchMembers) {
        state.SkipWithError("the held list was not shown at once");
    }
}
BENCHMARK(BM_OpenMembersSheetHeld5000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SearchKeystroke5000(benchmark::State& state) {
    SheetBench& bench = sheetBench();
    MembersSideSheet* sheet = openSheet(bench);
    auto* tab = qobject_cast<MemberSheetTab*>(sheet->page(0));
    MemberSheetSearchNotifier& search =
        bench.container->read(memberSheetSearchProvider(QStringLiteral("big")));
    const QString texts[] = {QStringLiteral("member 1"), QStringLiteral("member 12"),
                             QStringLiteral("member"), QStringLiteral("")};
    int round = 0;
    int shown = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        // The texts are taken in turn and start over after the fourth: round 0 and round 4 both
        // search "member 1", round 5 "member 12". Each iteration therefore changes the query.
        search.setQuery(texts[round++ % 4]);
        // The view is asked for again after each query and may be null. The paint is then skipped
        // and the count of the round before is kept.
        MemberSheetRowsView* view = tab->rowsView();
        if (view) {
            SheetBench::paintFrame(view->viewport());
            shown = int(view->rows().size());
        }
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
    }
    // The count belongs to the last text searched, so it depends on how many iterations the
    // library chose to run.
    state.counters["rows_last"] = shown;
    delete sheet;
}
BENCHMARK(BM_SearchKeystroke5000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ScrollFrame5000(benchmark::State& state) {
    SheetBench& bench = sheetBench();
    // The search text lives in the shared container and outlasts the sheet of the keystroke
    // benchmark, so it is reset here; otherwise the scroll could run over a filtered list.
    bench.container->read(memberSheetSearchProvider(QStringLiteral("big"))).setQuery({});
    MembersSideSheet* sheet = openSheet(bench);
    auto* tab = qobject_cast<MemberSheetTab*>(sheet->page(0));
    MemberSheetRowsView* view = tab->rowsView();
    if (!view) {
        state.SkipWithError("no rows");
        return;
    }
    QScrollBar* bar = view->verticalScrollBar();
    double worst = 0;
    int painted = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const int next = bar->value() + 3 * MemberSheetRowsView::kPersonHeight;
        // Going past the end starts again at the top. With a maximum of 1000 and a step of 150,
        // position 900 is followed by 0, not by 1050. The jump back is timed like any other frame.
        bar->setValue(next > bar->maximum() ? 0 : next);
        SheetBench::paintFrame(view->viewport());
        // Read once, so that the worst frame and the reported time come from the same measurement.
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds * 1e3);
        state.SetIterationTime(seconds);
        // Taken after the clock was read. The counter shows the rows of the last frame, not an
        // average.
        painted = view->lastPaintedRows();
    }
    state.counters["worst_ms"] = worst;
    state.counters["rows_painted"] = painted;
    delete sheet;
}
BENCHMARK(BM_ScrollFrame5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Swallows Qt's log output, which would otherwise be printed between the results and slow down the
// timed code.
void dropSheetBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen while QApplication is constructed, so this has to come before it. A
    // value already set in the environment is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The clients read their build settings when made; nothing is sent to this address.
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    qputenv("X_API_KEY", "bench");
    QApplication app(argc, argv);
    qInstallMessageHandler(dropSheetBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
