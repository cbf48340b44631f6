/*
 * Fetches the active AI behaviour options and returns them as a Result. A `data` of the wrong type
 * fails the whole call, while a bad row inside the list costs only that row.
 */
#include "features/ai/data/datasources/ai_api_service.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/company/domain/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

QCoro::Task<Result<QList<AiBehaviorOption>>> AiApiService::getAiBehaviorOptions() {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/gems/options"),
                {{QStringLiteral("status"), QStringLiteral("active")}});
        const HttpResponse response = co_await request;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        QList<AiBehaviorOption> options;
        if (!json_fields::isMissing(data)) {
            if (!data.isArray()) {
                // Thrown inside the try, so the caller receives this as a Failure like any request
                // error.
                throw JsonShapeError("the behaviour options reply's data is not a list");
            }
            const QJsonArray rows = data.toArray();
            for (const QJsonValue& row : rows) {
                if (!row.isObject()) {
                    continue;
                }
                AiBehaviorOption option = AiBehaviorOption::fromJson(row.toObject());
                if (!option.id.isEmpty()) {
                    options.append(std::move(option));
                }
            }
            // Each skipped row leaves the list one shorter: 5 rows with one text element and one
            // empty id log "dropped 2 of 5".
            if (options.size() < rows.size()) {
                devLog(QStringLiteral("getAiBehaviorOptions: dropped %1 of %2 malformed option(s)")
                           .arg(rows.size() - options.size())
                           .arg(rows.size()),
                       QString::fromLatin1(logName));
            }
        }
        co_return Success<QList<AiBehaviorOption>>{std::move(options)};
    } catch (...) {
        // Taken once, so the message and the stored exception come from the same error.
        const std::exception_ptr error = std::current_exception();
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}
