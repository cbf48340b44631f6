/*
 * Serves fixed member and role answers, then opens the app's real invitation pages over its live
 * navigator and hands the window to the save callback once for each screen and look. The pages
 * take their data through the caller's provider container, so the answers are registered and the
 * member providers dropped before the first page opens. Each pass sets theme and language, opens a
 * page, polls a ready test chosen for that screen, saves, closes the page and empties the
 * invitation form. The form's notifier lives in the shared container, which is why it has to be
 * emptied between passes.
 */
#include "member_invite_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/common_button.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/offered/add_member_tab.h"
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"
#include "features/member/presentation/providers/invite_member_notifier.h"
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"
#include "features/member/presentation/widgets/member_sheet_rows_view.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/member_texts.h"
#include "my_app.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Used both to build the served members address and as the slug given to the pages, so the two
// have to stay equal.
constexpr char kShotsSlug[] = "invite-shots";

// Registers the company members, the conversation's present members and the chat roles. The
// conversation holds only member 7, who is not among the four company members, and the add-member
// shot waits for exactly those four rows.
void serveMemberInviteData(StillBackend& backend) {
    const auto member = [](const char* id, const char* name, const char* position) {
        // The address is derived from the name, lowercased and without spaces: "Khin Thida Win"
        // gives khinthidawin before the @.
        QJsonObject row{
            {"id", id},
            {"name", name},
            {"email", QString::fromLatin1(name).toLower().remove(' ') + "@shwepyi.example"},
            {"active", true},
            {"status", "active"}};
        // An empty position leaves the role key out altogether, as for Joanna Myint; otherwise the
        // role's id comes from the member's, so member 105 gets "pos-105".
        if (*position) {
            row.insert("role",
                       QJsonObject{{"id", QStringLiteral("pos-%1").arg(id)}, {"name", position}});
        }
        return row;
    };
    backend.serveJson(
        "/company/member-list",
        QJsonObject{{"data", QJsonArray{member("105", "Khin Thida Win", "Accountant"),
                                        member("106", "Ye Yint Aung", "Warehouse Supervisor"),
                                        member("107", "Joanna Myint", ""),
                                        member("108", "Phyo Wai Lin", "Driver")}},
                    {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    backend.serveJson(QByteArray("/conversation/") + kShotsSlug + "/members",
                      QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "7"},
                                                                  {"conversation_role", "owner"},
                                                                  {"is_external", false}}}}});
    // The role picker below starts on "observer", so that value has to stay in this list.
    backend.serveJson(
        "/chat-roles/list",
        QJsonObject{{"roles",
                     QJsonArray{QJsonObject{{"value", "admin"}, {"label", "Admin"}},
                                QJsonObject{{"value", "observer"}, {"label", "Observer"}},
                                QJsonObject{{"value", "participant"}, {"label", "Participant"}}}}});
}

} // namespace

bool saveMemberInviteShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           StillBackend& backend,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    // Without a navigator nothing can be opened; this returns before any answer, theme or language
    // is changed.
    if (!navigator) {
        return false;
    }
    serveMemberInviteData(backend);
    // The member clients were built against the address the tool starts with.
    container.invalidate(memberRemoteDatasourceProvider);
    container.invalidate(memberRepositoryProvider);
    container.invalidate(memberServiceProvider);
    enum class Screen { companyStep1, companyStep2, externalStep3, rolePicker, addMemberTab };
    const std::pair<Screen, const char*> screens[] = {
        {Screen::companyStep1, "invite_stepper_company"},
        {Screen::companyStep2, "invite_stepper_company_emails"},
        {Screen::externalStep3, "invite_stepper_external"},
        {Screen::rolePicker, "conversation_role_picker"},
        {Screen::addMemberTab, "add_member_tab"}};
    // The flag beside each mode chooses Myanmar when true and English when false. Five screens in
    // four looks make twenty shots.
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    const QString slug = QString::fromLatin1(kShotsSlug);
    bool ok = true;
    for (const auto& [screen, name] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            // Theme and language are set before the page is built, and the picker's texts below
            // are read only after the switch, so they come in the language of the shot.
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            container.read(checkHasInternetProvider).set(true);
            // Each branch below replaces this with its own test, which is polled before the shot
            // and asked once more when saving.
            std::function<bool()> ready = [] { return true; };
            const AppLocalizations& texts = AppLocalizations::orEnglish(&window);
            if (screen == Screen::rolePicker) {
                ConversationRolePickerOptions options;
                options.title = texts.memberTexts().invite_confirm_title();
                options.confirmLabel = texts.invite_action();
                const QString message =
                    texts.memberTexts().invite_role_picker_message("Khin Thida Win");
                // The message is copied into the callback because the local string is gone once
                // this block ends, while the dialog may still ask for it. The role passed in does
                // not change the text.
                options.description = [message](const std::optional<QString>&) { return message; };
                options.initialRole = QStringLiteral("observer");
                QCoro::Task<std::optional<QString>> picking =
                    ConversationRolePickerDialog::show(navigator, container, options);
                Q_UNUSED(picking);
                // The dialog is looked up at each poll, as it need not exist yet. A confirm button
                // that can be pressed is the sign that the picker is ready to be shown.
                ready = [navigator] {
                    auto* dialog = navigator->findChild<ConversationRolePickerDialog*>();
                    return dialog && dialog->confirmButton()->canPress();
                };
            } else if (screen == Screen::addMemberTab) {
                auto* tab = new AddMemberTab(container, slug, true);
                QCoro::Task<QVariant> shown = AppSideSheet::right(navigator, tab, 420);
                Q_UNUSED(shown);
                // Four is the number of members served for the company; adding or removing one
                // there without changing this makes the shot fail after the full wait.
                ready = [tab] { return tab->rowsView()->rows().size() == 4; };
            } else {
                // Only the external flow is tied to a conversation; both company shots pass no
                // slug.
                const bool external = screen == Screen::externalStep3;
                QCoro::Task<void> shown = InviteMemberStepperSideSheet::show(
                    navigator, container, external ? std::optional<QString>(slug) : std::nullopt,
                    external);
                Q_UNUSED(shown);
                // The previous shot's sheet may not be deleted yet: take the one shown.
                const auto shownSheet = [navigator]() -> InviteMemberStepperSideSheet* {
                    for (auto* sheet : navigator->findChildren<InviteMemberStepperSideSheet*>()) {
                        if (sheet->isVisible()) {
                            return sheet;
                        }
                    }
                    return nullptr;
                };
                settleUntil([shownSheet] { return shownSheet() != nullptr; }, 2000);
                settleFor(200);
                // Looked up again after settling, and null if no sheet became visible in time. The
                // steps below then do nothing and the ready test stays false, so the shot is
                // counted as failed.
                InviteMemberStepperSideSheet* sheet = shownSheet();
                if (sheet && screen == Screen::companyStep2) {
                    // Moves the sheet on from its first step, then fills the form through the
                    // notifier instead of typing, so the shot shows two addresses.
                    sheet->skip();
                    InviteMemberNotifier& invites = container.read(inviteMemberProvider);
                    invites.addEmail(QStringLiteral("hnin.wai@shwepyi.example"));
                    invites.addEmail(QStringLiteral("zaw.myo@shwepyi.example"));
                } else if (sheet && external) {
                    container.read(inviteMemberProvider)
                        .addEmail(QStringLiteral("thiri.aung@partner.example"));
                }
                ready = [sheet] { return sheet != nullptr; };
            }
            settleUntil(ready, 3000);
            settleFor(400);
            const QString shot =
                QString::fromLatin1(name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // The save is tried before the earlier result is looked at, so one failed shot does
            // not stop the later ones, yet the total stays false. A screen that is not ready is
            // not saved. A name is built like invite_stepper_company_dark_my.
            ok = ready() && save(window, shot) && ok;
            navigator->popUntilFirst();
            settleFor(150);
            // Addresses added for this shot would otherwise still be in the form when the next
            // look opens the stepper.
            container.read(inviteMemberProvider).resetForm();
        }
    }
    // Ends in light and English whatever was set before the call.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
