/*
 * Checks which rows the settings hub offers for a set of permissions, a screen size, ownership and
 * an AI key mode, and which row counts as selected. The hub helper turns those inputs into a list
 * that mixes headers and rows, and idsOf flattens it to strings for comparison. Selection,
 * filtering and the mobile sections are then tested as functions of such a list. No widget,
 * container or backend is involved.
 */
#include "features/settings/presentation/pages/settings_mixin.h"
#include "features/settings/presentation/pages/settings_mobile_page.h"

#include <gtest/gtest.h>

namespace {

// Headers appear as "#" plus their title and rows as their bare id, so one expected list covers
// the headers, the rows and their order.
QStringList idsOf(const QList<SettingsCategoryItem>& items) {
    QStringList ids;
    for (const SettingsCategoryItem& item : items) {
        ids << (item.isHeader ? QStringLiteral("#") + item.title : item.id);
    }
    return ids;
}

// The defaults describe a desktop member who isn't the owner, in a company with shared AI keys, so
// a test names just what it changes.
QList<SettingsCategoryItem> hub(QSet<QString> permissions, bool desktop = true, bool owner = false,
                                QString keyMode = QStringLiteral("company")) {
    SettingsHubInputs inputs;
    inputs.permissions = std::move(permissions);
    inputs.desktop = desktop;
    inputs.ownsCompany = owner;
    inputs.aiKeyMode = std::move(keyMode);
    return SettingsPageMixin::categoriesFor(inputs);
}

} // namespace

TEST(SettingsHubModel, PermissionSetsAndScreenSizesGiveTheirRows) {
    // A case holds the four inputs, the full list they should give, and the row that is selected
    // when the choice is "role_permission".
    struct Case {
        const char* name;
        QSet<QString> permissions;
        bool desktop;
        bool owner;
        QString keyMode;
        QStringList expected;
        QString effective;
    };
    // What a member without permissions still sees. These rows need no permission, so they recur
    // in the lists below with further rows placed between them.
    const QStringList nobody{"#User Management",          "chatting_policy",
                             "#Storage Management",       "data_storage_dashboard",
                             "#Token Management",         "token_usage",
                             "#Third Party Integrations", "odoo"};
    // Some rows depend on more than a permission. business_infra appears for the owner, and
    // organization_chart needs view_department and desktop size. ai_api needs ai_api_config and a
    // key mode other than "individual"; an empty mode shows it just as "company" does. One
    // permission can also open several rows, as view_core_knowledge does with knowledge and
    // knowledge_tag. A header shows up only when a row stands under it, so "#Financial" is absent
    // until deposit_money is there.
    const Case cases[] = {
        {"no permission", {}, true, false, "company", nobody, "chatting_policy"},
        {"no permission, owner",
         {},
         true,
         true,
         "company",
         {"#User Management", "chatting_policy", "#Storage Management", "data_storage_dashboard",
          "#User Information", "business_infra", "#Token Management", "token_usage",
          "#Third Party Integrations", "odoo"},
         "chatting_policy"},
        {"view_user without view_roles",
         {"view_user"},
         true,
         false,
         "company",
         {"#User Management", "member_list", "chatting_policy", "#Storage Management",
          "data_storage_dashboard", "#Token Management", "token_usage", "#Third Party Integrations",
          "odoo"},
         "member_list"},
        {"the knowledge rows together",
         {"view_core_knowledge"},
         false,
         false,
         "company",
         {"#User Management", "chatting_policy", "#Storage Management", "data_storage_dashboard",
          "#User Information", "knowledge", "knowledge_tag", "#Token Management", "token_usage",
          "#Third Party Integrations", "odoo"},
         "chatting_policy"},
        {"AI keys per member",
         {"ai_api_config", "view_gem"},
         true,
         false,
         "individual",
         {"#User Management", "chatting_policy", "#Storage Management", "data_storage_dashboard",
          "#AI Service Integrations", "ai_usage_policy", "gem_manager", "#Token Management",
          "token_usage", "#Third Party Integrations", "odoo"},
         "chatting_policy"},
        {"AI keys of the company",
         {"ai_api_config"},
         true,
         false,
         "",
         {"#User Management", "chatting_policy", "#Storage Management", "data_storage_dashboard",
          "#AI Service Integrations", "ai_usage_policy", "ai_api", "#Token Management",
          "token_usage", "#Third Party Integrations", "odoo"},
         "chatting_policy"},
        {"the chart at desktop size",
         {"view_roles", "view_department"},
         true,
         false,
         "company",
         {"#User Management", "role_permission", "organization_chart", "chatting_policy",
          "#Storage Management", "data_storage_dashboard", "#Token Management", "token_usage",
          "#Third Party Integrations", "odoo"},
         "role_permission"},
        {"no chart below desktop size",
         {"view_roles", "view_department"},
         false,
         false,
         "company",
         {"#User Management", "role_permission", "chatting_policy", "#Storage Management",
          "data_storage_dashboard", "#Token Management", "token_usage", "#Third Party Integrations",
          "odoo"},
         "role_permission"},
        {"everything an owner holds",
         {"view_roles", "view_user", "view_department", "view_subscription", "view_core_knowledge",
          "ai_api_config", "view_gem", "voice_api_config", "view_ai_mention", "manage_wazo_config"},
         true,
         true,
         "company",
         {"#User Management",
          "role_permission",
          "member_list",
          "organization_chart",
          "chatting_policy",
          "#Financial",
          "deposit_money",
          "#Storage Management",
          "data_storage_dashboard",
          "#User Information",
          "knowledge",
          "knowledge_tag",
          "business_infra",
          "#AI Service Integrations",
          "ai_usage_policy",
          "ai_api",
          "gem_manager",
          "voice_ai_integration",
          "#Token Management",
          "token_usage",
          "#App Preferences",
          "ai_mention",
          "#Third Party Integrations",
          "odoo",
          "#Communication",
          "api_integration"},
         "role_permission"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, as both expectations below run once per case.
        SCOPED_TRACE(c.name);
        const QList<SettingsCategoryItem> items = hub(c.permissions, c.desktop, c.owner, c.keyMode);
        EXPECT_EQ(idsOf(items), c.expected);
        // The choice is the same in every case. Where its row is missing, the first row of the
        // list takes over: member_list with view_user alone, chatting_policy with no permission.
        // Headers are passed over.
        EXPECT_EQ(SettingsPageMixin::effectiveSelectedCategoryOf(items, "role_permission"),
                  c.effective);
    }
}

TEST(SettingsHubModel, OdooIsShownDimmedWithItsOwnColours) {
    // Odoo needs no permission, so the empty set is enough to find it. The return ends the test at
    // the row, and FAIL is reached only when the loop finds none.
    for (const SettingsCategoryItem& item : hub({})) {
        if (item.id == QLatin1String("odoo")) {
            EXPECT_EQ(item.title, "Odoo");
            EXPECT_FALSE(item.isEnabled);
            EXPECT_FALSE(item.tintIcon);
            return;
        }
    }
    FAIL() << "no Odoo row";
}

// The selected row is worked out from the list and the choice on each call. Without
// view_ai_mention the choice ai_mention has no row, so the first row, role_permission, stands in
// for it.
TEST(SettingsHubModel, AChosenRowReturnsWhenItsPermissionComesBack) {
    const QString chosen = QStringLiteral("ai_mention");
    const QList<SettingsCategoryItem> with = hub({"view_ai_mention", "view_roles"});
    EXPECT_EQ(SettingsPageMixin::effectiveSelectedCategoryOf(with, chosen), chosen);
    const QList<SettingsCategoryItem> without = hub({"view_roles"});
    EXPECT_EQ(SettingsPageMixin::effectiveSelectedCategoryOf(without, chosen), "role_permission");
    // The choice itself is kept: the same choice is effective again with the permission.
    EXPECT_EQ(SettingsPageMixin::effectiveSelectedCategoryOf(with, chosen), chosen);
}

TEST(SettingsHubModel, TheFilterDropsHeadersWithoutRowsAndATrailingHeader) {
    using Item = SettingsCategoryItem;
    // Row b lists two slugs, and holding one of them is enough: {"r"} shows it without "q". Header
    // C has no row after it and stands last, so it covers the case where no later item reveals
    // that a header is empty.
    const QList<Item> items{Item::header("A"), Item::row("", "a", "a", {"p"}), Item::header("B"),
                            Item::row("", "b", "b", {"q", "r"}), Item::header("C")};
    // Row a needs "p" and is dropped, and header A goes with it. B stays because b does.
    EXPECT_EQ(idsOf(SettingsPageMixin::filterCategoriesByPermissions(items, {"r"})),
              (QStringList{"#B", "b"}));
    // Here A keeps its row, while B loses its own and C had none, so two headers in a row at the
    // end must both go.
    EXPECT_EQ(idsOf(SettingsPageMixin::filterCategoriesByPermissions(items, {"p"})),
              (QStringList{"#A", "a"}));
    // With no row left, the headers vanish as well and the list is empty, not a list of bare
    // titles.
    EXPECT_TRUE(SettingsPageMixin::filterCategoriesByPermissions(items, {"P"}).isEmpty())
        << "slugs compare exactly";
}

TEST(SettingsHubModel, MobileSectionsGroupRowsUnderTheirHeaders) {
    // Built with desktop off, so the list is the one a small screen gets. Grouping turns the flat
    // sequence into sections, each with a header and the rows that followed it.
    const QList<SettingsMobilePage::Section> sections =
        SettingsMobilePage::groupedSections(hub({"view_user"}, false));
    QStringList headers;
    for (const auto& section : sections) {
        headers << section.header;
        // The mobile page gets no section without rows, since the headers without rows have
        // already been dropped from the list.
        EXPECT_FALSE(section.items.isEmpty());
    }
    EXPECT_EQ(headers, (QStringList{"User Management", "Storage Management", "Token Management",
                                    "Third Party Integrations"}));
    // No "#" entry appears in this list: the header has moved into the section's own field and is
    // no longer among its items. The rows keep the order they had in the flat list.
    EXPECT_EQ(idsOf(sections.first().items), (QStringList{"member_list", "chatting_policy"}));
    EXPECT_EQ(SettingsMobilePage::cardWidthFor(400), 180);
}
