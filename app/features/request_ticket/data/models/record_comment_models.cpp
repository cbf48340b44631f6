/*
 * Maps the JSON of comments and of their history entries to domain entities. Each toEntity reads
 * its row key by key through the strict readers and fills gaps with defaults; a comment also
 * converts its replies by calling itself on them. Both share one rule for missing times.
 */
#include "features/request_ticket/data/models/record_comment_models.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/data/models/request_ticket_attachment_model.h"
#include "features/request_ticket/domain/entities/work_request_date.h"

#include <QJsonArray>

using json_fields::strictBool;
using json_fields::strictText;

namespace {

// The server's time in local time; the reading time when it sent none or an unreadable one.
QDateTime commentTimeOrNow(const QJsonValue& value) {
    // Two undated rows can get slightly different times, since the clock is read for each.
    return parseWorkRequestDate(value).value_or(QDateTime::currentDateTime());
}

} // namespace

RecordComment RecordCommentModel::toEntity() const {
    RecordComment comment;
    comment.id = strictText(json_, QStringLiteral("id"), QString());
    comment.content = strictText(json_, QStringLiteral("content"), QString());
    comment.authorName = strictText(json_, QStringLiteral("author_name"), QString());
    // Read without a fallback, unlike the name above, so a missing profile is not replaced by an
    // empty string here.
    comment.authorProfile = strictText(json_, QStringLiteral("author_profile"));
    comment.isMine = strictBool(json_, QStringLiteral("is_mine")).value_or(false);
    comment.isDeleted = strictBool(json_, QStringLiteral("is_deleted")).value_or(false);
    comment.attachments =
        requestTicketAttachmentsFromJson(json_.value(QStringLiteral("attachments")));
    // Replies nest to any depth; a "replies" that is not a list has none.
    const QJsonValue replies = json_.value(QStringLiteral("replies"));
    if (replies.isArray()) {
        for (const QJsonValue& reply : replies.toArray()) {
            // Elements that are not objects are skipped. The recursion goes as deep as the replies
            // nest.
            if (reply.isObject()) {
                comment.replies.append(RecordCommentModel(reply.toObject()).toEntity());
            }
        }
    }
    comment.createdAt = commentTimeOrNow(json_.value(QStringLiteral("created_at")));
    // A missing count becomes 0, as for a comment never edited.
    comment.editCount = static_cast<int>(
        json_fields::strictTruncatedInt(json_, QStringLiteral("edit_count")).value_or(0));
    return comment;
}

RecordCommentHistoryEntry RecordCommentHistoryEntryModel::toEntity() const {
    RecordCommentHistoryEntry entry;
    entry.commentId = strictText(json_, QStringLiteral("comment_id"), QString());
    // No fallback here either, so an entry can lack the text after the change.
    entry.contentAfter = strictText(json_, QStringLiteral("content_after"));
    entry.actorName = strictText(json_, QStringLiteral("actor_name"), QString());
    entry.actorProfile = strictText(json_, QStringLiteral("actor_profile"));
    entry.isDeletion = strictBool(json_, QStringLiteral("is_deletion")).value_or(false);
    entry.createdAt = commentTimeOrNow(json_.value(QStringLiteral("created_at")));
    return entry;
}
