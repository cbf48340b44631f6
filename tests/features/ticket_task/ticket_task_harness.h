/*
 * Builds the task form on its real repository and remote datasource, with HTTP answered by a
 * scripted backend. Tests open a form through the provider container, change it through its
 * notifier, submit it, and read back the multipart fields that reached the backend. The clock, the
 * signed-in user and the canned answers are in place once the constructor returns. Two free
 * functions supply the ticket and edit seeds that tests pass in.
 */
#pragma once

#include "api_harness.h"
#include "json_fixture.h"
#include "test_env_path.h"
#include "upload_harness.h"

#include "features/auth/presentation/session_providers.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <QMap>

#include <memory>
#include <vector>

// The task forms against the fake backend, "u-me" signed in, at a fixed local noon.
struct TaskFormHarness {
    TaskFormHarness() {
        h.time.setNow(now());
        User user;
        user.id = QStringLiteral("u-me");
        container.read(sessionProvider).updateUser(user);
        // Creating and editing both answer with id 5; a test that needs another outcome registers
        // its own answer for the route afterwards.
        h.backend.onJson("POST", "/tasks", 201, QJsonObject{{"data", QJsonObject{{"id", 5}}}});
        h.backend.onJson("POST", "/tasks/{id}", 200, QJsonObject{{"data", QJsonObject{{"id", 5}}}});
        h.backend.onJson("GET", "/work-requests/{id}", 200, fixture("work_request_detail.json"));
        h.backend.onJson("GET", "/work-requests", 200, fixture("work_requests_page.json"));
    }

    static QDateTime now() { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); }
    static QJsonObject fixture(const QString& name) {
        return jsonFixture(testEnvPath("TICKET_TASK_FIXTURES_DIR"), name).toObject();
    }

    // Opens (and holds) the form of `key`.
    RequestTicketCreateTaskNotifier& open(const RequestTicketCreateTaskKey& key = {}) {
        // The subscription goes into `held` before the notifier is read and stays there as long as
        // the harness does, so the returned reference has a listener behind it for the whole test.
        held.push_back(container.listen(requestTicketCreateTaskNotifierProvider(key), [] {}));
        return container.read(requestTicketCreateTaskNotifierProvider(key));
    }
    // Title, description and a due tomorrow at ten.
    static void fill(RequestTicketCreateTaskNotifier& form) {
        form.setTitle(QStringLiteral(" Fit the shelves "));
        form.setDescription(QStringLiteral(" Aisle four "));
        // 11 March 10:00 against a clock at 10 March 12:00, so the due lies 22 hours ahead.
        form.setDueDate(now().date().addDays(1));
        form.setDueTime(QTime(10, 0));
    }
    // The parts of the last POST to `path`.
    QMap<QString, QString> sent(const QString& path) const {
        // A repeated part name keeps its last value; with no POST to the path the map stays empty.
        QMap<QString, QString> fields;
        const QList<FakeHttpRequest> requests = h.backend.requestsTo(path, "POST");
        if (!requests.isEmpty()) {
            for (const FakeHttpPart& part : requests.last().multipartParts()) {
                fields.insert(part.name, QString::fromUtf8(part.body));
            }
        }
        return fields;
    }
    static QString utc(const QDateTime& local) {
        return local.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // Order matters: the members below take references or pointers into `h`, so it is built first
    // and destroyed last.
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer uploads{h.backend};
    ProviderContainer container{
        {requestTicketRepositoryProvider.overrideWithValue(
            std::make_shared<RequestTicketRepositoryImpl>(
                std::make_shared<RequestTicketRemoteDatasource>(*h.service)))},
        &h.time};
    std::vector<ProviderSubscription> held;
};

inline RequestTicketTaskTarget ticketTarget(std::optional<int> stepNo = 2) {
    return {.stepNo = stepNo,
            .trackingCode = QStringLiteral("TCK-0201"),
            .workRequestId = QStringLiteral("wr-201")};
}

// A task in to-do, due yesterday morning, given to "m-1".
inline RequestTicketTaskEdit editSeed(bool workEditable = true) {
    // The due is 27 hours before now().
    return {.assigneeId = QStringLiteral("m-1"),
            .description = QStringLiteral("Shelves A to C"),
            .dueAt = QDateTime(QDate(2026, 3, 9), QTime(9, 0)),
            .isWorkEditable = workEditable,
            .priority = RequestTicketPriority::scheduled,
            .taskId = QStringLiteral("t-9"),
            .title = QStringLiteral("Count the stock")};
}
