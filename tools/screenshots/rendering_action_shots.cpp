/*
 * Shoots five surfaces that open over a chat page, in four looks each, 20 pictures. The replies
 * must be served before the shots, since the forward sheet and the profile views ask for them. A
 * chat page must already be open in the window; it is found once and stays open throughout. Each
 * surface is opened, shot and closed by a shared lambda that pops a single route, so the next one
 * starts from the chat again.
 */
#include "rendering_action_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/sheets/forward_conversation_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_card.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_page.h"
#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"
#include "features/conversation/presentation/chat/widgets/message_reactors_view.h"
#include "features/conversation/presentation/chat/widgets/placed_popup_route.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

// For example, "forward" in dark and Myanmar gives "rendering_forward_dark_my". The three values
// are put in by one arg call, so a percent sign in one of them is not taken for a placeholder.
QString actionShotName(const char* what, AppThemeMode mode, bool myanmar) {
    return QStringLiteral("rendering_%1_%2_%3")
        .arg(QLatin1String(what), mode == AppThemeMode::dark ? "dark" : "light",
             myanmar ? "my" : "en");
}

// Gives the callbacks functions that do nothing, so a tap in the sheet would have no effect.
MessageActionSheetActions everyAction() {
    MessageActionSheetActions actions;
    actions.onQuickReact = [](const QString&) {};
    actions.onEmojiPickerTap = [](QPoint) {};
    // The loop works through member pointers, which must all have one type; the two callbacks
    // above take an argument and are set by hand. An action missing from this list keeps its
    // default value.
    for (auto member :
         {&MessageActionSheetActions::onReply, &MessageActionSheetActions::onBuzz,
          &MessageActionSheetActions::onComment, &MessageActionSheetActions::onForward,
          &MessageActionSheetActions::onPin, &MessageActionSheetActions::onShareInfo,
          &MessageActionSheetActions::onTranslate, &MessageActionSheetActions::onViewDetail,
          &MessageActionSheetActions::onEdit, &MessageActionSheetActions::onSelect,
          &MessageActionSheetActions::onCopy}) {
        actions.*member = [] {};
    }
    return actions;
}

// Five reactors with three emoji: two of them occur twice and one once. Only the first entry has
// its flag set, and the last one has no name, so that case is in the picture too.
QList<MessageReactor> sampleReactors() {
    return {{QStringLiteral("Aye Chan Moe"), QStringLiteral("❤️"), true, std::nullopt},
            {QStringLiteral("Kyaw Zin Htet"), QStringLiteral("👍"), false, std::nullopt},
            {QStringLiteral("Hnin Wai Phyo"), QStringLiteral("❤️"), false, std::nullopt},
            {QStringLiteral("Min Thant"), QStringLiteral("😮"), false, std::nullopt},
            {QString(), QStringLiteral("👍"), false, std::nullopt}};
}

} // namespace

void serveRenderingActionData(StillBackend& backend) {
    // The list includes "team-logistics", the same slug the forward sheet is opened with, as well
    // as a name in Myanmar script and a target without a name.
    backend.serveJson(
        "/conversation/forward-targets",
        QJsonObject{
            {"data", QJsonArray{
                         QJsonObject{{"slug", "board-room"}, {"name", "Board Room"}},
                         QJsonObject{{"slug", "team-logistics"}, {"name", "Team Logistics"}},
                         QJsonObject{{"slug", "warehouse"}, {"name", "ဂိုဒေါင်အဖွဲ့"}},
                         QJsonObject{{"slug", "sales"}, {"name", "Sales Yangon"}},
                         QJsonObject{{"slug", "dm-kyaw"}, {"name", "Kyaw Zin Htet"}},
                         QJsonObject{{"slug", "unnamed"}, {"name", ""}},
                     }}});
    // The id is the one both profile views are opened with. The last activity is set 120 seconds
    // before this call, not before the picture: served at 10:00:00 UTC it reads 09:58:00, and it
    // grows older while the shots run.
    backend.serveJson(
        "/users/",
        QJsonObject{{"data", QJsonObject{{"id", "8"},
                                         {"name", "Kyaw Zin Htet"},
                                         {"application_role", "Logistics Supervisor"},
                                         {"system_role", "supervisor"},
                                         {"chat_role", "admin"},
                                         {"email", "kyawzinhtet@goldenlotus.example"},
                                         {"presence_status", "available"},
                                         {"last_active_at",
                                          QDateTime::currentDateTimeUtc().addSecs(-120).toString(
                                              Qt::ISODate)}}}});
}

bool saveRenderingActionShots(QWidget& window, MyApp& app, ProviderContainer& container,
                              const std::function<bool(QWidget&, const QString&)>& save) {
    // The navigator is taken from the page, so the surfaces are popped from the same navigator the
    // page sits in. Without a page there is nothing to open them over, and the function fails
    // before changing the look.
    ChatDetailPage* page = window.findChild<ChatDetailPage*>();
    Navigator* navigator = page ? Navigator::of(page) : nullptr;
    if (!page || !navigator) {
        std::fprintf(stderr, "no chat page for the action sheets\n");
        return false;
    }
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    // pop removes one route, so each surface must have pushed exactly one. If an opening pushed
    // none, the pop would take away whatever lies below, possibly the chat page the later steps
    // still use.
    const auto shootAndClose = [&](const QString& name) {
        settleFor(400);
        ok = save(window, name) && ok;
        navigator->pop();
        settleFor(300);
    };
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        settleFor(300);

        // The tasks are named locals, so each is kept until the end of the loop body, after its
        // surface has been popped. None is awaited, because the picture is taken while the surface
        // is open.
        QCoro::Task<void> sheet = showMessageActionBottomSheet(
            page, QPoint(640, 400), true, [] {}, everyAction());
        shootAndClose(actionShotName("action_sheet", mode, myanmar));

        // The point is in screen coordinates, centred and 160 above the page's lower edge: a 1000
        // × 700 page gives (500, 540) before mapping.
        QCoro::Task<void> reactors =
            showMessageReactors(page->mapToGlobal(QPoint(page->width() / 2, page->height() - 160)),
                                page, sampleReactors());
        shootAndClose(actionShotName("reactors", mode, myanmar));

        // Yields an optional string that is never read; the sheet is popped without a choice.
        QCoro::Task<std::optional<QString>> forward = showForwardConversationSideSheet(
            container, page, QStringLiteral("team-logistics"), QString());
        shootAndClose(actionShotName("forward", mode, myanmar));

        auto* card = new ProfileQuickViewCard(
            &container,
            ProfileQuickViewArgs{QStringLiteral("team-logistics"), false, QStringLiteral("8"),
                                 QStringLiteral("Kyaw Zin Htet"), std::nullopt});
        // A plain child widget paints no background, and the chat would show through the card.
        card->setAutoFillBackground(true);
        // mapTo needs the navigator to be an ancestor of the page. With the page at (300, 0) in
        // the navigator, this gives (396, 120).
        const QPoint at = page->mapTo(navigator, QPoint(96, 120));
        // The callback adds that point to the corner of the area it is given and keeps the card's
        // preferred size. The point is captured by value, so the callback does not depend on this
        // scope when the route lays out the card.
        navigator->push(new PlacedPopupRoute(
            card,
            [at](const QRect& area, QSize preferred) {
                return QRect(area.topLeft() + at, preferred);
            },
            QStringLiteral("profileCard")));
        shootAndClose(actionShotName("profile_card", mode, myanmar));

        // The page form, as narrow windows push it.
        navigator->push(new PageRoute(
            new ProfileQuickViewPage(
                &container,
                ProfileQuickViewArgs{QStringLiteral("team-logistics"), false, QStringLiteral("8"),
                                     QStringLiteral("Kyaw Zin Htet"), std::nullopt}),
            QStringLiteral("profilePage")));
        shootAndClose(actionShotName("profile_page", mode, myanmar));
    }
    // The chat page is still open here, so it gets time to take on the light theme and English
    // before the caller goes on.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    settleFor(200);
    return ok;
}
