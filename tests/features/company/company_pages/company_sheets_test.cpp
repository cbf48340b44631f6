/*
 * Covers the company information sheet, the edit sheet reached from it and the controller that
 * sends a rename. The sheet tests go through real clicks and key presses, then check the request
 * body, the session's current company and whether the sheet closed. The controller tests call
 * updateCompany() directly, to reach cases that the sheet does not offer. Permissions come from
 * the session given to start(), not from the company handed to a sheet.
 */
#include "company_pages_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/overlays/snack_bar.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/company_list/company_edit_side_sheet.h"
#include "features/company/presentation/company_list/company_info_side_sheet.h"
#include "features/company/presentation/company_list/company_update_controller.h"
#include "utils/shared_pref_utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kUpdatePath = QStringLiteral("/company/update-detail/c-1");

// An absent label yields a marker text, so a comparison fails with a readable message instead of a
// null dereference.
QString labelText(const QWidget* root, const char* name) {
    const auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Starts from the session's company c-1 but with no permissions, and sets the role name in both
// places that hold it. Whether editing is offered is therefore decided by the session alone.
Company listedCompany(std::optional<QString> roleName) {
    Company company = CompanyPagesTest::currentCompany({});
    company.ownerName = QStringLiteral("Aung Aung");
    company.ownerEmail = QStringLiteral("owner@example.com");
    company.memberCount = 12;
    company.role->name = roleName;
    company.roleName = roleName;
    return company;
}

} // namespace

class CompanySheetsTest : public CompanyPagesTest {
protected:
    // Returns null if no sheet appeared, so callers assert on the result before using it.
    CompanyInfoSideSheet* openInfo(const Company& company) {
        showCompanyInfoSideSheet(*container_, navigator_.get(), company);
        settle();
        return navigator_->findChild<CompanyInfoSideSheet*>();
    }
    // Takes the user's route through the information sheet's button. Without edit_company that
    // button does not exist, and the result is null.
    CompanyEditSideSheet* openEdit(const Company& company) {
        CompanyInfoSideSheet* info = openInfo(company);
        if (!info) {
            return nullptr;
        }
        auto* edit = info->findChild<CommonButton*>(QStringLiteral("editButton"));
        if (!edit) {
            return nullptr;
        }
        QTest::mouseClick(edit, Qt::LeftButton);
        settle();
        return navigator_->findChild<CompanyEditSideSheet*>();
    }
    // Replaces the text by key events, so the field reacts as it would to a user. Selecting all
    // first is needed because the sheet opens with the current name filled in.
    void setName(CompanyEditSideSheet* sheet, const QString& name) {
        QLineEdit* line = sheet->nameField()->lineEdit();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, name);
    }
};

TEST_F(CompanySheetsTest, InfoSheetShowsTheCompanyAndEditOnlyWithThePermission) {
    struct Case {
        QStringList permissions;
        std::optional<QString> role;
        QString shownRole;
        bool editable;
    };
    // The listed company carries no permissions in either case, so the button's presence follows
    // from the session. An absent role is shown as a dash.
    const Case cases[] = {
        {{"edit_company"}, QStringLiteral("manager"), "Manager", true},
        {{}, std::nullopt, "-", false},
    };
    for (const Case& c : cases) {
        // Set-up and tear-down run once per case because the permissions are fixed when start()
        // builds the container.
        SetUp();
        start(c.permissions);
        CompanyInfoSideSheet* sheet = openInfo(listedCompany(c.role));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(labelText(sheet, "companyName"), "Acme Trading");
        EXPECT_EQ(labelText(sheet, "memberCount"), "12");
        EXPECT_EQ(labelText(sheet, "ownerName"), "Aung Aung");
        EXPECT_EQ(labelText(sheet, "myRole"), c.shownRole);
        EXPECT_EQ(sheet->findChild<CommonButton*>(QStringLiteral("editButton")) != nullptr,
                  c.editable);
        TearDown();
    }
}

TEST_F(CompanySheetsTest, RenamingTheCurrentCompanyUpdatesItAndClosesTheSheet) {
    start({QStringLiteral("edit_company")});
    h_.backend.onJson("POST", kUpdatePath, 200, pagesFixture("company_update_renamed.json"));
    CompanyEditSideSheet* sheet = openEdit(listedCompany(QStringLiteral("manager")));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), "Acme Trading");
    EXPECT_EQ(sheet->emailField()->text(), "owner@example.com");
    EXPECT_FALSE(sheet->emailField()->isEnabled());
    EXPECT_EQ(sheet->roleField()->text(), "Manager");
    // Home plus the edit sheet makes 2; it would be 3 if the information sheet were still
    // underneath.
    EXPECT_EQ(navigator_->depth(), 2) << "the information sheet closed first";

    setName(sheet, QStringLiteral("  Acme Holdings "));
    // The sheet is deleted when it closes, and the guarded pointer turns null at that moment. The
    // plain sheet pointer must not be used after the wait.
    QPointer<CompanyEditSideSheet> guard(sheet);
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    waitFor([&] { return guard.isNull(); }, "the sheet to close");

    const auto requests = h_.backend.requestsTo(kUpdatePath, "POST");
    ASSERT_EQ(requests.size(), 1);
    // The whole object is compared, so the name must be trimmed and no other field may be sent.
    EXPECT_EQ(requests.first().jsonObject(), (QJsonObject{{"name", "Acme Holdings"}}));
    const std::optional<Company> current = container_->read(sessionProvider).state().currentCompany;
    ASSERT_TRUE(current);
    EXPECT_EQ(current->name, "Acme Holdings");
    // The company given to the sheet had no permissions, so finding edit_company here shows that
    // the new name was merged into the session's company instead of the sheet's copy replacing it.
    EXPECT_EQ(current->role->permissions, QStringList{"edit_company"}) << "the role is kept";
    // The rename also has to reach the stored preferences, not just the state in memory.
    const std::optional<QString> stored =
        SharedPrefUtils::instance()->getString(QStringLiteral("current_company"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains("Acme Holdings"));
    const CompanyUpdateState state = container_->read(companyUpdateProvider).state();
    EXPECT_TRUE(state.isSuccess);
    EXPECT_FALSE(state.isUpdating);
}

TEST_F(CompanySheetsTest, RenamingAnotherCompanyLeavesTheCurrentOneAlone) {
    start({QStringLiteral("edit_company")});
    const QString otherPath = QStringLiteral("/company/update-detail/c-2");
    h_.backend.onJson("POST", otherPath, 200,
                      QJsonObject{{"data", QJsonObject{{"id", "c-2"}, {"name", "Beta Two"}}}});
    Company other = listedCompany(QStringLiteral("staff"));
    other.id = QStringLiteral("c-2");
    // The session's company is c-1, so a successful rename of c-2 must leave the session's name
    // untouched.
    auto task = container_->read(companyUpdateProvider).updateCompany("c-2", "Beta Two");
    auto updated = finish(std::move(task));
    ASSERT_TRUE(updated.isDone());
    EXPECT_TRUE(updated.get());
    EXPECT_EQ(container_->read(sessionProvider).state().currentCompany->name, "Acme Trading");
}

TEST_F(CompanySheetsTest, AnEmptyOrRefusedNameShowsASnackBarAndKeepsTheSheetOpen) {
    start({QStringLiteral("edit_company")});
    h_.backend.onJson("POST", kUpdatePath, 422, pagesFixture("company_update_refused_422.json"));
    CompanyEditSideSheet* sheet = openEdit(listedCompany(QStringLiteral("owner")));
    ASSERT_NE(sheet, nullptr);

    // Three blanks trim down to nothing. The check happens before sending, so the log stays empty
    // even though the backend has a reply ready.
    setName(sheet, QStringLiteral("   "));
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(SnackBar::current(sheet), nullptr);
    EXPECT_EQ(SnackBar::current(sheet)->text(), "Company name cannot be empty");
    EXPECT_TRUE(h_.backend.requestsTo(kUpdatePath, "POST").isEmpty());
    // The first snack bar must be gone before the next attempt. Otherwise the wait for the refusal
    // would be met at once by the old message.
    h_.time.advance(SnackBar::kDurationMs);
    settle();
    EXPECT_EQ(SnackBar::current(sheet), nullptr) << "the snack bar goes after 4 s";

    setName(sheet, QStringLiteral("Acme"));
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    waitFor([&] { return SnackBar::current(sheet) != nullptr; }, "the refusal");
    // This text comes from the 422 reply, unlike the earlier message, which the sheet produced
    // itself.
    EXPECT_EQ(SnackBar::current(sheet)->text(), "The name has already been taken.");
    EXPECT_EQ(navigator_->findChild<CompanyEditSideSheet*>(), sheet) << "the sheet stays open";
    EXPECT_EQ(sheet->nameField()->text(), "Acme");
    EXPECT_EQ(container_->read(sessionProvider).state().currentCompany->name, "Acme Trading");
    // The button can be pressed again after a refusal, so the user can correct the name and retry.
    EXPECT_TRUE(sheet->updateButton()->canPress());
}

TEST_F(CompanySheetsTest, ASecondRenameWhileOneIsOutSendsNothing) {
    start({QStringLiteral("edit_company")});
    h_.backend.onJson("POST", kUpdatePath, 200, pagesFixture("company_update_renamed.json"));
    CompanyUpdateController& update = container_->read(companyUpdateProvider);
    // The task starts running as soon as it is created and is held here unfinished. The second
    // call therefore meets an update in progress and returns false without a request.
    TaskResult<bool> first(update.updateCompany("c-1", "Acme Holdings"));
    auto second = finish(update.updateCompany("c-1", "Acme Holdings"));
    ASSERT_TRUE(second.isDone());
    EXPECT_FALSE(second.get());
    // The first rename is unaffected by the rejected one; it completes, and the log holds its
    // single request.
    waitFor([&] { return first.isDone(); }, "the first rename");
    EXPECT_TRUE(first.get());
    EXPECT_EQ(h_.backend.requestsTo(kUpdatePath, "POST").size(), 1);
}
