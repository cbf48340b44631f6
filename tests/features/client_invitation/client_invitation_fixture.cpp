/*
 * Wires the real repositories to a fake HTTP backend and parks the requests of the registered
 * routes in `held`, so a test decides when and in what order they are answered. A request enters
 * `held` on arrival, next() takes it out, and answer() also sends the reply and lets the event
 * loop run. The routes have to be registered before the subscription starts, since listening
 * builds the notifier, which sends the first list request. clientRow() and clientPage() build the
 * JSON bodies the tests reply with.
 */
#include "client_invitation_fixture.h"

#include "fake_http_reply.h"
#include "features/client_invitation/data/datasources/client_invitation_remote_datasource.h"
#include "features/client_invitation/data/repositories/client_invitation_repository_impl.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The container borrows the service and the clock of `h`; this works because `h` is declared
// before it, so it is built first and destroyed last.
ClientInvitationFixture::ClientInvitationFixture()
    : container({clientInvitationRepositoryProvider.overrideWithValue(
                     std::static_pointer_cast<ClientInvitationRepository>(
                         std::make_shared<ClientInvitationRepositoryImpl>(
                             std::make_shared<ClientInvitationRemoteDatasource>(*h.service)))),
                 ticketTemplateRepositoryProvider.overrideWithValue(
                     std::static_pointer_cast<TicketTemplateRepository>(
                         std::make_shared<TicketTemplateRepositoryImpl>(
                             std::make_shared<TicketTemplateRemoteDatasource>(*h.service))))},
                &h.time) {
    const auto hold = [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
        held.append(responder);
    };
    // One invitation first: the last route registered that matches wins, so the fixed
    // paths below stay theirs.
    h.backend.onDeferred("GET", kClientList + QStringLiteral("/{id}"), hold);
    h.backend.onDeferred("POST", kClientList + QStringLiteral("/{id}"), hold);
    h.backend.onDeferred("GET", kTemplateList, hold);
    for (const QString& path : {kClientList, kClientLookup, kClientTerms}) {
        h.backend.onDeferred("GET", path, hold);
    }
    h.backend.onDeferred("POST", kClientList, hold);
    h.backend.onDeferred("POST", kClientList + QStringLiteral("/{id}/resend"), hold);
    h.backend.onDeferred("POST", kClientList + QStringLiteral("/{id}/revoke"), hold);
    // Held as a member so the notifier stays watched for the length of a test; a test may reset it
    // to play the page going away.
    subscription.emplace(
        container.listen(clientInvitationNotifierProvider, [](const ClientInvitationState&) {}));
}

QPointer<FakeHttpResponder> ClientInvitationFixture::next(const QString& path,
                                                          const QByteArray& method) {
    QPointer<FakeHttpResponder> found;
    spinUntil([&] {
        for (qsizetype i = 0; i < held.size(); ++i) {
            // An entry turns null once its responder is deleted and is then skipped. takeAt()
            // removes the match, so two calls for one path give two different requests.
            if (held[i] && held[i]->request().path == path && held[i]->request().method == method) {
                found = held.takeAt(i);
                return true;
            }
        }
        return false;
    });
    // Null if the wait ran out, so callers check it before use.
    return found;
}

void ClientInvitationFixture::answer(const QString& path, int status, const QJsonValue& body,
                                     const QByteArray& method) {
    const QPointer<FakeHttpResponder> responder = next(path, method);
    if (!responder) {
        // Marks the test as failed but does not stop it.
        ADD_FAILURE() << "no request to " << path.toStdString();
        return;
    }
    responder->send(FakeHttpReply::json(status, body));
    settle();
}

void ClientInvitationFixture::settle() {
    // Replies arrive over loopback: give them a short real-time window to be read.
    spinUntil([] { return false; }, 20);
    QCoreApplication::processEvents();
}

// Counts what the backend has received, answered or not, so taking a request out of `held` does
// not lower the figure.
int ClientInvitationFixture::requestCount(const QString& path, const QByteArray& method) const {
    return int(h.backend.requestsTo(path, method).size());
}

QJsonObject clientRow(const QString& id) {
    return {{"id", id}, {"email", id + "@client.co"}, {"company_name", "Company " + id}};
}

QJsonObject clientPage(const QStringList& ids, int currentPage, int lastPage,
                       const QString& status) {
    QJsonArray rows;
    for (const QString& id : ids) {
        QJsonObject row = clientRow(id);
        row.insert("status", status);
        rows.append(row);
    }
    // `total` is the number of ids given, not a sum over pages: clientPage({"c1"}, 1, 2) reports
    // one row in total and two pages.
    return {{"data", rows},
            {"meta", QJsonObject{{"current_page", currentPage},
                                 {"last_page", lastPage},
                                 {"per_page", 30},
                                 {"total", ids.size()}}}};
}
