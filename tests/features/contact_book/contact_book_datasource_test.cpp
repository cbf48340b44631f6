/*
 * Runs the contact book and township data sources against a fake HTTP backend and checks both
 * directions: the query, form or JSON that goes out, and the value or error text that comes back.
 * A test registers a reply for a route, calls the data source through await(), then looks at the
 * Result and at the requests the backend recorded. Routes, record and virtual clock live in one
 * ApiHarness, so they are shared by the cases of a test; loops register the route again or clear
 * the record before a case that depends on it.
 */
#include "api_harness.h"

#include "core/network/exception_handler.h"
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"
#include "features/contact_book/data/datasources/township_remote_datasource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new object for each test, so routes, recorded requests and virtual time do
// not carry over between tests.
class ContactBookDatasourceTest : public ::testing::Test {
protected:
    // Turns an unfinished task into an exception, which fails the test before the empty result is
    // dereferenced. An ASSERT macro would not compile here, because it returns without a value.
    template <class T> T await(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the request did not finish");
        }
        return std::move(*result);
    }

    // Declared before source, which is built from its service and clock and must be destroyed
    // first.
    ApiHarness h;
    // The last argument stands in for the random draw and returns its upper bound, so retry waits
    // have exact lengths that a test can advance through.
    ContactBookRemoteDatasource source{*h.service, h.time, [](std::int64_t max) { return max; }};
};

// Sorts the decoded items so that a comparison does not depend on the order in which parameters
// were added. Expected lists must therefore be in sorted order too: page, per_page, search.
// Decoding lets a case write "ko ko" with a plain space.
QList<QPair<QString, QString>> queryOf(const FakeHttpRequest& request) {
    QList<QPair<QString, QString>> items = request.query.queryItems(QUrl::FullyDecoded);
    std::sort(items.begin(), items.end());
    return items;
}

TEST_F(ContactBookDatasourceTest, TheThreeListsSendPageAndSearchOnlyWhenGiven) {
    // One row without meta or an external flag serves all three routes, so a difference in
    // isExternal comes from the data source and not from the reply.
    const QJsonObject page{{"data", QJsonArray{QJsonObject{{"id", "c1"}, {"name", "Aye"}}}}};
    for (const char* path : {"/contacts", "/contacts/archived", "/company/member-book"}) {
        h.backend.onJson("GET", path, 200, page);
    }
    struct Case {
        const char* path;
        std::function<QCoro::Task<Result<PaginatedContacts>>()> call;
        QList<QPair<QString, QString>> query;
        bool external;
    };
    // An empty search must leave the parameter out altogether: page 1 with QString() gives page=1
    // and per_page=20, while "09" adds search=09. The calls are lambdas, so a request starts when
    // the loop reaches its case, after the record was cleared.
    const Case cases[] = {
        {"/contacts",
         [&] { return source.getContacts(1, QString(), 20); },
         {{"page", "1"}, {"per_page", "20"}},
         false},
        {"/contacts",
         [&] { return source.getContacts(3, QString("ko ko"), 20); },
         {{"page", "3"}, {"per_page", "20"}, {"search", "ko ko"}},
         false},
        {"/contacts/archived",
         [&] { return source.getArchivedContacts(2, QString(), 20); },
         {{"page", "2"}, {"per_page", "20"}},
         true},
        {"/company/member-book",
         [&] { return source.getCompanyMembers(1, QString("09"), 20); },
         {{"page", "1"}, {"per_page", "20"}, {"search", "09"}},
         false},
    };
    for (const Case& c : cases) {
        h.backend.clearRequests();
        const Result<PaginatedContacts> result = await(c.call());
        ASSERT_TRUE(result.isSuccess()) << c.path;
        // Must hold before first() is used on the list below, and shows that one call makes one
        // request.
        ASSERT_EQ(h.backend.requestsTo(c.path, "GET").size(), 1) << c.path;
        EXPECT_EQ(queryOf(h.backend.requestsTo(c.path, "GET").first()), c.query) << c.path;
        ASSERT_EQ(result.data()->data.size(), 1);
        EXPECT_EQ(result.data()->data.first().isExternal, c.external)
            << c.path << ": archived rows are external whatever the server says";
    }
}

TEST_F(ContactBookDatasourceTest, PagingFiguresDecideWhetherAnotherPageExists) {
    struct Case {
        const char* name;
        QJsonObject body;
        qsizetype rows;
        bool hasNext;
    };
    const QJsonArray two{QJsonObject{{"id", "a"}}, QJsonObject{{"id", "b"}}};
    // Another page exists when current_page is below last_page (1 of 3, but not 3 of 3), or when
    // links.next holds text. Without either figure the answer is no, and a missing data key reads
    // as an empty list rather than an error.
    const Case cases[] = {
        {"empty data, no meta", {{"data", QJsonArray{}}}, 0, false},
        {"no data at all", {}, 0, false},
        {"page 1 of 3",
         {{"data", two}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 3}}}},
         2,
         true},
        {"page 3 of 3",
         {{"data", two}, {"meta", QJsonObject{{"current_page", 3}, {"last_page", 3}}}},
         2,
         false},
        {"a next link",
         {{"data", two}, {"links", QJsonObject{{"next", "/contacts?page=2"}}}},
         2,
         true},
        {"a null next link",
         {{"data", two}, {"links", QJsonObject{{"next", QJsonValue::Null}}}},
         2,
         false},
    };
    for (const Case& c : cases) {
        // Registers the same route again, so this case's body takes the place of the previous one.
        h.backend.onJson("GET", "/contacts", 200, c.body);
        const Result<PaginatedContacts> result = await(source.getContacts(1, QString(), 20));
        ASSERT_TRUE(result.isSuccess()) << c.name;
        EXPECT_EQ(result.data()->data.size(), c.rows) << c.name;
        EXPECT_EQ(result.data()->hasNext(), c.hasNext) << c.name;
    }
}

TEST_F(ContactBookDatasourceTest, AMalformedRowOrAnUnacceptedStatusFailsTheWholeReply) {
    struct Case {
        const char* name;
        int status;
        QJsonObject body;
        QString message;
    };
    // The general text reported when a reply cannot be decoded, as opposed to the keys named after
    // one operation.
    const QString unreadable = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    // Three sources of the message are told apart. A body of the wrong shape gives the general
    // text, and one bad row is enough: the valid "c1" next to the numeric id 2 is lost as well. A
    // 203 is a success code the data source does not accept, so it gives the operation's own key.
    // A 403 passes the server's message through.
    const Case cases[] = {
        {"a numeric id",
         200,
         {{"data", QJsonArray{QJsonObject{{"id", "c1"}}, QJsonObject{{"id", 2}}}}},
         unreadable},
        {"a text flag",
         200,
         {{"data", QJsonArray{QJsonObject{{"is_archived", "no"}}}}},
         unreadable},
        {"a row that is no object", 200, {{"data", QJsonArray{"c1"}}}, unreadable},
        {"data that is no list", 200, {{"data", QJsonObject{}}}, unreadable},
        {"a 2xx status other than 200", 203, {{"data", QJsonArray{}}}, "failed_to_fetch_contacts"},
        {"the server's refusal", 403, {{"message", "Permission denied"}}, "Permission denied"},
    };
    for (const Case& c : cases) {
        h.backend.onJson("GET", "/contacts", c.status, c.body);
        EXPECT_EQ(await(source.getContacts(1, QString(), 20)).error(), c.message) << c.name;
    }
    // The other two lists refuse 203 as well, each with its own key, so a copied key would show up
    // here.
    h.backend.onJson("GET", "/company/member-book", 203, QJsonObject{});
    EXPECT_EQ(await(source.getCompanyMembers(1, QString(), 20)).error(),
              QString("failed_to_fetch_company_members"));
    h.backend.onJson("GET", "/contacts/archived", 203, QJsonObject{});
    EXPECT_EQ(await(source.getArchivedContacts(1, QString(), 20)).error(),
              QString("failed_to_fetch_archived_contacts"));
}

// Keeps the parts in the order they were sent, unlike queryOf(), because the order of the form
// fields is part of what the create test checks.
QList<QPair<QString, QString>> formOf(const FakeHttpRequest& request) {
    QList<QPair<QString, QString>> fields;
    for (const FakeHttpPart& part : request.multipartParts()) {
        fields.append({part.name, QString::fromUtf8(part.body)});
    }
    return fields;
}

// The reply to a successful create. Its id "c9" occurs in none of the input, so finding it in the
// result proves that the contact was read from the reply.
const QJsonObject kCreated{{"data", QJsonObject{{"id", "c9"}, {"name", "Aye"}}}};

TEST_F(ContactBookDatasourceTest, CreateSendsItsFormFieldsInOrderAndLeavesBlankOnesOut) {
    h.backend.onJson("POST", "/contacts", 201, kCreated);
    struct Case {
        const char* name;
        ContactFields fields;
        QList<QPair<QString, QString>> form;
    };
    // The first case shows the clean-up of values: "+95 9 123" becomes "09123", "912 34" becomes
    // "091234", "+66 81" keeps its foreign prefix as "+6681", and the e-mail loses its outer
    // spaces. "letters" holds no number and is dropped before numbering, so the channels run 0 and
    // 1 without a gap. In the second case a phone of "none" and a blank e-mail disappear, while
    // postcode and the share flag are sent even when empty or false.
    const Case cases[] = {
        {"every field",
         {.name = "Aye",
          .phone = QString("+95 9 123"),
          .secondaryPhones = {"912 34", "letters", "+66 81"},
          .socialId = QString("@aye"),
          .email = "  aye@x.mm ",
          .companyName = QString("Bagan"),
          .postcode = "11201",
          .address = QString("No. 5"),
          .shareWithCompany = true},
         {{"name", "Aye"},
          {"phone", "09123"},
          {"username", "@aye"},
          {"email", "aye@x.mm"},
          {"company_name", "Bagan"},
          {"postcode", "11201"},
          {"address", "No. 5"},
          {"shared_with_company", "1"},
          {"channels[0][type]", "phone"},
          {"channels[0][value]", "091234"},
          {"channels[1][type]", "phone"},
          {"channels[1][value]", "+6681"}}},
        {"only what must go",
         {.name = "Zaw", .phone = QString("none"), .secondaryPhones = {"0977"}, .email = "  "},
         {{"name", "Zaw"},
          {"postcode", ""},
          {"shared_with_company", "0"},
          {"channels[0][type]", "phone"},
          {"channels[0][value]", "0977"}}},
    };
    for (const Case& c : cases) {
        // Without this the second case would find two requests and read the form of the first.
        h.backend.clearRequests();
        const Result<Contact> created = await(source.createContact(c.fields));
        ASSERT_TRUE(created.isSuccess()) << c.name;
        EXPECT_EQ(created.data()->id, QString("c9"));
        const auto requests = h.backend.requestsTo("/contacts", "POST");
        ASSERT_EQ(requests.size(), 1) << c.name;
        EXPECT_EQ(formOf(requests.first()), c.form) << c.name;
    }
}

TEST_F(ContactBookDatasourceTest, CreateWaitsForAnUploadToSettleThreeTimesAtMost) {
    // With 3 refusals the fourth and last attempt succeeds; with 4 it is refused too, and that
    // refusal becomes the result.
    for (const int refusals : {3, 4}) {
        int served = 0;
        // The handler counts through a reference to served, which lives for one pass of the loop,
        // so the route is registered again before the next request is made.
        h.backend.on("POST", "/contacts", [&served, refusals](const FakeHttpRequest&) {
            // The old value is compared: with refusals at 3, requests 0, 1 and 2 are refused and
            // request 3 gets the 201.
            if (served++ < refusals) {
                return FakeHttpReply::json(422, QJsonObject{{"message", "upload_not_completed"}});
            }
            return FakeHttpReply::json(201, kCreated);
        });
        h.backend.clearRequests();
        // Holds the running call without waiting for it, so the test can move the clock while the
        // call sleeps between attempts.
        TaskResult<Result<Contact>> result(source.createContact({.name = "Aye"}));
        // The random part of each wait is drawn at its maximum: 500, 1000, 2000 ms.
        for (int wait = 500; wait <= 2000; wait *= 2) {
            // The retry timer exists only after the refusal has been read over the loopback
            // connection. Advancing before that would use up the time with no timer to fire. Being
            // the only timer also shows that no second wait is running.
            ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, wait)) << refusals << " " << wait;
            h.time.advance(wait);
        }
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
        // The first attempt plus three retries, whether the last one succeeds or not.
        EXPECT_EQ(h.backend.requestsTo("/contacts", "POST").size(), 4) << refusals;
        if (refusals == 3) {
            EXPECT_EQ(result.get().valueOrThrow().id, QString("c9"));
        } else {
            EXPECT_EQ(result.get().error(), QString("upload_not_completed"));
        }
    }
    // Same status, different message: the retry depends on the text upload_not_completed, not on
    // 422 alone.
    h.backend.onJson("POST", "/contacts", 422, QJsonObject{{"message", "The name is taken."}});
    h.backend.clearRequests();
    EXPECT_EQ(await(source.createContact({.name = "Aye"})).error(), QString("The name is taken."));
    EXPECT_EQ(h.backend.requestsTo("/contacts", "POST").size(), 1)
        << "no retry for another refusal";
}

// Update differs from create in three ways seen in the expected body: it is JSON and not a form,
// an absent text goes out as "" instead of being left out, and the e-mail keeps its leading space.
// The phone "none" becomes "", and the secondary "x" is dropped from channels.
TEST_F(ContactBookDatasourceTest, UpdateSendsAJsonObjectWithEmptyTextsAndABoolean) {
    h.backend.onJson("POST", "/contacts/{id}", 200,
                     QJsonObject{{"data", QJsonObject{{"id", "c 4"}, {"name", "Zaw"}}}});
    // The space in the id must survive the trip: the route pattern matches it, and the backend
    // records the path as "/contacts/c 4".
    const Result<Contact> updated =
        await(source.updateContact("c 4", {.name = "Zaw",
                                           .phone = QString("none"),
                                           .secondaryPhones = {"0977", "x"},
                                           .email = " z@x.mm"}));
    ASSERT_TRUE(updated.isSuccess());
    const auto requests = h.backend.requestsTo("/contacts/c 4", "POST");
    ASSERT_EQ(requests.size(), 1);
    // Compares raw bytes, so the order of the keys and the compact spacing matter as well as the
    // values.
    EXPECT_EQ(requests.first().body,
              QByteArray(R"({"name":"Zaw","phone":"","channels":[{"type":"phone","value":"0977"}],)"
                         R"("username":"","email":" z@x.mm","company_name":"","postcode":"",)"
                         R"("address":"","shared_with_company":false})"));
    // A 202 is not accepted for an update, even though it is a success code.
    h.backend.onJson("POST", "/contacts/{id}", 202, QJsonObject{});
    EXPECT_EQ(await(source.updateContact("c4", {.name = "Zaw"})).error(),
              QString("failed_to_update_contact"));
}

TEST_F(ContactBookDatasourceTest, TheContactActionsReadTheirRepliesAsThePartsSay) {
    // Each case carries its own check, because the actions return different types and cannot share
    // one expected value.
    struct Case {
        const char* name;
        const char* route;
        int status;
        QJsonObject body;
        std::function<void()> check;
    };
    // Has no flag for external or internal, so those values in the checks come from the action
    // that was called.
    const QJsonObject row{
        {"data",
         QJsonObject{{"id", "c1"}, {"status", "account_chatted"}, {"conversation_slug", "dm-3"}}}};
    const QString unreadable = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    // An empty reply means something different for each action: archive accepts a 204 without a
    // contact, invite reports an unreadable reply, and resend and member chat use their own error
    // keys.
    const Case cases[] = {
        {"archive 204 without a contact",
         "/contacts/{id}/archive",
         204,
         {},
         [&] {
             const auto r = await(source.archiveContact("c1"));
             ASSERT_TRUE(r.isSuccess());
             // The result succeeds but holds an empty optional: the archive worked and the server
             // returned no contact.
             EXPECT_FALSE(*r.data());
         }},
        {"archive 200 with the contact", "/contacts/{id}/archive", 200, row,
         [&] {
             const auto r = await(source.archiveContact("c1"));
             ASSERT_TRUE(r.isSuccess() && *r.data());
             EXPECT_TRUE((*r.data())->isExternal);
         }},
        {"restore 203",
         "/contacts/{id}/unarchive",
         203,
         {},
         [&] {
             EXPECT_EQ(await(source.unarchiveContact("c1")).error(),
                       QString("failed_to_restore_the_contact"));
         }},
        {"invite with a chat", "/contacts/{id}/invite-chat", 201, row,
         [&] {
             const auto r = await(source.inviteChat("c1"));
             ASSERT_TRUE(r.isSuccess());
             EXPECT_EQ(r.data()->status, ContactStatus::accountChatted);
             EXPECT_EQ(r.data()->conversationSlug, QString("dm-3"));
         }},
        {"invite 200 without data",
         "/contacts/{id}/invite-chat",
         200,
         {},
         [&] { EXPECT_EQ(await(source.inviteChat("c1")).error(), unreadable); }},
        {"resend 200 without data",
         "/contacts/{id}/invite-chat/resend",
         200,
         {{"message", "ok"}},
         [&] {
             EXPECT_EQ(await(source.resendInvite("c1")).error(),
                       QString("failed_to_resend_the_invitation"));
         }},
        {"member chat 200 without data",
         "/company/member-book/{id}/chat",
         200,
         {},
         [&] {
             EXPECT_EQ(await(source.startCompanyMemberChat("7")).error(),
                       QString("failed_to_start_the_chat"));
         }},
        {"member chat",
         "/company/member-book/{id}/chat",
         201,
         {{"data", QJsonObject{{"id", "7"},
                               {"name", "Mya"},
                               {"conversation", QJsonObject{{"slug", "dm-7"}}}}}},
         [&] {
             // The slug is nested here under conversation.slug, while an invite reply has it flat
             // as conversation_slug; both end up in conversationSlug.
             const auto r = await(source.startCompanyMemberChat("7"));
             ASSERT_TRUE(r.isSuccess());
             EXPECT_EQ(r.data()->conversationSlug, QString("dm-7"));
             EXPECT_TRUE(r.data()->isInternalUser);
         }},
    };
    for (const Case& c : cases) {
        // Names the case in failures raised inside its lambda. An ASSERT there leaves only the
        // lambda, so the loop goes on to the next case.
        SCOPED_TRACE(c.name);
        h.backend.onJson("POST", c.route, c.status, c.body);
        c.check();
    }
}

// More lenient than the contact lists: "Dala" and 7 are skipped instead of failing the reply,
// missing texts become "", and data that is no list gives an empty result. An unaccepted status is
// still an error.
TEST_F(ContactBookDatasourceTest, TownshipsKeepTheirObjectRowsOnly) {
    TownshipRemoteDatasource townships(*h.service);
    h.backend.onJson(
        "GET", "/locations/townships", 200,
        QJsonObject{
            {"data", QJsonArray{QJsonObject{{"name_en", "Bahan"}, {"postcode_full", "11201"}},
                                "Dala", 7, QJsonObject{{"name_en", "Latha"}}}}});
    const auto read = await(townships.getTownships());
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(*read.data(), (QList<Township>{{"Bahan", "", "11201"}, {"Latha", "", ""}}));
    h.backend.onJson("GET", "/locations/townships", 200, QJsonObject{{"data", QJsonObject{}}});
    EXPECT_EQ(await(townships.getTownships()).valueOrThrow(), QList<Township>());
    h.backend.onJson("GET", "/locations/townships", 203, QJsonObject{});
    EXPECT_EQ(await(townships.getTownships()).error(), QString("failed_to_load"));
}

} // namespace
