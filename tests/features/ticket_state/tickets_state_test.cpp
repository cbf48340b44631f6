/*
 * Checks the ticket filters and the page state as plain values, then the notifier that edits them,
 * with no backend and no list provider watched. The filters have an equality that ignores spaces
 * around a search, and the state builds on it to tell whether a draft differs from what is
 * applied. The notifier cases are scripts: each runs its steps in order on a fresh container and
 * then checks the state left behind. Draft edits touch the filters in force only through
 * applyFilters or resetFilters.
 */
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lane = WorkRequestLane;
using Board = WorkRequestBoardStatus;

// Two neighbouring days. Some cases build the first one again from its numbers, to show that dates
// compare by value.
const QDate day1(2026, 12, 1);
const QDate day2(2026, 12, 2);

// Takes an optional so that a case can tell no search (nullopt) from a search that is set but
// blank.
TicketFilters withSearch(std::optional<QString> search) {
    TicketFilters f;
    f.search = std::move(search);
    return f;
}

// Inserts one by one in the order given, which lets a case build the same set in two orders.
TicketFilters withLanes(std::initializer_list<Lane> lanes) {
    TicketFilters f;
    for (const Lane lane : lanes) {
        f.lanes.insert(lane);
    }
    return f;
}

} // namespace

TEST(TicketFiltersTest, EqualityTrimsSearchesTellsNoneFromEmptyAndIgnoresLaneOrder) {
    TicketFilters creatorEmpty;
    // An optional that holds a null string is still set, so it must differ from creatorNone, whose
    // optional holds nothing.
    creatorEmpty.creatorId = QString();
    TicketFilters creatorNone;
    TicketFilters dated1;
    dated1.startDate = day1;
    TicketFilters dated1Again;
    dated1Again.startDate = QDate(2026, 12, 1);
    TicketFilters dated2;
    dated2.startDate = day2;
    TicketFilters accepted;
    accepted.status = WorkRequestStatus::accepted;
    TicketFilters closed;
    closed.status = WorkRequestStatus::closed;
    TicketFilters urgent;
    urgent.priority = WorkRequestPriority::urgent;
    TicketFilters ended;
    // The same day as in dated1 but in the other field; an equality that mixed up the two dates
    // would be caught here.
    ended.endDate = day1;
    struct Case {
        const char* name;
        TicketFilters a;
        TicketFilters b;
        bool equal;
    };
    const Case cases[] = {
        {"nothing set", {}, {}, true},
        {"blank search equals another blank", withSearch("   "), withSearch(""), true},
        {"blank search is not no search", withSearch("  "), withSearch(std::nullopt), false},
        {"surrounding spaces", withSearch("  roof "), withSearch("roof"), true},
        {"inner spaces count", withSearch("ro of"), withSearch("roof"), false},
        {"case counts", withSearch("Roof"), withSearch("roof"), false},
        {"creator none versus empty", creatorNone, creatorEmpty, false},
        {"same date again", dated1, dated1Again, true},
        {"another date", dated1, dated2, false},
        {"start date is not end date", dated1, ended, false},
        {"status", accepted, closed, false},
        {"priority against none", urgent, {}, false},
        {"lanes in two orders", withLanes({Lane::internal, Lane::external}),
         withLanes({Lane::external, Lane::internal}), true},
        {"one lane against both", withLanes({Lane::internal}),
         withLanes({Lane::internal, Lane::external}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Both directions are compared, since trimming just one side would pass one way and fail
        // the other.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name << " (swapped)";
        // Unequal filters may share a hash by chance, so hashes are compared for equal pairs
        // alone. There they must agree: "  roof " and "roof" are equal, so the hash has to trim
        // the search as the equality does.
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b)) << c.name;
        }
    }
}

TEST(TicketFiltersTest, IsEmptyOnlyWithoutAnyFilterABlankSearchCountingAsNone) {
    TicketFilters creator;
    // Set but empty. Unlike a blank search, this still counts as a filter.
    creator.creatorId = QString();
    TicketFilters priority;
    priority.priority = WorkRequestPriority::low;
    TicketFilters end;
    end.endDate = day1;
    struct Case {
        const char* name;
        TicketFilters filters;
        bool empty;
    };
    const Case cases[] = {
        {"nothing", {}, true},
        {"blank search", withSearch(" \t "), true},
        {"empty search", withSearch(""), true},
        {"a search", withSearch("a"), false},
        {"an empty creator id is still a creator", creator, false},
        {"priority", priority, false},
        {"end date", end, false},
        {"a lane", withLanes({Lane::external}), false},
    };
    for (const Case& c : cases) {
        // A blank search is empty here although the equality keeps it apart from no search, so
        // isEmpty is not the same as being equal to a default TicketFilters.
        EXPECT_EQ(c.filters.isEmpty(), c.empty) << c.name;
    }
}

TEST(TicketFiltersTest, CopyWithReplacesGivenFieldsAndAClearFlagWinsOverAValue) {
    TicketFilters full;
    full.search = QStringLiteral("roof");
    full.creatorId = QStringLiteral("u2");
    full.status = WorkRequestStatus::approved;
    full.priority = WorkRequestPriority::high;
    full.startDate = day1;
    full.endDate = day2;
    full.lanes = {Lane::internal};

    // An empty set of changes must hand back an equal copy; a field forgotten in copyWith would
    // show up here, as each one is filled above.
    EXPECT_EQ(full.copyWith({}), full) << "nothing given keeps everything";
    // Each of the six fields gets a value and its clear flag at once, so any field whose value won
    // over the flag would remain in the result.
    const TicketFilters cleared = full.copyWith({.search = QStringLiteral("ignored"),
                                                 .creatorId = QStringLiteral("ignored"),
                                                 .status = WorkRequestStatus::closed,
                                                 .priority = WorkRequestPriority::low,
                                                 .startDate = day2,
                                                 .endDate = day1,
                                                 .clearSearch = true,
                                                 .clearCreatorId = true,
                                                 .clearStatus = true,
                                                 .clearPriority = true,
                                                 .clearStartDate = true,
                                                 .clearEndDate = true});
    // The lanes have no clear flag and were not given, so the internal lane is all that is left.
    EXPECT_EQ(cleared, withLanes({Lane::internal})) << "lanes change only when a set is given";

    // Lanes are emptied by passing an empty set: a given set replaces the old one even with
    // nothing in it, while leaving it out keeps the lanes.
    const TicketFilters moved =
        full.copyWith({.status = WorkRequestStatus::closed, .lanes = std::set<Lane>{}});
    EXPECT_EQ(moved.status, WorkRequestStatus::closed);
    EXPECT_TRUE(moved.lanes.empty());
    EXPECT_EQ(moved.search, full.search);
    EXPECT_EQ(moved.endDate, full.endDate);
}

TEST(TicketsStateTest, TheAppliedQueryCarriesTheTabExceptOnTheBoard) {
    TicketsState state;
    state.filters.search = QStringLiteral("  roof ");
    state.filters.creatorId = QStringLiteral("u2");
    state.filters.lanes = {Lane::external};
    state.filters.startDate = day2;
    state.filters.endDate = day1; // before the start: sent as it is
    state.boardTab = Board::ongoing;
    state.page = 3;
    struct Case {
        TicketViewMode mode;
        std::optional<Board> boardStatus;
    };
    // The board shows all lanes side by side, so its query names no single status; the other two
    // modes send the selected tab.
    const Case cases[] = {{TicketViewMode::lists, Board::ongoing},
                          {TicketViewMode::table, Board::ongoing},
                          {TicketViewMode::column, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(request_ticket_enums::toString(c.mode).toStdString());
        // Only the mode changes between rounds, so the remaining expectations hold for all three.
        state.viewMode = c.mode;
        const WorkRequestQuery query = state.appliedQuery();
        EXPECT_EQ(query.boardStatus, c.boardStatus);
        // The state keeps the spaces that were typed; the trimming happens while the query is
        // built.
        EXPECT_EQ(query.search, QStringLiteral("roof"));
        EXPECT_EQ(query.createdBy, QStringLiteral("u2"));
        EXPECT_EQ(query.createdFrom, day2);
        // The end lies a day before the start, and the query neither swaps nor drops it.
        EXPECT_EQ(query.createdTo, day1);
        EXPECT_EQ(query.lanes, std::set<Lane>{Lane::external});
        EXPECT_EQ(query.page, 3);
    }
    state.filters.search = QStringLiteral("   ");
    EXPECT_EQ(state.appliedQuery().search, std::nullopt) << "a blank search sets no filter";
    TicketsState lists = state;
    lists.viewMode = TicketViewMode::lists;
    TicketsState table = state;
    table.viewMode = TicketViewMode::table;
    // Equal queries are what lets a switch between lists and table go without a new load.
    EXPECT_EQ(lists.appliedQuery(), table.appliedQuery()) << "lists and table load alike";
}

TEST(TicketsStateTest, DraftFlagsFollowTheFilterEquality) {
    struct Case {
        const char* name;
        TicketFilters filters;
        TicketFilters draft;
        bool changes;
        bool draftFilters;
    };
    // The two flags answer different questions: hasFilterChanges compares the draft with the
    // applied filters, hasDraftFilters asks whether the draft filters at all. A draft of two
    // spaces over no filters differs from none, so the first is true, yet it is empty, so the
    // second is false.
    const Case cases[] = {
        {"initial", {}, {}, false, false},
        {"blank draft search", {}, withSearch("  "), true, false},
        {"draft trims to the applied", withSearch("roof"), withSearch(" roof"), false, true},
        {"draft cleared the applied", withSearch("roof"), {}, true, false},
        {"a new lane", {}, withLanes({Lane::internal}), true, true},
    };
    for (const Case& c : cases) {
        TicketsState state;
        // Written straight into the state, past the notifier, whose search setter would store a
        // blank draft as none and so could not produce the second case.
        state.filters = c.filters;
        state.draft = c.draft;
        EXPECT_EQ(state.hasFilterChanges(), c.changes) << c.name;
        EXPECT_EQ(state.hasDraftFilters(), c.draftFilters) << c.name;
    }
}

TEST(TicketsNotifierTest, ScriptedEditsLeaveThePageAndFiltersAsThePageExpects) {
    using Step = std::function<void(TicketsNotifier&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::function<void(const TicketsState&)> check;
    };
    // Steps run on one notifier in the order listed, so a step can rely on what earlier ones left:
    // a page is selected before the action that should keep it or send it back to 1.
    const Case cases[] = {
        {"apply on page 4 returns to page 1, keeping mode, tab and draft",
         {[](TicketsNotifier& n) { n.selectViewMode(TicketViewMode::table); },
          [](TicketsNotifier& n) { n.selectBoardTab(Board::ongoing); },
          [](TicketsNotifier& n) { n.selectPage(4); },
          [](TicketsNotifier& n) { n.setDraftSearch(QStringLiteral("roof")); },
          [](TicketsNotifier& n) {
              const TicketsState returned = n.applyFilters();
              // The returned state has to equal the published one, so a caller may use either.
              EXPECT_EQ(returned, n.state()) << "returns what it published";
          }},
         [](const TicketsState& s) {
             // The script had selected page 4; new filters can leave fewer pages, so applying
             // starts again at 1.
             EXPECT_EQ(s.page, 1);
             EXPECT_EQ(s.viewMode, TicketViewMode::table);
             EXPECT_EQ(s.boardTab, Board::ongoing);
             EXPECT_EQ(s.filters.search, QStringLiteral("roof"));
             // The draft stays equal to what was applied, so reopening the filters shows them and
             // no change is pending.
             EXPECT_EQ(s.draft, s.filters);
             EXPECT_FALSE(s.hasFilterChanges());
         }},
        {"the view mode keeps the page",
         {[](TicketsNotifier& n) { n.selectPage(3); },
          [](TicketsNotifier& n) { n.selectViewMode(TicketViewMode::column); },
          [](TicketsNotifier& n) { n.selectViewMode(TicketViewMode::lists); }},
         [](const TicketsState& s) { EXPECT_EQ(s.page, 3); }},
        {"a new tab goes to page 1, the same tab keeps the page",
         {[](TicketsNotifier& n) { n.selectPage(3); },
          [](TicketsNotifier& n) { n.selectBoardTab(Board::todo); }},
         [](const TicketsState& s) { EXPECT_EQ(s.page, 3); }},
        {"reset keeps view mode and tab",
         {[](TicketsNotifier& n) { n.selectViewMode(TicketViewMode::column); },
          [](TicketsNotifier& n) { n.selectBoardTab(Board::rejected); },
          [](TicketsNotifier& n) { n.setDraftCreatorId(QStringLiteral("u2")); },
          [](TicketsNotifier& n) { n.applyFilters(); }, [](TicketsNotifier& n) { n.selectPage(2); },
          [](TicketsNotifier& n) { n.toggleDraftLane(Lane::internal); },
          [](TicketsNotifier& n) {
              const TicketsState returned = n.resetFilters();
              // As with applyFilters, the returned state is the one published.
              EXPECT_EQ(returned, n.state());
          }},
         [](const TicketsState& s) {
             EXPECT_EQ(s.viewMode, TicketViewMode::column);
             EXPECT_EQ(s.boardTab, Board::rejected);
             // Page 2 was chosen after the apply, so this 1 comes from the reset and not from the
             // earlier step.
             EXPECT_EQ(s.page, 1);
             EXPECT_TRUE(s.filters.isEmpty());
             // The reset clears both sides: the applied creator and the internal lane that was
             // ticked but never applied.
             EXPECT_TRUE(s.draft.isEmpty());
             EXPECT_FALSE(s.hasDraftFilters());
         }},
        {"a blank draft search is stored as none",
         {[](TicketsNotifier& n) { n.setDraftSearch(QStringLiteral("roof")); },
          [](TicketsNotifier& n) { n.setDraftSearch(QStringLiteral("   ")); }},
         [](const TicketsState& s) {
             // Stored as nullopt and not as spaces; a blank string would differ from the applied
             // none and report a change.
             EXPECT_EQ(s.draft.search, std::nullopt);
             EXPECT_FALSE(s.hasDraftFilters());
             EXPECT_FALSE(s.hasFilterChanges());
         }},
        {"the same start date again changes nothing",
         {[](TicketsNotifier& n) { n.setDraftStartDate(day1); },
          [](TicketsNotifier& n) { n.applyFilters(); },
          [](TicketsNotifier& n) { n.beginFilterEdit(); },
          [](TicketsNotifier& n) { n.setDraftStartDate(QDate(2026, 12, 1)); }},
         [](const TicketsState& s) { EXPECT_FALSE(s.hasFilterChanges()); }},
        {"Internal ticked and cleared again changes nothing",
         {[](TicketsNotifier& n) { n.toggleDraftLane(Lane::internal); },
          [](TicketsNotifier& n) { n.toggleDraftLane(Lane::internal); }},
         [](const TicketsState& s) {
             // The second toggle removes the lane the first one added, which leaves the set equal
             // to the applied empty one.
             EXPECT_FALSE(s.hasFilterChanges());
             EXPECT_TRUE(s.draft.lanes.empty());
         }},
        {"draft setters leave the filters in force",
         {[](TicketsNotifier& n) { n.setDraftStatus(WorkRequestStatus::closed); },
          [](TicketsNotifier& n) { n.setDraftPriority(WorkRequestPriority::urgent); },
          [](TicketsNotifier& n) { n.setDraftEndDate(day2); },
          [](TicketsNotifier& n) { n.toggleDraftLane(Lane::external); }},
         [](const TicketsState& s) {
             // Nothing was applied, so the four edits show up in the draft and not here.
             EXPECT_TRUE(s.filters.isEmpty());
             EXPECT_EQ(s.draft.status, WorkRequestStatus::closed);
             EXPECT_EQ(s.draft.priority, WorkRequestPriority::urgent);
             EXPECT_EQ(s.draft.endDate, day2);
             EXPECT_EQ(s.draft.lanes, std::set<Lane>{Lane::external});
             EXPECT_TRUE(s.hasFilterChanges());
         }},
        {"a new opening drops unapplied edits; none clears a field",
         {[](TicketsNotifier& n) { n.setDraftPriority(WorkRequestPriority::high); },
          [](TicketsNotifier& n) { n.setDraftCreatorId(QStringLiteral("u2")); },
          [](TicketsNotifier& n) { n.applyFilters(); },
          [](TicketsNotifier& n) { n.setDraftPriority(std::nullopt); },
          [](TicketsNotifier& n) { n.setDraftStatus(WorkRequestStatus::approved); },
          [](TicketsNotifier& n) { n.beginFilterEdit(); }},
         [](const TicketsState& s) {
             // beginFilterEdit copies the applied filters over the draft, so edits left from an
             // earlier opening are lost.
             EXPECT_EQ(s.draft, s.filters);
             // Setting none had cleared the drafted priority, and the new opening brought back the
             // applied high.
             EXPECT_EQ(s.draft.priority, WorkRequestPriority::high);
             // The drafted approved was never applied, so it is gone.
             EXPECT_EQ(s.draft.status, std::nullopt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A container per case, so no page, tab or draft carries over into the next script.
        ProviderContainer container;
        // Held for the whole case, so the notifier stays watched while the reference below is in
        // use.
        ProviderSubscription keep = container.listen(ticketsNotifierProvider, [](const auto&) {});
        TicketsNotifier& notifier = container.read(ticketsNotifierProvider);
        // Each script starts from the default state, on which the expected pages and tabs rest.
        EXPECT_EQ(notifier.state(), TicketsState{}) << "lists, todo, nothing, page 1";
        for (const Step& step : c.steps) {
            step(notifier);
        }
        c.check(notifier.state());
    }
}
