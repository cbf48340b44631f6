/*
 * Drives the request-ticket option providers through a real repository and datasource against a
 * fake HTTP backend, and checks both the loaded values and how many requests each path received.
 * Each test builds its own harness, registers its replies first, then shows a provider by
 * subscribing to it and waiting for the load to settle. The subscription writes every new state
 * into an optional owned by the test, so later reloads are seen there too. Holding or dropping
 * subscriptions is how the tests stand in for controls appearing and disappearing.
 */
#include "api_harness.h"
#include "ticket_intake_fixture.h"

#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The providers in a container whose request-ticket repository talks to the fake backend.
struct OptionsHarness {
    // Must stay declared before the container, whose initializer uses its service and time.
    // Members are destroyed in reverse order, so the container goes first and never outlives what
    // it points to.
    ApiHarness h;
    ProviderContainer container{
        {requestTicketRepositoryProvider.overrideWithValue(
            std::make_shared<RequestTicketRepositoryImpl>(
                std::make_shared<RequestTicketRemoteDatasource>(*h.service)))},
        &h.time};

    // Counts what the backend has received so far on one path. The cast lets the tests compare the
    // count with plain int literals.
    int requests(const QString& path) const { return int(h.backend.requestsTo(path).size()); }
    // Lets queued follow-ups run, disposals among them.
    void idle() {
        // The predicate is never true, so this spin always runs to its limit and gives the event
        // loop that long to work.
        spinUntil([] { return false; }, 30);
        h.time.advance(0);
    }

    // Listens to `provider` and waits until it has loaded or failed.
    template <class P>
    std::unique_ptr<ProviderSubscription> show(const P& provider,
                                               std::optional<typename P::State>* seen) {
        // The listener keeps the raw `seen` pointer, so the optional must outlive the returned
        // subscription. The tests declare each optional before its subscription, which gives that
        // order on destruction.
        auto subscription = std::make_unique<ProviderSubscription>(
            container.listen(provider, [seen](const typename P::State& value) { *seen = value; }));
        *seen = container.read(provider).state();
        // The wait can also end at the limit with the state still loading, so callers assert
        // hasValue or hasError before they read the content.
        spinUntil([seen] { return seen->has_value() && !(*seen)->isLoading(); });
        return subscription;
    }
};

// Works for any row type with a `name`, here both options and candidates. Row order is kept, so
// comparing the result also checks the order.
template <class T> QStringList namesOf(const QList<T>& rows) {
    QStringList names;
    for (const T& row : rows) {
        names << row.name;
    }
    return names;
}

} // namespace

TEST(RequestTicketOptionProviders, ListsKeepOnlyObjectRowsWithAnId) {
    struct Case {
        const char* what;
        const char* fixture;
        QStringList names;
    };
    const Case cases[] = {
        {"mixed rows", "client_options_mixed.json", {"Golden Land Logistics", "Irrawaddy Traders"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsHarness f;
        const QJsonObject body = ticketIntakeFixture(QString::fromLatin1(c.fixture));
        // Both paths answer with the same body, so one list of expected names serves the two
        // providers and shows that they filter alike.
        f.h.backend.onJson("GET", "/work-requests/client-options", 200, body);
        f.h.backend.onJson("GET", "/work-requests/department-options", 200, body);

        std::optional<AsyncValue<QList<RequestTicketOption>>> clients;
        std::optional<AsyncValue<QList<RequestTicketOption>>> departments;
        auto a = f.show(requestTicketClientOptionsProvider, &clients);
        auto b = f.show(requestTicketDepartmentOptionsProvider, &departments);
        for (const auto* seen : {&clients, &departments}) {
            // The fatal assertions run in this order because each later access needs the earlier
            // one: an engaged optional, then no error, then a value to read.
            ASSERT_TRUE(seen->has_value());
            ASSERT_FALSE((*seen)->hasError()) << (*seen)->error().message.toStdString();
            ASSERT_TRUE((*seen)->hasValue());
            EXPECT_EQ(namesOf((*seen)->value()), c.names);
            for (const RequestTicketOption& option : (*seen)->value()) {
                EXPECT_FALSE(option.id.isEmpty());
            }
        }
    }
}

TEST(RequestTicketOptionProviders, PeopleAreAskedForOnlyOnceAKeyIsGivenAndOncePerKey) {
    OptionsHarness f;
    const QJsonObject people = ticketIntakeFixture(QStringLiteral("people.json"));
    // The `{id}` pattern serves client-1 and client-2 alike. The two are told apart below by the
    // concrete path that was requested, not by their content.
    f.h.backend.onJson("GET", "/work-requests/client-options/{id}/users", 200, people);
    f.h.backend.onJson("GET", "/work-requests/assignee-options", 200, people);
    f.h.backend.onJson("GET", "/work-requests/client-options", 200,
                       ticketIntakeFixture(QStringLiteral("client_options_mixed.json")));

    // The form shows the client list; nobody has chosen a client or a department yet.
    std::optional<AsyncValue<QList<RequestTicketOption>>> clients;
    auto listed = f.show(requestTicketClientOptionsProvider, &clients);
    EXPECT_EQ(f.requests("/work-requests/client-options"), 1);
    EXPECT_EQ(f.requests("/work-requests/client-options/client-1/users"), 0);
    EXPECT_EQ(f.requests("/work-requests/assignee-options"), 0);

    // Two controls show the users of one client: one request.
    std::optional<AsyncValue<QList<WorkRequestCandidate>>> users;
    std::optional<AsyncValue<QList<WorkRequestCandidate>>> again;
    // Both subscriptions are held at the same time. If each one loaded for itself, the count below
    // would be 2.
    auto first = f.show(requestTicketClientUsersProvider(QStringLiteral("client-1")), &users);
    auto second = f.show(requestTicketClientUsersProvider(QStringLiteral("client-1")), &again);
    EXPECT_EQ(f.requests("/work-requests/client-options/client-1/users"), 1);
    ASSERT_TRUE(users->hasValue());
    // The extra parentheses around the braced list keep the macro from splitting its arguments at
    // the comma.
    EXPECT_EQ(namesOf(users->value()), (QStringList{"Zaw Myo Naing", "Ei Thinzar Maung"}));
    EXPECT_EQ(users->value().first().departments, QStringList{"Logistics"});
    EXPECT_EQ(users->value().first().profile, "/avatars/201.png");

    // Another client is another entry; the department's members carry its id.
    std::optional<AsyncValue<QList<WorkRequestCandidate>>> otherUsers;
    auto other = f.show(requestTicketClientUsersProvider(QStringLiteral("client-2")), &otherUsers);
    EXPECT_EQ(f.requests("/work-requests/client-options/client-2/users"), 1);
    std::optional<AsyncValue<QList<WorkRequestCandidate>>> members;
    auto team = f.show(requestTicketAssigneeOptionsProvider(QStringLiteral("dep-4")), &members);
    // The client's id is part of the path, but the department's id travels in the query. That is
    // why the recorded request itself is inspected here, not just the count.
    const auto sent = f.h.backend.requestsTo("/work-requests/assignee-options");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().query.queryItemValue("department_id"), "dep-4");

    // No control shows the list any more: it is dropped, and the next control fetches anew.
    first.reset();
    // Both subscriptions have to go, since either one left would still be a listener. The disposal
    // is queued, so idle() must run before the container is asked whether the entry exists.
    second.reset();
    f.idle();
    EXPECT_FALSE(f.container.exists(requestTicketClientUsersProvider(QStringLiteral("client-1"))));
    // `users` still holds the old list at this point; show() overwrites it with the new entry's
    // state. The count then goes from 1 to 2, which proves that nothing was served from the
    // dropped entry.
    auto back = f.show(requestTicketClientUsersProvider(QStringLiteral("client-1")), &users);
    EXPECT_EQ(f.requests("/work-requests/client-options/client-1/users"), 2);
}

TEST(RequestTicketOptionProviders, AFailedLoadIsTheProvidersErrorWithTheRepositoryMessage) {
    // `clients` and `fields` are the messages expected from the two providers for the same reply.
    // They differ for 202, where each list has its own text, and agree for 500, where the shared
    // handler supplies it.
    struct Case {
        const char* what;
        FakeHttpReply reply;
        QString clients;
        QString fields;
    };
    const Case cases[] = {
        // A status the server should not send: the fixed text of each list.
        {"202", FakeHttpReply::json(202, QJsonObject{}), "Client options failed",
         "Failed to fetch template fields"},
        // A server error: the message of the error handler.
        {"500", FakeHttpReply::json(500, QJsonObject{}),
         QString::fromLatin1(ExceptionHandler::serverError),
         QString::fromLatin1(ExceptionHandler::serverError)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsHarness f;
        // Each handler captures its own copy of the reply and returns it for every request on the
        // route, so a second request would be answered as well and would show up in the count.
        f.h.backend.on("GET", "/work-requests/client-options",
                       [reply = c.reply](const FakeHttpRequest&) { return reply; });
        f.h.backend.on("GET", "/work-request-templates/{id}",
                       [reply = c.reply](const FakeHttpRequest&) { return reply; });
        std::optional<AsyncValue<QList<RequestTicketOption>>> clients;
        std::optional<AsyncValue<QList<RequestTicketField>>> fields;
        auto a = f.show(requestTicketClientOptionsProvider, &clients);
        auto b = f.show(requestTicketTemplateFieldsProvider(QStringLiteral("tpl-7")), &fields);

        ASSERT_TRUE(clients->hasError());
        EXPECT_EQ(clients->error().message, c.clients);
        ASSERT_TRUE(fields->hasError());
        EXPECT_EQ(fields->error().message, c.fields);
        // Raised as the message exception, so the asynchronous view offers its retry.
        try {
            // Only the message exception is caught below. Any other type would leave the test
            // body, which gtest reports as a failure.
            std::rethrow_exception(clients->error().exception);
            ADD_FAILURE() << "no exception";
        } catch (const ApiMessageException& error) {
            EXPECT_EQ(error.message(), c.clients);
        }
        // Nothing retries on its own.
        spinUntil([] { return false; }, 30);
        // The one request is the load started by show(); an automatic retry during the spin would
        // make it 2.
        EXPECT_EQ(f.requests("/work-requests/client-options"), 1);
    }
}

TEST(RequestTicketOptionProviders, TemplateFieldsComeInSortOrderAndTheRetryFetchesThemAgain) {
    OptionsHarness f;
    f.h.backend.onJson("GET", "/work-request-templates/tpl-7", 200,
                       ticketIntakeFixture(QStringLiteral("template_fields_unsorted.json")));
    std::optional<AsyncValue<QList<RequestTicketField>>> fields;
    auto page = f.show(requestTicketTemplateFieldsProvider(QStringLiteral("tpl-7")), &fields);
    ASSERT_TRUE(fields->hasValue());
    QStringList keys;
    QList<bool> required;
    // Keys and flags are collected in one pass, so equal indexes describe the same field: f_1 and
    // f_2 are required, f_3 is not.
    for (const RequestTicketField& field : fields->value()) {
        keys << field.key;
        required << field.isRequired;
    }
    EXPECT_EQ(keys, (QStringList{"f_1", "f_2", "f_3"}));
    EXPECT_EQ(required, (QList<bool>{true, true, false}));
    // Index 2 is f_3, already confirmed by the key comparison above.
    EXPECT_EQ(fields->value().at(2).type, RequestTicketFieldType::attachment);

    // The page's retry.
    f.container.invalidate(requestTicketTemplateFieldsProvider(QStringLiteral("tpl-7")));
    // Both conditions are needed. The first load has already settled, so waiting on isLoading
    // alone could end before the second request is sent, and waiting on the count alone could end
    // before its answer is in.
    spinUntil(
        [&] { return f.requests("/work-request-templates/tpl-7") == 2 && !fields->isLoading(); });
    // Checked again because the spin may have stopped at its limit instead of on the condition.
    EXPECT_EQ(f.requests("/work-request-templates/tpl-7"), 2);
    EXPECT_TRUE(fields->hasValue());
}
