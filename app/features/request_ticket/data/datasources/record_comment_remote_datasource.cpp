/*
 * Reads and writes the comments and edit history of one ticket or task thread over REST. A call
 * turns the thread into a path, packs the sending into one lambda and the reading of the reply
 * into another, and hands both to remoteCall, which awaits the exchange and yields a Result. The
 * reading lambdas unwrap the reply envelope, let the models map its JSON to entities and write the
 * success line. Posting and editing share one write routine and differ in label, form and path.
 * The lambdas hold a bare this, so the datasource must stay alive while a call is pending.
 */
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"

#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/request_ticket/data/datasources/request_ticket_reply.h"
#include "features/request_ticket/data/models/record_comment_models.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A refused status writes no line; a caught error writes its message, then the error and
// the stack that caught it.
constexpr RemoteCallLog kCommentCall{.log = devLoggerOf<RecordCommentRemoteDatasource>(),
                                     .refused = nullptr,
                                     .caught = "{call} error: {message}",
                                     .caughtDetail = "{error}\n{trace}"};
// The same logger that remoteCall gets through kCommentCall, so success lines and error lines
// carry one name.
constexpr DevLogger kCommentLog = kCommentCall.log;

// The objects of the envelope's "data" list, in order; other elements are skipped.
QList<QJsonObject> commentDataRows(const HttpResponse& response) {
    // A reply without "data" gives no rows, while a "data" that is not a list throws here and ends
    // the read. A list of an object, the number 5 and another object gives two rows.
    return json_fields::objectElements(requestTicketDataList(response));
}

// The kind's value name, as the fetch lines show it.
QString commentKindName(RecordCommentKind kind) {
    // There is no default label, so a compiler can warn when a kind is added; until it gets its
    // own case, such a kind is shown as workRequest.
    switch (kind) {
    case RecordCommentKind::task:
        return QStringLiteral("task");
    case RecordCommentKind::workRequest:
        break;
    }
    return QStringLiteral("workRequest");
}

// " on workRequest t-1": where a fetched list came from.
QString threadLogSuffix(const RecordCommentThread& thread) {
    return QStringLiteral(" on ") + commentKindName(thread.kind) + QLatin1Char(' ') +
           thread.recordId;
}

} // namespace

RecordCommentRemoteDatasource::RecordCommentRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QString RecordCommentRemoteDatasource::threadPath(const RecordCommentThread& thread) {
    // A kind without its own case goes to the work request endpoint. Keep the cases in step with
    // commentPath, or a comment would be listed under one record type and edited under another.
    switch (thread.kind) {
    case RecordCommentKind::task:
        return ApiConstants::taskComments(thread.recordId);
    case RecordCommentKind::workRequest:
        break;
    }
    return ApiConstants::workRequestComments(thread.recordId);
}

QString RecordCommentRemoteDatasource::commentPath(const RecordCommentThread& thread,
                                                   const QString& commentId) {
    switch (thread.kind) {
    case RecordCommentKind::task:
        return ApiConstants::taskComment(thread.recordId, commentId);
    case RecordCommentKind::workRequest:
        break;
    }
    return ApiConstants::workRequestComment(thread.recordId, commentId);
}

QCoro::Task<Result<QList<RecordComment>>>
RecordCommentRemoteDatasource::getComments(RecordCommentThread thread) {
    // The lambda keeps the finished path string, so sending no longer depends on the thread.
    RemoteSend send = [this, path = threadPath(thread)] { return get(path); };
    RemoteRead<QList<RecordComment>> read = [thread](const HttpResponse& response) {
        QList<RecordComment> comments;
        for (const QJsonObject& row : commentDataRows(response)) {
            comments.append(RecordCommentModel(row).toEntity());
        }
        // Replies sit inside their parent and are not counted: two comments on task t-1, one with
        // three replies, log "Comments fetched: 2 on task t-1". The line comes after the loop, so
        // a row that throws leaves neither a line nor a partial list.
        kCommentLog(QStringLiteral("Comments fetched: ") + QString::number(comments.size()) +
                    threadLogSuffix(thread));
        return comments;
    };
    // send and read are moved into the call and must not be used after it.
    QCoro::Task<Result<QList<RecordComment>>> call = remoteCall<QList<RecordComment>>(
        kCommentCall, QStringLiteral("Fetch comments"), std::move(send), statusOkOrCreated,
        fetchCommentsFailed, std::move(read));
    const Result<QList<RecordComment>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<RecordCommentHistoryEntry>>>
RecordCommentRemoteDatasource::getHistory(RecordCommentThread thread) {
    // The history belongs to the whole thread, not to one comment: for task t-1 the path is
    // "/tasks/t-1/comments/history".
    RemoteSend send = [this, path = threadPath(thread) + QStringLiteral("/history")] {
        return get(path);
    };
    RemoteRead<QList<RecordCommentHistoryEntry>> read = [thread](const HttpResponse& response) {
        QList<RecordCommentHistoryEntry> entries;
        // Entries keep the server's order; nothing is sorted here.
        for (const QJsonObject& row : commentDataRows(response)) {
            entries.append(RecordCommentHistoryEntryModel(row).toEntity());
        }
        kCommentLog(QStringLiteral("Comment history fetched: ") + QString::number(entries.size()) +
                    threadLogSuffix(thread));
        return entries;
    };
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> call =
        remoteCall<QList<RecordCommentHistoryEntry>>(
            kCommentCall, QStringLiteral("Fetch comment history"), std::move(send),
            statusOkOrCreated, fetchHistoryFailed, std::move(read));
    const Result<QList<RecordCommentHistoryEntry>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<RecordComment>>
RecordCommentRemoteDatasource::postComment(RecordCommentThread thread, QString content,
                                           std::optional<QString> parentId,
                                           QStringList attachmentIds) {
    QList<QPair<QString, QString>> form{{QStringLiteral("content"), content}};
    // The test is on the optional, not on its text, so a parent id that is set but empty still
    // makes this a reply, both in the form and in the label below.
    if (parentId) {
        form.append({QStringLiteral("parent_id"), *parentId});
    }
    // The ids a and b become "attachment_ids[0]" with a and "attachment_ids[1]" with b; an empty
    // list adds no field.
    for (qsizetype i = 0; i < attachmentIds.size(); ++i) {
        form.append({QStringLiteral("attachment_ids[%1]").arg(i), attachmentIds[i]});
    }
    const QString label = QString::fromLatin1(parentId ? postReplyLabel : postCommentLabel);
    QCoro::Task<Result<RecordComment>> posting = write(label, std::move(form), threadPath(thread));
    const Result<RecordComment> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<RecordComment>>
RecordCommentRemoteDatasource::editComment(RecordCommentThread thread, QString commentId,
                                           QString content) {
    // An edit is a POST to the comment's own path and carries the content alone, so it sends
    // neither a parent nor attachments.
    QCoro::Task<Result<RecordComment>> editing =
        write(QString::fromLatin1(editCommentLabel), {{QStringLiteral("content"), content}},
              commentPath(thread, commentId));
    const Result<RecordComment> result = co_await editing;
    co_return result;
}

// Takes its arguments by value because the coroutine may outlive the caller's strings. The label
// serves three times: as the call's name, in the success line and, with " failed", as the fixed
// failure text.
QCoro::Task<Result<RecordComment>>
RecordCommentRemoteDatasource::write(QString label, QList<QPair<QString, QString>> form,
                                     QString path) {
    RemoteSend send = [this, form = std::move(form), path = std::move(path)] {
        // The body is built afresh from the kept pairs whenever send runs, in the order of the
        // list.
        HttpFormData body;
        for (const auto& [key, value] : form) {
            body.addField(key, value);
        }
        return post(path, body);
    };
    RemoteRead<RecordComment> read = [label](const HttpResponse& response) {
        // The returned comment is the server's version, not the text that was sent. A reply
        // without "data" reaches the model as an empty object.
        RecordComment comment = RecordCommentModel(requestTicketDataObject(response)).toEntity();
        kCommentLog(label + QStringLiteral(" ok: ") + comment.id);
        return comment;
    };
    QCoro::Task<Result<RecordComment>> call =
        remoteCall<RecordComment>(kCommentCall, label, std::move(send), statusOkOrCreated,
                                  label + QStringLiteral(" failed"), std::move(read));
    const Result<RecordComment> result = co_await call;
    co_return result;
}
