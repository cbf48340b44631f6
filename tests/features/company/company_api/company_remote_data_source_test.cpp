/*
 * Runs CompanyRemoteDataSource against a fake HTTP backend and checks both the requests it sends
 * and the results it makes of canned replies. Tests register replies by method and route first,
 * drive the coroutine with runTask, then look at the backend's record of requests. The
 * table-driven tests build a new CompanyFixture for each row, so handlers and request counts start
 * afresh. The retry test instead leaves its task running and moves the harness's clock by hand.
 */
#include "api_harness.h"
#include "company_api_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/company/data/company_remote_data_source.h"
#include "features/company/domain/company.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The harness's service with a data source whose retry draws return their maximum.
struct CompanyFixture {
    // Returning the maximum takes chance out of the retry waits, so a test can expect exact ones
    // such as 500 and then 1000 ms.
    CompanyFixture() : source(*h.service, h.time, [](std::int64_t max) { return max; }) {}

    // Must stay declared before source: members are initialised in declaration order and source is
    // built from h's service and clock. Destruction runs in reverse, so source also goes first.
    ApiHarness h;
    CompanyRemoteDataSource source;
};

// The text expected when a reply has the wrong shape or when an id cannot be used in a path.
QString generic() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

} // namespace

TEST(CompanyRemoteDataSourceList, SendsOnlyTheGivenFilters) {
    struct Case {
        CompanyListQuery query;
        QList<QPair<QString, QString>> expected;
    };
    // An empty search is dropped just like an absent one, but an empty start date is still sent as
    // a parameter without a value. The expected pairs are listed in key order because the received
    // ones are sorted before the comparison.
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral(""), std::nullopt, std::nullopt}, {}},
        {{QStringLiteral("ac me"), QStringLiteral("2024-01-01"), QStringLiteral("2024-02-01")},
         {{"end_date", "2024-02-01"}, {"search", "ac me"}, {"start_date", "2024-01-01"}}},
        {{std::nullopt, QStringLiteral(""), std::nullopt}, {{"start_date", ""}}},
    };
    for (const Case& c : cases) {
        CompanyFixture f;
        f.h.backend.onJson("GET", QStringLiteral("/company/list"), 200,
                           companyFixture("company_list.json"));
        auto result = runTask(f.source.getCompanies(c.query));
        // There are two layers here: runTask's optional has to hold a value before it can be
        // dereferenced, and the Result inside it tells whether the call succeeded.
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->isSuccess());
        const auto requests = f.h.backend.requestsTo(QStringLiteral("/company/list"), "GET");
        ASSERT_EQ(requests.size(), 1);
        // Full decoding turns the encoded space of "ac me" back into a space, so the check does
        // not depend on how it was escaped. Sorting likewise leaves the parameter order open.
        auto items = requests[0].query.queryItems(QUrl::FullyDecoded);
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, c.expected);
        EXPECT_EQ(requests[0].bearerToken(), QLatin1String(ApiHarness::token));
        EXPECT_EQ(requests[0].header("X-API-KEY"), ApiHarness::apiKey);
    }
}

TEST(CompanyRemoteDataSourceList, ReadsEveryCompanyInTheServersOrder) {
    CompanyFixture f;
    f.h.backend.onJson("GET", QStringLiteral("/company/list"), 200,
                       companyFixture("company_list.json"));

    auto result = runTask(f.source.getCompanies());

    ASSERT_TRUE(result.has_value());
    const auto companies = result->data();
    // The ASSERT forms end the test here, since the lines below dereference the pointer and index
    // both entries.
    ASSERT_NE(companies, nullptr);
    ASSERT_EQ(companies->size(), 2);
    const Company& acme = companies->at(0);
    EXPECT_EQ(acme.id, QStringLiteral("7"));
    EXPECT_EQ(acme.name, QStringLiteral("Acme"));
    EXPECT_EQ(acme.memberCount, 12);
    EXPECT_TRUE(acme.isVendorCompany);
    ASSERT_TRUE(acme.role.has_value());
    EXPECT_EQ(acme.role->systemType, QStringLiteral("owner"));
    EXPECT_EQ(companies->at(1).id, QStringLiteral("c-2"));
    EXPECT_TRUE(companies->at(1).canCancelRegistration);
}

TEST(CompanyRemoteDataSourceWrites, SendTheirBodiesToTheirEncodedPaths) {
    // The route is the pattern the reply is registered under, while rawPath is the still encoded
    // path that the request must carry.
    struct Case {
        const char* name;
        std::function<QCoro::Task<bool>(CompanyRemoteDataSource&)> call;
        QByteArray method;
        QString route;
        QString rawPath;
        QJsonValue body; // undefined: no body
    };
    // Reduces results of different types to one bool, so that a single table can hold all the
    // calls. The task is taken by value so that the coroutine frame owns it while awaiting it; a
    // reference could outlive the temporary passed in.
    auto succeeded = [](auto task) -> QCoro::Task<bool> {
        const auto result = co_await task;
        co_return result.isSuccess();
    };
    // An id in a path is percent-encoded as one segment: "c/2 ü" becomes c%2F2%20%C3%BC, with the
    // slash escaped and ü as its two UTF-8 bytes. An id in a JSON body, as in the switch row,
    // stays as given.
    const Case cases[] = {
        {"create", [&](CompanyRemoteDataSource& s) { return succeeded(s.createCompany("Gamma")); },
         "POST", "/company/register", "/company/register", QJsonObject{{"name", "Gamma"}}},
        {"switch", [&](CompanyRemoteDataSource& s) { return succeeded(s.switchCompany("c/2")); },
         "POST", "/company/switch", "/company/switch", QJsonObject{{"company_id", "c/2"}}},
        {"cancel registration",
         [&](CompanyRemoteDataSource& s) { return succeeded(s.cancelRegistration("c/2 ü")); },
         "DELETE", "/company/{id}", "/company/c%2F2%20%C3%BC", QJsonValue(QJsonValue::Undefined)},
        {"update every field",
         [&](CompanyRemoteDataSource& s) {
             // An empty name counts as a value and is sent as "", unlike the empty upload id in
             // the next row.
             return succeeded(s.updateCompany("c/1", {"", "individual", "up-1"}));
         },
         "POST", "/company/update-detail/{id}", "/company/update-detail/c%2F1",
         QJsonObject{{"name", ""}, {"llm_config_mode", "individual"}, {"upload_id", "up-1"}}},
        {"update with an empty upload id",
         [&](CompanyRemoteDataSource& s) {
             // The empty upload id is left out of the body, yet the request still goes out with
             // {}. With all three fields absent no request is made, as
             // NothingToChangeOrABadIdSendsNoRequest checks.
             return succeeded(s.updateCompany("c-1", {std::nullopt, std::nullopt, ""}));
         },
         "POST", "/company/update-detail/{id}", "/company/update-detail/c-1", QJsonObject{}},
    };
    for (const Case& c : cases) {
        CompanyFixture f;
        // One reply serves all the rows: the updates read a company from it, and the other calls
        // hand the body back as it is.
        f.h.backend.onJson(c.method, c.route, 200, companyFixture("company_update_bare.json"));
        auto ok = runTask(c.call(f.source));
        ASSERT_TRUE(ok.has_value()) << c.name;
        EXPECT_TRUE(*ok) << c.name;
        // Counts requests to any route, so an extra call elsewhere would fail the row too.
        ASSERT_EQ(f.h.backend.requests().size(), 1) << c.name;
        const FakeHttpRequest& request = f.h.backend.requests().at(0);
        EXPECT_EQ(request.method, c.method) << c.name;
        EXPECT_EQ(request.rawPath, c.rawPath) << c.name;
        EXPECT_TRUE(request.query.isEmpty()) << c.name;
        // An undefined body means no bytes at all, which is different from the {} expected for an
        // update without usable fields.
        if (c.body.isUndefined()) {
            EXPECT_TRUE(request.body.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(request.json(), c.body) << c.name;
        }
        EXPECT_EQ(request.bearerToken(), QLatin1String(ApiHarness::token)) << c.name;
    }
}

TEST(CompanyRemoteDataSourceWrites, CreateAndSwitchAndCancelGiveTheWholeReplyBody) {
    CompanyFixture f;
    f.h.backend.onJson("POST", QStringLiteral("/company/register"), 200,
                       companyFixture("company_register.json"));
    f.h.backend.onJson("POST", QStringLiteral("/company/switch"), 200,
                       companyFixture("company_switch.json"));
    f.h.backend.onJson("DELETE", QStringLiteral("/company/{id}"), 200,
                       companyFixture("cancel_registration.json"));

    auto created = runTask(f.source.createCompany(QStringLiteral("Gamma")));
    auto switched = runTask(f.source.switchCompany(QStringLiteral("c-2")));
    auto cancelled = runTask(f.source.cancelRegistration(QStringLiteral("c-3")));

    ASSERT_TRUE(created && switched && cancelled);
    ASSERT_TRUE(created->isSuccess() && switched->isSuccess() && cancelled->isSuccess());
    // A missing key would give an undefined value or an empty object here, so a wrong reply shape
    // fails the comparison instead of crashing.
    EXPECT_EQ(created->data()->toObject()["company"].toObject()["id"], QStringLiteral("c-9"));
    EXPECT_EQ(*switched->data(), companyFixture("company_switch.json"));
    EXPECT_EQ(*cancelled->data(), companyFixture("cancel_registration.json"));
}

TEST(CompanyRemoteDataSourceWrites, ReplyLogLinesHideContactsAndTokens) {
    CompanyFixture f;
    f.h.backend.onJson("POST", QStringLiteral("/company/switch"), 200,
                       companyFixture("company_switch.json"));
    // Has to exist before the call, because the line under test is written while the call runs.
    DevLogCapture log;

    const auto switched = runTask(f.source.switchCompany(QStringLiteral("c-2")));
    ASSERT_TRUE(switched && switched->isSuccess());
    // Masking applies to the log alone; the caller still gets the reply unchanged.
    EXPECT_EQ(*switched->data(), companyFixture("company_switch.json"));

    const QStringList lines = log.lines.filter(QStringLiteral("Switch company response: "));
    // Exactly one line may match, otherwise the checks below would look at the first and miss
    // whatever a second one reveals.
    ASSERT_EQ(lines.size(), 1);
    const QString& line = lines.first();
    for (const char* secret : {"alice@example.com", "912345678", "switched-session-token",
                               "office@beta.example", "bob@beta.example", "0987654321"}) {
        EXPECT_FALSE(line.contains(QLatin1String(secret))) << secret;
    }
    // A masked mail address keeps its first letter and its domain, and a masked number keeps its
    // last three digits, as in ***678. Ordinary message text stays readable.
    for (const char* kept : {"a***@example.com", "***678", "o***@beta.example", "b***@beta.example",
                             "***321", "Company switched"}) {
        EXPECT_TRUE(line.contains(QLatin1String(kept))) << kept << " in " << line.toStdString();
    }
}

TEST(CompanyRemoteDataSourceUpdate, ReadsTheCompanyAndKeepsTheRequestedMode) {
    struct Case {
        const char* fixtureName;
        std::optional<QString> mode;
        QString name;
        std::optional<QString> expectedMode;
    };
    // The requested mode wins over the one in the reply: the same fixture gives "company" when no
    // mode is asked for and "individual" when that is. In the last row the request's mode is again
    // what the company ends up with.
    const Case cases[] = {
        {"company_update_wrapped.json", std::nullopt, "Renamed", "company"},
        {"company_update_wrapped.json", "individual", "Renamed", "individual"},
        {"company_update_bare.json", std::nullopt, "Bare", "company"},
        {"company_update_no_mode.json", "individual", "No mode", "individual"},
    };
    for (const Case& c : cases) {
        CompanyFixture f;
        f.h.backend.onJson("POST", QStringLiteral("/company/update-detail/{id}"), 200,
                           companyFixture(QLatin1String(c.fixtureName)));
        auto result = runTask(f.source.updateCompany(QStringLiteral("c-1"),
                                                     {QStringLiteral("x"), c.mode, std::nullopt}));
        ASSERT_TRUE(result.has_value());
        const auto company = result->data();
        // The streamed text is evaluated only when the assertion fails, so error() is not
        // dereferenced for a successful result.
        ASSERT_NE(company, nullptr) << c.fixtureName << " " << result->error()->toStdString();
        EXPECT_EQ(company->id, QStringLiteral("c-1"));
        EXPECT_EQ(company->name, c.name);
        EXPECT_EQ(company->llmConfigMode, c.expectedMode) << c.fixtureName;
    }
}

TEST(CompanyRemoteDataSourceFailures, GiveThePartsMessages) {
    using Call = std::function<QCoro::Task<std::optional<QString>>(CompanyRemoteDataSource&)>;
    // Copies the error out of a result that dies with the coroutine. A success gives an empty
    // optional.
    auto failure = [](auto task) -> QCoro::Task<std::optional<QString>> {
        const auto result = co_await task;
        co_return result.error();
    };
    const Call list = [&](CompanyRemoteDataSource& s) { return failure(s.getCompanies()); };
    const Call create = [&](CompanyRemoteDataSource& s) {
        return failure(s.createCompany(QStringLiteral("Gamma")));
    };
    const Call switchTo = [&](CompanyRemoteDataSource& s) {
        return failure(s.switchCompany(QStringLiteral("c-2")));
    };
    const Call cancel = [&](CompanyRemoteDataSource& s) {
        return failure(s.cancelRegistration(QStringLiteral("c-2")));
    };
    const Call update = [&](CompanyRemoteDataSource& s) {
        return failure(s.updateCompany(QStringLiteral("c-1"), {QStringLiteral("x")}));
    };
    struct Case {
        const char* name;
        Call call;
        QByteArray method;
        QString route;
        int status;
        const char* fixtureName; // nullptr: {}
        QString message;
    };
    const QString taken = QStringLiteral("The name has already been taken.");
    // A 200 reply of the wrong shape gives the generic text, except that an update reply which is
    // no object at all gives "unexpected_error". For a 422 the list and the update pass on the
    // server's own message, while create replaces it, and a 500 too, with its fixed text.
    const Case cases[] = {
        {"list without data", list, "GET", "/company/list", 200, "company_list_without_data.json",
         generic()},
        {"list data not a list", list, "GET", "/company/list", 200,
         "company_list_data_not_list.json", generic()},
        {"list role as text", list, "GET", "/company/list", 200, "company_list_role_text.json",
         generic()},
        {"list entry not an object", list, "GET", "/company/list", 200,
         "company_list_entry_not_object.json", generic()},
        {"list server error", list, "GET", "/company/list", 500, nullptr,
         ExceptionHandler::serverError},
        {"list server message", list, "GET", "/company/list", 422, "name_taken_422.json", taken},
        {"create refused", create, "POST", "/company/register", 422, "name_taken_422.json",
         "Failed to create company"},
        {"create server error", create, "POST", "/company/register", 500, nullptr,
         "Failed to create company"},
        {"switch not found", switchTo, "POST", "/company/switch", 404, nullptr,
         ExceptionHandler::notFound},
        {"cancel forbidden", cancel, "DELETE", "/company/{id}", 403, nullptr,
         ExceptionHandler::forbidden},
        {"update reply not an object", update, "POST", "/company/update-detail/{id}", 200,
         "company_update_list.json", "unexpected_error"},
        {"update data not an object", update, "POST", "/company/update-detail/{id}", 200,
         "company_update_data_text.json", generic()},
        {"update refused", update, "POST", "/company/update-detail/{id}", 422,
         "name_taken_422.json", taken},
    };
    for (const Case& c : cases) {
        CompanyFixture f;
        // Without a fixture the body is an empty object, so the message has to come from the
        // status or from the call itself.
        f.h.backend.onJson(c.method, c.route, c.status,
                           c.fixtureName ? companyFixture(QLatin1String(c.fixtureName))
                                         : QJsonValue(QJsonObject{}));
        auto message = runTask(c.call(f.source));
        ASSERT_TRUE(message.has_value()) << c.name;
        // The inner value is itself an optional, so a call that wrongly succeeded compares unequal
        // to the message rather than being dereferenced.
        EXPECT_EQ(*message, c.message) << c.name;
        // None of these failures is repeated, not even the 500. Contrast the upload refusal in
        // RepeatsWhileTheUploadSettles.
        EXPECT_EQ(f.h.backend.requests().size(), 1) << c.name;
    }
}

// Create's message is the same for each failure in the table above, so the exception is where the
// cause can still be found.
TEST(CompanyRemoteDataSourceFailures, CreateKeepsTheErrorTextInItsException) {
    CompanyFixture f;
    f.h.backend.onJson("POST", QStringLiteral("/company/register"), 500, QJsonObject{});

    auto result = runTask(f.source.createCompany(QStringLiteral("Gamma")));

    ASSERT_TRUE(result.has_value());
    ASSERT_NE(result->failure(), nullptr);
    // Rethrowing a null exception_ptr is undefined behaviour, so the test must stop here if none
    // was kept.
    ASSERT_TRUE(result->failure()->exception);
    try {
        std::rethrow_exception(result->failure()->exception);
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("500"))) << error.what();
    }
}

TEST(CompanyRemoteDataSourceFailures, NothingToChangeOrABadIdSendsNoRequest) {
    CompanyFixture f;
    auto nothing = runTask(f.source.updateCompany(QStringLiteral("c-1"), {}));
    // Percent-encoding leaves the dots of ".." as they are, and as a path segment they mean the
    // parent path. The null id below would leave its segment empty.
    auto badUpdate = runTask(f.source.updateCompany(QStringLiteral(".."), {QStringLiteral("x")}));
    auto badCancel = runTask(f.source.cancelRegistration(QString()));

    ASSERT_TRUE(nothing && badUpdate && badCancel);
    EXPECT_EQ(nothing->error(), QStringLiteral("no_fields_to_update"));
    EXPECT_EQ(badUpdate->error(), generic());
    EXPECT_EQ(badCancel->error(), generic());
    // The errors above must come from checks made before sending, so the record has to be empty
    // and no reply is registered.
    EXPECT_TRUE(f.h.backend.requests().isEmpty());
}

TEST(CompanyRemoteDataSourceUpdate, RepeatsWhileTheUploadSettles) {
    // refusals is how many requests get the 422 before a 200 would follow, and waits lists the
    // pauses in milliseconds between the requests.
    struct Case {
        int refusals;
        bool succeeds;
        std::vector<std::int64_t> waits;
    };
    // The waits double from 500. Two refusals mean waits of 500 and 1000 and a third request that
    // succeeds. With five, the source gives up after the third wait and its fourth request, so the
    // fifth refusal is never served.
    const Case cases[] = {
        {2, true, {500, 1000}},
        {5, false, {500, 1000, 2000}},
    };
    for (const Case& c : cases) {
        CompanyFixture f;
        int served = 0;
        f.h.backend.on(
            "POST", QStringLiteral("/company/update-detail/{id}"), [&](const FakeHttpRequest&) {
                // The count rises before the comparison: with two refusals, requests 1 and 2 get
                // the 422 and request 3 the company.
                return ++served <= c.refusals
                           ? FakeHttpReply::json(422,
                                                 companyFixture("upload_not_completed_422.json"))
                           : FakeHttpReply::json(200, companyFixture("company_update_bare.json"));
            });
        DevLogCapture log;
        // Holds the running task without blocking on it, so that the loop below can step the clock
        // between its requests.
        TaskResult<Result<Company>> result(f.source.updateCompany(
            QStringLiteral("c-1"), {std::nullopt, std::nullopt, QStringLiteral("up-1")}));

        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            // The source must have armed its timer before the clock moves; an earlier advance
            // would not count towards that wait. It also proves that no other timer is pending.
            ASSERT_TRUE(waitForOnlyTimerDueIn(f.h.time, c.waits[i])) << i;
            // Checked before the advance: the next request must not go out until its wait is over.
            EXPECT_EQ(served, int(i) + 1);
            f.h.time.advance(c.waits[i]);
        }
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
        // One request comes before the first wait and one after each wait, so three waits make
        // four.
        EXPECT_EQ(served, int(c.waits.size()) + 1);
        EXPECT_EQ(result.get().isSuccess(), c.succeeds);
        if (!c.succeeds) {
            EXPECT_EQ(result.get().error(), QStringLiteral("upload_not_completed"));
        }
        // Both rows share this first retry line. It names the request path, the wait and the
        // attempt, which counts from 1.
        EXPECT_TRUE(log.lines.contains(
            QStringLiteral("UploadSettleRetry: /company/update-detail/c-1: upload not registered "
                           "yet — retrying in 500ms (attempt 1)")))
            << log.lines.join('\n').toStdString();
    }
}
