/*
 * Simulates the ticket server in memory and connects a provider container to it through the real
 * repository and data source. A list or status request gets its reply worked out from the stored
 * tickets at once; the reply is then sent, or kept in a queue when the test's hold function asks
 * for it. Tests let kept replies go in the order they choose, which makes overlapping requests
 * repeatable. The harness then runs the event loop until a condition holds and the follow-up work
 * has settled.
 */
#include "ticket_state_fixture.h"

#include "fake_http_responder.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>

// An empty title becomes "Ticket 7" for id 7. The board_status value is what the list filters on
// and what a move rewrites.
QJsonObject ticketJson(const TicketRowSpec& spec) {
    return QJsonObject{
        {"id", spec.id},
        {"tracking_code", "TCK-" + spec.id},
        {"title", spec.title.isEmpty() ? "Ticket " + spec.id : spec.title},
        {"status", "accepted"},
        {"board_status", spec.lane},
        {"priority", "medium"},
        {"requester_id", spec.requesterId},
        {"requester_name", spec.requesterName},
        {"template_id", "tpl-1"},
        {"template_name", "Support"},
        {"kind", spec.kind},
        {"created_at", "2026-12-01T09:00:00"},
    };
}

// The handlers capture this, so the world must stay at its address for as long as the backend may
// call them.
TicketWorld::TicketWorld(FakeBackend& backend) : backend(backend) {
    backend.onDeferred("GET", "/work-requests",
                       [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                           answer(request, responder, listPage(request));
                       });
    backend.onDeferred("POST", "/work-requests/{id}/status",
                       [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                           answer(request, responder, move(request));
                       });
}

// The reply is finished before hold is asked. A held list page therefore shows the tickets as they
// were on arrival, and a held move has already changed the stored ticket.
void TicketWorld::answer(const FakeHttpRequest& request, FakeHttpResponder* responder,
                         FakeHttpReply reply) {
    if (hold && hold(request)) {
        held_.append(Held{responder, std::move(reply)});
        return;
    }
    responder->send(reply);
}

// Sends the oldest first. A count of 2 with three held leaves the newest; 0 sends nothing, and a
// negative count empties the queue because counting down never meets 0.
void TicketWorld::release(int count) {
    while (!held_.isEmpty() && count != 0) {
        const Held next = held_.takeFirst();
        // An entry with a null responder is dropped without a reply but still uses up one of
        // count.
        if (next.responder) {
            next.responder->send(next.reply);
        }
        --count;
    }
}

// Delivers replies in reverse order, to test that a late older reply does not win. The queue is
// looked at again each round, so a request held meanwhile goes out too.
void TicketWorld::releaseNewestFirst() {
    while (!held_.isEmpty()) {
        const Held next = held_.takeLast();
        if (next.responder) {
            next.responder->send(next.reply);
        }
        // Let this reply land before the older one is sent.
        spinUntil([] { return false; }, 30);
    }
}

int TicketWorld::held() const {
    return int(held_.size());
}

QList<FakeHttpRequest> TicketWorld::listRequests() const {
    return backend.requestsTo("/work-requests", "GET");
}

// Each parameter is written name=value and all of them must match. One that a request lacks reads
// as empty, so "search=" also matches requests without a search. Values can't contain an equals
// sign, as the text is split there.
int TicketWorld::listRequestsWith(const QStringList& parameters) const {
    int count = 0;
    for (const FakeHttpRequest& request : listRequests()) {
        const bool all = std::all_of(parameters.cbegin(), parameters.cend(), [&](const QString& p) {
            const QStringList pair = p.split('=');
            return request.query.queryItemValue(pair.at(0)) == pair.value(1);
        });
        count += all ? 1 : 0;
    }
    return count;
}

// Counts from the backend's request log, so held and refused writes are included.
int TicketWorld::statusWrites() const {
    int count = 0;
    for (const FakeHttpRequest& request : backend.requests()) {
        count += request.method == "POST" && request.path.endsWith("/status") ? 1 : 0;
    }
    return count;
}

// The pointer leads into the ticket list and is valid only until tickets are added or removed.
QJsonObject* TicketWorld::find(const QString& id) {
    for (QJsonObject& ticket : tickets) {
        if (ticket.value("id").toString() == id) {
            return &ticket;
        }
    }
    return nullptr;
}

// failList goes before listReply, and listReply before the stored tickets; a listReply without a
// value falls through to them.
FakeHttpReply TicketWorld::listPage(const FakeHttpRequest& request) {
    if (failList && failList(request)) {
        return FakeHttpReply::json(500, QJsonObject{{"message", "The list is down"}});
    }
    if (listReply) {
        if (const std::optional<QJsonObject> shaped = listReply(request)) {
            return FakeHttpReply::json(200, *shaped);
        }
    }
    const QUrlQuery& query = request.query;
    QJsonArray matching;
    for (const QJsonObject& ticket : tickets) {
        // A filter applies only if the query has it: without board_status the tickets of every
        // lane match. The search is case-sensitive, so "roof" does not find "Roof".
        if (query.hasQueryItem("board_status") &&
            ticket.value("board_status").toString() != query.queryItemValue("board_status")) {
            continue;
        }
        if (query.hasQueryItem("search") &&
            !ticket.value("title").toString().contains(query.queryItemValue("search"))) {
            continue;
        }
        if (query.hasQueryItem("kind") &&
            ticket.value("kind").toString() != query.queryItemValue("kind")) {
            continue;
        }
        if (query.hasQueryItem("created_by") &&
            ticket.value("requester_id").toString() != query.queryItemValue("created_by")) {
            continue;
        }
        matching.append(ticket);
    }
    // A missing or unreadable number becomes 0 and is raised to 1, which also keeps the division
    // below valid. With 35 matches and 30 per page, lastPage is (35 + 29) / 30 = 2 and page 2
    // holds indexes 30 to 34. No matches still give one page, and a page past the end is empty.
    const int perPage = std::max(1, query.queryItemValue("per_page").toInt());
    const int page = std::max(1, query.queryItemValue("page").toInt());
    const int total = int(matching.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    QJsonArray rows;
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) {
        rows.append(matching.at(i));
    }
    return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                {"meta", QJsonObject{{"current_page", page},
                                                                     {"last_page", lastPage},
                                                                     {"per_page", perPage},
                                                                     {"total", total}}}});
}

FakeHttpReply TicketWorld::move(const FakeHttpRequest& request) {
    const QString id = request.param("id");
    // Checked before anything is changed, so a refused ticket keeps its lane and later list
    // replies still show it there.
    if (refusedMoves.contains(id)) {
        return FakeHttpReply::json(422, QJsonObject{{"message", "work_request_not_direct_lane"}});
    }
    QJsonObject* ticket = find(id);
    if (!ticket) {
        return FakeHttpReply::json(404, QJsonObject{{"message", "No such ticket"}});
    }
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == "status") {
            ticket->insert("board_status", QString::fromUtf8(part.body));
        }
    }
    // The server's copy differs from the optimistic one, so a test can tell which is shown.
    ticket->insert("title", ticket->value("title").toString() + " (server)");
    return FakeHttpReply::json(200, QJsonObject{{"data", *ticket}});
}

// The initializer uses h, so h has to be declared before container in the class. The container
// also takes its time from h.
TicketStateHarness::TicketStateHarness()
    : container({requestTicketRepositoryProvider.overrideWithValue(
                    std::make_shared<RequestTicketRepositoryImpl>(
                        std::make_shared<RequestTicketRemoteDatasource>(*h.service)))},
                &h.time) {
}

// Idles whether or not the condition was met, so work that follows from it is done too; the state
// may have moved on by the time this returns.
bool TicketStateHarness::settle(const std::function<bool()>& done) {
    const bool reached = spinUntil(done);
    idle();
    return reached;
}

void TicketStateHarness::idle() {
    // The condition never holds, so the loop runs for the whole limit and late requests or replies
    // get their chance.
    spinUntil([] { return false; }, 30);
    h.time.advance(0);
}

QStringList idsOf(const QList<WorkRequest>& rows) {
    QStringList ids;
    for (const WorkRequest& row : rows) {
        ids << row.id;
    }
    return ids;
}

// A file that can't be opened and text that isn't a JSON object both give an empty object, so
// callers check for that first.
QJsonObject stateFixture(const QString& name) {
    QFile file(QString::fromLocal8Bit(qgetenv("TICKET_STATE_FIXTURES_DIR")) + '/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}
