#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/request_ticket/domain/request_ticket_priority.h"
#include "features/request_ticket/domain/request_ticket_template_option.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A new work request (ticket) as the call note sheet fills it.
struct SubmitWorkRequestRequest {
    QString templateId;
    QString title;
    QString description;
    WorkRequestPriority priority = WorkRequestPriority::medium;
    std::optional<QDateTime> dueAt;
    std::optional<QString> assigneeId;
};

// A new standalone task.
struct CreateTicketTaskRequest {
    QString title;
    QString description;
    WorkRequestPriority priority = WorkRequestPriority::medium;
    bool requiresProof = false;
    QStringList assigneeIds;
    QDateTime dueAt;
};

// Creates work requests and tasks. Completes with a Result and never throws.
class RequestTicketRepository : public BaseAPIRepo {
public:
    static constexpr char submitFailedMessage[] = "Submit work request failed";
    static constexpr char createTaskFailedMessage[] = "Failed to create task";
    static constexpr char templateOptionsFailedMessage[] = "Failed to load templates";

    using BaseAPIRepo::BaseAPIRepo;

    // Multipart form to "/work-requests"; success carries the created request's record.
    QCoro::Task<Result<QJsonObject>> submit(SubmitWorkRequestRequest request);
    // Multipart form to "/tasks".
    QCoro::Task<Result<void>> createTask(CreateTicketTaskRequest request);
    // The templates of a catalogue, in the server's order: the usable company templates for
    // `internal`, those shared with the company for `external`. Rows without an id are dropped.
    QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
    getTemplateOptions(RequestTicketCatalogue catalogue);
};
