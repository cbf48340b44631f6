/*
 * Drives the core memory editor from a filled form to the JSON that reaches a scripted backend.
 * The functions that map audience picks are checked first, as plain tables; the other tests go
 * through one notifier read from the container. An editing session is hydrated from a stored item,
 * gets its text through updateDraft and then locks a baseline, against which later edits count as
 * changes. Table rows share a container, so each starts with freshEditor to drop the earlier form.
 * Submissions are coroutines that need the event loop to spin, and their outcome is read from the
 * form's state.
 */
#include "core_memory_fixture.h"
#include "json_fixture.h"
#include "test_env_path.h"
#include "upload_harness.h"

#include "features/conversation/domain/entities/core_memory.h"
#include "features/conversation/domain/entities/core_memory_audience_pick.h"
#include "framework/async/coro.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>

namespace {

using Pick = CoreMemoryAudiencePick;
using Mode = CoreMemoryAudienceMode;
using AudienceRole = CoreMemoryAudienceRole;

// A fixture that is not a JSON object turns into an empty object here, so the mistake shows up as
// a failed comparison in the test.
QJsonObject requestFixture(const QString& name) {
    return jsonFixture(testEnvPath("CORE_MEMORY_REQUEST_FIXTURES_DIR"), name).toObject();
}

// One stored item as the editor receives it.
CoreMemory storedItem(const QString& mode = QStringLiteral("all"), const QStringList& roles = {}) {
    CoreMemory item;
    // This id becomes part of the URL when the item is submitted, so it has to match the scripted
    // routes that contain m9.
    item.id = QStringLiteral("m9");
    item.type = QStringLiteral("memory");
    item.title = QStringLiteral("Board and managers");
    item.content = QStringLiteral("[{\"insert\":\"Budget\\n\"}]");
    item.audienceMode = mode;
    item.audienceSystemRoles = roles;
    item.status = QStringLiteral("draft");
    return item;
}

QJsonObject savedReply(const QString& id, const QString& status) {
    return QJsonObject{{"data", memoryRow(id, minuteStamp(1), status)}};
}

class CoreMemoryEditorTest : public CoreMemoryFixture {
protected:
    // The subscription is stored in the fixture, so the listener on the editor outlives this
    // helper. Tests that need the lists loaded first call start() and listen by themselves.
    void startEditor() {
        start();
        subscriptions.push_back(container->listen(createCoreMemoryProvider, [] {}));
    }
    // Looks the notifier up on each call, so a test reaches whatever the container holds after an
    // invalidate and keeps no reference of its own.
    CreateCoreMemoryNotifier& editor() { return container->read(createCoreMemoryProvider); }
    // The editor a newly opened sheet gets.
    void freshEditor() {
        container->invalidate(createCoreMemoryProvider);
        // A missing baseline is the sign that the form was reset. A failure here only leaves this
        // helper, and the calling test runs on.
        ASSERT_FALSE(form().baseline);
    }
    const CreateCoreMemoryState& form() { return editor().state(); }
    // Puts the same text into the body and the title. The text goes into the JSON unescaped, so it
    // must not contain quotes or backslashes.
    void fill(const QString& title) {
        editor().updateDraft(QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(title), true, title);
    }
    QString writeFile(const QString& name) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes of " + name.toUtf8());
        return path;
    }
    // True means only that the task ended in time, not that the submission worked; callers check
    // successClose and error for that. The action is called once, right here, and spinning the
    // loop lets the network replies arrive.
    bool submitted(const std::function<QCoro::Task<void>()>& action) {
        TaskResult<void> done(action());
        return SocketHarness::spin([&] { return done.isDone(); });
    }

    // Lives as long as the test and deletes its files at the end, so the paths from writeFile stay
    // valid during uploads.
    QTemporaryDir files;
};

} // namespace

TEST(CoreMemoryAudiencePickTest, PicksMapToTheRequestAndStoredAudiencesBack) {
    // Both lists are passed for every pick, yet only custom takes the users and only department
    // takes the departments. Pick::all, for example, gets "105" and "d2" and still yields empty
    // lists.
    const QStringList users{"105"};
    const QStringList departments{"d2"};
    struct Forward {
        Pick pick;
        CoreMemoryAudienceFields fields;
    };
    const Forward forward[] = {
        {Pick::all, {Mode::all, {}, {}, {}}},
        {Pick::onlyMe, {Mode::selectedRoles, {AudienceRole::owner}, {}, {}}},
        {Pick::bod, {Mode::selectedRoles, {AudienceRole::bod}, {}, {}}},
        {Pick::management, {Mode::selectedRoles, {AudienceRole::management}, {}, {}}},
        {Pick::supervisor, {Mode::selectedRoles, {AudienceRole::supervisor}, {}, {}}},
        {Pick::department, {Mode::selectedDepartments, {}, {}, departments}},
        {Pick::custom, {Mode::selectedUsers, {}, users, {}}},
    };
    for (const Forward& row : forward) {
        EXPECT_EQ(coreMemoryAudienceFieldsOf(row.pick, users, departments), row.fields)
            << coreMemoryAudiencePickName(row.pick).toStdString();
        // Names have to survive the round trip, so a pick added to the table without a matching
        // name in both directions fails here.
        EXPECT_EQ(coreMemoryAudiencePickFromName(coreMemoryAudiencePickName(row.pick)), row.pick);
    }

    struct Back {
        QString mode;
        QStringList roles;
        Pick pick;
        // What a save sends back while the member keeps the pick: none when the pick says it.
        std::optional<CoreMemoryStoredAudience> kept;
    };
    // A mode that is not recognised opens as "all", whatever roles come with it. Of the roles,
    // "chairman" does not count, so "bod" with "chairman" reads as bod alone and nothing is kept.
    // "bod" with "management" are two roles that do count, which no single pick can express, so
    // the stored audience is kept beside the pick. An empty role list is kept too and is not
    // flattened into a plain "all".
    const Back back[] = {
        {"all", {}, Pick::all, std::nullopt},
        {"something_new", {"bod"}, Pick::all, std::nullopt},
        {"selected_users", {}, Pick::custom, std::nullopt},
        {"selected_departments", {}, Pick::department, std::nullopt},
        {"selected_roles", {"owner"}, Pick::onlyMe, std::nullopt},
        {"selected_roles", {"bod"}, Pick::bod, std::nullopt},
        {"selected_roles", {"management"}, Pick::management, std::nullopt},
        {"selected_roles", {"supervisor"}, Pick::supervisor, std::nullopt},
        {"selected_roles", {"bod", "chairman"}, Pick::bod, std::nullopt},
        // The two rows no pick stands for: opened as "all", kept as they were.
        {"selected_roles",
         {"staff"},
         Pick::all,
         CoreMemoryStoredAudience{Mode::selectedRoles, {AudienceRole::staff}}},
        {"selected_roles",
         {"bod", "management"},
         Pick::all,
         CoreMemoryStoredAudience{Mode::selectedRoles,
                                  {AudienceRole::bod, AudienceRole::management}}},
        {"selected_roles", {}, Pick::all, CoreMemoryStoredAudience{Mode::selectedRoles, {}}},
    };
    for (const Back& row : back) {
        const CoreMemoryAudienceReading reading = coreMemoryAudienceFromApi(row.mode, row.roles);
        EXPECT_EQ(reading.pick, row.pick)
            << row.mode.toStdString() << " " << row.roles.join(",").toStdString();
        EXPECT_EQ(reading.unrepresented, row.kept) << row.roles.join(",").toStdString();
        // The short form has to agree with the pick of the full reading, even in the rows where it
        // loses the kept audience.
        EXPECT_EQ(coreMemoryAudiencePickFromApi(row.mode, row.roles), row.pick);
    }
}

TEST_F(CoreMemoryEditorTest, RequestsAreWrittenAsTheServerReadsThem) {
    startEditor();
    struct Case {
        QString fixture;
        std::function<void(CreateCoreMemoryNotifier&)> fill;
        bool draft;
        std::optional<QDateTime> scheduled;
    };
    // The scheduled time has a fixed offset of 6 * 3600 + 1800 = 23400 seconds, which is
    // UTC+06:30, so the expected request does not depend on the time zone of the machine.
    const Case cases[] = {
        {"announcement_department_scheduled.json",
         [](CreateCoreMemoryNotifier& editor) {
             // Attachments, departments, tags and force-read reach the form through hydration
             // alone, so this row shows that a stored item can be sent again without touching
             // their setters. The text is set after hydration because it has to replace the stored
             // one.
             CoreMemory item = storedItem(QStringLiteral("selected_departments"));
             item.type = QStringLiteral("announcement");
             item.uploadIds = {"a1"};
             item.audienceDepartmentIds = {"d2", "d5"};
             item.tags = {{"t1", "One", std::nullopt}, {"t2", "Two", std::nullopt}};
             item.forceRead = true;
             editor.hydrateFromExisting(item);
             editor.updateDraft(QStringLiteral("[{\"insert\":\"Count the shelves\\n\"}]"), true,
                                QStringLiteral("  Quarterly stock count "));
         },
         false, QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone(6 * 3600 + 1800))},
        {"memory_custom_draft.json",
         [](CreateCoreMemoryNotifier& editor) {
             // The pick comes before its list, because a list setter that does not belong to the
             // current pick is ignored.
             editor.setAudience(Pick::custom);
             editor.setAudienceUserIds({"105", "107"});
             editor.setTagIds({"t1"});
             editor.toggleForceToRead();
             editor.updateDraft(QStringLiteral("[{\"insert\":\"Notes\\n\"}]"), true,
                                QStringLiteral("Supplier visit"));
         },
         true, std::nullopt},
        {"memory_only_me.json",
         [](CreateCoreMemoryNotifier& editor) {
             editor.setAudience(Pick::onlyMe);
             editor.updateDraft(QStringLiteral("[{\"insert\":\"Renew the licence\\n\"}]"), true,
                                QStringLiteral("Private reminder"));
         },
         false, std::nullopt},
    };
    for (const Case& row : cases) {
        freshEditor();
        row.fill(editor());
        // Both sides are written by the same compact serializer from objects with sorted keys, so
        // key order and spacing in the fixture do not matter, while an extra or missing field
        // does.
        EXPECT_EQ(
            QJsonDocument(editor().buildRequest(row.draft, row.scheduled).toJson())
                .toJson(QJsonDocument::Compact)
                .toStdString(),
            QJsonDocument(requestFixture(row.fixture)).toJson(QJsonDocument::Compact).toStdString())
            << row.fixture.toStdString();
    }
}

TEST_F(CoreMemoryEditorTest, TheGuardsFollowTheFormAndTheBaseline) {
    startEditor();
    struct Expect {
        bool canRecord;
        bool canSendNow;
        bool hasChanges;
    };
    struct Case {
        const char* what;
        std::function<void(CreateCoreMemoryNotifier&)> steps;
        Expect expect;
    };
    // The order matters: hydrate, hand the same text back, then lock. A baseline locked before
    // updateDraft would leave that call outside the stored starting point, and edits made after
    // opened() are the ones meant to count.
    const auto opened = [](CreateCoreMemoryNotifier& editor, CoreMemory item) {
        editor.hydrateFromExisting(item);
        editor.updateDraft(item.content, true, item.title.value_or(QString()));
        editor.lockBaseline();
    };
    // Without a baseline hasChanges stays false, even with a title typed in, and canRecord depends
    // on the form's content. Once a baseline is locked, recording also needs a change, while
    // sending does not: the untouched draft gives false, true, false.
    const Case cases[] = {
        {"a new empty memory", [](CreateCoreMemoryNotifier&) {}, {false, false, false}},
        {"a new memory with a title",
         [](CreateCoreMemoryNotifier& e) { e.updateDraft({}, true, QStringLiteral("Hi")); },
         {true, true, false}},
        {"a department audience without departments",
         [](CreateCoreMemoryNotifier& e) {
             // An empty department list blocks both guards although the title is there. The custom
             // pick in the next row has no such demand.
             e.updateDraft({}, true, QStringLiteral("Hi"));
             e.setAudience(Pick::department);
         },
         {false, false, false}},
        {"a custom audience without members",
         [](CreateCoreMemoryNotifier& e) {
             e.updateDraft({}, true, QStringLiteral("Hi"));
             e.setAudience(Pick::custom);
         },
         {true, true, false}},
        {"an opened draft left alone",
         [&](CreateCoreMemoryNotifier& e) { opened(e, storedItem()); },
         {false, true, false}},
        {"an opened draft with a new title",
         [&](CreateCoreMemoryNotifier& e) {
             opened(e, storedItem());
             e.updateDraft(storedItem().content, true, QStringLiteral("Renamed"));
         },
         {true, true, true}},
        {"reordered ids are no change",
         [&](CreateCoreMemoryNotifier& e) {
             // Departments and tags go from d1, d2 to d2, d1 and from t1, t2 to t2, t1. They are
             // compared as sets, so neither counts as a change.
             CoreMemory item = storedItem(QStringLiteral("selected_departments"));
             item.audienceDepartmentIds = {"d1", "d2"};
             item.tags = {{"t1", "One", std::nullopt}, {"t2", "Two", std::nullopt}};
             opened(e, item);
             e.setAudienceDepartmentIds({"d2", "d1"});
             e.setTagIds({"t2", "t1"});
         },
         {false, true, false}},
        {"removing a stored attachment is a change",
         [&](CreateCoreMemoryNotifier& e) {
             CoreMemory item = storedItem();
             AttachmentModel file;
             file.id = QStringLiteral("a1");
             file.fileName = QStringLiteral("plan.pdf");
             file.fileUrl = QStringLiteral("https://files.example/plan.pdf");
             item.attachments = {file};
             // The file is listed both as an attachment and as an upload id, and removing it by
             // that id has to make the form differ from the baseline.
             item.uploadIds = {"a1"};
             opened(e, item);
             e.removeAttachment(QStringLiteral("a1"));
         },
         {true, true, true}},
        {"the same type again keeps force-read",
         [&](CreateCoreMemoryNotifier& e) {
             // Choosing the current type must leave the form alone. If it cleared force-read as a
             // real switch does, hasChanges would turn true here.
             CoreMemory item = storedItem();
             item.type = QStringLiteral("announcement");
             item.forceRead = true;
             opened(e, item);
             e.setType(CoreMemoryType::announcement);
         },
         {false, true, false}},
        {"the other type resets force-read",
         [&](CreateCoreMemoryNotifier& e) {
             CoreMemory item = storedItem();
             item.type = QStringLiteral("announcement");
             item.forceRead = true;
             opened(e, item);
             e.setType(CoreMemoryType::memory);
         },
         {true, true, true}},
        {"picking All over a kept roles audience is a change",
         [&](CreateCoreMemoryNotifier& e) {
             // These two roles open as "all" with the stored audience kept aside. Picking All
             // explicitly gives that audience up, so the form changes although the visible pick is
             // the same before and after.
             opened(e, storedItem(QStringLiteral("selected_roles"), {"bod", "management"}));
             e.setAudience(Pick::all);
         },
         {true, true, true}},
    };
    for (const Case& row : cases) {
        freshEditor();
        row.steps(editor());
        // The row's text is attached to each check, since the three booleans alone would not tell
        // which case failed.
        EXPECT_EQ(form().canRecord(), row.expect.canRecord) << row.what;
        EXPECT_EQ(form().canSendNow(), row.expect.canSendNow) << row.what;
        EXPECT_EQ(form().hasChanges(), row.expect.hasChanges) << row.what;
    }

    // Lists of other picks are dropped, and setters of another pick's list do nothing.
    freshEditor();
    editor().setAudience(Pick::custom);
    editor().setAudienceUserIds({"105"});
    editor().setAudienceDepartmentIds({"d1"});
    EXPECT_TRUE(form().audienceDepartmentIds.isEmpty());
    // Leaving custom and coming back gives an empty list: "105" is forgotten and not restored.
    editor().setAudience(Pick::all);
    editor().setAudience(Pick::custom);
    EXPECT_TRUE(form().audienceUserIds.isEmpty());
    // The list is filled again so that the switch to department has something to drop.
    editor().setAudienceUserIds({"105"});
    editor().setAudience(Pick::department);
    EXPECT_TRUE(form().audienceUserIds.isEmpty());
}

TEST_F(CoreMemoryEditorTest, SubmissionsCallTheirRouteAndReloadBothLists) {
    // Both lists load from this one path, and the same path with POST creates an item. The replies
    // differ by method, so a reload and a creation do not get mixed up.
    socket.backend.onJson("GET", "/core-company-memories", 200, page({}, 1, 1, 0));
    socket.backend.onJson("POST", "/core-company-memories", 201, savedReply("m1", "draft"));
    socket.backend.onJson("POST", "/core-company-memories/m9", 200, savedReply("m9", "sent"));
    socket.backend.onJson("POST", "/core-company-memories/m9/send", 200, savedReply("m9", "sent"));
    struct Case {
        const char* what;
        bool existing;
        std::function<QCoro::Task<void>(CreateCoreMemoryNotifier&)> submit;
        QString path;
        bool draftFlag;
        bool scheduled;
    };
    // This is local time, which does no harm because the test checks only that scheduled_at is
    // present and not its value.
    const QDateTime later(QDate(2026, 4, 1), QTime(10, 0));
    // A new item posts to the collection, an existing one to its own path and sending to the path
    // below that. Every row sets a schedule, but the send row expects none in the body, so sending
    // now has to leave it out.
    const Case cases[] = {
        {"draft of a new item", false, [](auto& e) { return e.saveDraft(); },
         "/core-company-memories", true, true},
        {"draft of an existing item", true, [](auto& e) { return e.saveDraft(); },
         "/core-company-memories/m9", true, true},
        {"record of a new item", false, [](auto& e) { return e.record(); },
         "/core-company-memories", false, true},
        {"record of an existing item", true, [](auto& e) { return e.record(); },
         "/core-company-memories/m9", false, true},
        {"send now", true, [](auto& e) { return e.sendNow(); }, "/core-company-memories/m9/send",
         false, false},
    };
    start();
    watch(coreMemoryListProvider);
    watch(coreMemoryPendingListProvider);
    // The lists must be loaded before the first submission, or their initial requests would be
    // counted as reloads.
    ASSERT_TRUE(settled(coreMemoryListProvider) && settled(coreMemoryPendingListProvider));
    settle();
    ProviderSubscription open = container->listen(createCoreMemoryProvider, [] {});
    for (const Case& row : cases) {
        freshEditor();
        // Only an existing item gets a baseline; the new title that follows is then the change
        // that recording needs.
        if (row.existing) {
            editor().hydrateFromExisting(storedItem());
            editor().lockBaseline();
        }
        fill(QStringLiteral("Changed title"));
        editor().setScheduledAt(later);
        // The request log grows over all rows and two rows share each of the first two paths, so
        // counts are taken before submitting. The second row to post to m9, for instance, starts
        // at 1 and must end at 2.
        const int pages = requests("/core-company-memories");
        const int posts = int(socket.backend.requestsTo(row.path, "POST").size());
        ASSERT_TRUE(submitted([&] { return row.submit(editor()); })) << row.what;
        EXPECT_TRUE(form().successClose) << row.what;
        EXPECT_FALSE(form().submitting) << row.what;
        ASSERT_EQ(int(socket.backend.requestsTo(row.path, "POST").size()), posts + 1) << row.what;
        const QJsonObject body = socket.backend.requestsTo(row.path, "POST").last().jsonObject();
        // Reading a missing field as a boolean also gives false, so the next check is needed to
        // show that the flag is absent and not sent as false.
        EXPECT_EQ(body.value("save_as_draft").toBool(), row.draftFlag) << row.what;
        EXPECT_EQ(body.contains("save_as_draft"), row.draftFlag) << row.what;
        EXPECT_EQ(body.contains("scheduled_at"), row.scheduled) << row.what;
        EXPECT_EQ(body.value("title").toString(), "Changed title") << row.what;
        // The reloads follow the submission and may still be running when it ends, so the test
        // polls for two more requests, one for each list.
        ASSERT_TRUE(SocketHarness::spin([&] {
            return requests("/core-company-memories") == pages + 2;
        })) << row.what
            << ": both lists load again";
        // Lets the remaining work finish, so that a late request does not end up in the next row's
        // starting count.
        settle();
    }

    // A new item cannot be sent now: nothing goes out.
    freshEditor();
    fill(QStringLiteral("New"));
    // The table above has already sent once, so the check is for an unchanged count and not for
    // zero.
    const int sends =
        int(socket.backend.requestsTo("/core-company-memories/m9/send", "POST").size());
    // The task still has to end by itself even though no request is made, and successClose stays
    // false so the sheet remains open.
    ASSERT_TRUE(submitted([&] { return editor().sendNow(); }));
    EXPECT_FALSE(form().successClose);
    EXPECT_EQ(int(socket.backend.requestsTo("/core-company-memories/m9/send", "POST").size()),
              sends);
}

TEST_F(CoreMemoryEditorTest, AFailedSubmissionKeepsTheFormAndSaysWhy) {
    // The empty body offers no explanation from the server, so the error text checked below has to
    // be produced on the client side.
    socket.backend.onJson("POST", "/core-company-memories", 500, QJsonObject{});
    startEditor();
    editor().setAudience(Pick::custom);
    editor().setAudienceUserIds({"105"});
    fill(QStringLiteral("Keep me"));
    // Takes a copy, because form() returns a reference to the live state, which the submission
    // changes.
    const CreateCoreMemoryState before = form();
    ASSERT_TRUE(submitted([&] { return editor().record(); }));
    ASSERT_TRUE(form().error);
    EXPECT_FALSE(form().error->isEmpty());
    EXPECT_FALSE(form().successClose);
    EXPECT_FALSE(form().submitting);
    EXPECT_EQ(form().title, before.title);
    EXPECT_EQ(form().audienceUserIds, before.audienceUserIds);
    // Clearing the error touches nothing else: the title and the chosen member are still in place,
    // which is why canRecord holds again.
    editor().clearError();
    EXPECT_FALSE(form().error);
    EXPECT_TRUE(form().canRecord()) << "the member can submit again";
}

TEST_F(CoreMemoryEditorTest, AnEditedMultiRoleMemoryKeepsItsAudienceAfterATitleChange) {
    socket.backend.onJson("POST", "/core-company-memories/m9", 200, savedReply("m9", "draft"));
    startEditor();
    // No pick expresses these two roles together, so the form shows "all" and carries the real
    // audience in storedAudience.
    editor().hydrateFromExisting(
        storedItem(QStringLiteral("selected_roles"), {"bod", "management"}));
    // Hands back the stored body and title before the lock, so the baseline equals the item as it
    // was opened.
    editor().updateDraft(storedItem().content, true, QStringLiteral("Board and managers"));
    editor().lockBaseline();
    EXPECT_EQ(form().audience, Pick::all);
    ASSERT_TRUE(form().storedAudience);
    // This also replaces the body, so the next call puts the stored body back. The title is then
    // the only thing that differs from the opened item.
    fill(QStringLiteral("Board and managers, renamed"));
    editor().updateDraft(QStringLiteral("[{\"insert\":\"Budget\\n\"}]"), true,
                         QStringLiteral("Board and managers, renamed"));
    ASSERT_TRUE(submitted([&] { return editor().record(); }));
    ASSERT_TRUE(form().successClose);
    // Compares the whole body, so an audience lost along the way is noticed as well as a wrong
    // title.
    EXPECT_EQ(socket.backend.requestsTo("/core-company-memories/m9", "POST").last().jsonObject(),
              requestFixture("memory_kept_roles.json"));
}

TEST_F(CoreMemoryEditorTest, TwoFilesAddedInOneMicrosecondStayApart) {
    UploadWiring wiring(socket.backend);
    ScriptedUploadServer server(socket.backend);
    // Open replies by file name. A QPointer becomes null when its responder is destroyed, so the
    // map does not keep a dangling address.
    std::map<QString, QPointer<FakeHttpResponder>> held;
    // Replies are held back, which leaves both uploads running until the test answers them, in the
    // order it chooses.
    socket.backend.onDeferred(
        "POST", UploadWiring::uploadPath,
        [&held](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            held[request.multipartParts().value(0).fileName] = responder;
        });
    startEditor();
    fill(QStringLiteral("With files"));
    // Virtual time stands still: both files are added in the same microsecond.
    TaskResult<void> first(
        editor().addAttachment("a.pdf", writeFile("a.pdf"), 12, FileSource::file));
    TaskResult<void> second(
        editor().addAttachment("b.pdf", writeFile("b.pdf"), 12, FileSource::file));
    // Both uploads have to reach the backend first, as the replies below look up their responders
    // by name.
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 2; }));
    ASSERT_EQ(form().attachments.size(), 2);
    const QString a = form().attachments.at(0).id;
    const QString b = form().attachments.at(1).id;
    EXPECT_NE(a, b);
    // The text before the first dash is the time part and is equal for both, so the rest of the id
    // is what keeps the two files apart.
    EXPECT_EQ(a.section('-', 0, 0), b.section('-', 0, 0)) << "the same microsecond";
    EXPECT_FALSE(form().canRecord()) << "uploads are running";

    // Removes the first file while its upload is still open. With equal ids this would hit both
    // entries.
    editor().removeAttachment(a);
    ASSERT_EQ(form().attachments.size(), 1);
    EXPECT_EQ(form().attachments.first().id, b) << "the removal hit one file only";
    held["b.pdf"]->send(
        FakeHttpReply::json(200, QJsonObject{{"upload_id", "up-b"}, {"status", "stored"}}));
    // The removed file still gets a successful reply, and it comes last. That late result must
    // neither bring the entry back nor add up-a to the uploaded ids.
    held["a.pdf"]->send(
        FakeHttpReply::json(200, QJsonObject{{"upload_id", "up-a"}, {"status", "stored"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return first.isDone() && second.isDone(); }));
    EXPECT_EQ(form().attachments.size(), 1);
    EXPECT_EQ(form().attachments.first().uploadStatus, UploadStatus::completed);
    // The map goes from the attachment's local id to the id the server gave. The request below
    // takes the values, so it carries the server's id for b.pdf and nothing for a.pdf.
    EXPECT_EQ(form().uploadedFileIds.keys(), QStringList{b});
    EXPECT_EQ(editor().buildRequest(false, std::nullopt).uploadIds,
              QStringList{form().uploadedFileIds.value(b)});
    // Recording was blocked while uploads ran and opens again once the remaining file is complete.
    EXPECT_TRUE(form().canRecord());
}
