/*
 * Maps a settings category id to a newly built widget. settingsCategoryBody() serves places that
 * already supply the surroundings and falls back to a default for an unmatched id, while
 * settingsCategoryPage() serves navigation and can return null. Both test the id against literals
 * in turn and keep nothing between calls. Widgets created here get no parent, so the caller has to
 * place or delete the result. A new category needs its id here and a row with the same id in
 * SettingsPageMixin::categoriesFor().
 */
#include "features/settings/presentation/pages/settings_hub_routes.h"

#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_mobile_page.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_view.h"
#include "features/ai_api/presentation/pages/ai_api_page.h"
#include "features/ai_mention/presentation/pages/ai_mention_settings_view.h"
#include "features/ai_usage_policy/presentation/pages/ai_usage_policy_page.h"
#include "features/chatting_policy/presentation/pages/chatting_policy_page.h"
#include "features/company/presentation/company_list/company_list_settings_page.h"
#include "features/company/presentation/company_logo/company_logo_picker.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"
#include "features/knowledge/presentation/offered/knowledge_tags_page.h"
#include "features/member/presentation/pages/member_list_desktop_page.h"
#include "features/organization_chart/presentation/pages/organization_chart_page.h"
#include "features/role_permission/presentation/pages/role_and_permission_list_desktop_page.h"
#include "features/role_permission/presentation/pages/role_and_permission_list_mobile_page.h"
#include "features/settings/presentation/pages/settings_hub_stand_ins.h"
#include "features/settings/presentation/pages/settings_mixin.h"
#include "features/storage/presentation/pages/storage_management_page.h"
#include "features/voice_ai_integration/presentation/pages/voice_ai_integration_page.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QString>

// Where a page takes a flag for its form, true is passed here and false in settingsCategoryPage(),
// so an id handled in both functions has to be changed in both.
QWidget* settingsCategoryBody(ProviderContainer& container, const QString& id,
                              const AppLocalizations& texts) {
    // The match is exact and case-sensitive: "knowledge" does not catch "knowledge_tag", so the
    // order of the tests has no effect on the result.
    const auto is = [&id](const char* name) { return id == QLatin1String(name); };
    if (is("company")) {
        return new CompanyListSettingsPage(container, true);
    }
    if (is("member_list")) {
        return new MemberListDesktopPage(container);
    }
    if (is("role_permission")) {
        return new RoleAndPermissionListDesktopPage(container);
    }
    if (is("organization_chart")) {
        return new OrganizationChartPage(container);
    }
    if (is("data_storage_dashboard")) {
        return new StorageManagementPage(container, true);
    }
    // The two knowledge builders take no form flag; settingsCategoryPage() calls them in the same
    // way.
    if (is("knowledge")) {
        return makeKnowledgeSettingsPage(container);
    }
    if (is("knowledge_tag")) {
        return makeKnowledgeTagsPage(container);
    }
    if (is("business_infra")) {
        return makeBusinessInfraPage(container, true);
    }
    // The placeholder builders ignore `texts` and look their strings up later, from the
    // localizations handed to the placeholder's own callbacks.
    if (is("database")) {
        return SettingsPageMixin::buildDatabaseSettings(texts);
    }
    if (is("business_add_on")) {
        return SettingsPageMixin::buildBusinessAddOnSettings(texts);
    }
    if (is("device_management")) {
        return SettingsPageMixin::buildDeviceManagementSettings(texts);
    }
    if (is("deposit_money")) {
        return makeDepositMoneyPage(container, true);
    }
    if (is("purchase_token")) {
        return makePurchaseTokenPage(container, true);
    }
    if (is("token_policy")) {
        return makeTokenPolicyPage(container, true);
    }
    if (is("token_usage")) {
        return makeTokenUsagePage(container, true);
    }
    if (is("conversation_setting")) {
        return SettingsPageMixin::buildConversationSettings(texts);
    }
    if (is("bio_metric")) {
        return SettingsPageMixin::buildBioMetricSettings(texts);
    }
    if (is("ai_api")) {
        return new AiApiPage(container, true);
    }
    if (is("ai_mention")) {
        return new AiMentionSettingsView(container);
    }
    if (is("ai_usage_policy")) {
        return new AiUsagePolicyPage(container, true);
    }
    if (is("chatting_policy")) {
        return new ChattingPolicyPage(container, true);
    }
    if (is("gem_manager")) {
        return new AiBehaviorManagerView(container, true);
    }
    if (is("voice_ai_integration")) {
        return new VoiceAiIntegrationPage(container, true);
    }
    if (is("api_integration")) {
        return makeApiIntegrationPage(container, true);
    }
    // Pairs of category id and shown name. The names are not translated, and they are read as
    // Latin-1, so a name with characters outside that set needs another conversion below. "odoo",
    // for example, gives a placeholder titled "Odoo" with the shared third-party description.
    static const char* const kIntegrations[][2] = {
        {"pos_lite", "POS (Lite)"},
        {"hr_lite", "HR Lite"},
        {"zoom", "Zoom"},
        {"google_calendar", "Google Calendar"},
        {"microsoft_team", "Microsoft Team"},
        {"odoo", "Odoo"},
    };
    for (const auto& integration : kIntegrations) {
        if (is(integration[0])) {
            return SettingsPageMixin::buildThirdPartySettings(texts,
                                                              QString::fromLatin1(integration[1]));
        }
    }
    // The same widget as for "company", so a misspelt id shows up as the company list and not as
    // an error.
    return new CompanyListSettingsPage(container, true);
}

// An id that only settingsCategoryBody() handles falls through to null here: "odoo" has a
// placeholder body but no page, so the caller must test the result before pushing it. `label` is
// used only by the entries wrapped in buildTitledPage(); the others ignore it.
QWidget* settingsCategoryPage(ProviderContainer& container, const QString& id,
                              const QString& label) {
    const auto is = [&id](const char* name) { return id == QLatin1String(name); };
    // The member list is the same widget in both functions; here it only gains a bar with the
    // title.
    if (is("member_list")) {
        return SettingsPageMixin::buildTitledPage(label, new MemberListDesktopPage(container));
    }
    // Roles have separate classes for the two forms, as does "gem_manager" below, so a change to
    // one form does not reach the other through a flag.
    if (is("role_permission")) {
        return new RoleAndPermissionListMobilePage(container);
    }
    if (is("company")) {
        return new CompanyListSettingsPage(container, false);
    }
    if (is("ai_api")) {
        return new AiApiPage(container, false);
    }
    if (is("gem_manager")) {
        return new AiBehaviorManagerMobilePage(container);
    }
    if (is("voice_ai_integration")) {
        return new VoiceAiIntegrationPage(container, false);
    }
    if (is("api_integration")) {
        return makeApiIntegrationPage(container, false);
    }
    if (is("ai_usage_policy")) {
        return new AiUsagePolicyPage(container, false);
    }
    if (is("chatting_policy")) {
        return new ChattingPolicyPage(container, false);
    }
    // The last argument centres the title, as for the organization chart below; the member list
    // above keeps the default, which is not centred.
    if (is("ai_mention")) {
        return SettingsPageMixin::buildTitledPage(label, new AiMentionSettingsView(container),
                                                  true);
    }
    if (is("deposit_money")) {
        return makeDepositMoneyPage(container, false);
    }
    if (is("purchase_token")) {
        return makePurchaseTokenPage(container, false);
    }
    if (is("token_policy")) {
        return makeTokenPolicyPage(container, false);
    }
    if (is("token_usage")) {
        return makeTokenUsagePage(container, false);
    }
    if (is("organization_chart")) {
        return SettingsPageMixin::buildTitledPage(label, new OrganizationChartPage(container),
                                                  true);
    }
    if (is("data_storage_dashboard")) {
        return new StorageManagementPage(container, false);
    }
    if (is("knowledge")) {
        return makeKnowledgeSettingsPage(container);
    }
    if (is("knowledge_tag")) {
        return makeKnowledgeTagsPage(container);
    }
    // The pushed form has a builder of its own, not makeBusinessInfraPage() with false.
    // settingsBusinessInfraFullPage() goes to the same builder, so both ways in open the same
    // page.
    if (is("business_infra")) {
        return makeBusinessInfraFullPage(container);
    }
    return nullptr;
}

QWidget* settingsBusinessInfraFullPage(ProviderContainer& container) {
    return makeBusinessInfraFullPage(container);
}

// The colours come from the theme that applies to `context` at the time of the call, so pass a
// widget that sits where the picker will be shown.
QWidget* settingsCompanyLogoPicker(ProviderContainer& container, const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    return new CompanyLogoPicker(container, 22, theme.colorScheme.surfaceContainerHigh(),
                                 theme.colors.brandText);
}
