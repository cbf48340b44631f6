/*
 * Drives the company switcher sheet: which rows it shows, what a tap on a row or on its cancel
 * pill does, and how refusals are reported. Most tests call open(), which stores a session, starts
 * the container and waits for the rows, and then register the reply for the action before tapping.
 * A confirm dialog stands between the tap and the request. Results are read from the toasts, the
 * recorded requests and the scope controller, whose reset count shows whether a logout or switch
 * went through.
 */
#include "company_state_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/company/presentation/company_switcher_dialog.h"
#include "features/company/presentation/current_company_providers.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

const QString switcherListPath = QStringLiteral("/company/list");

// An index past the end of "data" gives an empty object, and so a company without an id.
Company fromFixture(const char* name, int index) {
    return Company::fromJson(stateFixture(name)["data"][index].toObject());
}

class CompanySwitcherTest : public CompanyStateTest {
protected:
    // Screens go before the container they watch.
    void TearDown() override {
        windowHolder.reset();
        QCoreApplication::processEvents();
        CompanyStateTest::TearDown();
    }

    // Opens the switcher over a session on Acme whose list is `listFixture`.
    QWidget* open(const char* listFixture) {
        // Just the first company is stored, so a row for another one can only come from the
        // fetched list.
        storeSession({fromFixture(listFixture, 0)}, fromFixture(listFixture, 0));
        start();
        // The reply must be ready before the sheet is shown, since showing it needs the list.
        api.backend.onJson("GET", switcherListPath, 200, stateFixture(listFixture));
        // The result is kept in a member so that it lives on after open() returns.
        sheet_.emplace(CompanySwitcherDialog::show(*container, window.home));
        QWidget* body = nullptr;
        // The sheet can be there before its rows, so both are awaited. If the sheet never appears,
        // null is returned, which is why callers assert on the body.
        spinUntil([&] {
            body = window.navigator->findChild<QWidget*>(QStringLiteral("companySwitcher"));
            return body && body->findChild<QFrame*>(QStringLiteral("companyRows"));
        });
        return body;
    }
    QWidget* row(QWidget* body, const QString& id) {
        // Rows share one object name, so the companyId property tells them apart. An id without a
        // row gives null.
        for (QWidget* r : body->findChildren<QWidget*>(QStringLiteral("companyRow"))) {
            if (r->property("companyId").toString() == id) {
                return r;
            }
        }
        return nullptr;
    }
    // Null when the top route is not modal or holds other content, so tests use this both to wait
    // for a confirm dialog and to show that none is open.
    CommonConfirmDialog* dialog() const {
        auto* route = qobject_cast<ModalRoute*>(window.navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    bool sheetOpen() const {
        return window.navigator->findChild<QWidget*>(QStringLiteral("companySwitcher")) != nullptr;
    }
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // The holder has to be declared before the reference that is bound to its content.
    std::unique_ptr<TestWindow> windowHolder = std::make_unique<TestWindow>();
    TestWindow& window = *windowHolder;
    std::optional<TaskResult<void>> sheet_;
};

} // namespace

TEST_F(CompanySwitcherTest, ShowsCompaniesWithTheCurrentCheckedAndThePendingPill) {
    QWidget* body = open("company_list_pending.json");
    ASSERT_TRUE(body);
    QWidget* current = row(body, "c-1");
    QWidget* pending = row(body, "c-3");
    // Both rows are used through their pointers below, so a missing one must stop the test here.
    ASSERT_TRUE(current && pending);
    EXPECT_TRUE(current->findChild<QWidget*>("currentCheck"));
    EXPECT_FALSE(current->findChild<QWidget*>("switchBadge"));
    EXPECT_FALSE(current->findChild<QWidget*>("cancelPill"));
    EXPECT_TRUE(pending->findChild<QWidget*>("switchBadge"));
    EXPECT_TRUE(pending->findChild<QWidget*>("cancelPill"));
    EXPECT_EQ(pending->findChild<QLabel*>("companyName")->text(), "Pending Co");
    // Collects the text of the labels at every depth of the sheet, so the checks below do not
    // depend on the layout.
    const QStringList labels = [&] {
        QStringList texts;
        for (QLabel* label : body->findChildren<QLabel*>()) {
            texts << label->text();
        }
        return texts;
    }();
    EXPECT_TRUE(labels.contains("Company List"));
    EXPECT_TRUE(labels.contains("Choose a company to continue."));
    EXPECT_TRUE(labels.contains("Logout"));
}

TEST_F(CompanySwitcherTest, TappingTheCurrentCompanyOnlyClosesTheSheet) {
    QWidget* body = open("company_list.json");
    ASSERT_TRUE(body);
    tap(row(body, "c-1"));
    ASSERT_TRUE(spinUntil([&] { return !sheetOpen(); }));
    EXPECT_EQ(dialog(), nullptr);
    // The session is already on c-1, so the tap needs neither a confirm dialog nor a request.
    EXPECT_TRUE(api.backend.requestsTo("/company/switch").isEmpty());
}

TEST_F(CompanySwitcherTest, ARefusedSwitchRemovesTheProgressAndShowsTheError) {
    QWidget* body = open("company_list.json");
    ASSERT_TRUE(body);
    // Registered before the tap, because confirming sends the request.
    api.backend.onJson("POST", "/company/switch", 422, stateFixture("switch_refused_422.json"));
    tap(row(body, "c-2"));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->titleLabel()->text(), "Switch Company");
    EXPECT_EQ(dialog()->messageLabel()->text(), "Switch to \"Beta\"?");
    tap(dialog()->confirmButton());

    ASSERT_TRUE(spinUntil([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"You are not a member of this company"});
    EXPECT_EQ(api.backend.requestsTo("/company/switch", "POST").size(), 1);
    EXPECT_FALSE(sheetOpen());
    // The toast may come before the progress cover is gone, so its removal gets a wait of its own.
    EXPECT_TRUE(spinUntil(
        [&] { return window.navigator->findChild<QWidget*>("blockingProgress") == nullptr; }));
    // A scope reset can be queued in the event loop. Running the queue first gives a wrong reset
    // the chance to show before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(scope->resets, 0);
    EXPECT_EQ(container->read(currentCompanyProvider)->id, "c-1");
}

TEST_F(CompanySwitcherTest, CancellingAPendingRegistrationLogsOutOnSuccess) {
    QWidget* body = open("company_list_pending.json");
    ASSERT_TRUE(body);
    api.backend.onJson("DELETE", "/company/c-3", 200, stateFixture("cancel_registration.json"));
    // The pill sits inside the row but acts on its own: it asks about cancelling, while a tap on
    // another company's row asks about switching.
    tap(row(body, "c-3")->findChild<QWidget*>("cancelPill"));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->messageLabel()->text(),
              "Are you sure you want to cancel your registration in \"Pending Co\"? This action "
              "cannot be undone.");
    tap(dialog()->confirmButton());

    // The harness replaces the use case that ends a session with null, so the scope reset is the
    // sign of the logout.
    ASSERT_TRUE(spinUntil([&] { return scope->resets == 1; }));
    EXPECT_EQ(api.backend.requestsTo("/company/c-3", "DELETE").size(), 1);
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Registration cancelled successfully"});
}

TEST_F(CompanySwitcherTest, AFailedCancellationShowsTheErrorAndStaysSignedIn) {
    QWidget* body = open("company_list_pending.json");
    ASSERT_TRUE(body);
    api.backend.onJson("DELETE", "/company/c-3", 422, stateFixture("cancel_refused_422.json"));
    tap(row(body, "c-3")->findChild<QWidget*>("cancelPill"));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    tap(dialog()->confirmButton());

    ASSERT_TRUE(spinUntil([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error),
              QStringList{"Registration can no longer be cancelled"});
    // As with a refused switch, queued work runs before the test claims that no reset took place.
    QCoreApplication::processEvents();
    EXPECT_EQ(scope->resets, 0);
    // The pill is offered again.
    ASSERT_TRUE(spinUntil([&] {
        // The row is looked up again on each round because the list may have been rebuilt, which
        // would leave an older pointer dangling.
        QWidget* r = row(body, "c-3");
        QWidget* pill = r ? r->findChild<QWidget*>("cancelPill") : nullptr;
        // A widget with this attribute lets mouse events pass through, so the pill can be pressed
        // again once the attribute is off.
        return pill && !pill->testAttribute(Qt::WA_TransparentForMouseEvents);
    }));
}

TEST_F(CompanySwitcherTest, AnEmptyListSaysNoData) {
    // open() does not fit here: it stores a company and waits for rows, and an empty list shows a
    // label in their place.
    storeSession({}, std::nullopt);
    start();
    api.backend.onJson("GET", switcherListPath, 200, QJsonObject{{"data", QJsonArray{}}});
    sheet_.emplace(CompanySwitcherDialog::show(*container, window.home));
    ASSERT_TRUE(spinUntil(
        [&] { return window.navigator->findChild<QLabel*>(QStringLiteral("companyListEmpty")); }));
    EXPECT_EQ(window.navigator->findChild<QLabel*>("companyListEmpty")->text(), "No data");
}
