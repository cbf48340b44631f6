/*
 * Checks how a query turns into request parameters, how two queries compare and hash, and how one
 * query is derived from another. The parameter tests compare either the complete list or its last
 * pair, so the order of the parameters counts as much as their text. The comparison and derivation
 * tests start from a query with every filter set and change a little of it, so a field that is
 * forgotten or lost on the way shows up as a wrong result.
 */
#include "features/request_ticket/domain/entities/work_request_query.h"
#include "pinned_local_zone.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Parameters = QList<QPair<QString, QString>>;

// Each value is picked to leave a trace. The search has spaces to trim, the page is not the first,
// and only one lane is set because both lanes together send no parameter. Each call builds a new
// query, so two calls give separate objects that must still be equal.
WorkRequestQuery everyFilter() {
    WorkRequestQuery query;
    query.search = QStringLiteral("  laptop  ");
    query.createdBy = QStringLiteral("u-7");
    query.status = WorkRequestStatus::awaitingRevision;
    query.priority = WorkRequestPriority::high;
    query.createdFrom = QDate(2026, 12, 1);
    query.createdTo = QDate(2026, 12, 28);
    query.lanes = {WorkRequestLane::external};
    query.boardStatus = WorkRequestBoardStatus::ongoing;
    query.page = 3;
    return query;
}

} // namespace

TEST(WorkRequestQuery, ParametersFollowTheFiltersInTheirOrder) {
    // West of UTC, where the evening of a day is already the next day in UTC: the day is sent
    // as it is.
    PinnedLocalZone zone("America/New_York");
    struct Case {
        const char* what;
        std::function<void(WorkRequestQuery&)> change;
        Parameters expected;
    };
    // A query with no filters still sends these two pairs, and they come before any filter. The
    // single-filter cases append their one pair to them.
    const Parameters firstPage{{"page", "1"}, {"per_page", "30"}};
    // The search is trimmed and left out when nothing remains: " printer\t" sends "printer" and
    // three spaces send nothing. The creator id is not trimmed, so " u 9 " keeps its spaces. The
    // external lane goes out under the word "support", not under its own name.
    const Case cases[] = {
        {"no filters", [](WorkRequestQuery&) {}, firstPage},
        {"both lanes",
         [](WorkRequestQuery& q) {
             // Both lanes together exclude nothing, so the result is the same as with no lane: no
             // kind is sent.
             q.lanes = {WorkRequestLane::internal, WorkRequestLane::external};
         },
         firstPage},
        {"internal alone", [](WorkRequestQuery& q) { q.lanes = {WorkRequestLane::internal}; },
         firstPage + Parameters{{"kind", "internal"}}},
        {"external alone", [](WorkRequestQuery& q) { q.lanes = {WorkRequestLane::external}; },
         firstPage + Parameters{{"kind", "support"}}},
        {"a search of spaces", [](WorkRequestQuery& q) { q.search = QStringLiteral("   "); },
         firstPage},
        {"an empty search", [](WorkRequestQuery& q) { q.search = QString(); }, firstPage},
        {"a search with spaces around a word",
         [](WorkRequestQuery& q) { q.search = QStringLiteral(" printer\t"); },
         firstPage + Parameters{{"search", "printer"}}},
        {"a first day", [](WorkRequestQuery& q) { q.createdFrom = QDate(2026, 12, 28); },
         firstPage + Parameters{{"created_from", "2026-12-28"}}},
        {"a last day", [](WorkRequestQuery& q) { q.createdTo = QDate(2026, 1, 31); },
         firstPage + Parameters{{"created_to", "2026-01-31"}}},
        {"a creator id sent unchanged",
         [](WorkRequestQuery& q) { q.createdBy = QStringLiteral(" u 9 "); },
         firstPage + Parameters{{"created_by", " u 9 "}}},
        {"every filter",
         [](WorkRequestQuery& q) { q = everyFilter(); },
         {{"page", "3"},
          {"per_page", "30"},
          {"board_status", "ongoing"},
          {"status", "awaiting_revision"},
          {"priority", "high"},
          {"created_by", "u-7"},
          {"kind", "support"},
          {"created_from", "2026-12-01"},
          {"created_to", "2026-12-28"},
          {"search", "laptop"}}},
    };
    // Each case changes a new default query, so no filter carries over from the case before.
    // Comparing the whole list also catches an extra or misplaced pair.
    for (const Case& c : cases) {
        WorkRequestQuery query;
        c.change(query);
        EXPECT_EQ(query.toQueryParameters(), c.expected) << c.what;
    }
}

// Only one filter is set at a time. Its pair then follows page and per_page, which is why last()
// finds it. The rows are written by hand, so a new enum value needs a new row here to be covered.
TEST(WorkRequestQuery, EveryStatusBoardStatusAndPrioritySendsItsWireText) {
    const std::pair<WorkRequestStatus, const char*> statuses[] = {
        {WorkRequestStatus::inReview, "in_review"},
        {WorkRequestStatus::accepted, "accepted"},
        {WorkRequestStatus::awaitingRevision, "awaiting_revision"},
        {WorkRequestStatus::approved, "approved"},
        {WorkRequestStatus::rejected, "rejected"},
        {WorkRequestStatus::taskOpen, "task_open"},
        {WorkRequestStatus::taskDone, "task_done"},
        {WorkRequestStatus::closed, "closed"},
    };
    for (const auto& [status, wire] : statuses) {
        WorkRequestQuery query;
        query.status = status;
        EXPECT_EQ(query.toQueryParameters().last(), (QPair<QString, QString>{"status", wire}));
    }
    // The word "rejected" is also a status text. The key is part of the compared pair, so a board
    // status sent under the status key would fail.
    const std::pair<WorkRequestBoardStatus, const char*> lanes[] = {
        {WorkRequestBoardStatus::pending, "pending"},
        {WorkRequestBoardStatus::todo, "todo"},
        {WorkRequestBoardStatus::ongoing, "ongoing"},
        {WorkRequestBoardStatus::completed, "completed"},
        {WorkRequestBoardStatus::rejected, "rejected"},
    };
    for (const auto& [lane, wire] : lanes) {
        WorkRequestQuery query;
        query.boardStatus = lane;
        EXPECT_EQ(query.toQueryParameters().last(),
                  (QPair<QString, QString>{"board_status", wire}));
    }
    const std::pair<WorkRequestPriority, const char*> priorities[] = {
        {WorkRequestPriority::low, "low"},
        {WorkRequestPriority::medium, "medium"},
        {WorkRequestPriority::high, "high"},
        {WorkRequestPriority::urgent, "urgent"},
    };
    for (const auto& [priority, wire] : priorities) {
        WorkRequestQuery query;
        query.priority = priority;
        EXPECT_EQ(query.toQueryParameters().last(), (QPair<QString, QString>{"priority", wire}));
    }
}

// Two relations are kept apart here: equality covers the page, while hasSameFilters ignores it.
// Only the first case, which moves from page 3 to page 4, may therefore count as having the same
// filters.
TEST(WorkRequestQuery, EqualityComparesThePageAndHasSameFiltersDoesNot) {
    const WorkRequestQuery base = everyFilter();
    struct Case {
        const char* what;
        std::function<void(WorkRequestQuery&)> change;
        bool sameFilters;
    };
    // The search is compared as typed. "laptop" and "  laptop  " would send the same parameter,
    // yet they count as different filters. Moving the first day dereferences the optional, which
    // works because the base query sets it.
    const Case cases[] = {
        {"another page", [](WorkRequestQuery& q) { q.page = 4; }, true},
        {"another search", [](WorkRequestQuery& q) { q.search = QStringLiteral("laptop"); }, false},
        {"no search", [](WorkRequestQuery& q) { q.search.reset(); }, false},
        {"another creator", [](WorkRequestQuery& q) { q.createdBy = QStringLiteral("u-8"); },
         false},
        {"no status", [](WorkRequestQuery& q) { q.status.reset(); }, false},
        {"another priority", [](WorkRequestQuery& q) { q.priority = WorkRequestPriority::low; },
         false},
        {"another first day",
         [](WorkRequestQuery& q) { q.createdFrom = q.createdFrom->addDays(1); }, false},
        {"no last day", [](WorkRequestQuery& q) { q.createdTo.reset(); }, false},
        {"both lanes", [](WorkRequestQuery& q) { q.lanes.insert(WorkRequestLane::internal); },
         false},
        {"another board lane",
         [](WorkRequestQuery& q) { q.boardStatus = WorkRequestBoardStatus::todo; }, false},
        {"no board lane", [](WorkRequestQuery& q) { q.boardStatus.reset(); }, false},
    };
    for (const Case& c : cases) {
        WorkRequestQuery changed = base;
        c.change(changed);
        EXPECT_EQ(changed.hasSameFilters(base), c.sameFilters) << c.what;
        // The comparison is made from both sides, so a filter set in only one of the queries is
        // noticed whichever side it is on.
        EXPECT_EQ(base.hasSameFilters(changed), c.sameFilters) << c.what;
        // Every case changes something, the page included, so none of them may equal the base.
        EXPECT_FALSE(changed == base) << c.what;
    }
    // A second query built from scratch must be equal and hash alike, which keeps equal queries on
    // one key in a hashed container.
    EXPECT_TRUE(everyFilter() == base);
    EXPECT_EQ(qHash(everyFilter()), qHash(base));
}

TEST(WorkRequestQuery, LanesAddedInEitherOrderAreEqualAndHashAlike) {
    WorkRequestQuery internalFirst = everyFilter();
    internalFirst.lanes.clear();
    // The copy is taken after the lanes are cleared, so the two queries differ only in the order
    // of the inserts that follow.
    WorkRequestQuery externalFirst = internalFirst;
    internalFirst.lanes.insert(WorkRequestLane::internal);
    internalFirst.lanes.insert(WorkRequestLane::external);
    externalFirst.lanes.insert(WorkRequestLane::external);
    externalFirst.lanes.insert(WorkRequestLane::internal);
    EXPECT_TRUE(internalFirst == externalFirst);
    EXPECT_EQ(qHash(internalFirst), qHash(externalFirst));
    // A seed other than the default must not bring the insertion order back into the hash.
    EXPECT_EQ(qHash(internalFirst, 17), qHash(externalFirst, 17));

    // One lane is neither no lane nor both.
    WorkRequestQuery one = internalFirst;
    one.lanes = {WorkRequestLane::internal};
    WorkRequestQuery none = internalFirst;
    none.lanes.clear();
    EXPECT_FALSE(one == internalFirst);
    EXPECT_FALSE(one == none);
    // Unequal values may share a hash in general. These checks pin that the lanes take part in it,
    // for these lane sets.
    EXPECT_NE(qHash(one), qHash(internalFirst));
    EXPECT_NE(qHash(one), qHash(none));
}

TEST(WorkRequestQuery, AtPageAndForLaneKeepEveryFilter) {
    const WorkRequestQuery base = everyFilter();
    // The base is const and atPage returns a changed copy, so the base can still serve for
    // comparison.
    const WorkRequestQuery next = base.atPage(4);
    EXPECT_EQ(next.page, 4);
    EXPECT_TRUE(next.hasSameFilters(base));

    // A lane loading its next page keeps its filters and its lane.
    const WorkRequestQuery lane = base.forLane(WorkRequestBoardStatus::completed);
    // The base stands on page 3 of the ongoing lane. Narrowing it to another lane starts again at
    // page 1, and a later atPage must keep that new lane.
    EXPECT_EQ(lane.page, 1);
    EXPECT_EQ(lane.boardStatus, WorkRequestBoardStatus::completed);
    const WorkRequestQuery laneNext = lane.atPage(2);
    EXPECT_EQ(laneNext.boardStatus, WorkRequestBoardStatus::completed);
    EXPECT_TRUE(laneNext.hasSameFilters(lane));
    // Setting the two fields by hand and comparing everything shows that forLane touches nothing
    // else.
    WorkRequestQuery expected = base;
    expected.boardStatus = WorkRequestBoardStatus::completed;
    expected.page = 1;
    EXPECT_TRUE(lane == expected);
    // The same lane again narrows to an equal query, so a watcher does not reload.
    EXPECT_TRUE(lane.forLane(WorkRequestBoardStatus::completed) == lane);
}
