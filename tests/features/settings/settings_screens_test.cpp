/*
 * Opens the settings pages and sheets in a real window and taps their buttons, checking both what
 * the widgets show and what the providers hold. Each test sets permissions, starts a container
 * where needed, opens a window of a chosen size and pushes a page onto the navigator. The window's
 * size matters, since SettingsPage shows the desktop hub at 1400 pixels and the mobile hub at 400.
 * The number of routes tells whether a tap opened something: home and the pushed page make two, so
 * a third is the newly opened one.
 */
#include "common_widget/common_button.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "features/settings/presentation/pages/settings_desktop_page.h"
#include "features/settings/presentation/pages/settings_mobile_page.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/widgets/chat_setting_section.h"
#include "features/settings/presentation/widgets/display_setting_content.h"
#include "features/settings/presentation/widgets/display_setting_preview.h"
#include "features/settings/presentation/widgets/display_setting_section.h"
#include "features/settings/presentation/widgets/interface_setup_side_sheet.h"
#include "features/settings/presentation/widgets/settings_company_header.h"
#include "features/settings/presentation/widgets/settings_grid_card.h"
#include "features/settings/presentation/widgets/settings_nav_button.h"
#include "features/settings/presentation/widgets/settings_placeholder_body.h"
#include "recording_toasts.h"
#include "settings_fixture.h"
#include "shared/env.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/text_look.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

// Adds a window, a navigator and environment values to SettingsTest. The order in SetUp,
// openWindow and TearDown matters, because pages work on the container and must not outlive it.
class SettingsScreensTest : public SettingsTest {
protected:
    void SetUp() override {
        // The pages the hub opens build their clients over the API address.
        for (const auto& [name, value] : settings()) {
            Env::setOverrideForTesting(name, value);
        }
        // With animations off, a short settle() is enough for a pushed or popped page to reach its
        // final place.
        Navigator::setAnimationsEnabled(false);
        SettingsTest::SetUp();
    }
    void TearDown() override {
        for (const auto& [name, value] : settings()) {
            // The overrides hold for the whole process, so this backend's address is taken out
            // again before other tests run.
            Env::setOverrideForTesting(name, QString());
        }
        // The window goes first: its pages were built on *container, which belongs to the base
        // fixture.
        window.reset();
        SettingsTest::TearDown();
        // The text scale is a single shared instance, and a factor of 1.3 left behind would change
        // the font sizes that later tests measure.
        AppTextScale::instance().setFactor(1.0);
    }
    QList<std::pair<QString, QString>> settings() const {
        return {{"DEFAULT_URL", h.backend.httpBaseUrl()},
                {"X_API_KEY", "test-key"},
                {"TOLVIK_UPLOAD_SERVER_URL", h.backend.httpBaseUrl()},
                {"CONTENT_HOST", h.backend.httpBaseUrl()}};
    }
    void openWindow(QSize size) {
        // A second call destroys the former window together with the navigator inside it, so
        // pointers to the earlier pages must not be used afterwards.
        window = std::make_unique<QWidget>();
        window->resize(size);
        // The window is the navigator's parent and deletes it, which is why the member can be a
        // plain pointer.
        navigator = new Navigator(window.get());
        navigator->resize(size);
        home = new QWidget;
        navigator->setHome(home);
        window->show();
        QTest::qWait(0);
    }
    // Hands the page to a route and returns the same pointer with its own type, so that tests can
    // call the page's methods. It stays usable only as long as the route keeps the page.
    template <class W> W* push(W* page) {
        navigator->push(new PageRoute(page));
        settle();
        return page;
    }
    static void settle() {
        // The condition is never met, so the event loop runs for the full limit of 60. This suits
        // checks that nothing happened, where there is no event to wait for.
        spinUntil([] { return false; }, 60);
    }
    // A template because a QList of a button subclass does not convert to a QList of
    // QAbstractButton pointers, although each element does.
    template <class B> static QStringList texts(const QList<B*>& buttons) {
        QStringList shown;
        for (QAbstractButton* button : buttons) {
            shown << button->text();
        }
        return shown;
    }

    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};

} // namespace

TEST_F(SettingsScreensTest, TheDesktopHubOpensAtRoleAndPermissionAndATapShowsItsBody) {
    // The permissions are set before the container starts, since they decide which rows the hub
    // offers and which one it opens with.
    permissions = {"view_roles", "view_user", "view_department"};
    owner = true;
    startContainer();
    openWindow(QSize(1400, 900));
    auto* page = push(new SettingsPage(*container));
    auto* hub = qobject_cast<SettingsDesktopPage*>(page->shown());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->shownCategory(), "role_permission");
    // row() returns the general button type, and the selected state is known only to
    // SettingsNavButton.
    EXPECT_TRUE(static_cast<SettingsNavButton*>(hub->row("role_permission"))->isSelected());
    EXPECT_EQ(hub->detail()->objectName(), "roleAndPermissionListDesktopPage");
    EXPECT_EQ(hub->companyHeader()->shownName(), "-") << "no current company";
    // The window is 1400 wide, and 1400 / 5 = 280.
    EXPECT_EQ(hub->navigationPanel()->width(), 280) << "a fifth of the window";

    QTest::mouseClick(hub->row("organization_chart"), Qt::LeftButton);
    EXPECT_EQ(hub->detail()->objectName(), "organizationChartPage");
    EXPECT_TRUE(static_cast<SettingsNavButton*>(hub->row("organization_chart"))->isSelected());

    // Member List opens a page of its own; the selection stays.
    QTest::mouseClick(hub->row("member_list"), Qt::LeftButton);
    settle();
    // Home, the hub and the member list. An entry that opens a page leaves both the body and the
    // selection of the hub alone.
    EXPECT_EQ(navigator->routes().size(), 3);
    EXPECT_EQ(hub->shownCategory(), "organization_chart");
    // Back to two routes, so that the count of three below stands for the next page and not for
    // this one.
    navigator->pop();
    settle();

    // A body still to come says so under its title.
    QTest::mouseClick(hub->row("business_infra"), Qt::LeftButton);
    settle();
    ASSERT_EQ(navigator->routes().size(), 3);
    // The search begins at the current route's view, so a placeholder somewhere in the hub
    // underneath would not count.
    auto* comingSoon = navigator->currentRoute()->view()->findChild<SettingsPlaceholderBody*>();
    ASSERT_NE(comingSoon, nullptr);
    EXPECT_EQ(comingSoon->title(), "Business Infra");
}

TEST_F(SettingsScreensTest, TheDimmedOdooDoesNothingAndALostPermissionReturnsItsBody) {
    permissions = {"view_ai_mention"};
    startContainer();
    openWindow(QSize(1400, 900));
    auto* hub = push(new SettingsDesktopPage(*container));
    EXPECT_EQ(hub->shownCategory(), "chatting_policy");
    // The row is there but disabled, unlike a row without permission, for which row() returns null
    // further down.
    QAbstractButton* odoo = hub->row("odoo");
    ASSERT_NE(odoo, nullptr);
    EXPECT_FALSE(odoo->isEnabled());
    QTest::mouseClick(odoo, Qt::LeftButton);
    EXPECT_EQ(hub->shownCategory(), "chatting_policy");

    QTest::mouseClick(hub->row("ai_mention"), Qt::LeftButton);
    EXPECT_EQ(hub->shownCategory(), "ai_mention");
    QWidget* mention = hub->detail();
    // The role loses the permission, then gets it back, without any tap.
    permissions = {};
    // Changing the fixture's set tells nobody. Invalidating the provider makes it read the set
    // again, and the hub has to react to that alone.
    container->invalidate(currentPermissionsProvider);
    settle();
    // With its row gone, the open body gives way to the first one available, the same that the hub
    // started with.
    EXPECT_EQ(hub->shownCategory(), "chatting_policy");
    EXPECT_EQ(hub->row("ai_mention"), nullptr);
    permissions = {"view_ai_mention"};
    container->invalidate(currentPermissionsProvider);
    settle();
    // The hub remembers the choice of ai_mention while it is out of reach and returns to it,
    // rather than staying on the fallback.
    EXPECT_EQ(hub->shownCategory(), "ai_mention");
    EXPECT_NE(hub->detail(), mention) << "the body is built again";
}

TEST_F(SettingsScreensTest, AMobileHubOf400PixelsGivesTwo180PixelCardsALine) {
    // Both permissions are given, so the missing organization chart card is due to the window's
    // width and not to a missing right.
    permissions = {"view_user", "view_department"};
    startContainer();
    openWindow(QSize(400, 800));
    auto* page = push(new SettingsPage(*container));
    auto* hub = qobject_cast<SettingsMobilePage*>(page->shown());
    ASSERT_NE(hub, nullptr);
    settle();
    ASSERT_NE(hub->card("member_list"), nullptr);
    EXPECT_EQ(hub->card("organization_chart"), nullptr) << "no chart below desktop size";
    EXPECT_EQ(hub->itemCount(), 5) << "the company card and four sections";
    SettingsGridCard* members = hub->card("member_list");
    SettingsGridCard* policy = hub->card("chatting_policy");
    EXPECT_EQ(hub->width(), 400);
    // Two cards take 2 × 180 = 360 of the 400 pixels, which leaves 40 for the margins and the gap.
    EXPECT_EQ(members->width(), 180);
    EXPECT_EQ(members->y(), policy->y()) << "two to a line";
    EXPECT_EQ(SettingsMobilePage::cardWidthFor(400), 180);
    QAbstractButton* odoo = hub->card("odoo");
    QTest::mouseClick(odoo, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigator->routes().size(), 2) << "the dimmed Odoo opens nothing";
    QTest::mouseClick(policy, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigator->routes().size(), 3);
}

// Create Signature is the only difference between the two rounds: three cards without the
// permission, four with it, and the new card comes second.
TEST_F(SettingsScreensTest, PersonalSettingsWithoutViewSignatureHaveThreeCardsFirst) {
    for (const bool signs : {false, true}) {
        SCOPED_TRACE(signs);
        permissions = signs ? QSet<QString>{"view_signature"} : QSet<QString>{};
        startContainer();
        openWindow(QSize(420, 800));
        auto* grid = push(new PersonalSettingPage(*container, std::nullopt, home));
        QStringList firstGroup;
        for (SettingsGridCard* card : grid->gridCards()) {
            // Cards of one group share a parent widget, so those with the same parent as the first
            // card make up the first group.
            if (card->parentWidget() == grid->gridCards().first()->parentWidget()) {
                firstGroup << card->text();
            }
        }
        const QStringList expected =
            signs
                ? QStringList{"Interface Setup", "Create Signature", "Language", "Display Setting"}
                : QStringList{"Interface Setup", "Language", "Display Setting"};
        EXPECT_EQ(firstGroup, expected);
        EXPECT_EQ(grid->gridCards().last()->text(), "Auto Download")
            << "no Access Logs until it opens its sheet";
        // The page must be gone before the next round starts another container.
        window.reset();
    }
}

TEST_F(SettingsScreensTest, TheDesktopRailStartsAtChatSettingAndSheetsNeverBecomeSelected) {
    openWindow(QSize(1400, 900));
    // Both drafts are made before the page exists, so finding the saved values afterwards shows
    // that opening the page discarded them.
    container->read(chatSettingProvider).selectDraft(ConversationSortStrategy::unreadThenRecency);
    container->read(displaySettingProvider).selectDraft(AppFontSize::large);
    auto* page = push(new PersonalSettingPage(*container, std::nullopt, home));
    EXPECT_EQ(page->header()->title(), "Profile Setting");
    EXPECT_EQ(page->shownSection(), PersonalSettingSection::chatSetting);
    EXPECT_NE(qobject_cast<ChatSettingSection*>(page->sectionContent()), nullptr);
    EXPECT_TRUE(page->railEntry("chat_setting")->isSelected());
    EXPECT_EQ(container->read(chatSettingProvider).state().draftStrategy,
              ConversationSortStrategy::lastInFirstOut)
        << "opening drops unsaved drafts";
    EXPECT_EQ(container->read(displaySettingProvider).state().draftSize, AppFontSize::defaultSize);
    EXPECT_EQ(texts(page->railEntries()),
              (QStringList{"Interface Setup", "Language", "Display Setting", "Chat Setting",
                           "Notification Sound", "Archived Chat", "Auto Download"}));
    QTest::mouseClick(page->railEntry("interface_setup"), Qt::LeftButton);
    settle();
    // This entry opens a sheet over the page. The rail goes on marking the section whose content
    // lies beneath, so closing the sheet needs no correction.
    EXPECT_FALSE(page->railEntry("interface_setup")->isSelected());
    EXPECT_EQ(page->shownSection(), PersonalSettingSection::chatSetting);
    ASSERT_NE(navigator->currentRoute()->view()->findChild<InterfaceSetupSideSheet*>(), nullptr);
}

TEST_F(SettingsScreensTest, ClosingTheInterfaceSheetDropsThePreview) {
    // A save would be accepted and counted, which gives the zero at the end its meaning.
    acceptSaves();
    openWindow(QSize(1400, 900));
    showInterfaceSetupSideSheet(home, *container);
    settle();
    auto* sheet = navigator->currentRoute()->view()->findChild<InterfaceSetupSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->updateButton()->isEnabled()) << "the saved theme is chosen";
    QTest::mouseClick(sheet->tile(AppInterfaceTheme::dark), Qt::LeftButton);
    // The tap themes the whole interface at once, before anything is saved.
    EXPECT_EQ(container->read(themeModeProvider), AppThemeMode::dark);
    EXPECT_TRUE(sheet->tile(AppInterfaceTheme::dark)->isChecked());
    // The route is popped directly, so the preview has to be undone by the closing itself and not
    // by a button of the sheet.
    navigator->pop();
    settle();
    EXPECT_EQ(container->read(themeModeProvider), AppThemeMode::system);
    EXPECT_EQ(saves(), 0);
}

TEST_F(SettingsScreensTest, TheDisplayPreviewDrawsItsRowsAtTheDraftsSize) {
    openWindow(QSize(1400, 900));
    auto* section = push(new DisplaySettingSection(*container));
    DisplayPreviewPhoneFrame* frame = section->preview()->frame();
    EXPECT_EQ(frame->width(), 320);
    // Measured before the tap, as the row's height is only compared with its own earlier value.
    const int defaultRow = frame->rowHeight();
    QTest::mouseClick(section->content()->card(AppFontSize::extraLarge), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(frame->rowScale(), 1.3);
    EXPECT_GT(frame->rowHeight(), defaultRow);
    EXPECT_TRUE(section->content()->updateButton()->isEnabled());
    // The scale of 1.3 stays inside the preview frame; the rest of the interface waits for a save.
    EXPECT_DOUBLE_EQ(container->read(appTextScalerProvider), 1.0) << "a draft scales nothing";
    // The count is capped from 100 on: 99 is still written out, 100 becomes "99+".
    EXPECT_EQ(DisplayPreviewPhoneFrame::countText(100), "99+");
    EXPECT_EQ(DisplayPreviewPhoneFrame::countText(99), "99");
}

TEST_F(SettingsScreensTest, TheTextSizeGrowsAStyledLabelAndAPaintedFont) {
    openWindow(QSize(800, 600));
    auto* label = new QLabel(QStringLiteral("Sample"), home);
    applyTextStyle(label, appTextTheme(label).bodyMedium);
    const int before = label->font().pixelSize();
    const QFont painted = withTextStyle(QFont(), appTextTheme(label).bodyMedium);
    AppTextScale::instance().setFactor(1.3);
    // The label follows the new factor without being styled again. A base size of 14 pixels, for
    // example, would become qRound(18.2) = 18.
    EXPECT_EQ(label->font().pixelSize(), qRound(before * 1.3));
    // A QFont is a plain value and cannot follow the factor, so code that paints has to ask
    // withTextStyle for a new one.
    EXPECT_EQ(withTextStyle(QFont(), appTextTheme(label).bodyMedium).pixelSize(),
              qRound(painted.pixelSize() * 1.3));
    AppTextScale::instance().setFactor(1.0);
    // The size is worked out from the unscaled base each time. Scaling the current size instead
    // would let rounding errors build up with every change.
    EXPECT_EQ(label->font().pixelSize(), before);
}
