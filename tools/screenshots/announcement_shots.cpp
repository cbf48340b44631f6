/*
 * Drives the announcement pages through seven scenes, each in every look, and saves a picture of
 * each. For each scene the window is resized and the list answer chosen first; then each look
 * pushes a new page, waits for its data, sets up the scene, saves and pops. The two tag scenes
 * take a branch of their own, while the others share one page and differ in a switch. Selection,
 * search text and date filters are written into the shared container or called on the page
 * directly. At the end the window gets back its size, its layout rule and the light English look.
 */
#include "announcement_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_search_field.h"
#include "core/session/app_keys.h"
#include "features/announcement/presentation/pages/announcement_page.h"
#include "features/announcement/presentation/pages/announcement_tag_search_page.h"
#include "features/announcement/presentation/pages/announcement_tags_page.h"
#include "features/announcement/presentation/providers/announcement_list_providers.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/announcement/presentation/widgets/announcement_card.h"
#include "features/announcement/presentation/widgets/announcement_detail_panel.h"
#include "features/announcement/presentation/widgets/announcement_search_sheet.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>

namespace {

// Builds rich text as a list of insert operations and returns it as a JSON string, since the
// content field holds text and not nested JSON. The bold part comes first; the line break that
// ends it opens the second insert, so "Annual leave" stands on a line of its own above the rest.
QString stillBody(const QString& bold, const QString& rest) {
    const QJsonArray ops{
        QJsonObject{{"insert", bold}, {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", QStringLiteral("\n") + rest + QStringLiteral("\n")}},
    };
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Derives the linked fields from a few flags, so they cannot contradict each other: an empty
// department list means the audience is everyone, and a waiting announcement is scheduled and not
// sent.
QJsonObject stillAnnouncement(const QString& id, const QString& title, const QString& body,
                              int daysAgo, bool forced, bool waiting, bool edited,
                              const QJsonArray& departments, const QJsonArray& tags) {
    // Counts back from a fixed day, so the served dates are the same on each run: 9 days ago is 11
    // December 2026.
    const QDateTime created =
        QDateTime(QDate(2026, 12, 20), QTime(9, 30), Qt::UTC).addDays(-daysAgo);
    const QString iso = created.toString(Qt::ISODate);
    // Just one of scheduled_at and sent_at is set, the other being null. The waiting a2, created
    // on 19 December, is due 12 days later, on 31 December. An edited row is updated 5400 seconds
    // after it was created, so a1 goes from 9:30 to 11:00; otherwise both times are equal.
    return {{"id", id},
            {"type", "announcement"},
            {"title", title},
            {"content", body},
            {"status", waiting ? "scheduled" : "sent"},
            {"audience_mode", departments.isEmpty() ? "all" : "selected_departments"},
            {"audience_meta", QJsonObject{{"department_ids", departments}}},
            {"scheduled_at",
             waiting ? QJsonValue(created.addDays(12).toString(Qt::ISODate)) : QJsonValue()},
            {"sent_at", waiting ? QJsonValue() : QJsonValue(iso)},
            {"author", QJsonObject{{"id", "104"}, {"name", "Hnin Wai Phyo"}}},
            {"created_at", iso},
            {"updated_at", edited ? created.addSecs(5400).toString(Qt::ISODate) : iso},
            {"force_read", forced},
            {"tags", tags}};
}

// The page is always the first, with 10 rows a page. The caller must pass a last page that fits
// the total: 25 rows make 3 pages, 5 rows or none make 1.
QJsonObject stillPage(const QJsonArray& rows, int lastPage, int total) {
    return {{"data", rows},
            {"meta", QJsonObject{{"current_page", 1},
                                 {"last_page", lastPage},
                                 {"per_page", 10},
                                 {"total", total}}}};
}

// The rows cover the states a card can show: a1 is forced, edited and for one department, a2 is
// waiting, a3 is forced with two tags, and a4 has plain text in place of insert operations. The
// desktop scene selects a1, and the searched word stands in its body alone.
QJsonArray stillRows() {
    const QJsonArray launch{QJsonObject{{"id", "901"}, {"name", "Launch"}}};
    const QJsonArray hr{QJsonObject{{"id", "902"}, {"name", "HR"}},
                        QJsonObject{{"id", "903"}, {"name", "Policy"}}};
    return {
        stillAnnouncement("a1", "Launch of the Mandalay branch",
                          stillBody("Opening day: 5 January",
                                    "The Kyaukpyu port shipment arrives the week before; branch "
                                    "leads plan the trucks and the opening stock."),
                          0, true, false, true, QJsonArray{"d2"}, launch),
        stillAnnouncement("a2", "Company trip to Ngapali",
                          stillBody("Sign up by Friday", "Buses leave the head office at 6 am."), 1,
                          false, true, false, {}, {}),
        stillAnnouncement("a3", "Updated leave policy",
                          stillBody("Annual leave", "Unused days now carry over to March."), 3,
                          true, false, false, QJsonArray{"d2", "d3"}, hr),
        stillAnnouncement("a4", "Fire drill on Friday",
                          QStringLiteral("Meet at the main gate at 3 pm sharp."), 6, false, false,
                          false, {}, {}),
        stillAnnouncement("a5", "Payroll date moves to the 25th",
                          stillBody("From January", "Salaries are paid on the 25th."), 9, false,
                          false, true, {}, {}),
    };
}

// The first three tags get the ids 901 to 903, the same ones that the announcements above carry,
// so their order must not change.
QJsonObject stillTags() {
    const char* const names[] = {"Launch",       "HR",     "Policy",   "Payroll",
                                 "Branch news",  "Safety", "Training", "Customer visits",
                                 "Holiday plan", "IT"};
    QJsonArray rows;
    int i = 0;
    for (const char* name : names) {
        // Each tag is 3 days and 30 minutes older than the one before: HR is from 15 December at
        // 7:45, and the sixth, Safety, from 3 December. The seventh falls on 30 November, just
        // before the start date that the tag search sets.
        rows.append(QJsonObject{{"id", QString::number(901 + i)},
                                {"name", QString::fromLatin1(name)},
                                {"created_at", QDateTime(QDate(2026, 12, 18), QTime(8, 15), Qt::UTC)
                                                   .addSecs(qint64(-i) * 86400 * 3 - i * 1800)
                                                   .toString(Qt::ISODate)}});
        ++i;
    }
    return {{"data", rows}};
}

enum class Scene { desktop, empty, mobile, detail, search, tags, tagSearch };

} // namespace

bool saveAnnouncementShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           StillBackend& backend,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The report data source is made anew on its next read, so it does not keep the state it was
    // built with earlier.
    container.invalidate(coreMemoryRemoteDataSourceProvider);
    // Remembered because each scene resizes the window, and the caller gets it back at this size.
    const QSize wide = window.size();
    // The search follows the desktop page: a page is built before it joins the window, at a
    // small size first, and a feed left by a mobile scene would append pages before the
    // window's size reaches it.
    const std::pair<Scene, const char*> scenes[] = {
        {Scene::desktop, "announcement_desktop"},      {Scene::search, "announcement_search"},
        {Scene::empty, "announcement_empty"},          {Scene::mobile, "announcement_mobile"},
        {Scene::detail, "announcement_detail"},        {Scene::tags, "announcement_tags"},
        {Scene::tagSearch, "announcement_tag_search"},
    };
    backend.serveJson("/core-company-memory-tags", stillTags());
    bool ok = true;
    for (const auto& [scene, name] : scenes) {
        // Three scenes use the phone size; the tags page is taken at the desktop size.
        const bool small =
            scene == Scene::mobile || scene == Scene::detail || scene == Scene::tagSearch;
        // By default a layout gives its window a minimum size that fits the content, which could
        // stop it from shrinking to 420 wide. The constraint is lifted first, then the minimum
        // already set is cleared, then the window is resized.
        if (window.layout()) {
            window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        }
        window.setMinimumSize(0, 0);
        window.resize(small ? QSize(420, 860) : QSize(1440, 900));
        // The phone scenes report a single page with just the five served rows, so a feed has no
        // further page to ask for. The wide scenes report 25 rows on 3 pages.
        backend.serveJson("/announcements",
                          scene == Scene::empty
                              ? stillPage({}, 1, 0)
                              : stillPage(stillRows(), small ? 1 : 3, small ? 5 : 25));
        // Lets the resize take effect before a page is built in the window.
        settleFor(200);
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            if (scene == Scene::tags || scene == Scene::tagSearch) {
                // The session's tag list, fetched afresh from the still tags.
                container.invalidate(announcementTagListProvider);
                bool shown = false;
                if (scene == Scene::tags) {
                    navigator->push(new PageRoute(new AnnouncementTagsPage(container, &window)));
                    shown = settleUntil(
                        [&container] {
                            // The flag alone is not enough, as it may also be down before loading
                            // has begun; the wait ends when there are tags as well.
                            const AnnouncementTagListState& tags =
                                container.read(announcementTagListProvider).state();
                            return !tags.isLoading && !tags.tags.isEmpty();
                        },
                        3000);
                    // One day filter set, to show its clear icon.
                    container.read(announcementTagListProvider)
                        .setFilterEndDate(QDate(2026, 12, 18));
                } else {
                    auto* search = new AnnouncementTagSearchPage(container, &window);
                    navigator->push(new PageRoute(search));
                    shown = settleUntil(
                        [&container] {
                            const AnnouncementTagListState& tags =
                                container.read(announcementTagListProvider).state();
                            return !tags.isLoading && !tags.tags.isEmpty();
                        },
                        3000);
                    // The start date has to be set before runSearch(), so that the search runs
                    // with it.
                    container.read(announcementTagSearchProvider).setStartDate(QDate(2026, 12, 1));
                    search->runSearch();
                }
                settleFor(600);
                ok = shown && save(window, QString::fromLatin1(name) + look.suffix()) && ok;
                navigator->popUntilFirst();
                settleFor(150);
                // Popped pages may still be waiting for deferred deletion. Sending those events
                // now destroys them before the next look, so that an old page neither reacts to
                // the changed data nor turns up in findChild().
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // The tag scenes end here, which is why the switch below has no cases for them.
                continue;
            }
            // Built at the window's size: a page first laid out as a feed would append pages.
            auto* page = new AnnouncementPage(container, &window);
            navigator->push(new PageRoute(page));
            bool shown = settleUntil(
                [&container] {
                    // exists() comes first because a read would create the list itself; the wait
                    // is for the page to do that. A total of 0 counts as loaded, which the empty
                    // scene depends on.
                    return container.exists(announcementListProvider) &&
                           !container.read(announcementListProvider).state().isLoading &&
                           container.read(announcementListProvider).state().total >= 0;
                },
                3000);
            settleFor(300);
            switch (scene) {
            case Scene::desktop:
                // Selected once the list has loaded, so that a1 is there to be shown beside it.
                container.read(selectedAnnouncementIdProvider).set(QStringLiteral("a1"));
                break;
            case Scene::empty:
            case Scene::mobile:
                break;
            case Scene::detail: {
                // Null if the page has no card list or the list has no rows. The scene then counts
                // as not shown: no picture is saved and the result turns false, but the clean-up
                // below still runs.
                const CoreMemory* first =
                    page->cardList() ? page->cardList()->cards()->itemAt(0) : nullptr;
                if (!first) {
                    shown = false;
                    break;
                }
                QCoro::Task<void> opening =
                    AnnouncementDetailSheet::open(page, container, *first, [] {});
                Q_UNUSED(opening);
                break;
            }
            case Scene::search: {
                // The sheet needs a moment to be built before it can be looked up; if it is still
                // missing, the scene is dropped like the detail scene.
                QCoro::Task<void> searching = page->openSearch();
                Q_UNUSED(searching);
                settleFor(300);
                auto* sheet = window.findChild<AnnouncementSearchSheet*>();
                if (!sheet) {
                    shown = false;
                    break;
                }
                sheet->searchField()->setText(QStringLiteral("kyaukpyu"));
                // A typed edit writes the query; the still shot writes it as typing would.
                container.read(announcementSearchQueryProvider).set(QStringLiteral("kyaukpyu"));
                break;
            }
            }
            settleFor(600);
            // With shown in front, a scene that did not load leaves no misleading picture behind.
            ok = shown && save(window, QString::fromLatin1(name) + look.suffix()) && ok;
            navigator->popUntilFirst();
            settleFor(150);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The default rule returns before the window is resized, so the layout sets the window's
    // minimum again for the scenes of other callers.
    if (window.layout()) {
        window.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    }
    window.resize(wide);
    ShotLook{AppThemeMode::light, false}.apply(app);
    settleFor(200);
    return ok;
}
