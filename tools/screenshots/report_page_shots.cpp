/*
 * Makes up a report conversation of twelve rows, caches it and saves the report page alone and
 * with three side sheets, in four looks. The rows, the served comments and the served edit logs
 * are tied together by message id, so a change to one has to be carried over to the others.
 * serveReportPageData() supplies the answers for the sheets and has to run before they are opened.
 * openReportShotPage() caches the rows and pushes a new page each time; it also gives the report
 * editor shots their background.
 */
#include "report_page_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/positioned_list/positioned_list.h"
#include "core/session/app_keys.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/report_comment_side_sheet.h"
#include "features/conversation/presentation/report/widgets/report_edit_history_side_sheet.h"
#include "features/conversation/presentation/report/widgets/sub_report_pending_list_side_sheet.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

// The cached rows, the page and the sheets are joined by this slug; with a different one the page
// would look for rows that were never cached.
const QString kReportShotSlug = QStringLiteral("shots-daily-field-reports");

// Day counts from a fixed start and hour is in UTC, so the stamps are the same on each run: (3, 7)
// is 07:00 three days after the start. Hours must lie in 0 to 23, as an invalid time falls back to
// midnight.
QString reportShotAt(int day, int hour) {
    return QDateTime(QDate(2026, 12, 12), QTime(hour, 0), Qt::UTC)
        .addDays(day)
        .toString(Qt::ISODateWithMs);
}

QJsonObject reportShotRow(int n, int day, int hour, const char* senderId, const char* sender,
                          const QString& text, bool withFile, int comments) {
    // "7" is the signed-in user, whose rows must be of type "send"; those of other senders are
    // "receive".
    const bool mine = qstrcmp(senderId, "7") == 0;
    QJsonArray attachments;
    if (withFile) {
        attachments.append(
            QJsonObject{{"id", QStringLiteral("f%1").arg(n)},
                        {"data_type", "file"},
                        {"type", "file"},
                        {"file_url", QStringLiteral("/files/field-report-%1.pdf").arg(n)},
                        {"file_name", QStringLiteral("field-report-%1.pdf").arg(n)},
                        {"size", 182000}});
    }
    // Only row 6 is marked edited, because the edit logs are served for rs-6. With a file the
    // message type turns to "file", in step with the attachments array, which is empty otherwise.
    return QJsonObject{{"id", QStringLiteral("rs-%1").arg(n)},
                       {"conversation_id", "c-field"},
                       {"sender_id", senderId},
                       {"sender", sender},
                       {"message", text},
                       {"message_type", withFile ? "file" : "text"},
                       {"type", mine ? "send" : "receive"},
                       {"is_seen", true},
                       {"is_edited", n == 6},
                       {"comment_count", comments},
                       {"created_at", reportShotAt(day, hour)},
                       {"updated_at", reportShotAt(day, hour)},
                       {"seen", QJsonArray()},
                       {"seen_user_ids", QJsonArray()},
                       {"attachments", attachments}};
}

QJsonArray reportShotRows() {
    const QStringList lines = {
        QStringLiteral("Visited 6 shops in Hlaing. Two new orders for cement, one for rebar."),
        QStringLiteral("Yard B stock counted: 1,240 bags of cement, 86 t of rebar."),
        QStringLiteral("Customer in Thingangyun asks for a 30-day credit term."),
        QStringLiteral("Delivery to Insein was late by two hours: truck 3 had a flat tyre."),
    };
    QJsonArray rows;
    int n = 1;
    for (int day = 0; day < 4; ++day) {
        // n runs on across the days and keeps ids unique: day 0 holds 1 to 3, day 1 starts at 4,
        // and the last row is 12. The hours are 8, 11 and 14.
        for (int k = 0; k < 3; ++k, ++n) {
            // Every third row is the user's own, which with three rows a day is the last one of
            // each day.
            const bool mine = n % 3 == 0;
            // The text is picked by n % 4, so row 5 takes the second line. Files go to rows 1, 5
            // and 9. Row 3 reports two comments, the number served for rs-3.
            rows.append(reportShotRow(n, day, 8 + k * 3, mine ? "7" : "8",
                                      mine ? "Aye Chan Moe" : "Kyaw Zin Htet",
                                      lines.at(n % lines.size()), n % 4 == 1, n == 3 ? 2 : 0));
        }
    }
    return rows;
}

// The comments shot in light and English becomes "report_page_comments_light_en".
QString reportShotName(const char* name, AppThemeMode mode, bool myanmar) {
    return QString::fromLatin1(name) +
           (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

} // namespace

void serveReportPageData(StillBackend& backend) {
    // One draft is plain text without a schedule; the other is an encoded document that opens with
    // its From and To lines and has a scheduled time. last_page 1 ends the paging after this
    // answer.
    backend.serveJson(
        "/message-drafts",
        QJsonObject{
            {"data",
             QJsonArray{QJsonObject{{"id", "d1"},
                                    {"message", "Visit plan for Dagon: 5 hardware shops."},
                                    {"created_at", reportShotAt(3, 7)}},
                        QJsonObject{{"id", "d2"},
                                    {"message", "[{\"insert\":\"From: 2026-12-16\\nTo: "
                                                "2026-12-17\\nStock take for Yard A.\\n\"}]"},
                                    {"scheduled_at", reportShotAt(4, 1)},
                                    {"created_at", reportShotAt(3, 6)}}}},
            {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}, {"per_page", 30}}}});
    // The path must name the row whose comment_count is 2. The first comment carries a reaction;
    // the second mentions user 9 by name and id and has an update time an hour after its creation,
    // while the first one's times are equal.
    backend.serveJson(
        "/message/rs-3/comments",
        QJsonObject{
            {"data", QJsonArray{QJsonObject{{"id", "k1"},
                                            {"user_id", "9"},
                                            {"user_name", "Hnin Wai Phyo"},
                                            {"content", "Thanks, noted."},
                                            {"reacts",
                                             QJsonArray{QJsonObject{{"id", "x1"},
                                                                    {"user_id", "8"},
                                                                    {"user_name", "Kyaw Zin Htet"},
                                                                    {"type", "👍"}}}},
                                            {"created_at", reportShotAt(0, 15)},
                                            {"updated_at", reportShotAt(0, 15)}},
                                QJsonObject{{"id", "k2"},
                                            {"user_id", "7"},
                                            {"user_name", "Aye Chan Moe"},
                                            {"content", "@[Hnin Wai Phyo](9) please follow up."},
                                            {"reacts", QJsonArray()},
                                            {"created_at", reportShotAt(0, 16)},
                                            {"updated_at", reportShotAt(0, 17)}}}}});
    // The entries stand newest first: id 2 at hour 12, then id 1 at hour 11.
    backend.serveJson(
        "/message/rs-6/edit-logs",
        QJsonObject{
            {"data",
             QJsonArray{
                 QJsonObject{{"id", 2},
                             {"edited_by", QJsonObject{{"id", "7"}, {"name", "Aye Chan Moe"}}},
                             {"from", "Yard B stock counted: 1,240 bags."},
                             {"created_at", reportShotAt(1, 12)}},
                 QJsonObject{{"id", 1},
                             {"edited_by", QJsonObject{{"id", "7"}, {"name", "Aye Chan Moe"}}},
                             {"from", "Yard B stock counted."},
                             {"created_at", reportShotAt(1, 11)}}}}});
}

namespace {

// Index i holds row rs-(i + 1). Each call builds the list anew with the same content.
QList<ChatMessageModel> reportShotModels() {
    QList<ChatMessageModel> models;
    for (const QJsonValue& value : reportShotRows()) {
        models.append(ChatMessageModel::fromJson(value.toObject()));
    }
    return models;
}

} // namespace

ReportDetailPage* openReportShotPage(ProviderContainer& container, Navigator& navigator) {
    // Runs before the page exists, so that the page finds the rows in the cache when it is built.
    if (!runTask(container.read(messageRepositoryProvider)
                     ->cacheMessages(reportShotModels(), kReportShotSlug),
                 5000)) {
        std::fprintf(stderr, "the report shots could not cache their reports\n");
        return nullptr;
    }
    Conversation conversation;
    // The same id as conversation_id in the rows.
    conversation.id = QStringLiteral("c-field");
    conversation.slug = kReportShotSlug;
    conversation.name = QStringLiteral("Daily Field Reports");
    conversation.type = QStringLiteral("report");
    conversation.isChatRoleParticipant = true;
    auto* page = new ReportDetailPage(container, kReportShotSlug, true, conversation);
    navigator.push(new PageRoute(page));
    // A page counts as open once its list reports row positions. On a timeout the result is null
    // although the page has already been pushed, so callers must go back to the first route in
    // either case.
    if (!settleUntil(
            [page] { return page->reportList() && !page->reportList()->itemPositions().isEmpty(); },
            3000)) {
        std::fprintf(stderr, "the report page shows no reports\n");
        return nullptr;
    }
    settleFor(500);
    return page;
}

bool saveReportPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    const QList<ChatMessageModel> models = reportShotModels();
    // Indexes 2 and 5 are rs-3 and rs-6, the rows with served comments and edit logs. Moving rows
    // in the generator means changing these too.
    ChatMessage commented = models.at(2);
    ChatMessage edited = models.at(5);

    enum class ReportPageShot { page, comments, pending, history };
    const std::pair<ReportPageShot, const char*> shots[] = {
        {ReportPageShot::page, "report_page"},
        {ReportPageShot::comments, "report_page_comments"},
        {ReportPageShot::pending, "report_page_pending"},
        {ReportPageShot::history, "report_page_edit_history"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [shot, name] : shots) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            ReportDetailPage* page = openReportShotPage(container, *navigator);
            const bool opened = page != nullptr;
            // If the page did not open, the plain page case is taken, so no sheet is opened on a
            // null page.
            switch (opened ? shot : ReportPageShot::page) {
            case ReportPageShot::page:
                break;
            case ReportPageShot::comments: {
                // The task is deliberately not awaited. QCoro starts it at once and lets it run on
                // after this handle is gone at the break, so the shot can be taken while the sheet
                // is up.
                QCoro::Task<void> showing =
                    ReportCommentSideSheet::open(page, container, commented, kReportShotSlug);
                break;
            }
            case ReportPageShot::pending: {
                QCoro::Task<void> showing =
                    SubReportPendingListSideSheet::open(page, container, kReportShotSlug, {});
                break;
            }
            case ReportPageShot::history: {
                QCoro::Task<void> showing =
                    ReportEditHistorySideSheet::open(page, container, edited);
                break;
            }
            }
            // Gives the sheet time to load its data and come to rest.
            settleFor(700);
            // A page that did not open is not saved, and the failure stays in ok through all later
            // passes.
            ok = opened && save(window, reportShotName(name, mode, myanmar)) && ok;
            // Also done after a failed opening, since the page may have been pushed all the same.
            navigator->popUntilFirst();
            settleFor(100);
            // Destroys widgets waiting on deleteLater() before the next pass builds a page of its
            // own.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The last pass ends in dark and Myanmar, so the look is put back for later shots.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
