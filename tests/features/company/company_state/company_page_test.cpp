/*
 * Drives the company creation page with simulated mouse and key events and checks what reaches the
 * backend, the toasts, the session and the stored preferences. The tests open the page over a
 * signed-in session without a company, show the form, type a name and press Confirm. The reply to
 * the POST has to be registered before that press. It arrives asynchronously, so spinUntil waits
 * for a visible effect before the results are read.
 */
#include "company_state_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/company_controller.h"
#include "features/company/presentation/offered/company_page.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString registerPath = QStringLiteral("/company/register");

class CompanyPageTest : public CompanyStateTest {
protected:
    // The page was built with a reference to the container, so the window goes first, then queued
    // events run, and the base class drops the container last.
    void TearDown() override {
        windowHolder.reset();
        QCoreApplication::processEvents();
        CompanyStateTest::TearDown();
    }
    // A signed-in user without a company, and the page over the window's home.
    CompanyPage* openPage(bool isRootPage) {
        // The session has to be stored before start(), which restores it from there.
        storeSession({}, std::nullopt);
        start();
        auto* page = new CompanyPage(*container, isRootPage);
        window.navigator->push(new PageRoute(page));
        QCoreApplication::processEvents();
        return page;
    }
    // Gives null when the page has no such child; a hidden button is still found.
    static CommonButton* button(CompanyPage* page, const char* name) {
        return page->findChild<CommonButton*>(QLatin1String(name));
    }
    static void typeName(CompanyPage* page, const QString& text) {
        QLineEdit* edit = page->findChild<CommonTextField*>("companyNameField")->lineEdit();
        // Selecting and deleting the old text first lets a test call this twice, the second name
        // replacing the first.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Members are initialised in the order of declaration, so the holder must stand before the
    // reference. The reference is dead once TearDown has reset the holder.
    std::unique_ptr<TestWindow> windowHolder = std::make_unique<TestWindow>();
    TestWindow& window = *windowHolder;
};

} // namespace

TEST_F(CompanyPageTest, CreatingOnTheRootPageHandsTheCompanyToTheSession) {
    CompanyPage* page = openPage(true);
    EXPECT_FALSE(page->isFormShown());
    EXPECT_EQ(page->findChild<QWidget*>("companyPageBack"), nullptr);
    QTest::mouseClick(button(page, "createCompanyButton"), Qt::LeftButton);
    ASSERT_TRUE(page->isFormShown());

    typeName(page, "   ");
    EXPECT_FALSE(button(page, "confirmCompanyButton")->isVisible()) << "blanks offer no Confirm";
    typeName(page, "  Gamma  ");
    ASSERT_TRUE(button(page, "confirmCompanyButton")->isVisible());

    api.backend.onJson("POST", registerPath, 200, stateFixture("company_register.json"));
    QTest::mouseClick(button(page, "confirmCompanyButton"), Qt::LeftButton);
    // Waiting for a toast of any kind ends the wait on a failure too, and the checks below then
    // tell which kind came.
    ASSERT_TRUE(spinUntil([&] { return !toasts.shown.empty(); }));

    const auto requests = api.backend.requestsTo(registerPath, "POST");
    ASSERT_EQ(requests.size(), 1);
    // The field held "  Gamma  "; the name is sent without the blanks around it.
    EXPECT_EQ(requests[0].jsonObject().value("name").toString(), "Gamma");
    EXPECT_EQ(toasts.texts(ToastKind::success),
              QStringList{"Company \"Gamma\" created successfully!"});
    const SessionState& session = container->read(sessionProvider).state();
    EXPECT_TRUE(session.hasCompany);
    ASSERT_TRUE(session.currentCompany.has_value());
    // The user typed only a name, so this id has to come from the reply.
    EXPECT_EQ(session.currentCompany->id, "c-9");
    EXPECT_EQ(storedString("has_company"), "true");
    EXPECT_TRUE(storedString("current_company").contains("\"c-9\""));
    // The root page stays; the root screen moves on from the session.
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->isFormShown());
}

TEST_F(CompanyPageTest, AReplyWithoutTheCompanyIdIsAFailureAndStoresNothing) {
    CompanyPage* page = openPage(true);
    QTest::mouseClick(button(page, "createCompanyButton"), Qt::LeftButton);
    typeName(page, "Gamma");
    // The status is 200, so it is the content of the reply, not an HTTP error, that must make the
    // creation fail.
    api.backend.onJson("POST", registerPath, 200, stateFixture("company_register_without_id.json"));
    QTest::mouseClick(button(page, "confirmCompanyButton"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !toasts.shown.empty(); }));

    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Failed to create company"});
    EXPECT_TRUE(toasts.texts(ToastKind::success).isEmpty());
    const SessionState& session = container->read(sessionProvider).state();
    EXPECT_FALSE(session.hasCompany);
    EXPECT_TRUE(session.companies.isEmpty());
    // This is the value storeSession wrote for an empty company list; the failed creation has not
    // touched it.
    EXPECT_EQ(storedString("has_company"), "false");
    EXPECT_TRUE(page->isFormShown()) << "the form and the name stay for another try";
    EXPECT_EQ(page->findChild<CommonTextField*>("companyNameField")->text(), "Gamma");
}

TEST_F(CompanyPageTest, APushedPagePopsAfterCreatingAndHasABackButton) {
    // Popping may delete the page, and a QPointer then turns null where a plain pointer would
    // dangle.
    QPointer<CompanyPage> page = openPage(false);
    EXPECT_NE(page->findChild<QWidget*>("companyPageBack"), nullptr);
    QTest::mouseClick(button(page, "createCompanyButton"), Qt::LeftButton);
    // The toast names the company as typed (each test's toasts share one de-duplication).
    typeName(page, "Gamma Labs");
    api.backend.onJson("POST", registerPath, 200, stateFixture("company_register.json"));
    QTest::mouseClick(button(page, "confirmCompanyButton"), Qt::LeftButton);

    // A deleted page and a hidden one both count as popped.
    ASSERT_TRUE(spinUntil([&] { return !page || !page->isVisible(); }));
    EXPECT_EQ(toasts.texts(ToastKind::success),
              QStringList{"Company \"Gamma Labs\" created successfully!"});
    EXPECT_EQ(container->read(sessionProvider).state().currentCompany->id, "c-9");
}

TEST_F(CompanyPageTest, ASecondCreationWhileOneIsOutSendsNothing) {
    CompanyPage* page = openPage(true);
    QTest::mouseClick(button(page, "createCompanyButton"), Qt::LeftButton);
    typeName(page, "Gamma Works");
    api.backend.onJson("POST", registerPath, 200, stateFixture("company_register.json"));
    CommonButton* confirm = button(page, "confirmCompanyButton");
    // Nothing waits for the reply after this click, so the attempts below come while the first
    // creation is meant to be out.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_FALSE(confirm->canPress());
    // Enter in the field and a direct call meet the running creation.
    QTest::keyClick(page->findChild<CommonTextField*>("companyNameField")->lineEdit(),
                    Qt::Key_Return);
    // This call goes past the page and its disabled button, so it shows that the controller itself
    // turns down a second creation. It ends as a failure and does not share the result of the
    // first.
    auto again = finish(container->read(companyControllerProvider).createCompany("Gamma Works"));
    ASSERT_TRUE(again.isDone());
    EXPECT_TRUE(again.get().isFailure());
    // The first creation has to land before the count is taken; the count of one then covers the
    // click, the Return key and the direct call.
    ASSERT_TRUE(spinUntil([&] { return container->read(sessionProvider).state().hasCompany; }));
    EXPECT_EQ(api.backend.requestsTo(registerPath, "POST").size(), 1);
}
