/*
 * Checks the tag feature below its pages: how the client builds requests and reads replies, how
 * the list notifier filters and patches its tags, and how the chooser, the section and the create
 * sheet act on them. The world gives them a fake backend, an editor notifier and a draft store in
 * a folder of its own. Data goes from a canned reply through the datasource into the list
 * notifier; a choice of tags goes through the selection provider, and from there the section
 * passes it to the editor and the draft. Filter and chooser rules are tested as plain functions,
 * without a world.
 */
#include "api_harness.h"
#include "silent_report_scope.h"
#include "test_dirs.h"

#include "common_widget/common_button.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/announcement/data/datasources/announcement_tag_remote_datasource.h"
#include "features/announcement/presentation/offered/announcement_tag_section.h"
#include "features/announcement/presentation/offered/create_tag_sheet.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/auth/data/error_report_scope.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_subscription.h"
#include "utils/shared_pref_utils.h"

#include "features/conversation/data/services/core_memory_draft_persistence_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The id is a JSON value so that a number can be sent as well as text. An empty createdAt leaves
// the key out altogether, which is how a test gets a tag without a creation time.
QJsonObject tagJson(const QJsonValue& id, const QString& name, const QString& createdAt) {
    QJsonObject row{{"id", id}, {"name", name}};
    if (!createdAt.isEmpty()) {
        row.insert("created_at", createdAt);
    }
    return row;
}

AnnouncementTag tagAt(const QString& id, const QString& name, const QDateTime& created) {
    return {id, name, created};
}

// Members are built in the order they are declared, and several need the ones above them: prefs
// needs dirs, the container needs api.time, and the last subscription needs the container. Moving
// one changes what exists when the next is made.
struct TagWorld {
    // The overrides are functions that capture this and read prefs and api when a provider asks
    // for them. The editor's runs during construction, through keepEditor.
    TagWorld()
        : container(
              {announcementTagRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<AnnouncementTagRepository> {
                       return std::make_shared<AnnouncementTagRemoteDatasource>(*api.service);
                   }),
               createCoreMemoryProvider.overrideWith([] {
                   return std::make_unique<CreateCoreMemoryNotifier>(
                       CreateCoreMemoryNotifier::Parts{});
               }),
               coreMemoryDraftCompanyIdProvider.overrideWith(
                   [](Ref&) { return QStringLiteral("1"); }),
               coreMemoryDraftServiceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<CoreMemoryDraftPersistenceService>(prefs);
               }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {
        Navigator::setAnimationsEnabled(false);
        navigator.resize(600, 800);
        navigator.setHome(new QWidget);
    }
    AnnouncementTagListNotifier& list() { return container.read(announcementTagListProvider); }
    // A client of its own over the same service, for tests that call the datasource directly and
    // leave the notifier out.
    std::shared_ptr<AnnouncementTagRemoteDatasource> source() {
        return std::make_shared<AnnouncementTagRemoteDatasource>(*api.service);
    }
    // Waits for a request before it looks at the state, so an idle list with no fetch behind it
    // does not pass for a loaded one. Something else has to start that fetch: a subscription or a
    // widget that uses the list.
    bool listLoaded() {
        return spinUntil([&] {
            return api.backend.requestsTo("/core-company-memory-tags").size() > 0 &&
                   !list().state().isLoading;
        });
    }

    // Own folders and preferences: the draft tags are written there.
    TestDirs dirs;
    // init() is run to its end here, so that the draft service gets preferences that are already
    // opened.
    std::shared_ptr<SharedPrefUtils> prefs = [this] {
        auto opened = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        runTask(opened->init());
        return opened;
    }();
    ApiHarness api;
    ProviderContainer container;
    Navigator navigator;
    // Keeps the editor provider watched for the whole test, so the tag ids written to it are still
    // there when a test reads them. As the last member it is destroyed first, while the container
    // still exists.
    ProviderSubscription keepEditor = container.listen(createCoreMemoryProvider, [] {});
};

QJsonObject listReply(const QJsonArray& rows) {
    return QJsonObject{{"data", rows}};
}

} // namespace

TEST(AnnouncementTagDataTest, TheClientAsksForOwnTagsAndReadsLeniently) {
    TagWorld world;
    // Four entries, of which three become tags. The bare string is skipped, while the object
    // without an id is kept with an empty one.
    world.api.backend.onJson(
        "GET", "/core-company-memory-tags", 200,
        listReply({tagJson(7, "Urgent", "2026-03-01T08:00:00Z"), QJsonValue("not a tag"),
                   tagJson("t2", "Payroll", ""), QJsonObject{{"name", "No id"}}}));
    auto source = world.source();

    // The arguments are the name, whether to ask for own tags, the page, and whether to ask in
    // pages at all.
    const auto all = runTask(source->getTags(std::nullopt, true, 1, false));
    // Two questions in one: whether the task finished with a result, and whether that result is a
    // success. The second may be asked only after the first.
    ASSERT_TRUE(all && all->success());
    const PaginatedAnnouncementTags& page = all->success()->data;
    ASSERT_EQ(page.tags.size(), 3);
    EXPECT_EQ(page.tags.at(0).id, "7") << "a number id as text";
    EXPECT_EQ(page.tags.at(1).createdAt, QDateTime::fromMSecsSinceEpoch(0)) << "no created_at";
    EXPECT_EQ(page.tags.at(2).id, "");
    // The reply holds no paging data, so the client makes up a single page from what it read. The
    // count is 3, the tags kept, and not the 4 entries sent.
    EXPECT_EQ(page.meta, (PageMeta{1, 1, 3, 3, false}));
    const QUrlQuery listQuery =
        world.api.backend.requestsTo("/core-company-memory-tags").last().query;
    // The flags travel as 1 and 0. With paging off, the page and its size are left out of the
    // query, although a page number was passed in.
    EXPECT_EQ(listQuery.queryItemValue("only_own_tag"), "1");
    EXPECT_EQ(listQuery.queryItemValue("pagination"), "0");
    EXPECT_FALSE(listQuery.hasQueryItem("page"));
    EXPECT_FALSE(listQuery.hasQueryItem("per_page"));
    EXPECT_FALSE(listQuery.hasQueryItem("name"));

    struct Name {
        std::optional<QString> given;
        std::optional<QString> sent;
    };
    for (const Name& row :
         {Name{QStringLiteral("  Pay "), QStringLiteral("Pay")},
          Name{QStringLiteral("   "), std::nullopt}, Name{std::nullopt, std::nullopt}}) {
        // Builds the query without sending it. A name of blanks is trimmed to nothing and then
        // left out like a missing one, so the backend is not asked for an empty name.
        const QVariantMap query =
            AnnouncementTagRemoteDatasource::tagQuery(row.given, true, 1, true);
        EXPECT_EQ(query.value("pagination"), 1);
        EXPECT_EQ(query.value("page"), 1);
        EXPECT_EQ(query.value("per_page"), 30);
        EXPECT_EQ(query.contains("name"), row.sent.has_value());
        if (row.sent) {
            EXPECT_EQ(query.value("name").toString(), *row.sent);
        }
    }
}

TEST(AnnouncementTagDataTest, WrongShapesAndStatusesFailWithTheirTexts) {
    TagWorld world;
    auto source = world.source();
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        int status;
        QJsonValue body;
        // Makes the call and returns the failure's text, or nullopt if there was no failure, so
        // that fetch, create and delete fit one table.
        std::function<std::optional<QString>(AnnouncementTagRemoteDatasource&)> call;
        std::optional<QString> failure;
    };
    const auto fetchFailure = [](AnnouncementTagRemoteDatasource& s) -> std::optional<QString> {
        const auto r = runTask(s.getTags(std::nullopt, true, 1, false));
        return r && r->failure() ? std::optional<QString>(r->failure()->message) : std::nullopt;
    };
    const auto createFailure = [](AnnouncementTagRemoteDatasource& s) -> std::optional<QString> {
        const auto r = runTask(s.createTag(QStringLiteral("New")));
        return r && r->failure() ? std::optional<QString>(r->failure()->message) : std::nullopt;
    };
    const auto deleteFailure = [](AnnouncementTagRemoteDatasource& s) -> std::optional<QString> {
        const auto r = runTask(s.deleteTag(QStringLiteral("t1")));
        return r && r->failure() ? std::optional<QString>(r->failure()->message) : std::nullopt;
    };
    // The general text belongs to replies whose status is fine but whose body has the wrong shape.
    // A status the client does not take gets the text of its own action instead.
    const QString wrong = QStringLiteral("Something went wrong. Please try again.");
    // Which status is accepted depends on the action: 201 completes a create but fails a delete,
    // and 202 fails a fetch although it is a 2xx code.
    const Case cases[] = {
        {"a list whose data is an object", "GET", "/core-company-memory-tags", 200,
         QJsonObject{{"data", QJsonObject{}}}, fetchFailure, wrong},
        {"a list body that is a list", "GET", "/core-company-memory-tags", 200, QJsonArray{},
         fetchFailure, wrong},
        {"a refused fetch", "GET", "/core-company-memory-tags", 202, QJsonObject{}, fetchFailure,
         QStringLiteral("Failed to fetch tags")},
        {"a created tag that is a list", "POST", "/core-company-memory-tags", 201,
         QJsonObject{{"data", QJsonArray{}}}, createFailure, wrong},
        {"a created tag", "POST", "/core-company-memory-tags", 201,
         QJsonObject{{"data", tagJson("t9", "New", "")}}, createFailure, std::nullopt},
        {"a delete answered 204", "DELETE", "/core-company-memory-tags/t1", 204, QJsonObject{},
         deleteFailure, std::nullopt},
        {"a delete answered 201", "DELETE", "/core-company-memory-tags/t1", 201, QJsonObject{},
         deleteFailure, QStringLiteral("Failed to delete tag")},
    };
    for (const Case& row : cases) {
        // Rows with the same method and path replace one another's reply, so each must be set just
        // before its own call.
        world.api.backend.onJson(row.method, row.path, row.status, row.body);
        EXPECT_EQ(row.call(*source), row.failure) << row.what;
    }
    // The name goes out as a multipart form part, not as JSON.
    const FakeHttpRequest create =
        world.api.backend.requestsTo("/core-company-memory-tags", "POST").last();
    EXPECT_EQ(create.multipartParts().value(0).name, "name");
}

TEST(AnnouncementTagListTest, VisibleTagsFollowTheFiltersByLocalDays) {
    // A zone with daylight saving: 29 March 2026 has 23 hours in Berlin.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Proves that the zone took effect before anything rests on it: at noon the clocks have
    // already gone forward, so Berlin is two hours, 7200 seconds, ahead of UTC.
    ASSERT_EQ(QDateTime(QDate(2026, 3, 29), QTime(12, 0)).offsetFromUtc(), 7200);
    // On this day, midnight plus 24 hours is 01:00 on the 30th, not midnight. A filter that added
    // hours would let in "Next pay" at 00:00, so the end must be found by calendar day.
    const QDate endDay(2026, 3, 29);
    // "Old" has the epoch as its creation time, which is what the client gives a tag without
    // created_at. In Berlin that is 01:00 on 1 January 1970, so a start of 2 January hides it.
    const QList<AnnouncementTag> tags{
        tagAt("old", "Old", QDateTime::fromMSecsSinceEpoch(0)),
        tagAt("late", "Late pay", QDateTime(endDay, QTime(23, 59))),
        tagAt("next", "Next pay", QDateTime(endDay.addDays(1), QTime(0, 0))),
        tagAt("early", "Early", QDateTime(endDay, QTime(0, 30))),
    };
    struct Case {
        const char* what;
        AnnouncementTagListChange change;
        QStringList visible;
    };
    const Case cases[] = {
        {"no filter", {}, {"old", "late", "next", "early"}},
        {"the end day counts whole, the next midnight does not",
         {.filterEndDate = std::optional<QDate>(endDay)},
         {"old", "late", "early"}},
        {"a start date after 1970 hides the epoch",
         {.filterStartDate = std::optional<QDate>(QDate(1970, 1, 2))},
         {"late", "next", "early"}},
        {"start after end leaves nothing",
         {.filterStartDate = std::optional<QDate>(endDay.addDays(1)),
          .filterEndDate = std::optional<QDate>(endDay)},
         {}},
        {"the name in any case", {.searchQuery = QStringLiteral("PAY")}, {"late", "next"}},
        {"one tag", {.filterTagId = std::optional<QString>(QStringLiteral("early"))}, {"early"}},
    };
    for (const Case& row : cases) {
        // A fresh state for every row, so that a filter from one case does not reach the next.
        AnnouncementTagListState state;
        state.tags = tags;
        QStringList ids;
        for (const AnnouncementTag& tag : state.copyWith(row.change).visibleTags()) {
            ids << tag.id;
        }
        EXPECT_EQ(ids, row.visible) << row.what;
    }
    // The search page: the same days, no tag filter, a trimmed name.
    QStringList found;
    // Both "Late pay" and "Next pay" contain the trimmed name, and the end day then drops the
    // second, which falls on the 30th.
    for (const AnnouncementTag& tag : AnnouncementTagSearchNotifier::matching(
             tags, QStringLiteral("  pay "), std::nullopt, endDay)) {
        found << tag.id;
    }
    EXPECT_EQ(found, QStringList{"late"});
    // The environment belongs to the whole process, so the zone is taken back for the tests that
    // run after this one.
    qunsetenv("TZ");
    tzset();
}

TEST(AnnouncementTagListTest, ChangesPatchTheListInPlace) {
    TagWorld world;
    // The list is fetched once, with two tags. The replies below decide how each change ends:
    // renaming t1 gets a 202, which counts as a failure, while the deletes get 200 and 204, and
    // both are accepted.
    world.api.backend.onJson("GET", "/core-company-memory-tags", 200,
                             listReply({tagJson("t1", "Urgent", "2026-03-01T08:00:00Z"),
                                        tagJson("t2", "Payroll", "2026-03-02T08:00:00Z")}));
    world.api.backend.onJson("POST", "/core-company-memory-tags", 201,
                             QJsonObject{{"data", tagJson("t3", "Fresh", "2026-03-03T08:00:00Z")}});
    world.api.backend.onJson(
        "POST", "/core-company-memory-tags/t2", 200,
        QJsonObject{{"data", tagJson("t2", "Salary", "2026-03-02T08:00:00Z")}});
    world.api.backend.onJson("POST", "/core-company-memory-tags/t1", 202, QJsonObject{});
    world.api.backend.onJson("DELETE", "/core-company-memory-tags/t3", 200, QJsonObject{});
    world.api.backend.onJson("DELETE", "/core-company-memory-tags/t2", 204, QJsonObject{});
    // Starts the fetch and keeps the notifier watched, so its list and filter last from one change
    // to the next.
    ProviderSubscription watching = world.container.listen(announcementTagListProvider, [] {});
    ASSERT_TRUE(world.listLoaded());
    // Writes a tag as id and name together, so one comparison covers order, identity and renaming.
    const auto ids = [&] {
        QStringList out;
        for (const AnnouncementTag& tag : world.list().state().tags) {
            out << tag.id + ":" + tag.name;
        }
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"t1:Urgent", "t2:Payroll"}));

    // The name is trimmed before it is sent: the form part checked below holds "Fresh" without the
    // blanks. The tag put in the list comes from the reply, with the id t3.
    const auto created = runTask(world.list().createTag(QStringLiteral("  Fresh ")));
    ASSERT_TRUE(created && *created);
    EXPECT_EQ(ids(), (QStringList{"t3:Fresh", "t1:Urgent", "t2:Payroll"}))
        << "a new tag comes first";
    EXPECT_EQ(world.api.backend.requestsTo("/core-company-memory-tags", "POST")
                  .last()
                  .multipartParts()
                  .value(0)
                  .body,
              "Fresh");

    // The result is compared with true as an optional, so a task that brought no result fails here
    // as well.
    EXPECT_EQ(runTask(world.list().updateTag(QStringLiteral("t2"), QStringLiteral("Salary"))),
              true);
    EXPECT_EQ(ids(), (QStringList{"t3:Fresh", "t1:Urgent", "t2:Salary"})) << "renamed in place";
    // A refused rename must leave the list as it was; the failure shows in the return value and in
    // the error text.
    EXPECT_EQ(runTask(world.list().updateTag(QStringLiteral("t1"), QStringLiteral("Late"))), false);
    EXPECT_EQ(ids(), (QStringList{"t3:Fresh", "t1:Urgent", "t2:Salary"}));
    EXPECT_EQ(world.list().state().error, QStringLiteral("Failed to update tag"));
    // No page is open here to show the error and clear it, so the test does that itself.
    world.list().clearError();

    // Filters on t2 and deletes t3 first, then t2: the filter must outlast the first delete and go
    // with the second.
    world.list().setFilterTag(QStringLiteral("t2"));
    EXPECT_EQ(runTask(world.list().deleteTag(QStringLiteral("t3"))), true);
    EXPECT_EQ(world.list().state().filterTagId, QStringLiteral("t2"))
        << "another tag keeps the filter";
    EXPECT_EQ(runTask(world.list().deleteTag(QStringLiteral("t2"))), true);
    EXPECT_FALSE(world.list().state().filterTagId) << "the filtered tag's delete clears it";
    EXPECT_EQ(ids(), QStringList{"t1:Urgent"});
    EXPECT_FALSE(world.list().state().isSaving);
}

TEST(AnnouncementTagChooserTest, TheCreateOfferFollowsTheTypedTextInAnyCase) {
    const QList<AnnouncementTag> tags{tagAt("t1", "Payroll", {}), tagAt("t2", "Urgent", {})};
    struct Case {
        QString query;
        QStringList shown;
        bool offer;
    };
    // The offer depends on an exact name, not on whether rows are shown. "  PAYROLL " is the whole
    // of an existing name once trimmed and case is ignored, so there is no offer; "pay" is just a
    // part of it, so the row and the offer appear together.
    const Case cases[] = {
        {"", {"Payroll", "Urgent"}, false},
        {"  PAYROLL ", {"Payroll"}, false},
        {"pay", {"Payroll"}, true},
        {"memo", {}, true},
    };
    for (const Case& row : cases) {
        const announcement_tag_choice::Shown shown =
            announcement_tag_choice::shownFor(tags, row.query);
        QStringList names;
        for (const AnnouncementTag& tag : shown.tags) {
            names << tag.name;
        }
        EXPECT_EQ(names, row.shown) << row.query.toStdString();
        EXPECT_EQ(shown.offerCreate, row.offer) << row.query.toStdString();
    }
}

TEST(AnnouncementTagSectionTest, ChipsThePillAndWhatReachesTheEditorAndTheDraft) {
    TagWorld world;
    world.api.backend.onJson(
        "GET", "/core-company-memory-tags", 200,
        listReply({tagJson("t1", "Urgent", ""), tagJson("t2", "Payroll", "")}));
    // Names for ids that the fetched list may not hold. Here e1 is missing from the reply, so its
    // chip can get a name from this map alone.
    world.container.read(editingAnnouncementTagNamesProvider).set({{"e1", "From the draft"}});
    // Set before the section exists, so it is the value the section starts with and not a change
    // it sees.
    world.container.read(selectedAnnouncementTagIdsProvider).set({"t2"});
    auto* section = new AnnouncementTagSection(world.container, &world.navigator);
    ASSERT_TRUE(world.listLoaded());
    EXPECT_EQ(section->chipNames(), QStringList{"Payroll"});
    // Sending the starting selection back to the editor would be an echo of what it already has,
    // so only later changes are passed on.
    EXPECT_TRUE(world.container.read(createCoreMemoryProvider).state().tagIds.isEmpty())
        << "the first value is the editor's own";
    EXPECT_NE(section->addButton(), nullptr);

    // Three kinds of id: t2 is named by the list, e1 by the names from the draft, and ghost by
    // neither. Ghost gets no chip, but it stays in the selection so that saving does not lose it.
    world.container.read(selectedAnnouncementTagIdsProvider).set({"t2", "ghost", "e1"});
    EXPECT_EQ(section->chipNames(), (QStringList{"Payroll", "From the draft"}));
    EXPECT_EQ(world.container.read(createCoreMemoryProvider).state().tagIds,
              (QStringList{"t2", "ghost", "e1"}))
        << "an unnamed id is still sent";
    auto drafts = world.container.read(coreMemoryDraftServiceProvider);
    // The draft keeps names by id, so ghost, which has none, is left out here although the editor
    // has its id.
    const QMap<QString, QString> stored{{"t2", "Payroll"}, {"e1", "From the draft"}};
    // The draft is written some time after the selection changes, so the test asks until the
    // stored names match.
    EXPECT_TRUE(spinUntil(
        [&] { return drafts->loadTagNames("1", CoreMemoryType::announcement) == stored; }));

    // Ghost has no chip to tap but is still selected, so it is removed by id as well to leave the
    // selection empty.
    section->removeChip("t2");
    section->removeChip("e1");
    section->removeChip("ghost");
    EXPECT_TRUE(section->chipNames().isEmpty());
    EXPECT_NE(section->choosePill(), nullptr) << "the last chip brings the pill back";
    EXPECT_TRUE(spinUntil(
        [&] { return drafts->loadTagNames("1", CoreMemoryType::announcement).isEmpty(); }));
}

TEST(AnnouncementTagChooserTest, ACreatedTagIsSelectedAndAFailureKeepsTheQuery) {
    TagWorld world;
    world.api.backend.onJson("GET", "/core-company-memory-tags", 200,
                             listReply({tagJson("t1", "Urgent", "")}));
    world.api.backend.onJson("POST", "/core-company-memory-tags", 422,
                             QJsonObject{{"message", "tag_exists"}});
    ProviderSubscription watching = world.container.listen(announcementTagListProvider, [] {});
    ASSERT_TRUE(world.listLoaded());
    // A failed create must behave alike in both modes, although they keep their selection in
    // different places.
    for (auto mode : {AnnouncementTagChooser::Mode::dialog, AnnouncementTagChooser::Mode::sheet}) {
        // The selection provider outlives the chooser, so it is emptied for each mode.
        world.container.read(selectedAnnouncementTagIdsProvider).set({});
        auto* chooser = new AnnouncementTagChooser(world.container, mode, {}, &world.navigator);
        // The blanks around the name show that a failure leaves the text exactly as typed, not
        // trimmed.
        chooser->searchBox()->setText(QStringLiteral(" memo "));
        EXPECT_TRUE(chooser->offersCreate());
        EXPECT_TRUE(chooser->rowNames().isEmpty());
        runTask(chooser->createFromQuery());
        EXPECT_EQ(chooser->searchBox()->text(), " memo ") << "a failure keeps the query";
        EXPECT_TRUE(chooser->selection().isEmpty());
        EXPECT_FALSE(world.list().state().error) << "the toast took the error";
        // Removed before the next chooser is made, so that one chooser at a time reacts to the
        // list's error.
        delete chooser;
    }
    // Replaces the 422 set above, so the same call now succeeds and returns a tag with the id t5.
    world.api.backend.onJson("POST", "/core-company-memory-tags", 201,
                             QJsonObject{{"data", tagJson("t5", "memo", "")}});
    auto* dialog = new AnnouncementTagChooser(world.container, AnnouncementTagChooser::Mode::dialog,
                                              {}, &world.navigator);
    dialog->searchBox()->setText(QStringLiteral("memo"));
    runTask(dialog->createFromQuery());
    // Success empties the box, and the new tag is selected by the id from the reply.
    EXPECT_TRUE(dialog->searchBox()->text().isEmpty());
    EXPECT_EQ(world.container.read(selectedAnnouncementTagIdsProvider).state(), QStringList{"t5"})
        << "the dialog writes the editor's selection at once";
    // A newly chosen tag goes to the end, so the selection keeps the order of choosing: t5, then
    // t1.
    dialog->toggle("t1");
    EXPECT_EQ(world.container.read(selectedAnnouncementTagIdsProvider).state(),
              (QStringList{"t5", "t1"}));

    // The sheet starts from the ids it is given, here t1 alone, and not from the provider, which
    // holds t5 and t1 by now.
    auto* sheet = new AnnouncementTagChooser(world.container, AnnouncementTagChooser::Mode::sheet,
                                             {"t1"}, &world.navigator);
    sheet->toggle("t5");
    sheet->toggle("t5");
    EXPECT_EQ(sheet->selection(), QStringList{"t1"}) << "two taps leave it as it was";
    // A third tap selects t5 in the sheet again. The provider still reads t5, t1, the order the
    // dialog left, so none of the sheet's taps reached it.
    sheet->toggle("t5");
    EXPECT_EQ(world.container.read(selectedAnnouncementTagIdsProvider).state(),
              (QStringList{"t5", "t1"}))
        << "the sheet changes only its working selection";
}

TEST(CreateTagSheetTest, TheButtonWaitsForANewName) {
    TagWorld world;
    // Without a tag the sheet creates, and any name that is not blank will do. With a tag it
    // renames, and the name must also differ from the present one.
    auto* create = new CreateTagSheet(world.container, std::nullopt, &world.navigator);
    EXPECT_EQ(create->title()->text(), "Create Tag");
    EXPECT_FALSE(create->canSubmit());
    create->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(create->canSubmit());
    create->nameField()->setText(QStringLiteral("Memo"));
    EXPECT_TRUE(create->canSubmit());

    auto* rename = new CreateTagSheet(world.container, tagAt("t1", "Urgent", {}), &world.navigator);
    EXPECT_EQ(rename->title()->text(), "Edit Tag");
    EXPECT_EQ(rename->nameField()->text(), "Urgent");
    EXPECT_FALSE(rename->canSubmit());
    // Compared after trimming, so added blanks do not make a new name. The button has no action in
    // that case, in step with canSubmit().
    rename->nameField()->setText(QStringLiteral(" Urgent "));
    EXPECT_FALSE(rename->canSubmit());
    EXPECT_FALSE(rename->submitButton()->hasAction());
    // This comparison minds the case, unlike the chooser's offer, so "Urgent" can be corrected to
    // "urgent".
    rename->nameField()->setText(QStringLiteral("urgent"));
    EXPECT_TRUE(rename->canSubmit()) << "a change of case can be saved";
    EXPECT_TRUE(rename->submitButton()->hasAction());
}
