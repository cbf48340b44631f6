/*
 * Checks the value type that describes a request for a task list: the parameters it produces, the
 * copies it makes for another page or lane, and its equality and hash. Copies of a query with its
 * filters set are changed and compared with the original, so a field lost in a copy, a comparison
 * or the hash shows up. Parameters are compared as key=value texts in the order they were
 * produced, which makes that order part of what is checked.
 */
#include "features/task/domain/entities/task_query.h"
#include "pinned_local_zone.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Lane = WorkRequestBoardStatus;
using Parameters = QList<QPair<QString, QVariant>>;

// Every filter set, the assignee among them.
TaskQuery filtered(TaskScope scope) {
    TaskQuery query;
    query.scope = scope;
    query.boardStatus = Lane::ongoing;
    // The expected parameter keeps these blanks: the search text is sent untrimmed.
    query.search = QStringLiteral("  printer & toner ");
    query.createdBy = QStringLiteral("u-3");
    query.assigneeId = QStringLiteral("u-7");
    query.priority = TaskPriority::urgent;
    query.createdFrom = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    query.createdTo = QDateTime(QDate(2026, 12, 31), QTime(23, 30));
    query.lanes = {TaskLane::external};
    // Not the first page, so that a copy which goes back to page 1 can be told from one that keeps
    // its page.
    query.page = 3;
    return query;
}

// QVariant compares 1 and "1" alike; the table means the values as the wire writes them.
QStringList wireForm(const Parameters& parameters) {
    // Lists get brackets, so a list of one, [internal], cannot be mistaken for the plain text
    // internal.
    QStringList pairs;
    for (const auto& [key, value] : parameters) {
        pairs.append(
            key + QLatin1Char('=') +
            (value.typeId() == QMetaType::QStringList
                 ? QLatin1Char('[') + value.toStringList().join(QLatin1Char(',')) + QLatin1Char(']')
                 : value.toString()));
    }
    return pairs;
}

TEST(TaskQuery, QueryParametersFollowTheTenSteps) {
    // Any zone: a creation date is sent as its calendar date, not converted.
    PinnedLocalZone zone("Pacific/Kiritimati");
    // A default query is expected to mean the mine scope, page 1 and 30 rows per page, so the
    // variants below set just what their case is about.
    TaskQuery minePage2;
    minePage2.page = 2;
    TaskQuery mineWithAssignee;
    mineWithAssignee.assigneeId = QStringLiteral("u-7");
    // The same assignee under the other scope: mine leaves it out, createdByMe sends it as
    // assignee_id.
    TaskQuery createdWithAssignee = mineWithAssignee;
    createdWithAssignee.scope = TaskScope::createdByMe;
    TaskQuery bothLanes;
    // Both lanes together send the same parameters as no lane at all; one lane alone is sent.
    bothLanes.lanes = {TaskLane::internal, TaskLane::external};
    TaskQuery internalOnly;
    internalOnly.lanes = {TaskLane::internal};
    TaskQuery emptyTexts;
    // An optional that holds an empty text is not the same as one without a value, yet neither
    // adds a parameter.
    emptyTexts.search = QString();
    emptyTexts.createdBy = QString();

    struct Case {
        const char* what;
        TaskQuery query;
        QStringList expected;
    } const cases[] = {
        {"mine at page 2 without filters", minePage2, {"mine=1", "page=2", "per_page=30"}},
        {"mine ignores the assignee", mineWithAssignee, {"mine=1", "page=1", "per_page=30"}},
        {"createdByMe sends the assignee",
         createdWithAssignee,
         {"created_by_me=1", "page=1", "per_page=30", "assignee_id=u-7"}},
        {"both lanes send no lane", bothLanes, {"mine=1", "page=1", "per_page=30"}},
        {"one lane is a list of one",
         internalOnly,
         {"mine=1", "page=1", "per_page=30", "lane[]=[internal]"}},
        {"empty texts are not sent", emptyTexts, {"mine=1", "page=1", "per_page=30"}},
        {"every filter of createdByMe",
         filtered(TaskScope::createdByMe),
         {"created_by_me=1", "page=3", "per_page=30", "board_status=ongoing",
          "search=  printer & toner ", "created_by=u-3", "assignee_id=u-7", "priority=urgent",
          "created_from=2026-01-01", "created_to=2026-12-31", "lane[]=[external]"}},
        {"every filter of mine",
         filtered(TaskScope::mine),
         {"mine=1", "page=3", "per_page=30", "board_status=ongoing", "search=  printer & toner ",
          "created_by=u-3", "priority=urgent", "created_from=2026-01-01", "created_to=2026-12-31",
          "lane[]=[external]"}},
    };
    // At UTC+14, midnight on 1 January 2026 is 10:00 on 31 December 2025 in UTC, so a conversion
    // would show up here as created_from=2025-12-31.
    for (const Case& c : cases) {
        EXPECT_EQ(wireForm(c.query.toQueryParameters()), c.expected) << c.what;
    }
    // The lane goes as a list, which the HTTP layer writes as "lane[]=external".
    const Parameters parameters = internalOnly.toQueryParameters();
    // The lane is the last parameter produced, hence last().
    EXPECT_EQ(parameters.last().second.typeId(), QMetaType::QStringList);
}

TEST(TaskQuery, AtPageAndForLaneKeepTheFilters) {
    const TaskQuery query = filtered(TaskScope::createdByMe);
    const TaskQuery page5 = query.atPage(5);
    EXPECT_EQ(page5.page, 5);
    EXPECT_EQ(page5.boardStatus, Lane::ongoing);
    EXPECT_TRUE(page5.hasSameFilters(query));

    const TaskQuery lane = query.forLane(Lane::rejected);
    EXPECT_EQ(lane.page, 1);
    EXPECT_EQ(lane.boardStatus, Lane::rejected);
    // Changing the lane drops the page again: page 3 of rejected becomes page 1 of ongoing, which
    // is the starting query moved from page 3 to page 1.
    EXPECT_EQ(lane.atPage(3).forLane(Lane::ongoing), query.atPage(1));
}

TEST(TaskQuery, EqualityComparesEveryFieldAndTheHashFollowsIt) {
    const TaskQuery base = filtered(TaskScope::mine);
    // The same filters at pages 1 and 3.
    EXPECT_TRUE(base.atPage(1).hasSameFilters(base));
    // The page takes part in equality but not in hasSameFilters, so two pages of one filter set
    // are different queries.
    EXPECT_FALSE(base.atPage(1) == base);

    // Lanes added in two orders.
    TaskQuery internalFirst = base;
    // base already holds the external lane. Without clearing, both copies would begin with it and
    // the insertion order would not differ.
    internalFirst.lanes.clear();
    internalFirst.lanes.insert(TaskLane::internal);
    internalFirst.lanes.insert(TaskLane::external);
    TaskQuery externalFirst = base;
    externalFirst.lanes.clear();
    externalFirst.lanes.insert(TaskLane::external);
    externalFirst.lanes.insert(TaskLane::internal);
    EXPECT_TRUE(internalFirst == externalFirst);
    EXPECT_EQ(qHash(internalFirst), qHash(externalFirst));
    EXPECT_EQ(qHash(base), qHash(filtered(TaskScope::mine)));

    // One field changed at a time: never equal, and the hash (almost always) moves too.
    using Change = void (*)(TaskQuery&);
    // Each change gives one field a value that base does not hold. A field added to TaskQuery
    // needs a row here, or a comparison that forgets it goes unnoticed.
    const std::pair<const char*, Change> changes[] = {
        {"scope", [](TaskQuery& q) { q.scope = TaskScope::createdByMe; }},
        {"board status", [](TaskQuery& q) { q.boardStatus = Lane::todo; }},
        {"no board status", [](TaskQuery& q) { q.boardStatus.reset(); }},
        {"search", [](TaskQuery& q) { q.search = QStringLiteral("printer"); }},
        {"empty search", [](TaskQuery& q) { q.search = QString(); }},
        {"creator", [](TaskQuery& q) { q.createdBy = QStringLiteral("u-4"); }},
        {"assignee", [](TaskQuery& q) { q.assigneeId.reset(); }},
        {"priority", [](TaskQuery& q) { q.priority = TaskPriority::low; }},
        {"created from", [](TaskQuery& q) { q.createdFrom = q.createdFrom->addDays(1); }},
        {"created to", [](TaskQuery& q) { q.createdTo.reset(); }},
        {"lanes", [](TaskQuery& q) { q.lanes = {TaskLane::internal}; }},
        {"page", [](TaskQuery& q) { q.page = 4; }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh copy per row, so that the changes do not add up.
        TaskQuery changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << what;
        EXPECT_NE(qHash(changed), qHash(base)) << what;
        // The label doubles as a switch: the filters stay the same for the row named page and
        // differ for the others. Renaming that row breaks the check.
        EXPECT_EQ(changed.hasSameFilters(base), std::string(what) == "page") << what;
    }
}

} // namespace
