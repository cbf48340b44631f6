#pragma once

#include "shared/main_layout/app_tab.h"

#include <QWidget>

#include <functional>

class CommonButton;
class PermissionGate;
class DisconnectedView;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The page of a section whose feature is not in the app yet: its title and a line saying
// so, or the no-connection view while the backend cannot be reached. The settings section
// stands in for the settings hub: its entries in a column, and beside them the screen of
// the entry chosen last (entries that open a sheet or a page of their own leave it).
class SectionPlaceholderPage : public QWidget {
    Q_OBJECT
public:
    SectionPlaceholderPage(ProviderContainer& container, AppTab tab, QWidget* parent = nullptr);
    AppTab tab() const { return tab_; }
    bool showsDisconnected() const;
    // The settings section's entries of the "Data & Storage" sheet and the dashboard.
    CommonButton* dataStorageEntry() const { return dataStorageEntry_; }
    CommonButton* dashboardEntry() const { return dashboardEntry_; }
    // "Role & Permission", for holders of view_roles; it shows the role list beside the entries.
    PermissionGate* rolesEntry() const { return rolesEntry_; }
    QWidget* rolesPage() const { return rolesPage_; }
    // "Organization Chart", for holders of view_department on desktop-sized windows; it shows
    // the chart beside the entries.
    PermissionGate* organizationChartEntry() const { return organizationChartEntry_; }
    QWidget* organizationChartPage() const { return organizationChartPage_; }
    // "Archived Chat": the archive in the detail pane (stand-in for the personal settings).
    CommonButton* archivedChatEntry() const { return archivedChatEntry_; }
    // The screen shown beside the entries; null before one was chosen.
    QWidget* shownDetail() const;
    // "AI Service Integrations" › "Chat AI Integration", for holders of ai_api_config while
    // the company's keys are not set by each member; it shows the AI API page.
    QWidget* aiGroup() const { return aiGroup_; }
    PermissionGate* aiApiEntry() const { return aiApiEntry_; }
    QWidget* aiApiPage() const { return aiApiPage_; }
    // "Chatting Policy", for everybody; it shows the chatting policy page.
    CommonButton* chattingPolicyEntry() const { return chattingPolicyEntry_; }
    QWidget* chattingPolicyPage() const { return chattingPolicyPage_; }
    // In the AI group: "AI Usage Policy" (ai_api_config) and "Voice AI Integration"
    // (voice_api_config), offered in either key mode.
    PermissionGate* aiUsagePolicyEntry() const { return aiUsagePolicyEntry_; }
    QWidget* aiUsagePolicyPage() const { return aiUsagePolicyPage_; }
    // "AI Behaviors" (view_gem): the behaviour manager.
    PermissionGate* aiBehaviorsEntry() const { return aiBehaviorsEntry_; }
    QWidget* aiBehaviorsPage() const { return aiBehaviorsPage_; }
    PermissionGate* voiceAiEntry() const { return voiceAiEntry_; }
    QWidget* voiceAiPage() const { return voiceAiPage_; }
    // "Member List", for holders of view_user; it shows the member administration page.
    PermissionGate* memberListEntry() const { return memberListEntry_; }
    QWidget* memberListPage() const { return memberListPage_; }
    // "AI Mention", for holders of view_ai_mention; it shows the keyword administration.
    PermissionGate* aiMentionEntry() const { return aiMentionEntry_; }
    QWidget* aiMentionPage() const { return aiMentionPage_; }
    // "Knowledges", for holders of view_core_knowledge: the knowledge base page.
    PermissionGate* knowledgeEntry() const { return knowledgeEntry_; }
    QWidget* knowledgePage() const { return knowledgePage_; }
    // "Knowledge Tag", for holders of view_core_knowledge: the knowledge tags page.
    PermissionGate* knowledgeTagEntry() const { return knowledgeTagEntry_; }
    QWidget* knowledgeTagPage() const { return knowledgeTagPage_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void refreshConnection();
    QWidget* buildSettings();
    void addSettingsEntry(QWidget* entry);
    // Shows `page` beside the entries, building it with `make` the first time.
    void showDetail(QWidget*& page, const std::function<QWidget*()>& make);
    void showRoles();
    QWidget* buildAiGroup();
    void showAiApi();
    void showOrganizationChart();
    void showArchive();
    // Embedded beside the entries at desktop sizes, pushed as a page of its own otherwise.
    void showPolicyPage(QWidget*& page, const std::function<QWidget*(bool embedded)>& make);

    ProviderContainer& container_;
    AppTab tab_;
    QWidget* content_;
    QLabel* title_;
    QLabel* subtitle_;
    QVBoxLayout* settingsEntries_ = nullptr;
    QStackedWidget* settingsDetail_ = nullptr;
    QWidget* settingsBlank_ = nullptr;
    DisconnectedView* disconnected_;
    CommonButton* dataStorageEntry_ = nullptr;
    CommonButton* dashboardEntry_ = nullptr;
    PermissionGate* rolesEntry_ = nullptr;
    QWidget* rolesPage_ = nullptr;
    QWidget* aiGroup_ = nullptr;
    QLabel* aiGroupTitle_ = nullptr;
    PermissionGate* aiApiEntry_ = nullptr;
    QWidget* aiApiPage_ = nullptr;
    PermissionGate* organizationChartEntry_ = nullptr;
    QWidget* organizationChartPage_ = nullptr;
    CommonButton* archivedChatEntry_ = nullptr;
    QWidget* archivePage_ = nullptr;
    CommonButton* chattingPolicyEntry_ = nullptr;
    QWidget* chattingPolicyPage_ = nullptr;
    PermissionGate* aiUsagePolicyEntry_ = nullptr;
    QWidget* aiUsagePolicyPage_ = nullptr;
    PermissionGate* aiBehaviorsEntry_ = nullptr;
    QWidget* aiBehaviorsPage_ = nullptr;
    PermissionGate* voiceAiEntry_ = nullptr;
    QWidget* voiceAiPage_ = nullptr;
    PermissionGate* memberListEntry_ = nullptr;
    QWidget* memberListPage_ = nullptr;
    PermissionGate* aiMentionEntry_ = nullptr;
    QWidget* aiMentionPage_ = nullptr;
    PermissionGate* knowledgeEntry_ = nullptr;
    QWidget* knowledgePage_ = nullptr;
    PermissionGate* knowledgeTagEntry_ = nullptr;
    QWidget* knowledgeTagPage_ = nullptr;
};
