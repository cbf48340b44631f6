/*
 * Talks to the server for tickets, tasks and templates. The sending methods build a form, post it
 * and check the status code; the template lookup sends a query and turns the rows into options.
 * Each method runs inside a try block, so an exception from building, sending or reading ends as a
 * `Failure` and does not reach the awaiting caller. An unexpected status gives a fixed message
 * instead, with no exception attached.
 */
#include "features/request_ticket/data/request_ticket_repository.h"

#include "core/network/exception_handler.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QVariantMap>

QCoro::Task<Result<QJsonObject>> RequestTicketRepository::submit(SubmitWorkRequestRequest request) {
    try {
        HttpFormData form;
        form.addField(QStringLiteral("template_id"), request.templateId);
        form.addField(QStringLiteral("title"), request.title.trimmed());
        form.addField(QStringLiteral("priority"), workRequestPriorityName(request.priority));
        const QString description = request.description.trimmed();
        // Tested after trimming, so a description of spaces alone is left out, just like an empty
        // one.
        if (!description.isEmpty()) {
            form.addField(QStringLiteral("description"), description);
        }
        // Due date and assignee are optional; when unset, the key is not sent at all rather than
        // sent empty.
        if (request.dueAt) {
            form.addField(QStringLiteral("due_date"),
                          UtilDateTimeParser::formatForApiUtc(*request.dueAt));
        }
        if (request.assigneeId) {
            form.addField(QStringLiteral("assignee_id"), *request.assigneeId);
        }
        QCoro::Task<HttpResponse> posting = post(QStringLiteral("/work-requests"), std::move(form));
        const HttpResponse response = co_await posting;
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{QString::fromLatin1(submitFailedMessage)};
        }
        // A reply without a "data" object still counts as a success and gives an empty object,
        // because the Qt conversions return empty values for a wrong type.
        co_return Success<QJsonObject>{
            response.data.toObject().value(QStringLiteral("data")).toObject()};
    } catch (...) {
        // The handler's result is what the caller gets as failure text; the exception itself is
        // kept beside it.
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

QCoro::Task<Result<void>> RequestTicketRepository::createTask(CreateTicketTaskRequest request) {
    try {
        HttpFormData form;
        form.addField(QStringLiteral("title"), request.title.trimmed());
        // Sent even when empty, unlike the description in `submit`.
        form.addField(QStringLiteral("description"), request.description.trimmed());
        form.addField(QStringLiteral("priority"), workRequestPriorityName(request.priority));
        // Form fields are texts, so the flag travels as "1" or "0".
        form.addField(QStringLiteral("requires_proof"),
                      request.requiresProof ? QStringLiteral("1") : QStringLiteral("0"));
        // Each id gets an indexed key: two assignees give "assignee_ids[0]" and "assignee_ids[1]".
        // With no assignee, no such key is sent.
        for (qsizetype i = 0; i < request.assigneeIds.size(); ++i) {
            form.addField(QStringLiteral("assignee_ids[%1]").arg(i), request.assigneeIds[i]);
        }
        form.addField(QStringLiteral("due_date"),
                      UtilDateTimeParser::formatForApiUtc(request.dueAt));
        QCoro::Task<HttpResponse> posting = post(QStringLiteral("/tasks"), std::move(form));
        const HttpResponse response = co_await posting;
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{QString::fromLatin1(createTaskFailedMessage)};
        }
        co_return Success<void>{};
    } catch (...) {
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}

QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
RequestTicketRepository::getTemplateOptions(RequestTicketCatalogue catalogue) {
    try {
        // Decides both the address and the query: the "usable_only" filter goes with the internal
        // catalogue alone.
        const bool internal = catalogue == RequestTicketCatalogue::internal;
        QVariantMap query;
        if (internal) {
            query.insert(QStringLiteral("usable_only"), 1);
        }
        QCoro::Task<HttpResponse> loading =
            get(internal ? QStringLiteral("/work-request-templates")
                         : QStringLiteral("/work-request-templates/external"),
                std::move(query));
        const HttpResponse response = co_await loading;
        // A load accepts 200 alone, whereas the two posts above also accept 201.
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(templateOptionsFailedMessage)};
        }
        QList<RequestTicketTemplateOption> options;
        for (const QJsonValue& value :
             response.data.toObject().value(QStringLiteral("data")).toArray()) {
            const QJsonObject row = value.toObject();
            // Going through a variant accepts ids sent as numbers too: 12 becomes "12", where a
            // direct `toString` on the JSON value would give an empty text. A missing or null id
            // ends up empty and the row is skipped.
            const QString id = row.value(QStringLiteral("id")).toVariant().toString();
            if (id.isEmpty()) {
                continue;
            }
            options.append({id, row.value(QStringLiteral("name")).toString()});
        }
        co_return Success<QList<RequestTicketTemplateOption>>{options};
    } catch (...) {
        co_return Failure{ExceptionHandler::handleException(std::current_exception()),
                          std::current_exception()};
    }
}
