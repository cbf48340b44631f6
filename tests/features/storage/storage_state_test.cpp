/*
 * Checks how the storage providers react to user actions, mostly by counting the GET requests that
 * reach the fake backend. A test listens to providers, lets the first loads finish, takes the
 * counts, changes a notifier and compares the new counts with the old. This covers which loads a
 * filter change repeats, how a module selection evolves, that clear runs exclude each other, and
 * that a successful clear alone refreshes the dashboard.
 */
#include "storage_fixture.h"

#include "features/storage/presentation/providers/storage_management_providers.h"

#include <QJsonArray>

namespace {

class StorageStateTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // Default replies for each dashboard load. A test that needs another answer registers the
        // same route again before the load it wants to affect.
        h.backend.onJson("GET", "/storage/overview", 200,
                         QJsonObject{{"data", QJsonObject{{"used_storage_bytes", 10},
                                                          {"total_storage_bytes", 100}}}});
        h.backend.onJson("GET", "/storage/usage-report", 200,
                         QJsonObject{{"data", QJsonArray{QJsonObject{{"label", "01 Dec"}}}}});
        h.backend.onJson("GET", "/storage/members", 200, QJsonObject{{"data", QJsonArray{}}});
        // Member 7 has a single clearable section, so clearing that member takes one POST and
        // frees 4096 bytes.
        h.backend.onJson(
            "GET", "/storage/members/7", 200,
            QJsonObject{
                {"data", QJsonObject{{"by_attachment_type",
                                      QJsonArray{QJsonObject{
                                          {"section", "chat"},
                                          {"clearable", true},
                                          {"total_bytes", 4096},
                                          {"by_data_type", QJsonObject{{"image", 4096}}}}}}}}});
    }
    StorageDashboardFilterNotifier& filter() {
        return container->read(storageDashboardFilterProvider);
    }
    StorageClearNotifier& clearing() { return container->read(storageClearProvider); }
    // Counts GETs only and grows throughout a test, so the tests mostly compare differences
    // between two calls.
    int gets(const QString& path) const { return h.backend.requestsTo(path, "GET").size(); }
    // Watches the loads as a screen would, and waits for the first of each.
    void watchDashboard() {
        // The subscriptions are kept in the fixture because they have to outlast this helper: the
        // reloads under test are those of providers that something still listens to.
        subscriptions.push_back(container->listen(storageOverviewProvider, [] {}));
        subscriptions.push_back(container->listen(storageUsageReportProvider, [] {}));
        subscriptions.push_back(container->listen(topStorageMembersProvider, [] {}));
        subscriptions.push_back(container->listen(moduleStorageProvider("7"), [] {}));
        // Waiting for all four keeps a slow first load from being counted as a reload caused by
        // the test's first action.
        ASSERT_TRUE(until([&] {
            return !container->read(topStorageMembersProvider).state().isLoading() &&
                   !container->read(storageUsageReportProvider).state().isLoading() &&
                   !container->read(storageOverviewProvider).state().isLoading() &&
                   !container->read(moduleStorageProvider("7")).state().isLoading();
        }));
    }
    // Lets any reload that was started reach the backend.
    void settle() {
        // Returns straight away if nothing is loading. A timeout is not reported here, and the
        // module list is not waited for; a test that cares about that list needs its own
        // condition.
        until([&] {
            return !container->read(topStorageMembersProvider).state().isLoading() &&
                   !container->read(storageUsageReportProvider).state().isLoading() &&
                   !container->read(storageOverviewProvider).state().isLoading();
        });
    }

    std::vector<ProviderSubscription> subscriptions;
};

} // namespace

TEST_F(StorageStateTest, EachFilterChangeReloadsOnlyWhatDependsOnIt) {
    watchDashboard();
    // Rows build on one another: each starts from the filter the previous one left, so their order
    // matters. `after` is the complete state, while the two load counts are the increase during
    // that row alone.
    struct Case {
        const char* name;
        std::function<void(StorageDashboardFilterNotifier&)> change;
        StorageDashboardFilter after;
        int reportLoads;
        int memberLoads;
    };
    using F = StorageDashboardFilterNotifier;
    const Case cases[] = {
        {"page 3",
         [](F& f) { f.setPage(3); },
         {StorageRange::daily, "", StorageMemberType::internal, 3},
         0,
         1},
        {"the range keeps the page",
         [](F& f) { f.setRange(StorageRange::monthly); },
         {StorageRange::monthly, "", StorageMemberType::internal, 3},
         1,
         0},
        {"the member type returns to page 1",
         [](F& f) { f.setMemberType(StorageMemberType::external); },
         {StorageRange::monthly, "", StorageMemberType::external, 1},
         0,
         1},
        {"a search returns to page 1",
         [](F& f) {
             // Two loads: one for page 2, and one for the search, which also puts the page back to
             // 1. Changes made one after the other are not merged into one request.
             f.setPage(2);
             f.setSearch(" thu");
         },
         {StorageRange::monthly, " thu", StorageMemberType::external, 1},
         0,
         2},
        {"the same search changes nothing, not even the page",
         [](F& f) {
             // The single load belongs to setPage(4). Had the repeated search counted as a change,
             // the page would be 1 again and there would be a second load.
             f.setPage(4);
             f.setSearch(" thu");
         },
         {StorageRange::monthly, " thu", StorageMemberType::external, 4},
         0,
         1},
        {"the same range, type and page change nothing",
         [](F& f) {
             f.setRange(StorageRange::monthly);
             f.setMemberType(StorageMemberType::external);
             f.setPage(4);
         },
         {StorageRange::monthly, " thu", StorageMemberType::external, 4},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the change, so that the checks below see only this row's requests.
        const int reports = gets("/storage/usage-report");
        const int members = gets("/storage/members");
        const int overviews = gets("/storage/overview");
        c.change(filter());
        settle();
        EXPECT_EQ(filter().state(), c.after);
        EXPECT_EQ(gets("/storage/usage-report") - reports, c.reportLoads);
        EXPECT_EQ(gets("/storage/members") - members, c.memberLoads);
        EXPECT_EQ(gets("/storage/overview"), overviews) << "the overview ignores the filter";
    }
    // The filter keeps the text as typed, " thu" with its space; trimming happens on the way to
    // the request.
    EXPECT_EQ(h.backend.requestsTo("/storage/members").last().query.queryItemValue("search"),
              QStringLiteral("thu"));

    // Setting an equal company must not reset the filter. A different one must, which drops page
    // 4, the search, the monthly range and the external member type together.
    switchCompany("co1");
    EXPECT_EQ(filter().state().page, 4) << "the same company keeps the filter";
    switchCompany("co2");
    EXPECT_EQ(filter().state(), StorageDashboardFilter{});
}

TEST_F(StorageStateTest, ModuleSelectionRules) {
    ModuleSelectionNotifier& selection = container->read(moduleSelectionProvider);
    // Steps run on one notifier and accumulate, so `after` depends on all the steps before it.
    struct Step {
        const char* name;
        std::function<void()> act;
        ModuleSelection after;
    };
    using T = StorageFileType;
    const Step steps[] = {
        {"a tick without an active module", [&] { selection.toggle(T::images); }, {}},
        {"clearing ticks without a module", [&] { selection.clearTicks(); }, {}},
        {"activate chat",
         [&] { selection.activate(StorageModule::chat); },
         {StorageModule::chat, {}}},
        {"tick two",
         [&] {
             selection.toggle(T::video);
             selection.toggle(T::images);
         },
         {StorageModule::chat, {T::images, T::video}}},
        {"the active module again keeps its ticks",
         [&] { selection.activate(StorageModule::chat); },
         {StorageModule::chat, {T::images, T::video}}},
        {"untick one", [&] { selection.toggle(T::video); }, {StorageModule::chat, {T::images}}},
        {"another module drops the ticks",
         [&] { selection.activate(StorageModule::note); },
         {StorageModule::note, {}}},
        {"clear ticks keeps the module",
         [&] {
             // The tick gives clearTicks something to remove; without it the step would pass even
             // if clearTicks did nothing.
             selection.toggle(T::audio);
             selection.clearTicks();
         },
         {StorageModule::note, {}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(selection.state(), s.after);
    }
    // The same ticks listed in opposite order. Equal selections must have equal hashes or hashed
    // lookups would miss them, so the hash may not depend on the order of the ticks.
    ModuleSelection a{StorageModule::chat, {T::audio, T::media}};
    ModuleSelection b{StorageModule::chat, {T::media, T::audio}};
    EXPECT_EQ(qHash(a), qHash(b));
    // Reuses a's ticks so that the module is the only difference, which shows that it takes part
    // in the hash.
    EXPECT_NE(qHash(a), qHash(ModuleSelection{StorageModule::note, a.ticked}));
}

TEST_F(StorageStateTest, OneClearRunAtATime) {
    const ProviderSubscription keep = container->listen(storageClearProvider, [] {});
    // With the reply held, the first run stays unfinished for as long as the test needs it to.
    const auto held = holdReplies("POST", "/storage/members/7/clear");
    StorageClearRequest request{StorageModule::chat, {StorageFileType::images}, "7"};

    TaskResult<void> first(clearing().clear(request, 777));
    // The phase is already `clearing` before the event loop has turned. This is what lets the next
    // two calls see a run in progress.
    EXPECT_EQ(clearing().state().phase, StorageClearPhase::clearing);
    TaskResult<void> second(clearing().clearMember("7"));
    TaskResult<void> third(clearing().clear(request, 5));
    // Both refused calls finish at once, without an event loop turn: they neither wait for the
    // first run nor queue behind it.
    EXPECT_TRUE(second.isDone());
    EXPECT_TRUE(third.isDone());
    ASSERT_TRUE(until([&] { return held->responders.size() == 1; }));
    // A member run begins by reading the member's sections, so no GET means it was turned away
    // before doing any work.
    EXPECT_EQ(gets("/storage/members/7"), 0) << "the member run never started";
    EXPECT_EQ(clearing().state(),
              (StorageClearState{StorageClearPhase::clearing, StorageClearScope::module, 0, {}}));

    // The reply body is empty, so the 777 checked below can come only from the first call's
    // argument. The refused call's 5 leaves no trace.
    held->answer(0, 200);
    ASSERT_TRUE(until([&] { return first.isDone(); }));
    // Checked again after the first run has ended, when a call that had merely been postponed
    // would have sent its own POST.
    EXPECT_EQ(h.backend.requestsTo("/storage/members/7/clear").size(), 1);
    EXPECT_EQ(clearing().state(),
              (StorageClearState{StorageClearPhase::success, StorageClearScope::module, 777, {}}))
        << "a module clear reports the caller's figure";
    EXPECT_EQ(clearing().reset(), StorageClearState{});
}

TEST_F(StorageStateTest, ASuccessfulClearRefreshesTheDashboardAndAFailureDoesNot) {
    // The dashboard has to be watched before the clear, since the refresh is seen as new requests
    // from these providers.
    watchDashboard();
    h.backend.onJson("POST", "/storage/members/7/clear", 200, QJsonObject{});
    const ProviderSubscription keep = container->listen(storageClearProvider, [] {});

    const int overviews = gets("/storage/overview");
    const int sections = gets("/storage/members/7");
    finish(clearing().clearMember("7"));
    // No figure is passed in: 4096 is the total of the one section that was read and cleared.
    EXPECT_EQ(clearing().state(),
              (StorageClearState{StorageClearPhase::success, StorageClearScope::member, 4096, {}}))
        << "a member clear reports the repository's total";
    // One read of the sections by the run itself, one by the reloaded module list.
    ASSERT_TRUE(until([&] {
        return gets("/storage/overview") == overviews + 1 &&
               gets("/storage/members/7") == sections + 2;
    }));
    // Lets the remaining reloads of the successful run end, so that they do not slip into the
    // counts taken for the failing one.
    settle();

    // Replaces the 200 registered above for the same route, so the next clear fails.
    h.backend.onJson("POST", "/storage/members/7/clear", 500, QJsonObject{{"message", "locked"}});
    const int overviewsBefore = gets("/storage/overview");
    const int membersBefore = gets("/storage/members");
    StorageClearRequest request{StorageModule::chat, {StorageFileType::images}, "7"};
    finish(clearing().clear(request, 4096));
    // The caller offered 4096, but a failed clear reports 0 freed and keeps the server's message.
    EXPECT_EQ(clearing().state(), (StorageClearState{StorageClearPhase::failure,
                                                     StorageClearScope::module, 0, "locked"}));
    // Gives a reload started by mistake the time to show up; comparing the counts immediately
    // could miss it.
    settle();
    EXPECT_EQ(gets("/storage/overview"), overviewsBefore);
    EXPECT_EQ(gets("/storage/members"), membersBefore);
}

TEST_F(StorageStateTest, ALoadFailureIsTheProvidersErrorWithTheMessage) {
    // Overrides the 200 from SetUp before anything listens, so the very first load already fails.
    h.backend.onJson("GET", "/storage/overview", 204, QJsonValue());
    const ProviderSubscription keep = container->listen(storageOverviewProvider, [] {});
    ASSERT_TRUE(until([&] { return container->read(storageOverviewProvider).state().hasError(); }));
    // The datasource's error text arrives in the provider's state unchanged, with no wrapping on
    // the way.
    EXPECT_EQ(container->read(storageOverviewProvider).state().error().message,
              QStringLiteral("Failed to load storage overview (204)"));
}
