/*
 * Opens the menu of the external conversation card by clicking its pill and follows what each way
 * out of that menu does. The card sits on the home page, while the menu is the content of a modal
 * route on the navigator, so the two have separate lifetimes. The tests cover the menu's placement
 * and entries, the order in which the card's action and the chosen entry run, and a choice made
 * after the card is gone.
 */
#include "switcher_test_support.h"

#include "features/company/presentation/offered/company_page.h"
#include "shared/company_switcher/company_pill.h"
#include "shared/company_switcher/create_company_dashed_button.h"
#include "shared/company_switcher/external_card_user_row.h"
#include "shared/company_switcher/external_conversation_card.h"
#include "shared/company_switcher/external_conversation_menu_card.h"
#include "shared/company_switcher/menu_card_frame.h"

#include "framework/state/provider_container.h"

#include <QPointer>

namespace {

class ExternalConversationCardTest : public SwitcherWidgetTest {
protected:
    // The user is set after start() and before the card is built, so the card and its menu find
    // the name already in the session. mount() makes the card a child of the home page.
    ExternalConversationCard* showCard(std::function<void()> action = {}) {
        storeSession({}, std::nullopt);
        start();
        signInAs(QStringLiteral("Outside Guest"));
        return mount(new ExternalConversationCard(*container, true, std::move(action)),
                     QRect(10, 80, 220, 30));
    }
    ExternalConversationMenuCard* openMenu(ExternalConversationCard* card) {
        click(card->pill());
        return menuCard<ExternalConversationMenuCard>();
    }
};

} // namespace

TEST_F(ExternalConversationCardTest, InvitesToCreateACompanyAndOffersTheProfile) {
    ExternalConversationCard* card = showCard();
    EXPECT_EQ(card->pill()->label(), "Create New Company");
    EXPECT_TRUE(card->pill()->showsApartmentIcon());
    card->setExpanded(false);
    EXPECT_FALSE(card->pill()->findChild<QWidget*>("pillExpanded")->isVisible());

    ExternalConversationMenuCard* menu = openMenu(card);
    ASSERT_TRUE(menu);
    // The widget's geometry includes a shadow margin, trimmed here on the left, top and right. The
    // bottom keeps its margin, since only the width and the top left corner are compared.
    const QRect visible = menu->geometry().adjusted(MenuCardFrame::kShadow, MenuCardFrame::kShadow,
                                                    -MenuCardFrame::kShadow, 0);
    EXPECT_EQ(visible.width(), ExternalConversationMenuCard::kWidth);
    // The pill ends at 80 + 30 = 110 and the menu starts at 100, so the two overlap by 10.
    EXPECT_EQ(visible.topLeft(), QPoint(10, 80 + 30 - 10));
    ASSERT_TRUE(menu->findChild<CreateCompanyDashedButton*>());
    ASSERT_TRUE(menu->findChild<ExternalCardUserRow*>());
    EXPECT_EQ(menu->findChild<ExternalCardUserRow*>()->userName(), "Outside Guest");
}

TEST_F(ExternalConversationCardTest, AChoiceRunsTheActionThenItsEntryAndOutsideDoesNothing) {
    struct Case {
        const char* name;
        std::function<QWidget*(ExternalConversationMenuCard*)> entry;
        int actions;
        QString infoToast;
        bool pushesCompanyPage;
    };
    const Case cases[] = {
        {"create company",
         [](ExternalConversationMenuCard* m) { return m->findChild<CreateCompanyDashedButton*>(); },
         1, QString(), true},
        {"own profile",
         [](ExternalConversationMenuCard* m) { return m->findChild<ExternalCardUserRow*>(); }, 1,
         QString(), false},
        {"click outside", [](ExternalConversationMenuCard*) { return nullptr; }, 0, QString(),
         false},
    };
    for (const Case& k : cases) {
        toasts.shown.clear();
        int actions = 0;
        // Records, from inside the action, whether the company page was already pushed; the final
        // state alone could not show which of the two came first.
        bool pageAtAction = false;
        ExternalConversationCard* card = showCard([&] {
            ++actions;
            pageAtAction = window->navigator->findChild<CompanyPage*>() != nullptr;
        });
        ExternalConversationMenuCard* menu = openMenu(card);
        ASSERT_TRUE(menu) << k.name;
        if (QWidget* entry = k.entry(menu)) {
            click(entry);
        } else {
            // A null entry stands for a click outside: it goes to the modal route's own view at a
            // point far from the card in the top left.
            QTest::mouseClick(window->navigator->currentRoute()->view(), Qt::LeftButton, {},
                              QPoint(1000, 700));
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(menuOpen()) << k.name;
        EXPECT_EQ(actions, k.actions) << k.name;
        EXPECT_FALSE(pageAtAction) << k.name << ": the action runs first";
        EXPECT_EQ(toasts.texts(ToastKind::info),
                  k.infoToast.isEmpty() ? QStringList() : QStringList{k.infoToast})
            << k.name;
        auto* page = window->navigator->findChild<CompanyPage*>();
        EXPECT_EQ(page != nullptr, k.pushesCompanyPage) << k.name;
        if (page) {
            EXPECT_FALSE(page->isRootPage()) << k.name;
        }
        // All cases share one window, so the pushed page and the card must both go before the next
        // case mounts its own.
        window->navigator->popUntilFirst();
        QCoreApplication::processEvents();
        delete card;
    }
}

TEST_F(ExternalConversationCardTest, AResultAfterTheCardLeftTheScreenIsIgnored) {
    int actions = 0;
    QPointer<ExternalConversationCard> card = showCard([&actions] { ++actions; });
    ExternalConversationMenuCard* menu = openMenu(card);
    ASSERT_TRUE(menu);
    // Only the card dies here. The menu belongs to the route and can still be clicked, so its
    // result arrives with nobody left to act on it: no action runs and no page opens.
    delete card.data();
    click(menu->findChild<CreateCompanyDashedButton*>());
    QCoreApplication::processEvents();
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(window->navigator->findChild<CompanyPage*>(), nullptr);
}
