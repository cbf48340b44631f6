/*
 * Connects HTTP routes to the shared task world. A request for a task route first passes through
 * accounts.signedIn, which hands the handler its user, and then through the company test. Reads
 * build their reply in the handler, while the writes share one wrapper that turns the outcome of a
 * world call into a reply. The handlers hold references to the world, so it must live as long as
 * the backend can call them.
 */
#include "dev_accounts.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_task_world.h"

#include "fake_backend.h"

#include <QJsonObject>

// The task routes (see dev_task_world.h). Every route wants a signed-in user and serves the
// tasks of the user's current company; only Shwe Pyi has any. POST "/tasks" is the create of
// seed_call_notes.cpp.
namespace {

// Tests the company the user is in now, so the same user gets other answers after switching
// companies.
bool inTaskCompany(const DevAccounts::User& user) {
    return user.currentCompanyId == QLatin1String(DevTaskWorld::companyId);
}

} // namespace

void seedTask(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevTaskWorld& world = DevTaskWorld::of(backend);

    backend.on("GET", QStringLiteral("/tasks"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   // The query is checked before the company, so a malformed one is refused for
                   // users of other companies too.
                   if (const auto refusal = DevTaskWorld::checkQuery(request.query)) {
                       return DevAccounts::error(refusal->status, refusal->key);
                   }
                   // Outside the task company the list is an ordinary 200 with an empty page, not
                   // an error.
                   if (!inTaskCompany(user)) {
                       return FakeHttpReply::json(200, devPage(1, DevTaskWorld::perPage, 0, {}));
                   }
                   return FakeHttpReply::json(
                       200, world.page(request.query, user.id, devRequestHost(request)));
               }));

    // The detail first: "/tasks/summary" is registered after it and wins over "{id}".
    backend.on("GET", QStringLiteral("/tasks/{id}"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const DevTaskWorld::Task* task = world.task(request.param("id"));
                   // The null test must come first because visibleTo dereferences the task.
                   // Missing, foreign and hidden tasks share one 404, so the reply does not tell
                   // that a hidden task exists.
                   if (!task || !inTaskCompany(user) || !world.visibleTo(*task, user.id)) {
                       return DevAccounts::error(404, QStringLiteral("task_not_found"));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", world.taskJson(*task, devRequestHost(request))}});
               }));
    backend.on("GET", QStringLiteral("/tasks/summary"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   // Counted at the top level of the body, with no "data" around it.
                   const QString userId = inTaskCompany(user) ? user.id : QString();
                   // A user of another company goes through the same call with an empty id, so
                   // there is no separate reply to keep in step.
                   return FakeHttpReply::json(200, world.summary(request.query, userId));
               }));

    // Writes: the signed-in user of another company finds no task.
    auto write = [&accounts, &world](auto action) {
        // The action is captured by value because the handler outlives this call of write.
        return accounts.signedIn(
            [&world, action](const FakeHttpRequest& request, DevAccounts::User& user) {
                if (!inTaskCompany(user)) {
                    return DevAccounts::error(404, QStringLiteral("task_not_found"));
                }
                return world.replyTo(action(request, user.id), request);
            });
    };
    backend.on("POST", QStringLiteral("/tasks/{id}"),
               write([&world](const FakeHttpRequest& request, const QString& userId) {
                   return world.edit(request.param("id"), DevTaskWorld::formOf(request), userId);
               }));
    backend.on("POST", QStringLiteral("/tasks/{id}/status"),
               write([&world](const FakeHttpRequest& request, const QString& userId) {
                   // A form is a list of pairs, so when a name is repeated the last value wins.
                   const DevTaskWorld::Form form = DevTaskWorld::formOf(request);
                   std::optional<QString> remark;
                   QString lane;
                   for (const auto& [name, value] : form) {
                       if (name == QLatin1String("status")) {
                           lane = value.trimmed();
                       } else if (name == QLatin1String("remark")) {
                           // Stays nullopt when the field was not sent, which changeStatus can
                           // tell from a remark sent empty. Unlike the status, it is not trimmed.
                           remark = value;
                       }
                   }
                   return world.changeStatus(request.param("id"), lane, remark, userId);
               }));
    backend.on("POST", QStringLiteral("/tasks/{id}/complete"),
               write([&world](const FakeHttpRequest& request, const QString& userId) {
                   // Here a missing note and an empty one are the same.
                   QString note;
                   for (const auto& [name, value] : DevTaskWorld::formOf(request)) {
                       if (name == QLatin1String("note")) {
                           note = value;
                       }
                   }
                   return world.complete(request.param("id"), note, userId);
               }));
    backend.on("POST", QStringLiteral("/tasks/{id}/force-complete"),
               write([&world](const FakeHttpRequest& request, const QString& userId) {
                   return world.forceComplete(request.param("id"), userId);
               }));

    // The seeded attachments' files; no token, like a storage link.
    backend.on("GET", QStringLiteral("/dev-files/tasks/{id}/{name}"),
               [&world](const FakeHttpRequest& request) {
                   // The lookup uses the id alone; the name in the path is not read.
                   const auto file = world.fileBytes(request.param("id"));
                   if (!file) {
                       return FakeHttpReply::notFound();
                   }
                   return FakeHttpReply::bytes(200, file->first, file->second);
               });
}
