/*
 * Fetches the ask types over HTTP and returns them as models inside a Result. The status is
 * checked first, then the shape of the payload, and only then are the entries read. A bad status
 * or shape gives the fixed failure text, while an exception gives the handler's message together
 * with the exception itself. Each of these outcomes leaves a log line.
 */
#include "features/ask/data/datasources/ask_scan_type_remote_data_source.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"

#include <QJsonArray>

namespace ask {

namespace {

// Gives the log the kind of payload that came instead of an object, without its content.
QString scanTypeJsonKind(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

} // namespace

AskScanTypeRemoteDataSourceImpl::AskScanTypeRemoteDataSourceImpl(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<QList<AskScanTypeModel>>> AskScanTypeRemoteDataSourceImpl::getScanTypes() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/message/ask-types"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            devLogAs<AskScanTypeRemoteDataSourceImpl>(
                QStringLiteral("Ask scan types failed: status %1").arg(response.statusCode));
            co_return Failure{QString::fromLatin1(loadFailed)};
        }
        // toObject() gives an empty object for any other type, so this lookup cannot fail before
        // the check that follows.
        const QJsonValue data = response.data.toObject().value(QLatin1String("data"));
        // An empty list passes this check and ends as a success with no types.
        if (!response.data.isObject() || !data.isArray()) {
            devLogAs<AskScanTypeRemoteDataSourceImpl>(
                QStringLiteral("Ask scan types: unexpected payload shape ") +
                scanTypeJsonKind(response.data));
            co_return Failure{QString::fromLatin1(loadFailed)};
        }
        QList<AskScanTypeModel> types;
        // One unusable entry does not fail the load. Entries with the values "a", "" and "b" give
        // two models, "a" then "b".
        for (const QJsonValue& entry : data.toArray()) {
            if (!entry.isObject()) {
                continue;
            }
            AskScanTypeModel model = AskScanTypeModel::fromJson(entry.toObject());
            if (!model.value.isEmpty()) {
                types.append(std::move(model));
            }
        }
        devLogAs<AskScanTypeRemoteDataSourceImpl>(
            QStringLiteral("Ask scan types loaded: %1").arg(types.size()));
        co_return Success<QList<AskScanTypeModel>>{std::move(types)};
    } catch (...) {
        // Kept in a variable because it is needed twice, for the message and inside the Failure.
        const std::exception_ptr error = std::current_exception();
        const QString message = ExceptionHandler::handleException(error);
        devLogAs<AskScanTypeRemoteDataSourceImpl>(QStringLiteral("Ask scan types error: ") +
                                                  message);
        co_return Failure{message, error};
    }
}

} // namespace ask
