/*
 * Hand-built invitations go into the table and the card, and the tests read back the cells,
 * actions and labels that come out, with no backend involved. Both widgets take their callbacks
 * from a HandlerLog, so a tapped action ends up as a line of text that can be compared. The
 * stepper's geometry and the avatar's initial come from functions called on the class, so those
 * are checked as plain values, and a widget is built only where state, size or painting matters.
 * Loops that need a widget build a new one for each case, so no case sees what another left
 * behind.
 */
#include "common_widget/decor/row_action_disc.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_header_view.h"
#include "common_widget/tables/table_rows_model.h"
#include "features/client_invitation/presentation/widgets/client_initial_avatar.h"
#include "features/client_invitation/presentation/widgets/client_invitation_table.h"
#include "features/client_invitation/presentation/widgets/invite_wizard_stepper.h"
#include "utils/format/util_date_time_parser.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Status = ClientInvitationStatus;
using RungState = InviteWizardStepper::RungState;

ClientInvitation invitation(const QString& id, Status status,
                            std::optional<QDateTime> approvedAt = std::nullopt) {
    ClientInvitation row;
    row.id = id;
    row.name = QStringLiteral("Company ") + id;
    row.email = id + QStringLiteral("@client.co");
    row.status = status;
    // Epoch 0 in local time gives each row a fixed creation date. The test that reads the date
    // cell formats the same instant, so its result does not depend on the machine's time zone.
    row.createdAt = QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
    row.approvedAt = approvedAt;
    return row;
}

// The lambdas capture `this`, so a log must stay in place and outlive the widget that holds its
// handlers. The tests declare it before the widget, which destroys it after.
struct HandlerLog {
    QStringList calls;
    ClientInvitationRowHandlers handlers(std::optional<QString> resending = std::nullopt,
                                         std::optional<QString> revoking = std::nullopt) {
        // Aggregate initialisation goes by position: resend, revoke, view, then the id being
        // resent and the id being revoked. Swapping two callbacks would still compile, because
        // they share one signature.
        return {[this](const ClientInvitation& i) { calls << "resend " + i.id; },
                [this](const ClientInvitation& i) { calls << "revoke " + i.id; },
                [this](const ClientInvitation& i) { calls << "view " + i.id; }, resending,
                revoking};
    }
};

TEST(ClientInvitationTable, ColumnsAndWeightsFollowTheTab) {
    struct Case {
        Status tab;
        QStringList titles;
        QList<int> weights;
    } const cases[] = {
        {Status::revoked,
         {"No.", "Date", "Company Name", "Email", "Status"},
         {60, 220, 360, 240, 199}},
        {Status::invited,
         {"No.", "Date", "Company Name", "Email", "Status", "Action"},
         {60, 180, 300, 200, 155, 153}},
        {Status::approved,
         {"No.", "Date", "Company Name", "Email", "Status", "Action"},
         {60, 180, 300, 200, 155, 153}},
    };
    for (const Case& c : cases) {
        HandlerLog log;
        ClientInvitationTable table;
        table.setRows({invitation("a", c.tab)}, c.tab, log.handlers());
        // Column widths come from a real layout, so the table needs a size, has to be shown and
        // must have its events processed before columnWidths() is read.
        table.resize(1200, 400);
        table.show();
        QApplication::processEvents();
        const QList<int> widths = table.table()->columnWidths();
        // A count mismatch has to stop the test here, since the loop below indexes titles and
        // weights by column.
        ASSERT_EQ(widths.size(), c.titles.size());
        const int totalWidth = std::accumulate(widths.begin(), widths.end(), 0);
        const int totalWeight = std::accumulate(c.weights.begin(), c.weights.end(), 0);
        for (int i = 0; i < widths.size(); ++i) {
            EXPECT_EQ(table.table()->header()->shownTitle(i).toLower(), c.titles[i].toLower());
            // Each column should get its share of the actual total. The revoked weights add up to
            // 1079, so over a total of 1200 the first column would be 60 * 1200 / 1079, about
            // 66.7. The tolerance of 2 leaves room for whole-pixel rounding.
            EXPECT_NEAR(widths[i], double(c.weights[i]) * totalWidth / totalWeight, 2.0)
                << c.titles[i].toStdString();
        }
    }
}

TEST(ClientInvitationTable, RowsCountFromOneAndShowTheirDateAndActions) {
    const QDateTime accepted(QDate(2026, 5, 6), QTime(14, 5));
    HandlerLog log;
    ClientInvitationTable table;
    // A second page: numbering still starts at 1.
    table.setRows({invitation("p31", Status::invited), invitation("p32", Status::invited),
                   invitation("a1", Status::approved, accepted)},
                  Status::invited, log.handlers(QStringLiteral("p32")));
    TableRowsModel* rows = table.table()->view()->rows();
    EXPECT_EQ(rows->cell(0, 0)->text, QStringLiteral("1"));
    EXPECT_EQ(rows->cell(2, 0)->text, QStringLiteral("3"));
    EXPECT_EQ(rows->cell(0, 1)->text, UtilDateTimeParser::formatDateWithAmPm(
                                          QDateTime::fromMSecsSinceEpoch(0).toLocalTime()));
    // The approved row shows its acceptance time, where the invited row above falls back to its
    // creation time.
    EXPECT_EQ(rows->cell(2, 1)->text, UtilDateTimeParser::formatDateWithAmPm(accepted));
    EXPECT_EQ(rows->cell(0, 2)->text, QStringLiteral("Company p31"));
    EXPECT_EQ(rows->cell(0, 4)->text, QStringLiteral("Pending"));
    // The status text follows the row's own status: this row sits in a table set up for the
    // invited tab and still reads as accepted.
    EXPECT_EQ(rows->cell(2, 4)->text, QStringLiteral("Accepted"));

    // Invited rows carry resend at index 0 and revoke at index 1, while the approved row has the
    // single view action. The size checks come first because the lines after them index into the
    // list.
    ASSERT_EQ(rows->cell(0, 5)->actions.size(), 2);
    EXPECT_FALSE(rows->cell(0, 5)->actions[0].isLoading);
    EXPECT_TRUE(rows->cell(1, 5)->actions[0].isLoading) << "only the resending row spins";
    EXPECT_FALSE(rows->cell(1, 5)->actions[1].isLoading);
    ASSERT_EQ(rows->cell(2, 5)->actions.size(), 1);
    EXPECT_EQ(rows->cell(2, 5)->actions[0].tooltip, QStringLiteral("View Detail"));
    // Tapping on two different rows shows that each action is bound to its own row's invitation:
    // p31 is logged for the revoke and a1 for the view.
    rows->cell(0, 5)->actions[1].onTap();
    rows->cell(2, 5)->actions[0].onTap();
    EXPECT_EQ(log.calls, (QStringList{"revoke p31", "view a1"}));
}

TEST(ClientInvitationCard, ActionsFollowTheInvitationsOwnStatus) {
    struct Case {
        Status status;
        QStringList tooltips;
    } const cases[] = {
        {Status::invited, {"Resend", "Cancel Mail"}},
        {Status::approved, {"View Detail"}},
        {Status::revoked, {}},
    };
    for (const Case& c : cases) {
        HandlerLog log;
        ClientInvitationCard card(invitation("x", c.status), log.handlers());
        // A revoked invitation has no action row at all, not an empty one, so the accessor gives
        // null and the case ends before anything dereferences it.
        if (c.tooltips.isEmpty()) {
            EXPECT_EQ(card.actions(), nullptr);
            continue;
        }
        ASSERT_NE(card.actions(), nullptr);
        QStringList tooltips;
        for (RowActionDisc* disc : card.actions()->discs()) {
            tooltips << disc->toolTip();
        }
        EXPECT_EQ(tooltips, c.tooltips);
        const QList<QLabel*> labels = card.findChildren<QLabel*>();
        const bool namesCompany = std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
            return label->text() == QStringLiteral("Company x");
        });
        EXPECT_TRUE(namesCompany);
    }
}

TEST(InviteWizardStepper, MarkersShareTheWidthUpTo158AndCentre) {
    struct Case {
        qreal available;
        qreal rungWidth;
        qreal left;
    } const cases[] = {{300, 100, 0}, {600, 158, 63}, {474, 158, 0}};
    // Three markers split the width evenly until each reaches 158, and the rest becomes equal side
    // margins. At 300 each gets 100. At 600 they take 3 * 158 = 474, leaving 126, so the first
    // starts at 63. At 474 the cap is met exactly with no margin.
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            const QRectF rung = InviteWizardStepper::rungRect(i, c.available);
            EXPECT_DOUBLE_EQ(rung.width(), c.rungWidth);
            EXPECT_DOUBLE_EQ(rung.left(), c.left + i * c.rungWidth);
        }
        // The bar runs from one marker's centre to the next: at 600 that is from 63 + 79 = 142 to
        // 300. Its vertical middle is 13.15 + 3.7 / 2 = 15.
        const QRectF bar = InviteWizardStepper::connectorRect(0, c.available);
        EXPECT_DOUBLE_EQ(bar.left(), InviteWizardStepper::rungRect(0, c.available).center().x());
        EXPECT_DOUBLE_EQ(bar.right(), InviteWizardStepper::rungRect(1, c.available).center().x());
        EXPECT_DOUBLE_EQ(bar.top(), 13.15);
        EXPECT_DOUBLE_EQ(bar.height(), 3.7);
    }
}

TEST(InviteWizardStepper, MarkerStatesFollowTheStep) {
    struct Case {
        InviteStep step;
        RungState states[3];
    } const cases[] = {
        {InviteStep::email, {RungState::current, RungState::upcoming, RungState::upcoming}},
        {InviteStep::company, {RungState::done, RungState::current, RungState::upcoming}},
        {InviteStep::terms, {RungState::done, RungState::done, RungState::current}},
    };
    for (const Case& c : cases) {
        InviteWizardStepper stepper(c.step);
        for (int i = 0; i < 3; ++i) {
            // Markers before the step are done, the one at the step is current and later ones are
            // upcoming.
            EXPECT_EQ(stepper.stateOf(i), c.states[i]) << int(c.step) << " marker " << i;
        }
        // grab() renders the widget, so the paint code runs once for each step. Only a non-null
        // pixmap is required, not particular pixels.
        stepper.resize(600, stepper.sizeHint().height());
        EXPECT_FALSE(stepper.grab().isNull());
    }
}

// Leading spaces are skipped and a Latin letter is upper-cased. The initial may span several code
// points, so taking one QChar would cut some of these names in the middle of a character. A null
// name gives an empty initial.
TEST(ClientInitialAvatar, KeepsTheFirstCharacterAsAReaderSeesIt) {
    struct Case {
        QString name;
        QString initial;
    } const cases[] = {
        {QStringLiteral("acme"), QStringLiteral("A")},
        {QStringLiteral("  zed"), QStringLiteral("Z")},
        {QString::fromUtf8("\xF0\x9F\x98\x80 Smile Co"), QString::fromUtf8("\xF0\x9F\x98\x80")},
        {QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB Dev"),
         QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB")},
        {QString::fromUtf8("မြန်မာ"), QString::fromUtf8("မြ")},
        {QString::fromUtf8("မ္ဘာ"), QString::fromUtf8("မ္ဘာ")},
        {QString::fromUtf8("ကျော်ကြား"), QString::fromUtf8("ကျော်")},
        {QString::fromUtf8("e\xCC\x81tude"), QString::fromUtf8("E\xCC\x81")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientInitialAvatar::initialOf(c.name), c.initial) << c.name.toStdString();
    }
    // The braces matter: with parentheses around QString() this line would declare a function
    // instead of an avatar.
    ClientInitialAvatar empty{QString()};
    EXPECT_TRUE(empty.initial().isEmpty());
    EXPECT_EQ(empty.size(), QSize(80, 80));
}

} // namespace
