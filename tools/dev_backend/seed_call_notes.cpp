// Items started from a call: POST "/tasks" answers with a task of the task world (a call
// note lands in the notes world, seed_notes.cpp; a ticket raised from a call is submitted to
// the ticket world, seed_ticket.cpp).
#include "dev_accounts.h"
#include "dev_task_world.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QJsonObject>

#include <memory>

void seedCallNotes(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // A task of the task world, for each given assignee (the creator when none is given),
    // tied to a ticket's step when "tracking_code" and "step_no" come with it.
    backend.on(
        "POST", QStringLiteral("/tasks"),
        accounts.signedIn([&backend](const FakeHttpRequest& request, DevAccounts::User& user) {
            if (user.currentCompanyId != QLatin1String(DevTaskWorld::companyId)) {
                return DevAccounts::error(403, QStringLiteral("permission_denied_for_task"));
            }
            DevTaskWorld& tasks = DevTaskWorld::of(backend);
            return tasks.replyTo(tasks.create(DevTaskWorld::formOf(request), user.id), request,
                                 201);
        }));
}
