/*
 * Checks the invitation form on two levels: the function that turns a form state into the hint
 * under the email field, and the widget driven by key presses and clicks. In the widget tests the
 * form is built on the fixture's container, so what is typed shows up in f.state().form, and a
 * call on f.notifier() changes what the form shows. Each widget test answers the client list and
 * calls openForm() before it builds the widget, because the later steps read state().form. Lookup
 * replies arrive asynchronously, so spinUntil waits for the state before the widget is checked.
 */
#include "client_invitation_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "features/client_invitation/presentation/pages/invite_client_form.h"
#include "features/client_invitation/presentation/widgets/invite_wizard_stepper.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The host flag and the companies travel side by side under "data", so a reply can name companies
// and still be refused as a member of the host.
QJsonObject formLookup(const QJsonArray& companies, bool hostMember = false) {
    return {{"data", QJsonObject{{"is_host_member", hostMember}, {"companies", companies}}}};
}

// The name follows from the id, so "c1" becomes "Company c1". A linked company still counts as
// found but gets no card to choose.
QJsonObject formCompany(const QString& id, bool linked = false) {
    return {{"id", id}, {"name", "Company " + id}, {"already_linked", linked}};
}

// The rows fix which condition wins when several hold: a malformed address beats a lookup result,
// a lookup error beats a result, and the own-member flag beats both a filled and an empty company
// list.
TEST(InviteEmailHint, FirstMatchingRowDecides) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    // One company that is not linked gives no hint by itself, as the row "some to choose" shows. A
    // hint in another row that reuses it therefore comes from the field that row adds.
    const ClientCompanyLookup open{false, {{"1", "One", false}}};
    struct Case {
        const char* what;
        InviteFormState form;
        // An empty optional means that no hint is expected. The flag in the hint is true where the
        // address is refused or the lookup failed, and false where the lookup worked but left
        // nothing to choose.
        std::optional<InviteEmailHint> hint;
    } const cases[] = {
        {"no lookup", {.email = "a@b.co"}, std::nullopt},
        {"nothing typed", {.email = "  "}, std::nullopt},
        {"not an address, over a lookup",
         {.email = "ann@acme", .lookup = open},
         InviteEmailHint{"Please enter a valid email\nThe domain must end with a dot and an "
                         "ending of at least two letters, as in .com or .online.",
                         true}},
        {"failed lookup over a result",
         {.email = "a@b.co", .lookup = open, .lookupError = "Bad address"},
         InviteEmailHint{"Bad address", true}},
        {"own member",
         {.email = "a@b.co", .lookup = ClientCompanyLookup{true, open.companies}},
         InviteEmailHint{"That address belongs to one of your own members", true}},
        {"own member with nothing found",
         {.email = "a@b.co", .lookup = ClientCompanyLookup{true, {}}},
         InviteEmailHint{"That address belongs to one of your own members", true}},
        {"all linked",
         {.email = "a@b.co", .lookup = ClientCompanyLookup{false, {{"1", "One", true}}}},
         InviteEmailHint{"You already have a link with every company that address leads", false}},
        {"some to choose", {.email = "a@b.co", .lookup = open}, std::nullopt},
        {"none found",
         {.email = "a@b.co", .lookup = ClientCompanyLookup{}},
         InviteEmailHint{"No company found for that address — check the spelling", false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inviteEmailHint(c.form, texts), c.hint) << c.what;
    }
}

// Goes from email to company to terms, and checks at each step which buttons can be used. The
// steps build on each other, so their order cannot be changed.
TEST(InviteClientForm, WalksTheStepsAsTheStateMoves) {
    ClientInvitationFixture f;
    f.answer(kClientList, 200, clientPage({"p1"}));
    f.notifier().openForm();
    InviteClientForm form(f.container);
    form.resize(560, 700);
    form.show();
    EXPECT_FALSE(form.backButton()->isEnabled()) << "greyed on the first step";
    EXPECT_FALSE(form.nextButton()->canPress());
    EXPECT_EQ(form.stepper()->step(), InviteStep::email);

    QTest::keyClicks(form.emailField()->lineEdit(), QStringLiteral("ann@acme.co"));
    EXPECT_EQ(f.state().form->email, QStringLiteral("ann@acme.co"));
    // Return starts the lookup here; the test makes no call to browseCompanies() itself.
    QTest::keyClick(form.emailField()->lineEdit(), Qt::Key_Return);
    f.answer(kClientLookup, 200, formLookup({formCompany("c1", true), formCompany("c2")}));
    // Stops the test if the address never resolves, since the clicks below need an enabled Next
    // button.
    ASSERT_TRUE(spinUntil([&] { return f.state().form->isEmailResolved(); }));
    EXPECT_TRUE(form.hintLabel()->isHidden());
    ASSERT_TRUE(form.nextButton()->canPress());
    form.nextButton()->click();
    EXPECT_EQ(form.stepper()->step(), InviteStep::company);
    EXPECT_TRUE(form.backButton()->isEnabled());

    const QList<QWidget*> cards = form.findChildren<QWidget*>(QStringLiteral("inviteCompanyCard"));
    // Of c1 and c2 only c2 is not linked, so a single card is left and clicking the first one must
    // select c2.
    ASSERT_EQ(cards.size(), 1) << "a linked company is not offered";
    QTest::mouseClick(cards.first(), Qt::LeftButton);
    EXPECT_EQ(f.state().form->selected->id, QStringLiteral("c2"));
    form.nextButton()->click();
    EXPECT_EQ(form.stepper()->step(), InviteStep::terms);
    // On the last step the send button takes the place of Next.
    EXPECT_TRUE(form.nextButton()->isHidden());
    EXPECT_FALSE(form.sendButton()->canPress()) << "terms not in, nothing agreed";
}

// Drives the notifier directly instead of typing, to show that the widget follows a state change
// it did not start.
TEST(InviteClientForm, ShowsTheLookupOutcomeUnderTheField) {
    ClientInvitationFixture f;
    f.answer(kClientList, 200, clientPage({"p1"}));
    f.notifier().openForm();
    InviteClientForm form(f.container);
    form.show();
    f.notifier().setEmail(QStringLiteral("me@host.co"));
    // Started without waiting for its end, because the reply it needs is given on the next line.
    QCoro::Task<void> browsing = f.notifier().browseCompanies();
    f.answer(kClientLookup, 200, formLookup({formCompany("c1")}, true));
    // Waits for the lookup to finish rather than for isEmailResolved(), as this outcome leaves
    // Next disabled.
    ASSERT_TRUE(spinUntil([&] { return !f.state().form->isLookingUp; }));
    EXPECT_FALSE(form.hintLabel()->isHidden());
    EXPECT_EQ(form.hintLabel()->text(),
              QStringLiteral("That address belongs to one of your own members"));
    EXPECT_FALSE(form.nextButton()->canPress());
}

// Each refused text must show its own reason below the common first line, and a valid address
// typed afterwards must remove it.
TEST(InviteClientForm, ARefusedAddressSaysWhyAndALongEndingIsAccepted) {
    ClientInvitationFixture f;
    f.answer(kClientList, 200, clientPage({"p1"}));
    f.notifier().openForm();
    InviteClientForm form(f.container);
    form.resize(560, 700);
    form.show();
    QLineEdit* field = form.emailField()->lineEdit();
    const struct {
        const char* typed;
        const char* reason;
    } refused[] = {
        {"ann", "An email address needs an @, as in name@example.com."},
        {"ann lee@acme.co", "An email address cannot contain spaces."},
        {"ann@acme..co", "A dot cannot start or end a part of the address or follow another dot."},
        {"ann@acme.123", "The domain must end with a dot and an ending of at least two letters, "
                         "as in .com or .online."},
    };
    for (const auto& c : refused) {
        // Without this the next text would be appended to the previous one and could fail for a
        // different reason.
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(form.hintLabel()->isHidden()) << c.typed;
        EXPECT_EQ(form.hintLabel()->text(),
                  QStringLiteral("Please enter a valid email\n") + QString::fromLatin1(c.reason))
            << c.typed;
        EXPECT_FALSE(form.nextButton()->canPress()) << c.typed;
    }
    // Return was pressed once for each refused text, so a count of zero shows that the check runs
    // before the request.
    EXPECT_EQ(f.requestCount(kClientLookup), 0) << "nothing is looked up for a refused text";

    field->clear();
    QTest::keyClicks(field, QStringLiteral("x@shop.online"));
    // The hint goes away on typing alone, before Return is pressed.
    EXPECT_TRUE(form.hintLabel()->isHidden());
    QTest::keyClick(field, Qt::Key_Return);
    f.answer(kClientLookup, 200, formLookup({formCompany("c1")}));
    ASSERT_TRUE(spinUntil([&] { return f.state().form->isEmailResolved(); }));
    EXPECT_TRUE(form.nextButton()->canPress());
}

} // namespace
