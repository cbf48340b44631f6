#pragma once

#include "api_harness.h"

#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "framework/async/coro.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FakeHttpResponder;

// The board's lanes in their order.
inline constexpr WorkRequestBoardStatus ticketBoardLanes[] = {
    WorkRequestBoardStatus::pending, WorkRequestBoardStatus::todo, WorkRequestBoardStatus::ongoing,
    WorkRequestBoardStatus::completed, WorkRequestBoardStatus::rejected};

// One ticket as the server sends it.
struct TicketRowSpec {
    QString id;
    QString lane = QStringLiteral("todo");
    // "support" tickets move on the board; "request" tickets never do.
    QString kind = QStringLiteral("support");
    QString requesterId = QStringLiteral("u2");
    QString requesterName = QStringLiteral("Ko Ko");
    QString title;
};
QJsonObject ticketJson(const TicketRowSpec& spec);

// "/work-requests" on the fake backend over a small world of tickets. The list honours
// board_status, search and the paging and gives lane totals in `meta`; a status change moves
// the ticket, or is refused. A request the `hold` test matches waits (its answer made at
// arrival) until release().
struct TicketWorld {
    explicit TicketWorld(FakeBackend& backend);

    void add(const TicketRowSpec& spec) { tickets.append(ticketJson(spec)); }
    // Releases held replies, oldest first (`count` of them, or all); `last`: newest first.
    void release(int count = -1);
    void releaseNewestFirst();
    int held() const;
    QList<FakeHttpRequest> listRequests() const;
    // List requests of one query, by its parameters ("board_status=todo", "page=2", …).
    int listRequestsWith(const QStringList& parameters) const;
    int statusWrites() const;

    FakeBackend& backend;
    QList<QJsonObject> tickets;
    std::function<bool(const FakeHttpRequest&)> hold;
    // Ids whose status change the server refuses with this key, as the real one does for a
    // ticket that is not on a direct lane.
    QStringList refusedMoves;
    // Set: list requests this test matches fail with 500.
    std::function<bool(const FakeHttpRequest&)> failList;
    // Set: answers a list request in place of the world (a page shaped by the test).
    std::function<std::optional<QJsonObject>(const FakeHttpRequest&)> listReply;

private:
    struct Held {
        QPointer<FakeHttpResponder> responder;
        FakeHttpReply reply;
    };
    void answer(const FakeHttpRequest& request, FakeHttpResponder* responder, FakeHttpReply reply);
    FakeHttpReply listPage(const FakeHttpRequest& request);
    FakeHttpReply move(const FakeHttpRequest& request);
    QJsonObject* find(const QString& id);

    QList<Held> held_;
};

// A container whose request-ticket repository talks to the world over loopback.
struct TicketStateHarness {
    TicketStateHarness();

    // Spins until `done` holds, then a little longer so that follow-ups settle.
    bool settle(const std::function<bool()>& done);
    // Lets queued follow-ups run.
    void idle();

    TicketsNotifier& page() { return container.read(ticketsNotifierProvider); }
    const TicketsState& pageState() { return page().state(); }

    ApiHarness h;
    TicketWorld world{h.backend};
    ProviderContainer container;
};

QStringList idsOf(const QList<WorkRequest>& rows);
// A fixture file of tests/fixtures/request_ticket/state, read whole.
QJsonObject stateFixture(const QString& name);
