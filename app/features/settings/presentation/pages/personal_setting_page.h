#pragma once

#include "features/settings/presentation/personal_setting_section.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PermissionWidgetRef;
class ProviderContainer;
class QVBoxLayout;
class SettingsGridCard;
class SettingsNavButton;
class SideSheetBackHeader;

// One entry of the personal settings: a section shown inside the page, or a sheet it opens.
struct PersonalSettingEntry {
    enum class Group { appearance, chatAndNotifications, dataAndStorage, securityAndPrivacy };

    Group group;
    QString iconPath;
    std::function<QString(const QWidget* context)> label;
    // Set: the entry shows this section; else `open` runs.
    std::optional<PersonalSettingSection> section;
    std::function<void(QWidget* context, ProviderContainer& container)> open;
    // Non-empty: only holders of this permission see the entry.
    QString permission;
    QString id;
};

// The entries of the page in order, grouped by `group`.
QList<PersonalSettingEntry> personalSettingEntries();

// The signed-in user's own settings. Desktop size: the rail of entries (280 wide) beside the
// chosen section. Smaller: the grid of cards when opened without a section, else that
// section alone under its title.
class PersonalSettingPage : public QWidget {
    Q_OBJECT
public:
    // Sized for the window of `context`.
    PersonalSettingPage(ProviderContainer& container,
                        std::optional<PersonalSettingSection> initialSection,
                        const QWidget* context, QWidget* parent = nullptr);
    ~PersonalSettingPage() override;

    std::optional<PersonalSettingSection> initialSection() const { return initialSection_; }
    bool isDesktopLayout() const { return desktop_; }
    SideSheetBackHeader* header() const { return header_; }
    // The rail's entries (desktop) or the grid's cards (mobile grid), by entry id.
    QList<SettingsNavButton*> railEntries() const { return railEntries_; }
    QList<SettingsGridCard*> gridCards() const { return gridCards_; }
    SettingsNavButton* railEntry(const QString& id) const;
    SettingsGridCard* gridCard(const QString& id) const;
    // The section whose content is shown, and that content; none on the mobile grid.
    std::optional<PersonalSettingSection> shownSection() const { return shown_; }
    QWidget* sectionContent() const { return content_.data(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildEntries();
    void showSection();
    void onEntry(const PersonalSettingEntry& entry);
    QString title() const;

    ProviderContainer& container_;
    std::optional<PersonalSettingSection> initialSection_;
    bool desktop_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    SideSheetBackHeader* header_;
    QWidget* entriesHost_ = nullptr;
    QVBoxLayout* entriesColumn_ = nullptr;
    QList<QWidget*> entryWidgets_;
    QList<SettingsNavButton*> railEntries_;
    QList<SettingsGridCard*> gridCards_;
    QWidget* contentHost_ = nullptr;
    QPointer<QWidget> content_;
    std::optional<PersonalSettingSection> shown_;
};

// Pushes the personal settings page, at `initialSection` when given; without a session an
// info toast.
void showPersonalSettingPage(QWidget* context,
                             std::optional<PersonalSettingSection> initialSection = std::nullopt);
