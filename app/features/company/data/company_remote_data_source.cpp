/*
 * Sends the company requests and turns replies and errors into Result values. Each request method
 * catches what is thrown while sending or parsing and returns it as a Failure, so a malformed
 * reply can simply throw JsonShapeError and take the same way out as a network error. An update
 * goes further: updateCompany checks the input and builds the path, then hands updateCompanyOnce
 * to a retry helper that may run it again after a wait.
 */
#include "features/company/data/company_remote_data_source.h"

#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "features/company/data/reply_log_text.h"
#include "features/company/domain/company.h"

#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace {

// Call only from inside a catch block, since it reads the exception being handled. The Failure
// carries both the message for the user and the original exception.
Failure handledFailure() {
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}

} // namespace

// Both the time source and the random draw serve only the retries of updateCompany. The time
// source is held by reference and must outlive this object.
CompanyRemoteDataSource::CompanyRemoteDataSource(BaseAPIService& service, TimeSource& time,
                                                 RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

QCoro::Task<Result<QList<Company>>> CompanyRemoteDataSource::getCompanies(CompanyListQuery query) {
    try {
        QVariantMap parameters;
        // An unset or empty search is left out of the query; the dates are sent whenever they are
        // set.
        if (query.search && !query.search->isEmpty()) {
            parameters.insert(QStringLiteral("search"), *query.search);
        }
        if (query.startDate) {
            parameters.insert(QStringLiteral("start_date"), *query.startDate);
        }
        if (query.endDate) {
            parameters.insert(QStringLiteral("end_date"), *query.endDate);
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/company/list"), parameters);
        const HttpResponse response = co_await request;
        // A reply that is not an object becomes an empty one here, so it ends in the same error as
        // a missing or wrongly typed list.
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        if (!data.isArray()) {
            throw JsonShapeError("the company list reply has no data list");
        }
        QList<Company> companies;
        for (const QJsonValue& entry : data.toArray()) {
            // One malformed entry fails the whole request instead of being skipped. An empty list
            // is a success with no companies.
            if (!entry.isObject()) {
                throw JsonShapeError("a company in the list is not an object");
            }
            companies.append(Company::fromJson(entry.toObject()));
        }
        co_return Success<QList<Company>>{std::move(companies)};
    } catch (...) {
        co_return handledFailure();
    }
}

// Returns the reply as it came, without checking its shape.
QCoro::Task<Result<QJsonValue>> CompanyRemoteDataSource::createCompany(QString name) {
    try {
        QCoro::Task<HttpResponse> request =
            post(QStringLiteral("/company/register"), QJsonObject{{QStringLiteral("name"), name}});
        const HttpResponse response = co_await request;
        co_return Success<QJsonValue>{response.data};
    } catch (...) {
        // Differs from the other methods: the user message is fixed, and the error is rewrapped as
        // a runtime_error holding only its text, so callers can't tell the original exception
        // type.
        const QString text = exceptionText(std::current_exception());
        co_return Failure{QString::fromLatin1(createFailedMessage),
                          std::make_exception_ptr(std::runtime_error(text.toStdString()))};
    }
}

QCoro::Task<Result<QJsonValue>> CompanyRemoteDataSource::switchCompany(QString companyId) {
    try {
        QCoro::Task<HttpResponse> request =
            post(QStringLiteral("/company/switch"),
                 QJsonObject{{QStringLiteral("company_id"), companyId}});
        const HttpResponse response = co_await request;
        devLog(QStringLiteral("Switch company response: ") + replyLogText(response.data));
        co_return Success<QJsonValue>{response.data};
    } catch (...) {
        co_return handledFailure();
    }
}

// The path is built inside the try as well, so an exception from building it also becomes a
// Failure.
QCoro::Task<Result<QJsonValue>> CompanyRemoteDataSource::cancelRegistration(QString companyId) {
    try {
        QCoro::Task<HttpResponse> request =
            deleteRequest(ApiConstants::cancelCompanyRegistration(companyId));
        const HttpResponse response = co_await request;
        devLog(QStringLiteral("Cancel registration response: ") + replyLogText(response.data));
        co_return Success<QJsonValue>{response.data};
    } catch (...) {
        co_return handledFailure();
    }
}

QCoro::Task<Result<Company>> CompanyRemoteDataSource::updateCompany(QString companyId,
                                                                    CompanyUpdate update) {
    // With no field set there is nothing to change, so this fails before any request. One set
    // field is enough to go on.
    if (!update.name && !update.llmConfigMode && !update.uploadId) {
        co_return Failure{QString::fromLatin1(noFieldsToUpdateKey)};
    }
    QString path;
    // Built once, ahead of the attempts, because both the attempt and the retry helper need it. An
    // id that can't be turned into a path fails here and is not retried.
    try {
        path = ApiConstants::updateCompany(companyId);
    } catch (...) {
        co_return handledFailure();
    }
    // A retry runs after a wait: it is sent only while the source is still there.
    std::function<QCoro::Task<Result<Company>>()> attempt = [this, alive = lifetime_.token(), path,
                                                             update] {
        // `this` is captured as a bare pointer, so the token has to be tested before any member is
        // touched. The path and the update are copies and stay valid between attempts.
        return alive ? updateCompanyOnce(path, update)
                     : retryOfAGoneSource<Company>(
                           QString::fromLatin1(ExceptionHandler::somethingWentWrong));
    };
    QCoro::Task<Result<Company>> retried =
        retryWhileUploadSettling<Company>(std::move(attempt), path, time_, draw_);
    const Result<Company> result = co_await retried;
    co_return result;
}

// A single attempt: it builds the body afresh, sends it and parses the reply. Errors come back as
// a Failure, not as an exception, and that result is what the retry helper gets to see.
QCoro::Task<Result<Company>> CompanyRemoteDataSource::updateCompanyOnce(QString path,
                                                                        CompanyUpdate update) {
    try {
        QJsonObject body;
        // Only set fields enter the body, so a field that is absent is not mentioned to the
        // server. An upload id must also be non-empty.
        if (update.name) {
            body.insert(QStringLiteral("name"), *update.name);
        }
        if (update.llmConfigMode) {
            body.insert(QStringLiteral("llm_config_mode"), *update.llmConfigMode);
        }
        if (update.uploadId && !update.uploadId->isEmpty()) {
            body.insert(QStringLiteral("upload_id"), *update.uploadId);
        }
        QCoro::Task<HttpResponse> request = post(path, body);
        const HttpResponse response = co_await request;
        devLog(QStringLiteral("Update company response: ") + replyLogText(response.data));

        // This Failure carries a message key only, with no exception attached, unlike the shape
        // error thrown below.
        if (!response.data.isObject()) {
            co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
        }
        const QJsonObject reply = response.data.toObject();
        const QJsonValue data = reply.value(QStringLiteral("data"));
        // The company may be wrapped in data or be the reply itself: {"data": {"name": "A"}} and
        // {"name": "A"} are read the same way. If data is present it must be an object.
        QJsonObject company = reply;
        if (!json_fields::isMissing(data)) {
            if (!data.isObject()) {
                throw JsonShapeError("the company update reply's data is not an object");
            }
            company = data.toObject();
        }
        // The server may echo the previous mode; the requested one is what now holds.
        if (update.llmConfigMode) {
            company.insert(QStringLiteral("llm_config_mode"), *update.llmConfigMode);
        }
        co_return Success<Company>{Company::fromJson(company)};
    } catch (...) {
        co_return handledFailure();
    }
}
