/*
 * Photographs the core memory sheets, the announcement view and the forced-read modal from replies
 * prepared here. A first pass over the looks opens the pending list, the detail sheet and the
 * announcement view in three states, popping back to the first route after each. The held and the
 * broken address stay that way through that whole pass and are put right after it. A second pass
 * opens and closes the modal only by changing the served queue and loading it again. Light theme
 * and English are set at the end.
 */
#include "core_memory_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_detail_sheet.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_pending_list_side_sheet.h"
#include "features/conversation/presentation/core_memory/widgets/pending_forced_dialog.h"
#include "features/conversation/presentation/offered/announcement_view_sheet.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// Gives the body as the JSON text of three ops. The line break after the heading is an op of its
// own, so the bold attribute covers the heading's words only, and the last op ends in a newline,
// as a Delta document must.
QString richBody(const QString& heading, const QString& paragraph) {
    const QJsonArray ops{
        QJsonObject{{"insert", heading}, {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", QStringLiteral("\n")}},
        QJsonObject{{"insert", paragraph + QStringLiteral("\n")}},
    };
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Builds one memory as the backend would send it, dated back from a fixed moment: hoursAgo 20
// gives 1 March 2026, 13:30 UTC. The author and the audience are the same for each item; fields
// that only some items have, such as scheduled_at, are inserted by the caller.
QJsonObject shotMemory(const QString& id, const QString& type, const QString& title,
                       const QString& status, int hoursAgo, const QString& body) {
    const QDateTime created =
        QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC).addSecs(-3600 * qint64(hoursAgo));
    return QJsonObject{{"id", id},
                       {"type", type},
                       {"title", title},
                       {"content", body},
                       {"status", status},
                       {"audience_mode", "selected_roles"},
                       {"audience_meta", QJsonObject{{"system_roles", QJsonArray{"management"}}}},
                       {"author", QJsonObject{{"id", "104"}, {"name", "Hnin Wai Phyo"}}},
                       {"created_at", created.toString(Qt::ISODate)},
                       {"updated_at", created.toString(Qt::ISODate)}};
}

} // namespace

bool saveCoreMemoryShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    QJsonObject scheduled =
        shotMemory("p1", "announcement", "Thingyan closing days", "draft", 3,
                   richBody("Thingyan closing days", "The warehouses close from 13 to 17 April."));
    // The status stays "draft"; this extra field is what sets the two scheduled items apart from
    // the plain drafts p3 and p4.
    scheduled.insert("scheduled_at", "2026-03-10T09:30:00Z");
    QJsonObject safety = shotMemory(
        "p2", "announcement", "Safety briefing on Monday", "draft", 7,
        richBody("Safety briefing", "Every driver attends the briefing at 8:00 in yard B."));
    safety.insert("scheduled_at", "2026-03-09T01:30:00Z");
    const QJsonObject draft =
        shotMemory("p3", "memory", "Price list for April", "draft", 20,
                   "Cement up 4 %, roof sheets unchanged. Check the Mandalay quote first.");
    // The body is three spaces: not empty as a string, yet with nothing to show as a preview.
    const QJsonObject notes =
        shotMemory("p4", "memory", "Notes from the Mandalay call", "draft", 30, "   ");
    backend.serveJson(
        "/core-company-memories",
        QJsonObject{
            {"data", QJsonArray{scheduled, safety, draft, notes}},
            {"meta",
             QJsonObject{{"current_page", 1}, {"last_page", 1}, {"per_page", 30}, {"total", 4}}}});
    backend.serveJson("/core-company-memories/check", QJsonObject{{"need_to_sync", false}});
    // Used twice: served as the reply for the announcement view, and read straight into a model
    // for the detail sheet, which needs no request for it here.
    QJsonObject shownItem =
        shotMemory("a-shown", "announcement", "Office closed on Friday afternoon", "sent", 2,
                   richBody("Office closed on Friday afternoon",
                            "The office closes at noon this Friday for the building's maintenance. "
                            "Deliveries planned for the afternoon move to Saturday morning."));
    shownItem.insert(
        "attachments",
        QJsonArray{QJsonObject{{"id", "f1"},
                               {"data_type", "file"},
                               {"file_url", "http://127.0.0.1:1/files/f1/maintenance-plan.pdf"},
                               {"file_name", "maintenance-plan.pdf"},
                               {"size", 48213}}});
    backend.serveJson("/core-company-memories/a-shown", QJsonObject{{"data", shownItem}});
    // The ends of these ids match the kinds looped over below, so "a-" plus the kind picks the
    // reply: one held back, one failing, one complete.
    backend.hold("/core-company-memories/a-loading");
    backend.breakReplies("/core-company-memories/a-failed");
    // The lists' client was built against the address the tool starts with.
    container.invalidate(coreMemoryRemoteDataSourceProvider);

    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        const QString suffix = look.suffix();

        // The callback for a chosen memory does nothing, since no row is picked while the sheet is
        // open.
        QCoro::Task<void> pending =
            CoreMemoryPendingListSideSheet::open(navigator, container, [](const CoreMemory&) {});
        Q_UNUSED(pending);
        settleUntil(
            [&container] {
                return container.exists(coreMemoryPendingListProvider) &&
                       !container.read(coreMemoryPendingListProvider).state().isLoading;
            },
            3000);
        settleFor(500);
        ok = save(window, QStringLiteral("core_memory_pending_sheet") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        // Read from the JSON again for each look, then given another type and title. The body and
        // the attachment stay those of the announcement.
        CoreMemoryModel detail = CoreMemoryModel::fromJson(shownItem);
        detail.type = QStringLiteral("memory");
        detail.title = QStringLiteral("Gate code for yard B");
        QCoro::Task<void> detailSheet =
            CoreMemoryDetailSheet::open(navigator, container, detail, [] {});
        Q_UNUSED(detailSheet);
        settleFor(500);
        ok = save(window, QStringLiteral("core_memory_detail_sheet") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        // The kind also ends up in the file name, as in announcement_view_failed, so renaming one
        // means changing its served address too.
        for (const char* kind : {"loading", "failed", "shown"}) {
            QCoro::Task<void> view = AnnouncementViewSheet::show(
                navigator, container, QStringLiteral("a-") + QString::fromLatin1(kind));
            Q_UNUSED(view);
            // The held reply never arrives during this pass, so the loading state needs only a
            // short wait; the other two need time for the answer to come in and be drawn.
            // Comparing with QLatin1String compares the text, not the pointers.
            settleFor(kind == QLatin1String("loading") ? 300 : 700);
            ok = save(window,
                      QStringLiteral("announcement_view_") + QString::fromLatin1(kind) + suffix) &&
                 ok;
            navigator->popUntilFirst();
            settleFor(200);
        }
    }
    backend.release("/core-company-memories/a-loading");
    backend.mendReplies("/core-company-memories/a-failed");

    // The forced-read modal: the queue is served, the observer opens it; an empty queue
    // closes it again.
    QJsonObject forced = shotMemory(
        "f1", "announcement", "Stock count rules for every branch", "sent", 1,
        richBody("Stock count rules for every branch",
                 QStringLiteral("Every branch keeps its stock sheet up to date before the end of "
                                "the day. ")
                     .repeated(60)));
    // The sentence of 73 characters is repeated 60 times, which gives the modal a paragraph of
    // 4380 characters to lay out.
    forced.insert("force_read", true);
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        backend.serveJson("/my-company-memories/pending-forced",
                          QJsonObject{{"data", QJsonArray{forced}}});
        QCoro::Task<void> loading = container.read(pendingForcedNotifierProvider).loadIfNeeded();
        Q_UNUSED(loading);
        // The load doesn't hand back a dialog, so its arrival is watched for among the window's
        // children.
        settleUntil([&window] { return window.findChild<PendingForcedDialog*>() != nullptr; },
                    3000);
        settleFor(600);
        ok = save(window, QStringLiteral("forced_announcement_modal") + look.suffix()) && ok;
        // Emptying the queue within each round means the next look starts with no modal open, and
        // its dialog is built under the new theme and language.
        backend.serveJson("/my-company-memories/pending-forced",
                          QJsonObject{{"data", QJsonArray{}}});
        QCoro::Task<void> emptying = container.read(pendingForcedNotifierProvider).loadIfNeeded();
        Q_UNUSED(emptying);
        // Waits until the dialog is no longer a child of the window; one that was merely hidden
        // would still be found.
        settleUntil([&window] { return window.findChild<PendingForcedDialog*>() == nullptr; },
                    3000);
        settleFor(200);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
