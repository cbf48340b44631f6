#include "main_layout_harness.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/scaffold/app_zoom_drawer.h"
#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "fake_sip_phone.h"
#include "features/ai_api/presentation/pages/ai_api_page.h"
#include "features/ai_usage_policy/presentation/pages/ai_usage_policy_page.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/call_window_notifier.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/widgets/call_window.h"
#include "features/call/presentation/widgets/call_window_host.h"
#include "features/call/presentation/widgets/phone_call_page.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/chatting_policy/presentation/pages/chatting_policy_page.h"
#include "features/conversation/presentation/pages/chat_report_page.h"
#include "features/settings/presentation/pages/settings_desktop_page.h"
#include "features/settings/presentation/pages/settings_mobile_page.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/settings_grid_card.h"
#include "features/settings/presentation/widgets/settings_nav_button.h"
#include "features/voice_ai_integration/presentation/pages/voice_ai_integration_page.h"
#include "framework/async/coro.h"
#include "shared/main_layout/main_layout.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/main_layout/section_placeholder_page.h"
#include "shared/sidebar/main_sidebar.h"
#include "shared/sidebar/navigation_item.h"
#include "shared/sidebar/sidebar_core_memory_pin.h"
#include "shared/sidebar/sidebar_logo_header.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"

#include <QChildEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList shownSections(const MainSidebar& sidebar) {
    QStringList ids;
    for (NavigationItem* item : sidebar.items()) {
        ids << item->model().id;
    }
    return ids;
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Counts the layouts a shell makes: the widget it places its whole layout in each time.
class ShellBuilds : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && qobject_cast<MainLayout*>(watched) &&
            static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            ++count;
        }
        return false;
    }
};

} // namespace

TEST(MainLayoutShell, SidebarShowsWhatEachPermissionSetAllowsAtBothWindowSizes) {
    struct Case {
        MainLayoutHarness::Account account;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{.permissions = {"view_note", "view_contact", "chat_ask"}},
         {"chat", "ask", "notifications", "note", "contact_book"}},
        {{.permissions = {}, .pbx = true}, {"chat", "notifications", "phone_call"}},
    };
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        for (const Case& c : cases) {
            MainLayoutHarness h;
            h.signIn(c.account);
            MainLayout& layout = h.open(size);
            ASSERT_TRUE(layout.isWide());
            ASSERT_NE(layout.sidebar(), nullptr);
            EXPECT_EQ(shownSections(*layout.sidebar()), c.expected) << size.width();
            // A new session starts on chat, collapsed.
            EXPECT_EQ(layout.sidebar()->width(), MainSidebar::kCollapsedWidth);
            EXPECT_TRUE(layout.sidebar()->items().first()->isSelected());
            EXPECT_EQ(layout.sidebar()->height(), size.height());
        }
    }
}

TEST(MainLayoutShell, HeaderExpandsAndASectionTapSelectsAndCollapses) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {"view_note"}});
    MainLayout& layout = h.open(QSize(1280, 800));
    MainSidebar* sidebar = layout.sidebar();
    ASSERT_FALSE(sidebar->items().first()->showsLabel());
    EXPECT_FALSE(sidebar->updateControl()->isVisible());

    click(sidebar->findChild<SidebarLogoHeader*>());
    EXPECT_TRUE(container.read(sidebarExpandedProvider).state());
    EXPECT_EQ(sidebar->width(), MainSidebar::kExpandedWidth);
    EXPECT_TRUE(sidebar->items().first()->showsLabel());
    EXPECT_TRUE(sidebar->updateControl()->isVisible());

    NavigationItem* note = sidebar->items().at(2);
    ASSERT_EQ(note->model().id, QStringLiteral("note"));
    click(note);
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::note);
    EXPECT_FALSE(container.read(sidebarExpandedProvider).state());
    EXPECT_EQ(sidebar->width(), MainSidebar::kCollapsedWidth);
    EXPECT_TRUE(note->isSelected());
    // The notes section shows its page.
    ASSERT_NE(layout.currentPage(), nullptr);
    EXPECT_EQ(layout.currentPage()->objectName(), QStringLiteral("notesPage"));

    // Collapsed, a tap selects and leaves it collapsed.
    click(sidebar->items().first());
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::chat);
    EXPECT_EQ(sidebar->width(), MainSidebar::kCollapsedWidth);
}

TEST(MainLayoutShell, TheShellConnectsTheSocketAndSubscribesTheUserChannel) {
    MainLayoutHarness h;
    h.signIn({.permissions = {}});
    MainLayout& layout = h.open(QSize(1280, 800));
    EXPECT_EQ(layout.watchedUserId(), QStringLiteral("7"));
    EXPECT_TRUE(SocketHarness::spin(
        [&] { return h.socket.service->isChannelConfirmed(SocketChannels::privateUser("7")); }));
}

TEST(MainLayoutShell, CallFamilyIsWatchedOnlyWhileThePbxIsConfigured) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {}});
    MainLayout& layout = h.open(QSize(1280, 800));
    EXPECT_FALSE(layout.watchesCallFamily());
    EXPECT_FALSE(shownSections(*layout.sidebar()).contains("phone_call"));

    SessionNotifier& session = container.read(sessionProvider);
    session.updateCompanies({MainLayoutHarness::company({.pbx = true})});
    EXPECT_TRUE(container.read(isWazoConfiguredProvider));
    EXPECT_TRUE(layout.watchesCallFamily());
    EXPECT_TRUE(shownSections(*layout.sidebar()).contains("phone_call"));
    // The rows the rebuild replaced paint nothing while they wait to be deleted (the new rows
    // show on the next turn of the loop).
    QCoreApplication::processEvents();
    QStringList painted;
    for (NavigationItem* item : layout.sidebar()->findChildren<NavigationItem*>()) {
        if (item->isVisibleTo(layout.sidebar())) {
            painted << item->model().id;
        }
    }
    QStringList shown = shownSections(*layout.sidebar());
    painted.sort();
    shown.sort();
    EXPECT_EQ(painted, shown);

    session.updateCompanies({MainLayoutHarness::company({.pbx = false})});
    EXPECT_FALSE(layout.watchesCallFamily());
    EXPECT_FALSE(shownSections(*layout.sidebar()).contains("phone_call"));
}

// Opened at its window's size, the shell builds that size's layout once: none is built for a
// guessed size and replaced at the first resize.
TEST(MainLayoutShell, TheShellBuildsOnlyTheLayoutOfTheSizeItOpensAt) {
    struct Case {
        QSize size;
        bool wide;
    };
    for (const Case c : {Case{QSize(1280, 800), true}, Case{QSize(800, 600), false}}) {
        SCOPED_TRACE(c.size.width());
        MainLayoutHarness h;
        h.signIn({.permissions = {}});
        ShellBuilds builds;
        qApp->installEventFilter(&builds);
        MainLayout& layout = h.open(c.size);
        qApp->removeEventFilter(&builds);
        EXPECT_EQ(builds.count, 1);
        EXPECT_EQ(layout.isWide(), c.wide);
        ASSERT_NE(layout.sidebar(), nullptr);
        EXPECT_EQ(layout.sidebar()->form(),
                  c.wide ? MainSidebar::Form::desktop : MainSidebar::Form::drawer);
        EXPECT_EQ(layout.drawer() != nullptr, !c.wide);
        EXPECT_NE(qobject_cast<ChatReportPage*>(layout.currentPage()), nullptr);
    }
}

TEST(MainLayoutShell, NarrowWindowUsesTheDrawerAndBackStepsTowardsChat) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {"view_note"}});
    MainLayout& layout = h.open(QSize(1280, 800));
    container.read(selectedTabProvider).select(AppTab::note);
    h.resize(QSize(1023, 800));
    ASSERT_FALSE(layout.isWide());
    ASSERT_NE(layout.drawer(), nullptr);
    EXPECT_EQ(layout.sidebar()->form(), MainSidebar::Form::drawer);
    // The tab survives the switch, and the drawer form always shows labels.
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::note);
    EXPECT_TRUE(layout.sidebar()->items().first()->showsLabel());

    layout.drawer()->setSlideDuration(0);
    layout.drawer()->setProgress(1);
    container.read(selectedCollectionProvider).set(Collection{.id = QStringLiteral("col-1")});
    layout.handleMobileBack();
    EXPECT_EQ(layout.drawer()->status(), DrawerStatus::closed);
    ASSERT_TRUE(container.read(selectedCollectionProvider).state());
    EXPECT_EQ(container.read(selectedCollectionProvider).state()->id, QStringLiteral("col-1"));
    layout.handleMobileBack();
    EXPECT_FALSE(container.read(selectedCollectionProvider).state());
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::note);
    layout.handleMobileBack();
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::chat);
    layout.handleMobileBack();
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::chat);

    h.resize(QSize(1024, 800));
    EXPECT_TRUE(layout.isWide());
    EXPECT_EQ(layout.drawer(), nullptr);
}

TEST(MainLayoutShell, RefusedCallDevicesAreReportedOnceEach) {
    MainLayoutHarness h;
    auto phone = std::make_shared<FakeSipPhone>();
    auto permission = std::make_shared<ScriptedCallPermission>();
    h.extraOverrides = {sipPhoneServiceProvider.overrideWithValue(phone),
                        callPermissionProvider.overrideWithValue(permission)};
    ProviderContainer& container = h.signIn({.permissions = {}});
    h.open(QSize(1280, 800));
    SipPhoneNotifier& notifier = container.read(sipPhoneProvider);
    phone->emitRegistration(SipRegistrationStatus::registered);

    permission->answers = {MediaAccess::denied, MediaAccess::granted, MediaAccess::denied};
    runTask(notifier.dial("8", "Mya"));
    runTask(notifier.dial("8", "Mya", true));
    EXPECT_EQ(h.toasts.texts(),
              (QStringList{"Microphone permission required", "Camera Permission Required"}));
    EXPECT_FALSE(notifier.state().refusal.has_value());

    permission->answers = {MediaAccess::blocked};
    runTask(notifier.dial("8", "Mya"));
    CommonConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(SocketHarness::spin([&] {
        dialog = h.navigator->findChild<CommonConfirmDialog*>();
        return dialog != nullptr;
    }));
    QStringList labels;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains("Microphone Permission Required"))
        << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains(
        "This app needs access to your Microphone. Please grant permission in Settings."));
    EXPECT_EQ(h.toasts.texts().size(), 2);
}

// A call while another section shows: the floating window stands in the navigator's overlay;
// Expand opens the phone section, whose panel takes the call back.
TEST(MainLayoutShell, ACallFloatsOverOtherSectionsAndExpandsIntoThePhoneSection) {
    MainLayoutHarness h;
    auto phone = std::make_shared<FakeSipPhone>();
    h.extraOverrides = {
        sipPhoneServiceProvider.overrideWithValue(phone),
        callPermissionProvider.overrideWithValue(std::make_shared<ScriptedCallPermission>())};
    ProviderContainer& container = h.signIn({.permissions = {}, .pbx = true});
    MainLayout& layout = h.open(QSize(1280, 800));
    auto panelKeep = container.listen(phonePanelProvider, [] {});
    phone->emitRegistration(SipRegistrationStatus::registered);
    phone->emitEvent(SipIncomingCall{"s1", QStringLiteral("Mya"), QStringLiteral("srv-3"), false});
    runTask(container.read(sipPhoneProvider).answer());
    phone->emitEvent(SipCallConnected{"s1"});

    CallWindow* window = nullptr;
    ASSERT_TRUE(SocketHarness::spin([&] {
        window = h.navigator->overlay()->findChild<CallWindow*>();
        return window && window->isVisible();
    }));
    ASSERT_NE(window->compactCard(), nullptr);
    QTest::mouseClick(window->compactCard()->frame()->expandButton(), Qt::LeftButton);
    EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::phoneCall);
    ASSERT_NE(qobject_cast<PhoneCallPage*>(layout.currentPage()), nullptr);
    EXPECT_TRUE(SocketHarness::spin([&] {
        const QList<CallWindow*> windows = h.navigator->overlay()->findChildren<CallWindow*>();
        return !container.read(showsCallWindowProvider) &&
               std::none_of(windows.begin(), windows.end(),
                            [](CallWindow* w) { return w->isVisible(); });
    })) << "the phone section's panel takes the call back";
}

TEST(MainLayoutShell, LiveUpdatesAreDegradedOnlyForASignedInUserWhoIsOffline) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {}});
    EXPECT_FALSE(container.read(liveUpdatesDegradedProvider));
    container.read(checkHasInternetProvider).set(false);
    EXPECT_TRUE(container.read(liveUpdatesDegradedProvider));
    container.read(checkHasInternetProvider).set(true);
    EXPECT_FALSE(container.read(liveUpdatesDegradedProvider));

    ProviderContainer signedOut{&h.socket.time};
    signedOut.read(checkHasInternetProvider).set(false);
    EXPECT_FALSE(signedOut.read(liveUpdatesDegradedProvider));
    signedOut.dispose();
}

TEST(MainLayoutShell, SectionPagesShowTheNoConnectionViewWhileOffline) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {}});
    MainLayout& layout = h.open(QSize(1280, 800));
    // Chat has its own page; the own profile is still a placeholder.
    container.read(selectedTabProvider).select(AppTab::profile);
    auto* page = qobject_cast<SectionPlaceholderPage*>(layout.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->showsDisconnected());
    container.read(checkHasInternetProvider).set(false);
    EXPECT_TRUE(page->showsDisconnected());
    container.read(checkHasInternetProvider).set(true);
    EXPECT_FALSE(page->showsDisconnected());
}

TEST(MainLayoutShell, OnlyTheOwnerSeesTheCoreMemoryPinAndItOpensTheCreateForm) {
    for (const bool owner : {false, true}) {
        MainLayoutHarness h;
        ProviderContainer& container = h.signIn({.permissions = {"view_note"}, .owner = owner});
        MainLayout& layout = h.open(QSize(1280, 800));
        SidebarCoreMemoryPin* pin = layout.sidebar()->coreMemoryPin();
        EXPECT_EQ(pin->isVisible(), owner);
        if (!owner) {
            EXPECT_EQ(pin->height(), 0);
            continue;
        }
        container.read(selectedTabProvider).select(AppTab::note);
        EXPECT_FALSE(pin->isHighlighted());
        click(pin);
        EXPECT_EQ(container.read(selectedTabProvider).state(), AppTab::chat);
        EXPECT_TRUE(container.read(chatReportCoreMemorySelectedProvider).state());
        // The chat page is up: it took both requests, switched to the report tab and opens
        // the create form.
        EXPECT_EQ(container.read(chatReportJumpToTabProvider).state(), std::nullopt);
        EXPECT_FALSE(container.read(chatReportTriggerCreateMemoryProvider).state());
        auto* chatPage = qobject_cast<ChatReportPage*>(layout.currentPage());
        ASSERT_NE(chatPage, nullptr);
        EXPECT_EQ(chatPage->currentTab(), 3);
        EXPECT_TRUE(pin->isHighlighted());
    }
}

TEST(MainLayoutShell, AUserWithOnlyOutsideConversationsSeesChatAndNotifications) {
    MainLayoutHarness h;
    h.signIn({.permissions = {"view_note"}, .hasCompany = false, .external = true});
    MainLayout& layout = h.open(QSize(1280, 800));
    EXPECT_EQ(shownSections(*layout.sidebar()), (QStringList{"chat", "notifications"}));
}

TEST(MainLayoutShell, TheShellShowsOfflineAndBackOnlineWhenTheBackendStopsAndStarts) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {}});
    MainLayout& layout = h.open(QSize(1280, 800));
    const QString userChannel = SocketChannels::privateUser("7");
    ASSERT_TRUE(SocketHarness::spin([&] {
        return container.read(checkHasInternetProvider).state() == true &&
               h.socket.service->isChannelConfirmed(userChannel);
    }));
    container.read(selectedTabProvider).select(AppTab::profile);
    auto* page = qobject_cast<SectionPlaceholderPage*>(layout.currentPage());
    ASSERT_NE(page, nullptr);

    const quint16 httpPort = h.socket.backend.httpPort();
    const quint16 socketPort = h.socket.backend.socketPort();
    h.socket.backend.stop();
    // Two missed probes on the healthy and the failing rhythm make the state false.
    for (int i = 0; i < 3 && container.read(checkHasInternetProvider).state() != false; ++i) {
        h.socket.advance(PingClient::healthyIntervalMs);
        SocketHarness::spin([&] { return !container.read(pingClientProvider)->isProbing(); });
    }
    EXPECT_EQ(container.read(checkHasInternetProvider).state(), std::optional<bool>(false));
    EXPECT_TRUE(page->showsDisconnected());
    EXPECT_TRUE(container.read(liveUpdatesDegradedProvider));

    ASSERT_TRUE(h.socket.backend.start(QHostAddress::LocalHost, httpPort, socketPort));
    // Small steps: a probe on its way gets its answer before its own time-out runs out.
    ASSERT_TRUE(SocketHarness::spin(
        [&] {
            h.socket.advance(50);
            return container.read(checkHasInternetProvider).state() == true;
        },
        30000));
    EXPECT_FALSE(page->showsDisconnected());
    // Back online, the socket reconnects at once and the user channel is confirmed again.
    ASSERT_TRUE(SocketHarness::spin(
        [&] {
            h.socket.advance(20);
            return h.socket.service->isChannelConfirmed(userChannel) &&
                   h.socket.backend.isSubscribed(userChannel);
        },
        30000));
}

namespace {

SettingsDesktopPage* desktopHub(MainLayout& layout) {
    auto* page = qobject_cast<SettingsPage*>(layout.currentPage());
    return page ? qobject_cast<SettingsDesktopPage*>(page->shown()) : nullptr;
}

QStringList hubRowIds(const SettingsDesktopPage& hub) {
    QStringList ids;
    for (QAbstractButton* row : hub.rows()) {
        ids << row->property("categoryId").toString();
    }
    return ids;
}

} // namespace

TEST(MainLayoutShell, TheSettingsTabShowsTheHubAtRoleAndPermissionForHoldersOfViewRoles) {
    for (const bool canView : {false, true}) {
        MainLayoutHarness h;
        ProviderContainer& container =
            h.signIn({.permissions = canView ? QStringList{"view_roles"} : QStringList{}});
        MainLayout& layout = h.open(QSize(1280, 800));
        container.read(selectedTabProvider).select(AppTab::settings);
        SettingsDesktopPage* hub = desktopHub(layout);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hubRowIds(*hub).contains("role_permission"), canView);
        // Without the roles the first row everybody has is chosen.
        EXPECT_EQ(hub->shownCategory(), canView ? "role_permission" : "chatting_policy");
        ASSERT_NE(hub->detail(), nullptr);
        EXPECT_EQ(hub->detail()->objectName(),
                  canView ? QStringLiteral("roleAndPermissionListDesktopPage")
                          : hub->detail()->objectName());
        if (canView) {
            EXPECT_EQ(hub->row("role_permission")->text(), QStringLiteral("Role & Permission"));
            EXPECT_TRUE(static_cast<SettingsNavButton*>(hub->row("role_permission"))->isSelected());
        } else {
            EXPECT_NE(qobject_cast<ChattingPolicyPage*>(hub->detail()), nullptr);
        }
    }
}

TEST(MainLayoutShell, TheHubOffersTheAiApiPageUnlessMembersSetTheirOwnKeys) {
    struct Case {
        QStringList permissions;
        const char* keyMode;
        bool rowShown;
    };
    const Case cases[] = {
        {{"ai_api_config"}, "company", true},
        {{}, "company", false},
        {{"ai_api_config"}, "individual", false},
    };
    for (const Case& c : cases) {
        MainLayoutHarness h;
        ProviderContainer& container = h.signIn({.permissions = c.permissions});
        MainLayout& layout = h.open(QSize(1280, 800));
        Company company = *container.read(sessionProvider).state().currentCompany;
        company.llmConfigMode = QString::fromLatin1(c.keyMode);
        container.read(sessionProvider).updateCurrentCompany(company);
        container.read(selectedTabProvider).select(AppTab::settings);
        SettingsDesktopPage* hub = desktopHub(layout);
        ASSERT_NE(hub, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(hubRowIds(*hub).contains("ai_api"), c.rowShown) << c.keyMode;
        if (!c.rowShown) {
            continue;
        }
        EXPECT_EQ(hub->row("ai_api")->text(), QStringLiteral("Chat AI Integration"));
        click(hub->row("ai_api"));
        auto* aiPage = qobject_cast<AiApiPage*>(hub->detail());
        ASSERT_NE(aiPage, nullptr);
        EXPECT_TRUE(aiPage->isEmbedded());
    }
}

TEST(MainLayoutShell, TheHubShowsThePolicyPagesEmbedded) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {"ai_api_config", "voice_api_config"}});
    MainLayout& layout = h.open(QSize(1280, 800));
    Company company = *container.read(sessionProvider).state().currentCompany;
    company.llmConfigMode = QStringLiteral("individual");
    container.read(sessionProvider).updateCurrentCompany(company);
    container.read(selectedTabProvider).select(AppTab::settings);
    SettingsDesktopPage* hub = desktopHub(layout);
    ASSERT_NE(hub, nullptr);
    QCoreApplication::processEvents();
    click(hub->row("chatting_policy"));
    auto* chatting = qobject_cast<ChattingPolicyPage*>(hub->detail());
    ASSERT_NE(chatting, nullptr);
    EXPECT_TRUE(chatting->isEmbedded());
    // In individual key mode the usage policy that switches back stays offered.
    ASSERT_NE(hub->row("ai_usage_policy"), nullptr);
    EXPECT_EQ(hub->row("ai_usage_policy")->text(), QStringLiteral("AI Usage Policy"));
    click(hub->row("ai_usage_policy"));
    auto* usage = qobject_cast<AiUsagePolicyPage*>(hub->detail());
    ASSERT_NE(usage, nullptr);
    EXPECT_TRUE(usage->isEmbedded());
    ASSERT_NE(hub->row("voice_ai_integration"), nullptr);
    click(hub->row("voice_ai_integration"));
    auto* voice = qobject_cast<VoiceAiIntegrationPage*>(hub->detail());
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->isEmbedded());
    EXPECT_EQ(hub->shownCategory(), "voice_ai_integration");
}

TEST(MainLayoutShell, TheHubOffersTheChartToViewersOnDesktopSizes) {
    struct Case {
        bool canView;
        QSize window;
        bool offered;
    };
    const Case cases[] = {{false, QSize(1280, 800), false},
                          {true, QSize(1280, 800), true},
                          {true, QSize(900, 700), false}};
    for (const Case& c : cases) {
        MainLayoutHarness h;
        ProviderContainer& container =
            h.signIn({.permissions = c.canView ? QStringList{"view_department"} : QStringList{}});
        MainLayout& layout = h.open(c.window);
        container.read(selectedTabProvider).select(AppTab::settings);
        auto* page = qobject_cast<SettingsPage*>(layout.currentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->showsDesktop(), c.window.width() >= 1024);
        if (auto* mobile = qobject_cast<SettingsMobilePage*>(page->shown())) {
            EXPECT_EQ(mobile->card("organization_chart"), nullptr);
            continue;
        }
        SettingsDesktopPage* hub = desktopHub(layout);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->row("organization_chart") != nullptr, c.offered) << c.window.width();
        if (!c.offered) {
            continue;
        }
        EXPECT_EQ(hub->row("organization_chart")->text(), QStringLiteral("Organization Chart"));
        click(hub->row("organization_chart"));
        ASSERT_NE(hub->detail(), nullptr);
        EXPECT_EQ(hub->detail()->objectName(), QStringLiteral("organizationChartPage"));
    }
}
