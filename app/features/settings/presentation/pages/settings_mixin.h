#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class AppLocalizations;
class ProviderContainer;
class QAbstractButton;
class QWidget;

// One entry of the settings hub's table: a section header or a category row.
struct SettingsCategoryItem {
    QString iconPath;
    QString title;
    QString id;
    bool isHeader = false;
    // Any one of these slugs shows the row; empty: every member sees it.
    QStringList requiredPermissions;
    // False: the icon keeps its own colours.
    bool tintIcon = true;
    // False: drawn at half opacity, taps do nothing.
    bool isEnabled = true;

    static SettingsCategoryItem row(QString iconPath, QString title, QString id,
                                    QStringList requiredPermissions = {}, bool tintIcon = true,
                                    bool isEnabled = true);
    static SettingsCategoryItem header(QString title);

    bool operator==(const SettingsCategoryItem&) const = default;
};

// What the table is built from; the hub pages watch each of these.
struct SettingsHubInputs {
    const AppLocalizations* texts = nullptr;
    // The current company's AI key mode ("individual": every member brings own keys).
    QString aiKeyMode;
    bool ownsCompany = false;
    QSet<QString> permissions;
    bool desktop = true;
};

// The hub's model, shared by the desktop page, the mobile page and the detail page: the
// category table, the permission filter, the selection that counts and the router from a
// category id to its page. Nothing is cached: each rebuild of a host derives it all again.
class SettingsPageMixin {
public:
    // `onChange` runs when an input of the table changes (permissions, company, owner flag,
    // AI key mode, language, size class); the host rebuilds then. Bound to `host`.
    SettingsPageMixin(ProviderContainer& container, QWidget* host, std::function<void()> onChange,
                      QString selectedCategory = QString());
    ~SettingsPageMixin();

    SettingsPageMixin(const SettingsPageMixin&) = delete;
    SettingsPageMixin& operator=(const SettingsPageMixin&) = delete;

    static QList<SettingsCategoryItem> categoriesFor(const SettingsHubInputs& inputs);
    // Keeps headers, rows without permissions and rows of which one slug is held; then drops
    // headers not followed by a row.
    static QList<SettingsCategoryItem>
    filterCategoriesByPermissions(const QList<SettingsCategoryItem>& items,
                                  const QSet<QString>& permissions);
    // `selected` while it is a kept row (or nothing is kept), else the first kept row.
    static QString effectiveSelectedCategoryOf(const QList<SettingsCategoryItem>& categories,
                                               const QString& selected);

    SettingsHubInputs inputs() const;
    QList<SettingsCategoryItem> categories() const;
    QString effectiveSelectedCategory() const;
    QString selectedCategory() const { return selectedCategory_; }
    void setSelectedCategory(const QString& id) { selectedCategory_ = id; }

    // The embedded body of the effective selection.
    QWidget* buildSettingsDetail() const;

    // Call from the host's resize and language-change events: a change of the size class or
    // the language rebuilds.
    void hostResized();
    void hostRetranslated();

    // The bodies of categories without a page of their own.
    static QWidget* buildPlaceholderSettings(const QString& title, const QString& description);
    static QWidget* buildThirdPartySettings(const AppLocalizations& texts, const QString& name);
    static QWidget* buildDatabaseSettings(const AppLocalizations& texts);
    static QWidget* buildBusinessAddOnSettings(const AppLocalizations& texts);
    static QWidget* buildDeviceManagementSettings(const AppLocalizations& texts);
    static QWidget* buildConversationSettings(const AppLocalizations& texts);
    static QWidget* buildBioMetricSettings(const AppLocalizations& texts);

    // The small bold header of a group, in the accent colour.
    static QWidget* buildSectionHeader(const QString& label);
    // One navigation row; a disabled one is dimmed and ignores taps.
    static QAbstractButton* buildSettingsItem(const QString& label, const QString& iconPath,
                                              bool selected, bool enabled, bool tintIcon,
                                              std::function<void()> onTap);
    // "Member List" as a page of its own, with a back chevron.
    QWidget* buildMemberListFullScreenPage(const QString& title) const;
    // `body` under an app bar titled `title` (back chevron when the route can pop).
    static QWidget* buildTitledPage(const QString& title, QWidget* body, bool centerTitle = false);

    ProviderContainer& container() const { return container_; }

private:
    ProviderContainer& container_;
    QPointer<QWidget> host_;
    std::function<void()> onChange_;
    QString selectedCategory_;
    bool desktop_;
    QObject* subscriptions_;
};
