// The announcement page and the tags page over a loopback backend, at their real sizes:
// - a desktop page switch: from the reply being applied to the column and the pane painted,
//   goal 8 ms;
// - the mobile feed of 300 appended compact cards scrolled a step at a time, goal 4 ms a frame;
// - the tags page over 2,000 tags: a keystroke in the search field narrowed and painted,
//   goal 3 ms.
// A plain program: it prints median, p99 and worst of each.

#include "base_repositories/api/base_api_service.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "core/network/session_links.h"
#include "fake_backend.h"
#include "features/announcement/data/datasources/announcement_tag_remote_datasource.h"
#include "features/announcement/presentation/pages/announcement_page.h"
#include "features/announcement/presentation/pages/announcement_tags_page.h"
#include "features/announcement/presentation/providers/announcement_list_providers.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/announcement/presentation/widgets/announcement_card.h"
#include "features/announcement/presentation/widgets/announcement_tag_list_view.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"
#include "features/conversation/data/repositories/core_memory_repository_impl.h"
#include "features/conversation/domain/usecases/get_announcements_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFeedPages = 30;
constexpr int kTags = 2000;

// Takes its own copy, because it sorts, and returns the value at index share * size, rounded down
// and held to the last one. With 60 samples p99 is index 59, the worst one; the median of 40 is
// index 20, the upper of the two middle values. An empty list makes at() throw.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(share * double(values.size()))));
}

// The goal is judged on p99 alone and must be undercut, not just reached. A miss is only printed;
// the exit code stays 0. Needs at least one sample.
void report(const char* what, const std::vector<double>& ms, double goal) {
    const double p99 = percentile(ms, 0.99);
    std::printf("%s: %zu samples, median %.3f ms, p99 %.3f ms, worst %.3f ms (goal %.0f ms: %s)\n",
                what, ms.size(), percentile(ms, 0.5), p99, *std::max_element(ms.begin(), ms.end()),
                goal, p99 < goal ? "met at p99" : "MISSED at p99");
}

// Everything follows from the index, so a page asked for twice gets the same rows. Index 10, for
// example, is scheduled (10 % 7 is 3), goes to selected departments (10 % 3 is 1), has both tags
// (even) and is not force-read (10 % 4 is 2).
QJsonObject announcementJson(int i) {
    QJsonArray ops;
    for (int p = 0; p < 3; ++p) {
        ops.append(QJsonObject{{"insert", QStringLiteral("Heading %1 of %2").arg(p).arg(i)},
                               {"attributes", QJsonObject{{"bold", true}}}});
        ops.append(QJsonObject{
            {"insert", QStringLiteral("\nEvery branch keeps its stock sheet up to date before "
                                      "the end of the day; differences go to the warehouse "
                                      "lead with photographs of pallet %1.\n")
                           .arg(i * 10 + p)}});
    }
    // A higher index is an hour older, so the pages run from newest to oldest: index 10 is dated
    // 31 October, 22:00 UTC.
    const QString created = QDateTime(QDate(2026, 11, 1), QTime(8, 0), Qt::UTC)
                                .addSecs(qint64(-i) * 3600)
                                .toString(Qt::ISODate);
    const bool waiting = i % 7 == 3;
    return {{"id", QString::number(5000 + i)},
            {"type", "announcement"},
            {"title", QStringLiteral("Notice %1 for the branches").arg(i)},
            {"content", QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact))},
            {"status", waiting ? "scheduled" : "sent"},
            {"audience_mode", i % 3 == 1 ? "selected_departments" : "all"},
            {"audience_meta",
             QJsonObject{{"department_ids", i % 3 == 1 ? QJsonArray{"d2", "d3"} : QJsonArray{}}}},
            {"scheduled_at", waiting ? QJsonValue(created) : QJsonValue()},
            {"author", QJsonObject{{"id", "104"}, {"name", "Hnin Wai Phyo"}}},
            {"created_at", created},
            {"updated_at", created},
            {"force_read", i % 4 == 0},
            {"tags", i % 2 == 0 ? QJsonArray{QJsonObject{{"id", "901"}, {"name", "Launch"}},
                                             QJsonObject{{"id", "902"}, {"name", "Policy"}}}
                                : QJsonArray{}}};
}

// The frame of a change: the posted layouts, then the changed part repainted at once into the
// window's backing store (the offscreen platform's), not waiting for the next update request.
void paintFrame(QWidget& changed) {
    // The order matters: layouts first, so that the geometry is final, then the widgets given to
    // deleteLater, so that their removal is charged to the frame that dropped them. Naming the
    // event type makes Qt run these deletions here, without a return to an outer event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // repaint() paints before it returns, which is what lets a caller's timer include it; update()
    // would only post a request.
    changed.repaint();
}

// What painting the unchanged window costs, for comparison.
void reportStill(const char* what, QWidget& window) {
    std::vector<double> ms;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.repaint();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("  (%s, the whole window repainted: median %.3f ms)\n", what, percentile(ms, 0.5));
}

// Runs the event loop until the condition holds or the time is up, and returns whether it holds at
// the end. The condition is tested before any event is processed, so one that is already true
// returns at once: callers must wait for something that only the new reply can bring about.
bool spinUntil(const std::function<bool()>& done, int maxMs = 30'000) {
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < maxMs) {
        loop.processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return done();
}

// The members are destroyed in reverse order: the container first, while the service its providers
// refer to still exists, then the service, then the backend. The overrides capture this, so a
// World has to stay where it was built.
struct World {
    World() {
        if (!backend.start()) {
            std::fprintf(stderr, "the fake backend did not start\n");
            std::exit(1);
        }
        backend.on("GET", "/announcements", [](const FakeHttpRequest& request) {
            // A missing or unreadable page number parses as 0 and is raised to 1. Page 3 holds
            // indexes 20 to 29.
            const int page = std::max(1, request.query.queryItemValue("page").toInt());
            QJsonArray rows;
            for (int i = 0; i < 10; ++i) {
                rows.append(announcementJson((page - 1) * 10 + i));
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"data", rows},
                                 {"meta", QJsonObject{{"current_page", page},
                                                      {"last_page", kFeedPages},
                                                      {"per_page", 10},
                                                      {"total", kFeedPages * 10}}}});
        });
        QJsonArray tags;
        // Every third tag, from index 0 on, is an "office" and the others are "branch", so tag 19
        // is a branch tag.
        for (int i = 0; i < kTags; ++i) {
            tags.append(QJsonObject{
                {"id", QString::number(10'000 + i)},
                {"name", QStringLiteral("Tag %1 %2").arg(i).arg(i % 3 ? "branch" : "office")},
                {"created_at", QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC)
                                   .addSecs(qint64(i) * 4000)
                                   .toString(Qt::ISODate)}});
        }
        backend.onJson("GET", "/core-company-memory-tags", 200, QJsonObject{{"data", tags}});
        BaseAPIService::Config config;
        config.apiKey = QStringLiteral("bench");
        config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
        config.timeSource = &RealTimeSource::instance();
        service = std::make_unique<BaseAPIService>(backend.httpBaseUrl(), config);
        // Only the outer ends are replaced: the data sources and the repository are the real ones,
        // talking HTTP to the loopback backend. Every permission check answers yes, so nothing is
        // left out of the pages for lack of one.
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            getAnnouncementsUseCaseProvider.overrideWith([this](Ref&) {
                auto remote = std::make_shared<CoreMemoryRemoteDataSourceImpl>(*service);
                return std::make_shared<GetAnnouncementsUseCase>(
                    std::make_shared<CoreMemoryRepositoryImpl>(remote, nullptr, nullptr));
            }),
            announcementTagRepositoryProvider.overrideWith(
                [this](Ref&) -> std::shared_ptr<AnnouncementTagRepository> {
                    return std::make_shared<AnnouncementTagRemoteDatasource>(*service);
                }),
            hasPermissionProvider.overrideWith([](Ref&, const QString&) { return true; }),
        });
    }
    const AnnouncementListState& list() {
        return container->read(announcementListProvider).state();
    }

    FakeBackend backend;
    std::unique_ptr<BaseAPIService> service;
    std::unique_ptr<ProviderContainer> container;
};

// Each sample adds two separately timed parts: the listeners' work when the loaded state arrives,
// and the layout and paint forced afterwards. The event loop turns between the two are left out.
void desktopSwitch(World& world) {
    QWidget window;
    window.resize(1440, 900);
    // One listener before the page's own and one after it: together they time the page's
    // answer to a reply, without the event loop's waits around it.
    QElapsedTimer sinceReply;
    double applied = 0;
    // This subscription, the page and the second subscription must be created in this order, since
    // the method counts on listeners being called in the order they were added. States that are
    // still loading are passed over, so the start of a fetch does not set the clock.
    ProviderSubscription before =
        world.container->listen(announcementListProvider, [&](const AnnouncementListState& s) {
            if (!s.isLoading) {
                sinceReply.start();
            }
        });
    auto* page = new AnnouncementPage(*world.container, &window);
    ProviderSubscription after =
        world.container->listen(announcementListProvider, [&](const AnnouncementListState& s) {
            // Overwritten by each loaded state, so a round uses the last one it received.
            if (!s.isLoading) {
                applied = sinceReply.nsecsElapsed() / 1e6;
            }
        });
    page->resize(window.size());
    window.show();
    spinUntil([&] { return !world.list().isLoading && !world.list().items.isEmpty(); });
    paintFrame(*page);
    std::vector<double> ms;
    for (int round = 0; round < 60; ++round) {
        // Runs 2, 3, 4, 5, 1 and round again. The first load shows page 1, so the target always
        // differs from the page on show and the wait below cannot be satisfied by the old state.
        const int target = 1 + (round + 1) % 5;
        QCoro::Task<void> loading =
            world.container->read(announcementListProvider).fetchPage(target);
        spinUntil([&] { return !world.list().isLoading && world.list().currentPage == target; });
        QElapsedTimer painting;
        painting.start();
        paintFrame(*page);
        ms.push_back(applied + painting.nsecsElapsed() / 1e6);
    }
    report("desktop page switch, reply to painted column and pane", ms, 8);
    reportStill("desktop page", window);
    // Deleting the page takes it out of the window's children, so the window does not delete it a
    // second time.
    delete page;
}

void mobileFeed(World& world) {
    QWidget window;
    // The width is the only thing here that asks for the mobile layout; the page is built just as
    // for the desktop.
    window.resize(420, 860);
    auto* page = new AnnouncementPage(*world.container, &window);
    page->resize(window.size());
    window.show();
    spinUntil([&] { return !world.list().isLoading && !world.list().items.isEmpty(); });
    // From the first 10 cards, 29 further loads lead to 300. The page test ends the loop even if
    // the list should hold fewer cards than the pages delivered.
    while (world.list().items.size() < kFeedPages * 10 && world.list().currentPage < kFeedPages) {
        // The size before the load is kept because isLoadingMore alone is also false before a load
        // has begun; only a longer list proves that the new page was appended.
        const qsizetype before = world.list().items.size();
        QCoro::Task<void> more = world.container->read(announcementListProvider).loadMore();
        spinUntil(
            [&] { return !world.list().isLoadingMore && world.list().items.size() > before; });
    }
    auto* scroll = page->findChild<QAbstractScrollArea*>(QStringLiteral("announcementList"));
    // Returning early leaves the page to the window, its parent, which deletes it.
    if (!scroll) {
        std::printf("mobile feed: no list found\n");
        return;
    }
    // Lays out the appended cards before the scroll bar's range is used.
    paintFrame(window);
    QScrollBar* bar = scroll->verticalScrollBar();
    std::vector<double> ms;
    for (int sweep = 0; sweep < 3; ++sweep) {
        // The maximum is read anew at each step, since laying out cards may change it. A sweep
        // starts with a sample at 0, where nothing moves, and may stop short of the end: a maximum
        // of 100 gives 0, 48 and 96.
        for (int value = 0; value <= bar->maximum(); value += 48) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(value);
            paintFrame(*scroll->viewport());
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        // The jump back to the top is outside the timer.
        bar->setValue(0);
    }
    char what[120];
    std::snprintf(what, sizeof what, "mobile feed of %lld cards, one 48-px scroll step painted",
                  static_cast<long long>(world.list().items.size()));
    report(what, ms, 4);
    reportStill("mobile feed", window);
    delete page;
}

// One timer is read three times per key: after the narrowing, after the rows are painted and after
// the search field is painted. The goal applies to the whole; the first two parts are also
// reported by themselves.
void tagsKeystroke(World& world) {
    QWidget window;
    window.resize(1440, 900);
    auto* page = new AnnouncementTagsPage(*world.container, &window);
    page->resize(window.size());
    window.show();
    // Waits for the full set of tags, so that the first key narrows all 2,000.
    spinUntil([&] {
        const AnnouncementTagListState& s =
            world.container->read(announcementTagListProvider).state();
        return !s.isLoading && s.tags.size() == kTags;
    });
    paintFrame(window);
    QLineEdit* field = page->searchField()->lineEdit();
    // 13 characters over 30 rounds give 390 samples, so p99 is index 386 and three slower samples
    // lie above it.
    const QString typed = QStringLiteral("tag 19 branch");
    std::vector<double> ms;
    std::vector<double> narrowMs;
    std::vector<double> listMs;
    // Sent straight to the field and handled before the call returns, with no need for focus. A
    // character travels as the event's text with key code 0; Backspace has no text and is
    // recognised by its code.
    const auto key = [field](int code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
    };
    qsizetype shown = 0;
    for (int round = 0; round < 30; ++round) {
        // Typed key by key, as a person does: the field reports its own edits only.
        for (const QChar c : typed) {
            QElapsedTimer timer;
            timer.start();
            key(0, QString(c));
            // The same two steps that paintFrame takes, done ahead of it so that they count as
            // narrowing and not as painting rows.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const qint64 narrowed = timer.nsecsElapsed();
            paintFrame(*page->list()->viewport());
            const qint64 listed = timer.nsecsElapsed();
            paintFrame(*page->searchField());
            ms.push_back(timer.nsecsElapsed() / 1e6);
            narrowMs.push_back(narrowed / 1e6);
            listMs.push_back((listed - narrowed) / 1e6);
        }
        // Has to be read before the backspaces below widen the list again.
        shown = page->list()->tags().size();
        // One backspace for each typed character empties the field, so the next round starts from
        // the whole list. Neither this nor the repaint after it is timed.
        for (qsizetype i = 0; i < typed.size(); ++i) {
            key(Qt::Key_Backspace, QString());
        }
        paintFrame(window);
    }
    std::printf("  (\"%s\" leaves %lld of %d tags)\n", qPrintable(typed),
                static_cast<long long>(shown), kTags);
    char what[120];
    std::snprintf(what, sizeof what, "tags page over %d tags, a keystroke narrowed and painted",
                  kTags);
    report(what, ms, 3);
    std::printf("  (of which the narrowing: median %.3f ms, the rows painted: median %.3f ms)\n",
                percentile(narrowMs, 0.5), percentile(listMs, 0.5));
    reportStill("tags page", window);
    delete page;
}

} // namespace

int main(int argc, char** argv) {
    // No platform is set here, so it comes from the environment or the command line. The
    // application is created before any World and is destroyed after them.
    QApplication app(argc, argv);
    World world;
    // ONLY=desktop, feed or tags runs one of them (for a profiler).
    const QByteArray only = qgetenv("ONLY");
    if (only.isEmpty() || only == "desktop") {
        // The desktop run gets its own backend and container, so the mobile feed does not start
        // from a list that has already been paged through.
        World desktop;
        desktopSwitch(desktop);
    }
    if (only.isEmpty() || only == "feed") {
        mobileFeed(world);
    }
    // Can share a World with the feed, as it waits on the tag list provider and not on the
    // announcement list. A value of ONLY that matches none of the three runs nothing and still
    // returns 0.
    if (only.isEmpty() || only == "tags") {
        tagsKeystroke(world);
    }
    return 0;
}
