/*
 * Turns conversation operations into HTTP requests and hands back each outcome as a Result. The
 * list, sync and check calls share one set of query parameters, built by listScope, and replies go
 * through strict shape checks that throw JsonShapeError when the body has the wrong form. Those
 * throws, like errors from the request itself, end in a handler that converts them with
 * caughtRemoteFailure, while a status that a method does not accept gives a Failure with that
 * method's own text. Updating a conversation takes a longer path: its single attempt is wrapped in
 * a closure and given to a retry helper that may run it again later.
 */
#include "features/conversation/data/datasources/conversation_remote_data_source.h"

#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/conversation/data/datasources/remote_call_failure.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// Gives 1 or 0 so that the flag travels as a number, in query parameters and JSON bodies alike,
// and not as true or false.
int flagConversationRemoteDataSource(bool value) {
    return value ? 1 : 0;
}

// The list parameters every conversation list call shares.
QVariantMap listScope(const QString& aiAction, const QString& companyId, bool isExternalEnabled) {
    QVariantMap parameters;
    // An empty company id leaves the key out instead of sending an empty value. With an empty id
    // and external enabled, the map holds just "ai_action" and "is_external_enabled" = 1.
    if (!companyId.isEmpty()) {
        parameters.insert(QStringLiteral("company_id"), companyId);
    }
    parameters.insert(QStringLiteral("ai_action"), aiAction);
    parameters.insert(QStringLiteral("is_external_enabled"),
                      flagConversationRemoteDataSource(isExternalEnabled));
    return parameters;
}

// The reply's "data" list as conversations; an absent list is empty. A body that is not
// an object, a "data" that is not a list, or an entry that is not an object fails the
// whole reply, so a cut or garbled answer never shows as a list with no conversations.
QList<ConversationModel> conversationRows(const QJsonValue& body) {
    if (!body.isObject()) {
        throw JsonShapeError("the conversation list reply is not an object");
    }
    const std::optional<QJsonArray> data = ApiEnvelope::listRows(body);
    if (!data) {
        throw JsonShapeError("the conversation list reply's data is not a list");
    }
    QList<ConversationModel> rows;
    // One bad entry discards the whole list: with two good objects followed by a string, the throw
    // drops the two rows already read and the caller gets a failure, not a short list.
    for (const QJsonValue& entry : *data) {
        if (!entry.isObject()) {
            throw JsonShapeError("a conversation in the list is not an object");
        }
        rows.append(ConversationModel::fromJson(entry.toObject()));
    }
    return rows;
}

// Needed before fromJson because QJsonValue::toObject() gives an empty object for any other kind
// of value, so a list or a bare string would otherwise be parsed as a model without fields.
QJsonObject requireObject(const QJsonValue& body) {
    if (!body.isObject()) {
        throw JsonShapeError("the conversation reply is not an object");
    }
    return body.toObject();
}

// Renders a body for the log lines. Objects and arrays need their own branches because a QVariant
// holding a map or a list has no plain text form; a scalar goes through QVariant, so the number 5
// becomes "5".
QString bodyText(const QJsonValue& body) {
    if (body.isObject()) {
        return compactJsonText(body.toObject());
    }
    if (body.isArray()) {
        return compactJsonText(body.toArray());
    }
    return body.toVariant().toString();
}

} // namespace

// The time source and the random draw serve only the retry in updateConversation; the other calls
// send their request once.
ConversationRemoteDataSourceImpl::ConversationRemoteDataSourceImpl(BaseAPIService& service,
                                                                   TimeSource& time,
                                                                   RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

// Parameters are taken by value, here and in the other coroutines, because the body goes on after
// a suspension, when a caller's temporaries may already be gone. The copies live in the coroutine
// frame.
QCoro::Task<Result<QList<ConversationModel>>>
ConversationRemoteDataSourceImpl::getConversations(QString aiAction, QString companyId,
                                                   bool isExternalEnabled, int page,
                                                   std::optional<QString> search) {
    try {
        QVariantMap parameters = listScope(aiAction, companyId, isExternalEnabled);
        parameters.insert(QStringLiteral("page"), page);
        parameters.insert(QStringLiteral("per_page"), pageSize);
        // Absent and empty search text are treated alike: both ask for the unfiltered list.
        if (search && !search->isEmpty()) {
            parameters.insert(QStringLiteral("search"), *search);
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/conversation/list"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(fetchFailed)};
        }
        co_return Success<QList<ConversationModel>>{conversationRows(response.data)};
    } catch (...) {
        // caughtRemoteFailure takes no argument, so it depends on the exception being handled at
        // that moment. Keep the call inside the catch block.
        co_return caughtRemoteFailure();
    }
}

// Both cursor parts are optional and independent of each other. Only an absent value is left out;
// unlike the search text in getConversations, an empty string that is present is still sent.
QCoro::Task<Result<ConversationSyncResponseModel>>
ConversationRemoteDataSourceImpl::syncConversations(QString aiAction, QString companyId,
                                                    bool isExternalEnabled,
                                                    std::optional<QString> since,
                                                    std::optional<QString> sinceId) {
    try {
        QVariantMap parameters = listScope(aiAction, companyId, isExternalEnabled);
        parameters.insert(QStringLiteral("per_page"), pageSize);
        if (since) {
            parameters.insert(QStringLiteral("since"), *since);
        }
        if (sinceId) {
            parameters.insert(QStringLiteral("since_id"), *sinceId);
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/conversation/sync"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(syncFailed)};
        }
        co_return Success<ConversationSyncResponseModel>{
            ConversationSyncResponseModel::fromJson(requireObject(response.data))};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Uses the same scope as syncConversations but sends neither a page size nor a "since_id", so the
// time alone marks the position.
QCoro::Task<Result<ConversationCheckResponseModel>>
ConversationRemoteDataSourceImpl::checkConversations(QString aiAction, QString companyId,
                                                     bool isExternalEnabled,
                                                     std::optional<QString> since) {
    try {
        QVariantMap parameters = listScope(aiAction, companyId, isExternalEnabled);
        // Without a cursor time the server is asked without "since".
        if (since) {
            parameters.insert(QStringLiteral("since"), *since);
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/conversation/check"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(checkFailed)};
        }
        co_return Success<ConversationCheckResponseModel>{
            ConversationCheckResponseModel::fromJson(requireObject(response.data))};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Creates conversations of type "group" only. The reply is passed on whole, with its status
// unchecked and its body unparsed, so a Success here means that a response arrived, and the caller
// has to look at its status.
QCoro::Task<Result<HttpResponse>>
ConversationRemoteDataSourceImpl::createConversation(QString aiAction, QString companyId,
                                                     bool includeCompanyOwner,
                                                     bool isExternalEnabled, QString name) {
    try {
        // Unlike listScope, this body carries "company_id" even when it is empty; only an empty
        // name is left out.
        QJsonObject body{{QStringLiteral("type"), QStringLiteral("group")},
                         {QStringLiteral("company_id"), companyId},
                         {QStringLiteral("ai_action"), aiAction},
                         {QStringLiteral("is_external_enabled"),
                          flagConversationRemoteDataSource(isExternalEnabled)},
                         {QStringLiteral("include_company_owner"),
                          flagConversationRemoteDataSource(includeCompanyOwner)}};
        if (!name.isEmpty()) {
            body.insert(QStringLiteral("name"), name);
        }
        devLog(QStringLiteral("final payload: ") + bodyText(body));
        QCoro::Task<HttpResponse> request = post(QStringLiteral("/conversation/create"), body);
        const HttpResponse response = co_await request;
        co_return Success<HttpResponse>{response};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<ConversationModel>>
ConversationRemoteDataSourceImpl::updateConversation(QString slug, std::optional<QString> name,
                                                     std::optional<QString> uploadId) {
    // Declared outside the try block because both the closure and the retry helper need it
    // afterwards. Building it once also means that every attempt posts to the same path.
    QString path;
    try {
        path = ApiConstants::updateConversationInfo(slug);
    } catch (...) {
        co_return caughtRemoteFailure();
    }
    // The captures belong to the closure and not to the coroutine frame, so the closure has to
    // outlive each attempt it starts. The token is tested before anything is reached through
    // `this`, and after the await only the local result is read; keep that order when adding
    // steps.
    std::function<QCoro::Task<Result<ConversationModel>>()> attempt =
        [this, alive = lifetime_.token(), path, name,
         uploadId]() -> QCoro::Task<Result<ConversationModel>> {
        // A retry starts after a wait, when the data source may be gone.
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        QCoro::Task<Result<ConversationModel>> once = updateConversationOnce(path, name, uploadId);
        Result<ConversationModel> result = co_await once;
        co_return result;
    };
    // The closure is moved into the helper, so `attempt` must not be used after this call.
    QCoro::Task<Result<ConversationModel>> retried =
        retryWhileUploadSettling<ConversationModel>(std::move(attempt), path, time_, draw_);
    const Result<ConversationModel> result = co_await retried;
    co_return result;
}

// One attempt of updateConversation. Its errors come back as a Failure instead of leaving as
// exceptions, so the retry helper receives a Result for a failed request too.
QCoro::Task<Result<ConversationModel>>
ConversationRemoteDataSourceImpl::updateConversationOnce(QString path, std::optional<QString> name,
                                                         std::optional<QString> uploadId) {
    try {
        // Only the fields that were given enter the body: a name without an upload id sends
        // {"name": ...} alone, leaving out the key for the other. A name that is present but empty
        // is still sent.
        QJsonObject body;
        if (name) {
            body.insert(QStringLiteral("name"), *name);
        }
        if (uploadId) {
            body.insert(QStringLiteral("upload_id"), *uploadId);
        }
        QCoro::Task<HttpResponse> request = post(path, body);
        const HttpResponse response = co_await request;
        // The shape of the body decides here, not the status: anything but an object is reported
        // as an unexpected update reply before fromJson sees it.
        if (!response.data.isObject()) {
            co_return Failure{QString::fromLatin1(unexpectedUpdate)};
        }
        co_return Success<ConversationModel>{ConversationModel::fromJson(response.data.toObject())};
    } catch (...) {
        devLogAs<ConversationRemoteDataSourceImpl>(
            QStringLiteral("ConversationRemoteDataSource: updateConversation error"));
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<PaginatedConversations>>
ConversationRemoteDataSourceImpl::getArchivedConversations(int page) {
    try {
        // The archive is asked for by page alone, without the company, action and external
        // parameters of the other lists.
        const QVariantMap parameters{{QStringLiteral("page"), page},
                                     {QStringLiteral("per_page"), pageSize}};
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/conversation/archived"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(archivedFailed)};
        }
        PaginatedConversations result;
        result.conversations = conversationRows(response.data);
        // Must follow the line that fills the conversations, since their count is one of the
        // inputs. The requested page and page size go in beside the reply.
        result.meta = PageMeta::from(response.data, pageSize, page, result.conversations.size());
        co_return Success<PaginatedConversations>{std::move(result)};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<QList<ForwardTargetModel>>>
ConversationRemoteDataSourceImpl::getForwardTargets() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/conversation/forward-targets"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(forwardTargetsFailed)};
        }
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        QList<ForwardTargetModel> targets;
        // A missing "data" counts as no targets and gives a successful empty list, whereas one
        // that is present but not a list fails the call.
        if (!json_fields::isMissing(data)) {
            if (!data.isArray()) {
                throw JsonShapeError("the forward target reply's data is not a list");
            }
            for (const QJsonValue& entry : data.toArray()) {
                if (!entry.isObject()) {
                    throw JsonShapeError("a forward target is not an object");
                }
                targets.append(ForwardTargetModel::fromJson(entry.toObject()));
            }
        }
        co_return Success<QList<ForwardTargetModel>>{std::move(targets)};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Shared by archiving and unarchiving, which differ only in path and failure text. It has no
// handler of its own: an exception is rethrown where the caller awaits the task, so callers must
// await it inside their try block.
QCoro::Task<Result<ConversationModel>>
ConversationRemoteDataSourceImpl::postArchiveChange(QString path, QString failedText) {
    QCoro::Task<HttpResponse> request = post(path);
    const HttpResponse response = co_await request;
    // Both 200 and 201 count as done, here and in setConfidential. Any other status, 204 included,
    // gives the failure text.
    if (response.statusCode != 200 && response.statusCode != 201) {
        co_return Failure{failedText};
    }
    co_return Success<ConversationModel>{ConversationModel::fromJson(requireObject(response.data))};
}

QCoro::Task<Result<ConversationModel>>
ConversationRemoteDataSourceImpl::archiveConversation(QString slug) {
    try {
        QCoro::Task<Result<ConversationModel>> changing = postArchiveChange(
            ApiConstants::conversationArchive(slug), QString::fromLatin1(archiveFailed));
        // Awaiting here, instead of returning the task, keeps errors from postArchiveChange within
        // reach of the handler below.
        Result<ConversationModel> result = co_await changing;
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Mirrors archiveConversation with the opposite path and its own failure text; the reply is again
// the conversation parsed from the body.
QCoro::Task<Result<ConversationModel>>
ConversationRemoteDataSourceImpl::unarchiveConversation(QString slug) {
    try {
        QCoro::Task<Result<ConversationModel>> changing = postArchiveChange(
            ApiConstants::conversationUnarchive(slug), QString::fromLatin1(unarchiveFailed));
        Result<ConversationModel> result = co_await changing;
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Passes the reply body on as raw JSON without checking status or shape, so the caller must
// interpret it. acceptInvitation follows the same contract.
QCoro::Task<Result<QJsonValue>>
ConversationRemoteDataSourceImpl::declineInvitation(QString conversationId) {
    try {
        devLog(QStringLiteral("Declining invitation with id: ") + conversationId);
        QCoro::Task<HttpResponse> request = post(ApiConstants::declineInvitation(conversationId));
        const HttpResponse response = co_await request;
        devLog(QStringLiteral("Decline invitation response: ") + bodyText(response.data));
        co_return Success<QJsonValue>{response.data};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<QJsonValue>>
ConversationRemoteDataSourceImpl::acceptInvitation(QString conversationId) {
    try {
        devLog(QStringLiteral("Accepting invitation with id: ") + conversationId);
        QCoro::Task<HttpResponse> request = post(ApiConstants::acceptInvitation(conversationId));
        const HttpResponse response = co_await request;
        devLog(QStringLiteral("Accept invitation response: ") + bodyText(response.data));
        co_return Success<QJsonValue>{response.data};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Only ever switches the setting on, since "enabled" is fixed at 1. The reply body is not read;
// the status alone decides the result.
QCoro::Task<Result<void>> ConversationRemoteDataSourceImpl::setConfidential(QString slug) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::conversationConfidential(slug),
                                                 QJsonObject{{QStringLiteral("enabled"), 1}});
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{QString::fromLatin1(confidentialFailed)};
        }
        co_return Success<void>{};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}
