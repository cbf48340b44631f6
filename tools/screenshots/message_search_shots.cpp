/*
 * Answers the team chat's message search from the sample messages and photographs the search sheet
 * on each of its four tabs. The answers are registered by a function of their own, which has to be
 * called before the shots are taken, and the team chat must already be open. Each shot first
 * stores the query and tab as the conversation's last search, so the sheet opens on them without
 * any typing, and then waits until results are shown. The task that opened the sheet is kept and
 * run to its end before the next shot.
 */
#include "message_search_shots.h"

#include "chat_page_shots.h"
#include "shot_settle.h"
#include "still_backend.h"

#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/sheets/message_search_side_sheet.h"
#include "features/conversation/presentation/providers/message_search_notifier.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/sender_avatar_color.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The same slug is written out in the document and image addresses below; change them together.
const QString kSearchShotSlug = QStringLiteral("team-logistics");

// Picks the messages with the given ids and wraps them as a single page. The order comes from the
// messages, not from the ids, and an id that is not found is simply left out, so the total counts
// the rows really returned.
QJsonObject searchReplyOf(const QJsonArray& all, const QStringList& ids) {
    QJsonArray rows;
    // Newest first, as the server answers.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        if (ids.contains(all[i].toObject().value("id").toString())) {
            rows.append(all[i]);
        }
    }
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1},
                                            {"last_page", 1},
                                            {"per_page", 15},
                                            {"total", int(rows.size())}}}};
}

} // namespace

void serveMessageSearchData(StillBackend& backend) {
    // The client sends its parameters in name order, so each tab's request starts its own way.
    const QJsonArray all = sampleTeamMessages();
    backend.serveJson("/message/search?content=", searchReplyOf(all, {"m2", "m7"}));
    backend.serveJson("/message/search?link=", searchReplyOf(all, {"m1"}));
    // The document and image requests differ only in their last parameter, so the whole address is
    // needed to tell them apart. %5B%5D is the encoded form of [].
    backend.serveJson("/message/search?page=1&per_page=15&slug=team-logistics&type%5B%5D=document",
                      searchReplyOf(all, {"m5"}));
    backend.serveJson("/message/search?page=1&per_page=15&slug=team-logistics&type%5B%5D=image",
                      searchReplyOf(all, {"m4"}));
}

bool saveMessageSearchShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save) {
    ChatDetailPage* page = nullptr;
    // More than one chat page can exist at once; the slug and visibility must both match, and the
    // last match is taken.
    for (auto* candidate : window.findChildren<ChatDetailPage*>()) {
        if (candidate->args().slug == kSearchShotSlug && candidate->isVisible()) {
            page = candidate;
        }
    }
    if (!page) {
        std::fprintf(stderr, "the team chat is not open for the search shots\n");
        return false;
    }
    // The tabs are 0 for messages, 1 for files, 2 for media and 3 for links. Only the first uses a
    // query.
    struct Look {
        AppThemeMode mode;
        bool myanmar;
        QString query;
        int tab;
        const char* name;
    };
    const Look looks[] = {
        {AppThemeMode::light, false, QStringLiteral("truck"), 0, "message_search_light_en"},
        {AppThemeMode::dark, true, QStringLiteral("truck"), 0, "message_search_dark_my"},
        {AppThemeMode::light, false, QString(), 1, "message_search_files_light_en"},
        {AppThemeMode::light, false, QString(), 2, "message_search_media_light_en"},
        {AppThemeMode::dark, false, QString(), 3, "message_search_links_dark_en"},
    };
    bool ok = true;
    for (const Look& look : looks) {
        ThemeController::instance().setThemeMode(look.mode);
        app.localizations()->setLocale(look.myanmar ? AppLocale::myanmar() : AppLocale::english());
        // Reopening restores the last search of the conversation: its query and tab.
        container.read(lastSearchViewProvider(kSearchShotSlug)).set({look.query, look.tab});
        // Kept, not dropped, because its end is what tells that the sheet has closed.
        QCoro::Task<std::optional<QString>> showing =
            showMessageSearchSideSheet(page, container, kSearchShotSlug, senderAvatarColor);
        MessageSearchSideSheet* sheet = nullptr;
        settleUntil(
            [&] {
                sheet = window.findChild<MessageSearchSideSheet*>();
                return sheet && sheet->isVisible() &&
                       sheet->body() == MessageSearchSideSheet::Body::results;
            },
            5000);
        // After a timeout the pointer may be null or the sheet may show something else, so both
        // are checked. The shot is still saved, but the run counts as failed.
        if (!sheet || sheet->body() != MessageSearchSideSheet::Body::results) {
            std::fprintf(stderr, "the search sheet shows no results on tab %d\n", look.tab);
            ok = false;
        }
        // Thumbnails and avatars load.
        settleFor(500);
        ok = save(window, QString::fromLatin1(look.name)) && ok;
        if (Navigator* navigator = sheet ? Navigator::of(sheet) : nullptr) {
            navigator->pop();
        }
        // Waits for the sheet to close before the next one opens, since the search for the sheet
        // takes the first it finds in the window.
        ok = runTask(std::move(showing), 5000).has_value() && ok;
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
