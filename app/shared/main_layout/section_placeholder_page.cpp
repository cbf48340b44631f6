#include "shared/main_layout/section_placeholder_page.h"

#include "common_widget/common_button.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/views/disconnected_view.h"
#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_mobile_page.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_view.h"
#include "features/ai_api/presentation/pages/ai_api_page.h"
#include "features/ai_mention/presentation/pages/ai_mention_settings_view.h"
#include "features/ai_usage_policy/presentation/pages/ai_usage_policy_page.h"
#include "features/attachment/presentation/widgets/data_storage_side_sheet.h"
#include "features/chatting_policy/presentation/pages/chatting_policy_page.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"
#include "features/knowledge/presentation/offered/knowledge_tags_page.h"
#include "features/member/presentation/pages/member_list_desktop_page.h"
#include "features/organization_chart/presentation/pages/organization_chart_page.h"
#include "features/role_permission/presentation/pages/role_and_permission_list_desktop_page.h"
#include "features/storage/presentation/pages/storage_management_page.h"
#include "features/voice_ai_integration/presentation/pages/voice_ai_integration_page.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_mention_texts.h"
#include "l10n/texts/knowledge_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/main_layout/section_stack.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

SectionPlaceholderPage::SectionPlaceholderPage(ProviderContainer& container, AppTab tab,
                                               QWidget* parent)
    : QWidget(parent), container_(container), tab_(tab), content_(new QWidget(this)),
      title_(new QLabel(content_)), subtitle_(new QLabel(content_)),
      disconnected_(
          new DisconnectedView([this] { container_.read(pingClientProvider)->probeNow(); })) {
    setObjectName(QStringLiteral("sectionPage_%1").arg(int(tab)));
    QFont font = title_->font();
    font.setPixelSize(24);
    font.setBold(true);
    title_->setFont(font);
    title_->setObjectName(QStringLiteral("sectionTitle"));
    subtitle_->setObjectName(QStringLiteral("sectionSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    if (tab_ == AppTab::settings) {
        buildSettings();
        buildAiGroup();
    } else {
        auto* contentLayout = new QVBoxLayout(content_);
        title_->setAlignment(Qt::AlignCenter);
        contentLayout->addStretch();
        contentLayout->addWidget(title_);
        contentLayout->addWidget(subtitle_);
        contentLayout->addStretch();
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    layout->addWidget(disconnected_);
    container_.listen(checkHasInternetProvider, this, [this] { refreshConnection(); });
    refreshConnection();
    retranslate();
}

QWidget* SectionPlaceholderPage::buildSettings() {
    // Stand-in entries until the settings hub opens these screens itself.
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QWidget(content_);
    column->setObjectName(QStringLiteral("settingsEntries"));
    column->setFixedWidth(280);
    settingsEntries_ = new QVBoxLayout(column);
    settingsEntries_->setContentsMargins(20, 24, 20, 24);
    settingsEntries_->setSpacing(12);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    settingsEntries_->addWidget(title_);
    settingsEntries_->addSpacing(8);
    settingsEntries_->addStretch();
    row->addWidget(column);
    auto* rule = new QFrame(content_);
    rule->setFrameShape(QFrame::VLine);
    row->addWidget(rule);
    settingsDetail_ = new SectionStack(content_);
    settingsDetail_->setObjectName(QStringLiteral("settingsDetail"));
    // Blank until an entry shows its screen here; the settings themselves are available.
    settingsBlank_ = new QWidget(settingsDetail_);
    settingsDetail_->addWidget(settingsBlank_);
    subtitle_->hide();
    row->addWidget(settingsDetail_, 1);

    dataStorageEntry_ = new CommonButton(QString(), column);
    dataStorageEntry_->setObjectName(QStringLiteral("dataStorageEntry"));
    dataStorageEntry_->setOnPressed([this] { showDataStorageSideSheet(this, container_); });
    addSettingsEntry(dataStorageEntry_);
    dashboardEntry_ = new CommonButton(QString(), column);
    dashboardEntry_->setObjectName(QStringLiteral("dataStorageDashboardEntry"));
    dashboardEntry_->setProperty("entryKey", QStringLiteral("data_storage_dashboard"));
    dashboardEntry_->setOnPressed(
        [this] { pagePusher(this, new StorageManagementPage(container_, false)); });
    addSettingsEntry(dashboardEntry_);
    rolesEntry_ = new PermissionGate(container_, QStringLiteral("view_roles"), [this] {
        auto* entry = new CommonButton(AppLocalizations::orEnglish(this).role_and_permission());
        entry->setObjectName(QStringLiteral("rolePermissionEntry"));
        entry->setProperty("entryKey", QStringLiteral("role_permission"));
        entry->setOnPressed([this] { showRoles(); });
        return entry;
    });
    addSettingsEntry(rolesEntry_);
    organizationChartEntry_ =
        new PermissionGate(container_, QStringLiteral("view_department"), [this] {
            auto* entry = new CommonButton(AppLocalizations::orEnglish(this).org_chart_title());
            entry->setObjectName(QStringLiteral("organizationChartEntry"));
            entry->setProperty("entryKey", QStringLiteral("organization_chart"));
            entry->setOnPressed([this] { showOrganizationChart(); });
            return entry;
        });
    addSettingsEntry(organizationChartEntry_);
    archivedChatEntry_ = new CommonButton(QString(), column);
    archivedChatEntry_->setObjectName(QStringLiteral("archivedChatEntry"));
    archivedChatEntry_->setProperty("entryKey", QStringLiteral("archived_chat"));
    archivedChatEntry_->setOnPressed([this] { showArchive(); });
    addSettingsEntry(archivedChatEntry_);
    chattingPolicyEntry_ = new CommonButton(QString(), column);
    chattingPolicyEntry_->setObjectName(QStringLiteral("chattingPolicyEntry"));
    chattingPolicyEntry_->setProperty("entryKey", QStringLiteral("chatting_policy"));
    chattingPolicyEntry_->setOnPressed([this] {
        showPolicyPage(chattingPolicyPage_, [this](bool embedded) {
            return new ChattingPolicyPage(container_, embedded);
        });
    });
    addSettingsEntry(chattingPolicyEntry_);
    memberListEntry_ = new PermissionGate(container_, QStringLiteral("view_user"), [this] {
        auto* entry =
            new CommonButton(AppLocalizations::orEnglish(this).shellTexts().member_list_title());
        entry->setObjectName(QStringLiteral("memberListEntry"));
        entry->setProperty("entryKey", QStringLiteral("member_list"));
        entry->setOnPressed([this] {
            showPolicyPage(memberListPage_, [this](bool) -> QWidget* {
                return new MemberListDesktopPage(container_);
            });
        });
        return entry;
    });
    addSettingsEntry(memberListEntry_);
    aiMentionEntry_ = new PermissionGate(container_, QStringLiteral("view_ai_mention"), [this] {
        auto* entry =
            new CommonButton(AppLocalizations::orEnglish(this).aiMentionTexts().ai_mention_title());
        entry->setObjectName(QStringLiteral("aiMentionEntry"));
        entry->setProperty("entryKey", QStringLiteral("ai_mention"));
        entry->setOnPressed([this] {
            showPolicyPage(aiMentionPage_, [this](bool) -> QWidget* {
                return new AiMentionSettingsView(container_);
            });
        });
        return entry;
    });
    addSettingsEntry(aiMentionEntry_);
    knowledgeEntry_ = new PermissionGate(container_, QStringLiteral("view_core_knowledge"), [this] {
        auto* entry = new CommonButton(
            AppLocalizations::orEnglish(this).knowledgeTexts().knowledge_knowledges());
        entry->setObjectName(QStringLiteral("knowledgeEntry"));
        entry->setProperty("entryKey", QStringLiteral("knowledges"));
        entry->setOnPressed([this] {
            showPolicyPage(knowledgePage_, [this](bool) -> QWidget* {
                return makeKnowledgeSettingsPage(container_);
            });
        });
        return entry;
    });
    addSettingsEntry(knowledgeEntry_);
    knowledgeTagEntry_ =
        new PermissionGate(container_, QStringLiteral("view_core_knowledge"), [this] {
            auto* entry = new CommonButton(
                AppLocalizations::orEnglish(this).knowledgeTexts().knowledge_tag_title());
            entry->setObjectName(QStringLiteral("knowledgeTagEntry"));
            entry->setProperty("entryKey", QStringLiteral("knowledge_tag"));
            entry->setOnPressed([this] {
                showPolicyPage(knowledgeTagPage_, [this](bool) -> QWidget* {
                    return makeKnowledgeTagsPage(container_);
                });
            });
            return entry;
        });
    addSettingsEntry(knowledgeTagEntry_);
    return column;
}

void SectionPlaceholderPage::addSettingsEntry(QWidget* entry) {
    // Above the stretch that keeps the entries at the top.
    settingsEntries_->insertWidget(settingsEntries_->count() - 1, entry);
}

void SectionPlaceholderPage::showDetail(QWidget*& page, const std::function<QWidget*()>& make) {
    if (!page) {
        page = make();
        settingsDetail_->addWidget(page);
    }
    settingsDetail_->setCurrentWidget(page);
}

QWidget* SectionPlaceholderPage::shownDetail() const {
    if (!settingsDetail_ || settingsDetail_->currentWidget() == settingsBlank_) {
        return nullptr;
    }
    return settingsDetail_->currentWidget();
}

void SectionPlaceholderPage::showArchive() {
    // The personal settings' "Archived Chat" section, in the detail pane like the hub's.
    showDetail(archivePage_, [this]() -> QWidget* {
        if (ScreenSizeUtil::isDesktopSize(this)) {
            return new ArchivedChatSection(container_);
        }
        return new ArchivedChatMobileList(container_);
    });
}

void SectionPlaceholderPage::showRoles() {
    // The hub shows the list in its detail pane; so does this stand-in.
    showDetail(rolesPage_, [this] { return new RoleAndPermissionListDesktopPage(container_); });
}

QWidget* SectionPlaceholderPage::buildAiGroup() {
    aiGroup_ = new QWidget(content_);
    addSettingsEntry(aiGroup_);
    aiGroup_->setObjectName(QStringLiteral("aiServiceIntegrations"));
    auto* column = new QVBoxLayout(aiGroup_);
    column->setContentsMargins(0, 0, 0, 0);
    aiGroupTitle_ = new QLabel(aiGroup_);
    column->addWidget(aiGroupTitle_);
    aiApiEntry_ = new PermissionGate(container_, QStringLiteral("ai_api_config"), [this] {
        auto* entry =
            new CommonButton(AppLocalizations::orEnglish(this).shellTexts().ai_chat_integration());
        entry->setObjectName(QStringLiteral("chatAiIntegrationEntry"));
        entry->setProperty("entryKey", QStringLiteral("chat_ai_integration"));
        entry->setOnPressed([this] { showAiApi(); });
        return entry;
    });
    column->addWidget(aiApiEntry_);
    aiUsagePolicyEntry_ = new PermissionGate(container_, QStringLiteral("ai_api_config"), [this] {
        auto* entry = new CommonButton(AppLocalizations::orEnglish(this).ai_usage_policy_title());
        entry->setObjectName(QStringLiteral("aiUsagePolicyEntry"));
        entry->setProperty("entryKey", QStringLiteral("ai_usage_policy"));
        entry->setOnPressed([this] {
            showPolicyPage(aiUsagePolicyPage_, [this](bool embedded) {
                return new AiUsagePolicyPage(container_, embedded);
            });
        });
        return entry;
    });
    column->addWidget(aiUsagePolicyEntry_);
    aiBehaviorsEntry_ = new PermissionGate(container_, QStringLiteral("view_gem"), [this] {
        auto* entry = new CommonButton(AppLocalizations::orEnglish(this).ai_behaviors_title());
        entry->setObjectName(QStringLiteral("aiBehaviorsEntry"));
        entry->setProperty("entryKey", QStringLiteral("gem_manager"));
        entry->setOnPressed([this] {
            showPolicyPage(aiBehaviorsPage_, [this](bool embedded) -> QWidget* {
                if (embedded) {
                    return new AiBehaviorManagerView(container_, true);
                }
                return new AiBehaviorManagerMobilePage(container_);
            });
        });
        return entry;
    });
    column->addWidget(aiBehaviorsEntry_);
    voiceAiEntry_ = new PermissionGate(container_, QStringLiteral("voice_api_config"), [this] {
        auto* entry = new CommonButton(AppLocalizations::orEnglish(this).voice_ai_integration());
        entry->setObjectName(QStringLiteral("voiceAiIntegrationEntry"));
        entry->setProperty("entryKey", QStringLiteral("voice_ai_integration"));
        entry->setOnPressed([this] {
            showPolicyPage(voiceAiPage_, [this](bool embedded) {
                return new VoiceAiIntegrationPage(container_, embedded);
            });
        });
        return entry;
    });
    column->addWidget(voiceAiEntry_);
    // In individual key mode each member connects keys from the assistant page instead; the
    // usage policy that switches the mode back stays offered.
    container_.listen(
        aiKeyModeProvider, aiGroup_,
        [this](const QString& mode) {
            aiApiEntry_->setVisible(mode != QLatin1String("individual"));
        },
        true);
    return aiGroup_;
}

void SectionPlaceholderPage::showAiApi() {
    if (!ScreenSizeUtil::isDesktopSize(this)) {
        pagePusher(this, new AiApiPage(container_, false));
        return;
    }
    showDetail(aiApiPage_, [this] { return new AiApiPage(container_, true); });
}

void SectionPlaceholderPage::showPolicyPage(QWidget*& page,
                                            const std::function<QWidget*(bool)>& make) {
    if (!ScreenSizeUtil::isDesktopSize(this)) {
        pagePusher(this, make(false));
        return;
    }
    showDetail(page, [&make] { return make(true); });
}

void SectionPlaceholderPage::showOrganizationChart() {
    showDetail(organizationChartPage_, [this] { return new OrganizationChartPage(container_); });
}

bool SectionPlaceholderPage::showsDisconnected() const {
    return !disconnected_->isHidden();
}

void SectionPlaceholderPage::refreshConnection() {
    const bool offline = container_.read(checkHasInternetProvider).state() == false;
    content_->setVisible(!offline);
    disconnected_->setVisible(offline);
}

void SectionPlaceholderPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SectionPlaceholderPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The hub lists the chart on desktop-sized windows only.
    if (organizationChartEntry_) {
        organizationChartEntry_->setVisible(ScreenSizeUtil::isDesktopSize(this));
    }
}

void SectionPlaceholderPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(localizedTitle(tab_, this));
    subtitle_->setText(texts.shellTexts().section_not_available_yet());
    if (dataStorageEntry_) {
        dataStorageEntry_->setText(texts.data_storage_title());
        dashboardEntry_->setText(texts.shellTexts().data_storage_dashboard());
    }
    if (aiGroupTitle_) {
        aiGroupTitle_->setText(texts.shellTexts().ai_service_integrations());
    }
    if (archivedChatEntry_) {
        archivedChatEntry_->setText(texts.shellTexts().archived_chat_entry());
    }
    if (chattingPolicyEntry_) {
        chattingPolicyEntry_->setText(texts.chatting_policy_title());
    }
}
