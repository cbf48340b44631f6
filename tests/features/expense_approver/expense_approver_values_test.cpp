/*
 * Checks the value types of the expense approver feature without network or widgets: enum keys,
 * rows, drafts, amounts and the reading of JSON. Rows and drafts follow different rules of
 * equality, since a row compares its lists in order and a draft compares its ids as multisets, and
 * the qHash of each has to agree with its rule. The JSON tests fix what missing or mistyped input
 * turns into, which is a default or no value rather than an error.
 */
#include "features/expense_approver/data/models/expense_approver_models.h"
#include "features/expense_approver/domain/entities/expense_approver_draft.h"
#include "features/expense_approver/domain/entities/expense_approver_row.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// An empty name is replaced by "Name " plus the id, so option("u1") is called "Name u1". Without
// an e-mail the field stays std::nullopt, which is not the same as an empty text.
ExpenseApproverOption option(const QString& id, const QString& name = {},
                             std::optional<QString> email = std::nullopt) {
    return {id, name.isEmpty() ? QStringLiteral("Name ") + id : name, std::move(email)};
}

ExpenseApproverRow personRow() {
    return {QStringLiteral("c-1"),
            ApproverSubjectType::person,
            {option(QStringLiteral("u1"), {}, QStringLiteral("a@x.test")),
             option(QStringLiteral("u2"))},
            {option(QStringLiteral("d1"))},
            500000,
            2};
}

} // namespace

TEST(ExpenseApproverValues, KeysRoundTripAndUnknownTextsFallBackToTheDefault) {
    EXPECT_EQ(expense_enums::key(ApplyToPending::recompute), "recompute");
    EXPECT_EQ(expense_enums::key(ExpenseApproverStatus::archived), "archived");
    EXPECT_EQ(expense_enums::toString(ApproverSubjectType::person), "ApproverSubjectType.person");
    EXPECT_EQ(expense_enums::toString(ExpenseResolutionMode::ceiling),
              "ExpenseResolutionMode.ceiling");
    for (const auto type : {ApproverSubjectType::position, ApproverSubjectType::person}) {
        EXPECT_EQ(expense_enums::fromKey<ApproverSubjectType>(expense_enums::key(type)), type);
    }
    for (const auto answer :
         {ApplyToPending::none, ApplyToPending::recompute, ApplyToPending::keep}) {
        EXPECT_EQ(expense_enums::fromKey<ApplyToPending>(expense_enums::key(answer)), answer);
    }
    // Keys are matched exactly: "Person" fails on its capital and " keep" on its leading blank, so
    // texts are neither trimmed nor folded before the lookup.
    for (const QString& text : {QString(), QStringLiteral("Person"), QStringLiteral(" keep"),
                                QStringLiteral("ladders")}) {
        EXPECT_EQ(expense_enums::fromKey<ApproverSubjectType>(text), ApproverSubjectType::position)
            << text.toStdString();
        EXPECT_EQ(expense_enums::fromKey<ApplyToPending>(text), ApplyToPending::none);
        EXPECT_EQ(expense_enums::fromKey<ExpenseResolutionMode>(text),
                  ExpenseResolutionMode::ladder);
        EXPECT_EQ(expense_enums::fromKey<ExpenseApproverStatus>(text),
                  ExpenseApproverStatus::active);
    }
}

TEST(ExpenseApproverValues, RowsCompareTheirListsInOrderAndHashAlike) {
    const ExpenseApproverRow row = personRow();
    ExpenseApproverRow same = personRow();
    EXPECT_EQ(row, same);
    EXPECT_EQ(qHash(row), qHash(same));
    EXPECT_EQ(row.toString(), "ExpenseApproverRow(id: c-1, type: person, amount: 500000)");

    struct Case {
        const char* what;
        std::function<void(ExpenseApproverRow&)> change;
    } const cases[] = {
        {"subjects in another order",
         [](ExpenseApproverRow& r) { std::swap(r.subjects[0], r.subjects[1]); }},
        {"a subject's e-mail", [](ExpenseApproverRow& r) { r.subjects[1].email = QString(); }},
        {"subject type",
         [](ExpenseApproverRow& r) { r.subjectType = ApproverSubjectType::position; }},
        {"departments", [](ExpenseApproverRow& r) { r.departments.clear(); }},
        {"sort order", [](ExpenseApproverRow& r) { r.sortOrder = 1; }},
        {"amount", [](ExpenseApproverRow& r) { r.amount = 500001; }},
    };
    // Each case changes one thing in a fresh row. The e-mail case sets an empty QString where u2
    // had std::nullopt, and an optional that holds an empty value does not equal one that holds
    // nothing.
    for (const Case& c : cases) {
        ExpenseApproverRow changed = personRow();
        c.change(changed);
        EXPECT_NE(row, changed) << c.what;
    }
}

TEST(ExpenseApproverValues, DraftsCompareTheirIdsAsMultisets) {
    const auto draft = [](QStringList refs, QStringList departments, std::optional<qint64> amount) {
        return ExpenseApproverDraft{ApproverSubjectType::person, std::move(refs),
                                    std::move(departments), amount};
    };
    // The lists a, a, b and a, b, b have equal length and the same distinct ids, so comparing
    // sizes or sets would call them equal; only the count of each id tells them apart.
    struct Case {
        const char* what;
        ExpenseApproverDraft a;
        ExpenseApproverDraft b;
        bool equal;
    } const cases[] = {
        {"same ids in another order", draft({"a", "b"}, {"d1", "d2"}, 5),
         draft({"b", "a"}, {"d2", "d1"}, 5), true},
        {"a, a, b against a, b, b", draft({"a", "a", "b"}, {}, 5), draft({"a", "b", "b"}, {}, 5),
         false},
        {"a repeat against none", draft({"a", "a"}, {}, 5), draft({"a"}, {}, 5), false},
        {"both without amount", draft({}, {}, std::nullopt), draft({}, {}, std::nullopt), true},
        {"no amount against 0", draft({}, {}, std::nullopt), draft({}, {}, 0), false},
        {"departments differ", draft({"a"}, {"d1"}, 5), draft({"a"}, {"d2"}, 5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        // Equal drafts must hash alike, or lookups in a QHash or QSet would miss them. Unequal
        // drafts may collide, so nothing is asserted about their hashes.
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b)) << c.what;
        }
    }
    ExpenseApproverDraft positions = draft({"a"}, {}, 5);
    positions.subjectType = ApproverSubjectType::position;
    EXPECT_FALSE(positions == draft({"a"}, {}, 5));

    const ExpenseApproverDraft fromRow = ExpenseApproverDraft::fromRow(personRow());
    EXPECT_EQ(fromRow.refIds, QStringList({"u1", "u2"}));
    EXPECT_EQ(fromRow.departmentIds, QStringList({"d1"}));
    EXPECT_EQ(fromRow.amount, 500000);
    // A draft without an amount gives a request with 0. After toRequest the two can no longer be
    // told apart, so a check for a missing amount has to come before it.
    EXPECT_EQ(draft({"a"}, {"d"}, std::nullopt).toRequest().amount, 0);
    // copyWith takes the amount as a callable that returns an optional, so a returned std::nullopt
    // is a new value and clears the 500000 taken from the row.
    EXPECT_EQ(fromRow.copyWith({.amount = [] { return std::optional<qint64>(); }}).amount,
              std::nullopt)
        << "an amount can be set to none";
}

// Numbers and number texts both count, and fractions are cut towards zero: 150000.75 gives 150000
// and -99.9 gives -99. A text may have blanks around it or an exponent, as 1e3 gives 1000. What is
// no number gives std::nullopt and not 0, so the caller can choose a default.
TEST(ExpenseApproverValues, AmountsAreReadLeniently) {
    struct Case {
        QJsonValue value;
        std::optional<qint64> amount;
    } const cases[] = {
        {QJsonValue(150000), 150000},
        {QJsonValue(150000.75), 150000},
        {QJsonValue(-99.9), -99},
        {QJsonValue("150000.75"), 150000},
        {QJsonValue(" 2500000 "), 2500000},
        {QJsonValue("1e3"), 1000},
        {QJsonValue("lots"), std::nullopt},
        {QJsonValue(""), std::nullopt},
        {QJsonValue(true), std::nullopt},
        {QJsonValue(QJsonArray{1}), std::nullopt},
        {QJsonValue(QJsonValue::Null), std::nullopt},
        {QJsonValue(QJsonValue::Undefined), std::nullopt},
        {QJsonValue(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max()},
    };
    // The largest qint64 comes as text and must survive to its last digit. A double holds every
    // whole number exactly only up to 2^53, so such a text cannot be read by way of one.
    for (const Case& c : cases) {
        // QJsonDocument takes an array or an object but no single value, so the value is wrapped
        // to be printed.
        EXPECT_EQ(expenseAmountFromJson(c.value), c.amount)
            << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
    }
    EXPECT_EQ(expenseAmountToPayload(-1500), "-1500");
    EXPECT_EQ(expenseAmountToPayload(0), "0");
}

TEST(ExpenseApproverValues, CardsReadWithDefaultsForMissingOrMistypedKeys) {
    struct Case {
        const char* what;
        QJsonObject json;
        ApproverSubjectType type;
        qsizetype subjects;
        qint64 amount;
        qint64 sortOrder;
    } const cases[] = {
        {"complete",
         {{"id", "c-1"},
          {"subject_type", "person"},
          {"subjects",
           QJsonArray{QJsonObject{{"id", "u1"}, {"name", "Aye"}, {"email", "aye@x.test"}}, 7}},
          {"amount", 500000},
          {"sort_order", 3.9}},
         ApproverSubjectType::person,
         1,
         500000,
         3},
        {"amount as a decimal text",
         {{"amount", "150000.75"}},
         ApproverSubjectType::position,
         0,
         150000,
         0},
        {"amount no number",
         {{"amount", "n/a"}, {"subject_type", "robot"}},
         ApproverSubjectType::position,
         0,
         0,
         0},
        {"subjects as an object",
         {{"subjects", QJsonObject{{"id", "u1"}}}},
         ApproverSubjectType::position,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        const ExpenseApproverRow row = expense_approver_models::rowFromJson(c.json);
        EXPECT_EQ(row.subjectType, c.type) << c.what;
        EXPECT_EQ(row.subjects.size(), c.subjects) << c.what;
        EXPECT_EQ(row.amount, c.amount) << c.what;
        EXPECT_EQ(row.sortOrder, c.sortOrder) << c.what;
        EXPECT_TRUE(row.departments.isEmpty()) << c.what;
    }
    // The first subject is copied out in the same statement, because the row returned by
    // rowFromJson is gone at its end.
    const ExpenseApproverOption read =
        expense_approver_models::rowFromJson(cases[0].json).subjects[0];
    EXPECT_EQ(read,
              option(QStringLiteral("u1"), QStringLiteral("Aye"), QStringLiteral("aye@x.test")));
    EXPECT_EQ(expense_approver_models::optionFromJson({}), (ExpenseApproverOption{}));
}

TEST(ExpenseApproverValues, ChangeLogEntriesKeepOnlyWhatTheHistoryShows) {
    const ExpenseChangeLogEntry full =
        expense_approver_models::changeLogEntryFromJson({{"id", "l-1"},
                                                         {"subject_label", "Finance Manager"},
                                                         {"previous_amount", "100000"},
                                                         {"updated_amount", 250000},
                                                         {"affects_in_flight", true},
                                                         {"created_at", "2026-03-02T08:30:00Z"},
                                                         {"editor_name", "Owner"},
                                                         {"affected_codes", QJsonArray{"WR-1"}}});
    EXPECT_EQ(full.subjectLabel, "Finance Manager");
    EXPECT_EQ(full.previousAmount, 100000);
    EXPECT_EQ(full.updatedAmount, 250000);
    EXPECT_TRUE(full.affectsInFlight);
    ASSERT_TRUE(full.createdAt);
    // The instant is compared in UTC, so the check holds in whatever time zone the test runs; that
    // the entry carries local time is checked apart.
    EXPECT_EQ(full.createdAt->toUTC(),
              QDateTime(QDate(2026, 3, 2), QTime(8, 30), QTimeZone::utc()));
    EXPECT_EQ(full.createdAt->timeSpec(), Qt::LocalTime);

    // A null previous amount stays std::nullopt and does not become 0, which keeps an entry
    // without an earlier amount apart from one that rose from 0.
    const ExpenseChangeLogEntry bare = expense_approver_models::changeLogEntryFromJson(
        {{"created_at", "yesterday"}, {"previous_amount", QJsonValue::Null}});
    EXPECT_EQ(bare.createdAt, std::nullopt);
    EXPECT_EQ(bare.previousAmount, std::nullopt);
    EXPECT_FALSE(bare.affectsInFlight);
}
