#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_ticket_world.h"

#include "fake_backend.h"

#include <QJsonObject>

// A loopback control over the ticket world, so a person watching the board sees a lane change
// that the app did not make: `POST /debug/work-requests/<id>/status {"status":"ongoing"}` moves
// the ticket of Shwe Pyi as its owner would, under the board's rules (a refusal answers its
// key with 422). The app learns of it on its next load of the lane. Answered only over
// loopback, like /debug/tasks.
void seedTicketDebug(FakeBackend& backend) {
    DevTicketWorld& world = DevTicketWorld::of(backend);
    backend.on("POST", QStringLiteral("/debug/work-requests/{id}/status"),
               [&world](const FakeHttpRequest& request) {
                   if (!request.peerAddress.isLoopback()) {
                       return DevAccounts::error(
                           403, QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
                   }
                   const QString company = QStringLiteral("1");
                   DevTicketWorld::Ticket* ticket = world.ticket(company, request.param("id"));
                   if (!ticket) {
                       return DevAccounts::error(404, QStringLiteral("work_request_not_found"));
                   }
                   const QString target =
                       request.jsonObject().value(QStringLiteral("status")).toString().trimmed();
                   const QString from = ticket->boardStatus;
                   const QString refusal = world.move(*ticket, world.companyOwnerId(company),
                                                      target, QDateTime::currentDateTimeUtc());
                   if (!refusal.isEmpty()) {
                       return DevAccounts::error(422, refusal);
                   }
                   printLine(QStringLiteral("TICKET debug: %1 %2 -> %3")
                                 .arg(ticket->trackingCode, from, ticket->boardStatus));
                   return FakeHttpReply::json(200,
                                              QJsonObject{{"id", ticket->id},
                                                          {"tracking_code", ticket->trackingCode},
                                                          {"board_status", ticket->boardStatus}});
               });
}
