/*
 * Turns the current permissions, company, AI key mode, language and window size into the settings
 * category table, and picks the category to show from it. A change in a watched provider, or a
 * call to hostResized() or hostRetranslated(), reaches the host through onChange_; the host then
 * asks again, and inputs(), categoriesFor() and effectiveSelectedCategoryOf() run in that order on
 * fresh values. The table and selection steps are static and work on their arguments alone, so
 * they can be run without a host. The rest builds the widgets of the list and the placeholder
 * bodies.
 */
#include "features/settings/presentation/pages/settings_mixin.h"

#include "common_widget/common_svg.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/settings/presentation/pages/settings_hub_routes.h"
#include "features/settings/presentation/widgets/settings_nav_button.h"
#include "features/settings/presentation/widgets/settings_placeholder_body.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "shared/theme/text_look.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QLabel>

#include <utility>

SettingsCategoryItem SettingsCategoryItem::row(QString iconPath, QString title, QString id,
                                               QStringList requiredPermissions, bool tintIcon,
                                               bool isEnabled) {
    SettingsCategoryItem item;
    item.iconPath = std::move(iconPath);
    item.title = std::move(title);
    item.id = std::move(id);
    item.requiredPermissions = std::move(requiredPermissions);
    item.tintIcon = tintIcon;
    item.isEnabled = isEnabled;
    return item;
}

// A header has no id and no permissions; the filter keeps or drops it by what follows it, and the
// selection skips it.
SettingsCategoryItem SettingsCategoryItem::header(QString title) {
    SettingsCategoryItem item;
    item.title = std::move(title);
    item.isHeader = true;
    return item;
}

// The size class is measured here once so that hostResized() has something to compare with.
// `onChange` is stored and may be empty; each call to it is guarded.
SettingsPageMixin::SettingsPageMixin(ProviderContainer& container, QWidget* host,
                                     std::function<void()> onChange, QString selectedCategory)
    : container_(container), host_(host), onChange_(std::move(onChange)),
      selectedCategory_(std::move(selectedCategory)), desktop_(ScreenSizeUtil::isDesktopSize(host)),
      subscriptions_(new QObject(host)) {
    // The new value is ignored, since the host reads all inputs again. That lets one generic
    // lambda serve providers of different value types.
    auto changed = [this](const auto&) {
        if (onChange_) {
            onChange_();
        }
    };
    container_.listen(currentPermissionsProvider, subscriptions_, changed);
    container_.listen(aiKeyModeProvider, subscriptions_, changed);
    container_.listen(isCurrentCompanyOwnerProvider, subscriptions_, changed);
    container_.listen(currentCompanyProvider, subscriptions_, changed);
}

// subscriptions_ is also a child of the host, so the mixin has to be destroyed before the host
// deletes its children, or the object would be deleted twice. A mixin held as a member of the
// host's class meets this, because members go before the QWidget base.
SettingsPageMixin::~SettingsPageMixin() {
    // The subscriptions end with the mixin, not later with the host's children.
    delete subscriptions_;
}

// Lists the rows in display order and leaves permissions to the filter at the end. Conditions that
// are not permission slugs (size class, ownership, key mode) have to be decided here, as the
// filter sees only slugs. Each id must match one in the hub's page table.
QList<SettingsCategoryItem> SettingsPageMixin::categoriesFor(const SettingsHubInputs& inputs) {
    const AppLocalizations& all =
        inputs.texts ? *inputs.texts : AppLocalizations::orEnglish(nullptr);
    const SettingsTexts& t = all.settingsTexts();
    using Item = SettingsCategoryItem;
    const auto svg = [](const char* name) {
        return QStringLiteral("assets/svgs/") + QLatin1String(name);
    };
    QList<Item> list;
    list << Item::header(t.settings_user_management())
         << Item::row(svg("role_and_permission.svg"), t.settings_role_permission(),
                      QStringLiteral("role_permission"), {QStringLiteral("view_roles")})
         << Item::row(svg("member_list_icon.svg"), t.settings_member_list(),
                      QStringLiteral("member_list"), {QStringLiteral("view_user")});
    // The chart needs the room of a desktop window.
    if (inputs.desktop) {
        list << Item::row(svg("organization_chart.svg"), t.settings_organization_chart(),
                          QStringLiteral("organization_chart"),
                          {QStringLiteral("view_department")});
    }
    list << Item::row(svg("chatting_policy_icon.svg"), t.settings_chatting_policy(),
                      QStringLiteral("chatting_policy"))
         << Item::header(t.settings_financial())
         << Item::row(svg("token_purchase_icon.svg"), t.settings_deposit_money(),
                      QStringLiteral("deposit_money"), {QStringLiteral("view_subscription")})
         << Item::header(t.settings_storage_management())
         << Item::row(svg("data_storage_dashboard_icon.svg"), t.settings_data_storage_dashboard(),
                      QStringLiteral("data_storage_dashboard"))
         << Item::header(t.settings_user_information())
         << Item::row(svg("knowledge_icon.svg"), t.settings_knowledges(),
                      QStringLiteral("knowledge"), {QStringLiteral("view_core_knowledge")})
         << Item::row(svg("knowledge_tag_icon.svg"), t.settings_knowledge_tag(),
                      QStringLiteral("knowledge_tag"), {QStringLiteral("view_core_knowledge")});
    // Ownership alone decides this row; it carries no slug, so the filter will not remove it.
    if (inputs.ownsCompany) {
        list << Item::row(svg("business_infra.svg"), t.settings_business_infra(),
                          QStringLiteral("business_infra"));
    }
    list << Item::header(t.settings_ai_service_integrations())
         << Item::row(svg("ai_usage_policy_icon.svg"), t.settings_ai_usage_policy(),
                      QStringLiteral("ai_usage_policy"), {QStringLiteral("ai_api_config")});
    // In individual key mode every member brings own keys: there is no company key to set.
    if (inputs.aiKeyMode != QLatin1String("individual")) {
        list << Item::row(svg("chat_ai_icon.svg"), t.settings_chat_ai_integration(),
                          QStringLiteral("ai_api"), {QStringLiteral("ai_api_config")});
    }
    list << Item::row(svg("brain_icon.svg"), t.settings_ai_behaviors(),
                      QStringLiteral("gem_manager"), {QStringLiteral("view_gem")})
         << Item::row(svg("voice_ai_integration_icon.svg"), t.settings_voice_ai_integration(),
                      QStringLiteral("voice_ai_integration"), {QStringLiteral("voice_api_config")})
         << Item::header(t.settings_token_management())
         << Item::row(svg("token_usage_icon.svg"), t.settings_token_usage(),
                      QStringLiteral("token_usage"))
         << Item::header(t.settings_app_preferences())
         << Item::row(svg("text_icon.svg"), t.settings_ai_mention(), QStringLiteral("ai_mention"),
                      {QStringLiteral("view_ai_mention")})
         << Item::header(t.settings_third_party_integrations())
         // The same name in both languages; offered, not yet connectable.
         << Item::row(svg("third_party_integrations/odoo_icon.svg"), QStringLiteral("Odoo"),
                      QStringLiteral("odoo"), {}, false, false)
         << Item::header(t.settings_communication())
         << Item::row(svg("api_integration_icon.svg"), t.settings_cloud_pbx_api_integration(),
                      QStringLiteral("api_integration"), {QStringLiteral("manage_wazo_config")});
    // With no permissions on a small window and no ownership, four rows remain: "chatting_policy",
    // "data_storage_dashboard", "token_usage" and "odoo", each under its header. The other five
    // headers lose their rows and go too.
    return filterCategoriesByPermissions(list, inputs.permissions);
}

QList<SettingsCategoryItem>
SettingsPageMixin::filterCategoriesByPermissions(const QList<SettingsCategoryItem>& items,
                                                 const QSet<QString>& permissions) {
    // Two passes are needed, because whether a header still has a row is known only once the
    // hidden rows are gone. Both keep the order of the input.
    QList<SettingsCategoryItem> allowed;
    for (const SettingsCategoryItem& item : items) {
        bool keep = item.isHeader || item.requiredPermissions.isEmpty();
        for (const QString& slug : item.requiredPermissions) {
            // One held slug is enough: a row asking for {a, b} stays for a member who holds only
            // b.
            keep = keep || permissions.contains(slug);
        }
        if (keep) {
            allowed << item;
        }
    }
    QList<SettingsCategoryItem> kept;
    for (qsizetype i = 0; i < allowed.size(); ++i) {
        // Looking one entry ahead is enough, since a group's rows directly follow its header. From
        // [header A, header B, row] A is dropped because a header follows it; a header at the very
        // end is dropped because nothing does.
        const bool rowFollows = i + 1 < allowed.size() && !allowed.at(i + 1).isHeader;
        if (!allowed.at(i).isHeader || rowFollows) {
            kept << allowed.at(i);
        }
    }
    return kept;
}

// With rows "role_permission" and "member_list", selecting "member_list" returns it, while
// selecting "ai_api" returns "role_permission". isEnabled is not looked at, so a disabled row
// counts as a kept one.
QString
SettingsPageMixin::effectiveSelectedCategoryOf(const QList<SettingsCategoryItem>& categories,
                                               const QString& selected) {
    QString first;
    for (const SettingsCategoryItem& item : categories) {
        if (item.isHeader) {
            continue;
        }
        if (item.id == selected) {
            return selected;
        }
        // A null string marks that no row has been seen yet, so later rows do not replace the
        // first.
        if (first.isNull()) {
            first = item.id;
        }
    }
    // Without any row the selection is passed through unchanged, even if it names nothing in the
    // table.
    return first.isNull() ? selected : first;
}

// Takes a fresh snapshot on each call. `texts` points at an object owned elsewhere, so use the
// result right away and do not store it.
SettingsHubInputs SettingsPageMixin::inputs() const {
    SettingsHubInputs inputs;
    inputs.texts = &AppLocalizations::orEnglish(host_);
    inputs.aiKeyMode = container_.read(aiKeyModeProvider);
    inputs.ownsCompany = container_.read(isCurrentCompanyOwnerProvider);
    inputs.permissions = container_.read(currentPermissionsProvider);
    // Measured again and not taken from desktop_, which only serves to detect a change in
    // hostResized().
    inputs.desktop = ScreenSizeUtil::isDesktopSize(host_);
    return inputs;
}

QList<SettingsCategoryItem> SettingsPageMixin::categories() const {
    return categoriesFor(inputs());
}

// The fallback is not written back to selectedCategory_. If a permission is lost and later
// returns, the category chosen before becomes the effective one again.
QString SettingsPageMixin::effectiveSelectedCategory() const {
    return effectiveSelectedCategoryOf(categories(), selectedCategory_);
}

// Builds a new body on each call; the caller takes it over and has to remove the previous one.
QWidget* SettingsPageMixin::buildSettingsDetail() const {
    return settingsCategoryBody(container_, effectiveSelectedCategory(),
                                AppLocalizations::orEnglish(host_));
}

void SettingsPageMixin::hostResized() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(host_);
    // Resize events arrive in quick succession while a window is dragged; only crossing the size
    // class limit goes on to the host. desktop_ is updated before the callback, so a resize caused
    // by the rebuild does not trigger it again.
    if (desktop != desktop_) {
        desktop_ = desktop;
        if (onChange_) {
            onChange_();
        }
    }
}

// No language is remembered for comparison, so each call notifies the host.
void SettingsPageMixin::hostRetranslated() {
    if (onChange_) {
        onChange_();
    }
}

// Both strings are captured as given, so these callbacks return the same text whatever
// localizations they receive.
QWidget* SettingsPageMixin::buildPlaceholderSettings(const QString& title,
                                                     const QString& description) {
    return new SettingsPlaceholderBody(
        [title](const AppLocalizations&) { return title; },
        [description](const AppLocalizations&) { return description; });
}

// The name stays fixed in each language, while the description is looked up in the localizations
// passed to the callback.
QWidget* SettingsPageMixin::buildThirdPartySettings(const AppLocalizations&, const QString& name) {
    return new SettingsPlaceholderBody(
        [name](const AppLocalizations&) { return name; },
        [](const AppLocalizations& t) {
            return t.settingsTexts().settings_third_party_description();
        });
}

namespace {

// Takes pointers to the text getters and not finished strings, so the lookup happens when the
// placeholder calls back, with the localizations it passes then. This is why the builders below
// leave their own argument unused.
QWidget* namedSettingsPlaceholder(const QString& (SettingsTexts::*title)() const,
                                  const QString& (SettingsTexts::*description)() const) {
    return new SettingsPlaceholderBody(
        [title](const AppLocalizations& t) { return (t.settingsTexts().*title)(); },
        [description](const AppLocalizations& t) { return (t.settingsTexts().*description)(); });
}

} // namespace

QWidget* SettingsPageMixin::buildDatabaseSettings(const AppLocalizations&) {
    return namedSettingsPlaceholder(&SettingsTexts::settings_database,
                                    &SettingsTexts::settings_database_description);
}

QWidget* SettingsPageMixin::buildBusinessAddOnSettings(const AppLocalizations&) {
    return namedSettingsPlaceholder(&SettingsTexts::settings_business_add_on,
                                    &SettingsTexts::settings_business_add_on_description);
}

QWidget* SettingsPageMixin::buildDeviceManagementSettings(const AppLocalizations&) {
    return namedSettingsPlaceholder(&SettingsTexts::settings_device_management,
                                    &SettingsTexts::settings_device_management_description);
}

QWidget* SettingsPageMixin::buildConversationSettings(const AppLocalizations&) {
    return namedSettingsPlaceholder(&SettingsTexts::settings_conversation_setting,
                                    &SettingsTexts::settings_conversation_setting_description);
}

QWidget* SettingsPageMixin::buildBioMetricSettings(const AppLocalizations&) {
    return namedSettingsPlaceholder(&SettingsTexts::settings_bio_metric,
                                    &SettingsTexts::settings_bio_metric_description);
}

QWidget* SettingsPageMixin::buildSectionHeader(const QString& label) {
    auto* header = new QLabel(label);
    header->setObjectName(QStringLiteral("settingsSectionHeader"));
    header->setWordWrap(true);
    applyTextStyle(header, appTextTheme(header).bodySmallBold);
    applyTextColor(header, AppTextColorRole::brandText);
    // The smaller bottom margin, 4 against 12 on top, sets the header closer to its own rows than
    // to the group above.
    header->setContentsMargins(12, 12, 12, 4);
    return header;
}

QAbstractButton* SettingsPageMixin::buildSettingsItem(const QString& label, const QString& iconPath,
                                                      bool selected, bool enabled, bool tintIcon,
                                                      std::function<void()> onTap) {
    auto* row = new SettingsNavButton(iconPath, label, SettingsNavButton::Look::hub);
    row->setSelected(selected);
    row->setTintIcon(tintIcon);
    row->setEnabled(enabled);
    // An empty onTap is never connected, as calling an empty std::function throws. The connection
    // is decided here once, so a row built as disabled has no tap action even if it is enabled
    // later.
    if (enabled && onTap) {
        // The row is also the context object, so the connection and the captured callback end with
        // it.
        QObject::connect(row, &QAbstractButton::clicked, row,
                         [onTap = std::move(onTap)] { onTap(); });
    }
    return row;
}

// Goes through the page table, so this page is the same as the one settingsCategoryPage() gives
// for "member_list".
QWidget* SettingsPageMixin::buildMemberListFullScreenPage(const QString& title) const {
    return settingsCategoryPage(container_, QStringLiteral("member_list"), title);
}

// The scaffold is returned without a parent, so the caller has to push, place or delete it.
QWidget* SettingsPageMixin::buildTitledPage(const QString& title, QWidget* body, bool centerTitle) {
    auto* scaffold = new CommonScaffold(body);
    auto* bar = new CommonAppBar(title);
    bar->setCenterTitle(centerTitle);
    scaffold->setAppBar(bar);
    return scaffold;
}
