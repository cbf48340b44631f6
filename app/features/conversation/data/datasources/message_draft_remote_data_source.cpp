/*
 * Talks to the message-draft endpoints and turns each reply into a Result. Create, update and send
 * share one form builder, and create and update also share one posting routine that differs only
 * by path and failure text. An unexpected status becomes a Failure with a fixed text, while an
 * exception is caught in the public method and converted by caughtRemoteFailure.
 */
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"

#include "base_repositories/api/http_form_data.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/conversation/data/datasources/remote_call_failure.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// 204 carries no body, so it counts as success only for delete and send, which have a fallback
// text. Create and update need the returned draft and pass false.
bool isAccepted(int status, bool allowNoContent) {
    return status == 200 || status == 201 || (allowNoContent && status == 204);
}

} // namespace

MessageDraftRemoteDataSourceImpl::MessageDraftRemoteDataSourceImpl(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

// Ids "7" and "9" become two "upload_ids[]" fields. An empty id list adds no field, just like an
// absent one, whereas a reply id or schedule that is present but empty is still sent as an empty
// field.
HttpBody MessageDraftRemoteDataSourceImpl::draftForm(const MessageDraftContent& content) {
    HttpFormData form;
    form.addField(QStringLiteral("slug"), content.slug);
    form.addField(QStringLiteral("message"), content.message);
    if (content.uploadIds) {
        for (const QString& id : *content.uploadIds) {
            form.addField(QStringLiteral("upload_ids[]"), id);
        }
    }
    if (content.replyToId) {
        form.addField(QStringLiteral("reply_to_id"), *content.replyToId);
    }
    if (content.scheduledAt) {
        form.addField(QStringLiteral("scheduled_at"), *content.scheduledAt);
    }
    return HttpBody::fromForm(std::move(form));
}

QCoro::Task<Result<MessageDraftListResponse>>
MessageDraftRemoteDataSourceImpl::getMessageDrafts(std::optional<int> page,
                                                   std::optional<QString> slug) {
    try {
        QVariantMap parameters;
        // An empty slug is treated like an absent one, and the filter is left out.
        if (slug && !slug->isEmpty()) {
            parameters.insert(QStringLiteral("conversation_slug"), *slug);
        }
        // Without a page the parameter is omitted, and the metadata below assumes page 1.
        if (page) {
            parameters.insert(QStringLiteral("page"), *page);
        }
        parameters.insert(QStringLiteral("per_page"), pageSize);
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/message-drafts"), parameters);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(fetchFailed)};
        }
        MessageDraftListResponse list;
        qint64 rows = 0;
        // toObject() on a reply that is no object gives an empty object, so a 200 with an
        // unexpected shape ends as a success with no drafts.
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        if (response.data.isObject() && data.isArray()) {
            const QJsonArray entries = data.toArray();
            // Counts the entries as received, before non-objects are skipped. With 30 entries of
            // which one is malformed, the list holds 29 drafts but the metadata is told 30.
            rows = entries.size();
            for (const QJsonValue& entry : entries) {
                if (entry.isObject()) {
                    list.drafts.append(MessageDraftModel::fromJson(entry.toObject()));
                }
            }
        }
        list.meta = PageMeta::from(response.data, pageSize, page.value_or(1), rows);
        co_return Success<MessageDraftListResponse>{std::move(list)};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Has no catch of its own: exceptions from the request or from parsing travel to
// createMessageDraft or updateMessageDraft, which convert them. Call it only from inside such a
// try block.
QCoro::Task<Result<MessageDraftModel>>
MessageDraftRemoteDataSourceImpl::postDraft(QString path, MessageDraftContent content,
                                            QString failedText) {
    QCoro::Task<HttpResponse> request = post(path, draftForm(content));
    const HttpResponse response = co_await request;
    if (!isAccepted(response.statusCode, false)) {
        co_return Failure{failedText};
    }
    // Thrown and not returned as failedText, so a malformed success reply is reported through
    // caughtRemoteFailure like other exceptions.
    if (!response.data.isObject()) {
        throw JsonShapeError("the draft reply is not an object");
    }
    co_return Success<MessageDraftModel>{MessageDraftModel::fromJson(response.data.toObject())};
}

QCoro::Task<Result<MessageDraftModel>>
MessageDraftRemoteDataSourceImpl::createMessageDraft(MessageDraftContent content) {
    try {
        QCoro::Task<Result<MessageDraftModel>> posting =
            postDraft(QStringLiteral("/message-drafts"), std::move(content),
                      QString::fromLatin1(createFailed));
        Result<MessageDraftModel> result = co_await posting;
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// An update is also a POST, addressed to the draft's own path.
QCoro::Task<Result<MessageDraftModel>>
MessageDraftRemoteDataSourceImpl::updateMessageDraft(QString draftId, MessageDraftContent content) {
    try {
        QCoro::Task<Result<MessageDraftModel>> posting =
            postDraft(ApiConstants::messageDraft(draftId), std::move(content),
                      QString::fromLatin1(updateFailed));
        Result<MessageDraftModel> result = co_await posting;
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<QString>> MessageDraftRemoteDataSourceImpl::deleteMessageDraft(QString draftId) {
    try {
        QCoro::Task<HttpResponse> request = deleteRequest(ApiConstants::messageDraft(draftId));
        const HttpResponse response = co_await request;
        if (!isAccepted(response.statusCode, true)) {
            co_return Failure{QString::fromLatin1(deleteFailed)};
        }
        // A reply without a body reads as an empty object, so the message is missing and the fixed
        // key is returned instead.
        co_return Success<QString>{
            json_fields::lenientText(response.data.toObject(), QStringLiteral("message"))
                .value_or(QString::fromLatin1(deletedKey))};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<QString>>
MessageDraftRemoteDataSourceImpl::sendMessageDraft(QString draftId, MessageDraftContent content) {
    try {
        // The full content goes along with the send, in the same form that create and update use.
        QCoro::Task<HttpResponse> request =
            post(ApiConstants::messageDraftSend(draftId), draftForm(content));
        const HttpResponse response = co_await request;
        if (!isAccepted(response.statusCode, true)) {
            co_return Failure{QString::fromLatin1(sendFailed)};
        }
        co_return Success<QString>{
            json_fields::lenientText(response.data.toObject(), QStringLiteral("message"))
                .value_or(QString::fromLatin1(sentKey))};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}
