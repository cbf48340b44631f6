// Items started from a call: POST "/notes" and "/tasks" answer 201 with the created record
// (a ticket raised from a call is submitted to the ticket world, seed_ticket.cpp).
#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

void seedCallNotes(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto nextNoteId = std::make_shared<int>(9001);
    backend.on("POST", QStringLiteral("/notes"),
               [&accounts, nextNoteId](const FakeHttpRequest& request) {
                   if (!accounts.signedInUser(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   const QJsonObject body = request.jsonObject();
                   const QJsonObject note{
                       {"id", (*nextNoteId)++},
                       {"title", body.value("title")},
                       {"context", body.value("context").toString()},
                       {"tags", QJsonArray()},
                   };
                   return FakeHttpReply::json(201, QJsonObject{{"data", note}});
               });
    auto nextRecordId = std::make_shared<int>(7001);
    for (const char* path : {"/tasks"}) {
        backend.on("POST", QString::fromLatin1(path),
                   [&accounts, nextRecordId](const FakeHttpRequest& request) {
                       if (!accounts.signedInUser(request)) {
                           return DevAccounts::unauthenticated();
                       }
                       QJsonObject record{{"id", (*nextRecordId)++}};
                       for (const FakeHttpPart& part : request.multipartParts()) {
                           record.insert(part.name, QString::fromUtf8(part.body));
                       }
                       return FakeHttpReply::json(201, QJsonObject{{"data", record}});
                   });
    }
}
