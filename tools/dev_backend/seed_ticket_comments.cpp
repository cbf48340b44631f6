// The comment threads of tickets and tasks: GET and POST "/work-requests/<id>/comments" and
// "/tasks/<id>/comments", POST ".../comments/<comment>" to edit and GET ".../comments/history".
// A ticket's thread needs the ticket in the caller's company; a task's thread is kept for any
// task id. Every write prints one "TICKET …" line.
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_ticket_world.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// What the four handlers need once a request has passed the shared check. Both pointers lead into
// storage owned by the accounts and the ticket world, so they serve the one request and are not
// kept.
struct TicketCommentCaller {
    DevAccounts::User* user = nullptr;
    DevTicketWorld::Thread* thread = nullptr;
    QString label; // what the console line names: a tracking code or "task <id>"
};

// Each handler calls this first. On success it leaves failure alone; on nullopt it has filled
// failure, and the handler must return that reply at once.
std::optional<TicketCommentCaller> ticketCommentCaller(DevTicketWorld& world, const QString& kind,
                                                       const FakeHttpRequest& request,
                                                       FakeHttpReply* failure) {
    DevAccounts::User* user = world.accounts().signedInUser(request);
    if (!user) {
        *failure = DevAccounts::unauthenticated();
        return std::nullopt;
    }
    const QString id = request.param("id");
    QString label = QStringLiteral("task ") + id;
    if (kind == QLatin1String("work-requests")) {
        // The lookup goes by the caller's current company, so another company's ticket gets the
        // same 404 as an id that doesn't exist.
        const DevTicketWorld::Ticket* t = world.ticket(user->currentCompanyId, id);
        if (!t) {
            *failure = DevAccounts::error(404, QStringLiteral("work_request_not_found"));
            return std::nullopt;
        }
        label = t->trackingCode;
    }
    // For a ticket this is reached only after the lookup succeeded, so an unknown ticket id never
    // asks the world for a thread.
    return TicketCommentCaller{user, &world.thread(kind, id), label};
}

// Finds a comment by id alone, deleted ones included, so a caller that minds must test the deleted
// flag itself. The pointer leads into the thread's own list: an append to comments may move the
// elements and leave it dangling.
DevTicketWorld::Comment* ticketCommentIn(DevTicketWorld::Thread& thread, const QString& id) {
    for (DevTicketWorld::Comment& c : thread.comments) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

// The handlers run long after this function has returned and hold the world by reference, so the
// world must live as long as the backend that calls them.
void seedTicketComments(FakeBackend& backend) {
    DevTicketWorld& world = DevTicketWorld::of(backend);
    // Tickets and tasks get the same four routes. Each handler copies kind, because the loop's own
    // variable is gone when a request arrives.
    for (const char* kindName : {"work-requests", "tasks"}) {
        const QString kind = QString::fromLatin1(kindName);
        const QString path = u'/' + kind + QStringLiteral("/{id}/comments");

        backend.on("GET", path, [&world, kind](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            const auto caller = ticketCommentCaller(world, kind, request, &failure);
            if (!caller) {
                return failure;
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"data", world.threadJson(*caller->thread, caller->user->id,
                                                           devRequestHost(request))}});
        });

        backend.on("GET", path + QStringLiteral("/history"),
                   [&world, kind](const FakeHttpRequest& request) {
                       FakeHttpReply failure;
                       const auto caller = ticketCommentCaller(world, kind, request, &failure);
                       if (!caller) {
                           return failure;
                       }
                       const QString host = devRequestHost(request);
                       QJsonArray entries;
                       for (const QJsonValue& value : caller->thread->history) {
                           // toObject gives a copy, so taking actor_id out changes the reply and
                           // not the stored history. Name and profile are looked up on each read,
                           // since the entries store just the actor's id.
                           QJsonObject entry = value.toObject();
                           const QString actor = entry.take("actor_id").toString();
                           entry.insert("actor_name", world.personName(actor));
                           entry.insert("actor_profile", world.personProfile(actor, host));
                           entries.append(entry);
                       }
                       return FakeHttpReply::json(200, QJsonObject{{"data", entries}});
                   });

        // All checks come before the first append, so a refused comment leaves the thread and its
        // history as they were.
        backend.on("POST", path, [&world, &backend, kind](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            const auto caller = ticketCommentCaller(world, kind, request, &failure);
            if (!caller) {
                return failure;
            }
            QString content;
            QString parentId;
            QList<DevTicketWorld::Attachment> attachments;
            // Parts may come in any order and unknown names are skipped. If content or parent_id
            // is repeated, the last one wins, while attachments add up in the order they arrive.
            for (const FakeHttpPart& part : request.multipartParts()) {
                const QString value = QString::fromUtf8(part.body);
                if (part.name == QLatin1String("content")) {
                    content = value;
                } else if (part.name == QLatin1String("parent_id")) {
                    parentId = value;
                } else if (part.name.startsWith(QLatin1String("attachment_ids["))) {
                    // The index inside the brackets is not read. An id the upload store doesn't
                    // know still becomes an attachment: "42" is then a "file" named "upload-42".
                    DevTicketWorld::Attachment a{value, QStringLiteral("file"),
                                                 QStringLiteral("upload-%1").arg(value)};
                    if (const DevUploads::Stored* stored = DevUploads::of(backend).stored(value)) {
                        a.fileName = stored->name;
                        a.size = stored->size;
                        a.url = stored->url;
                        if (stored->type.startsWith(QLatin1String("image"))) {
                            a.kind = QStringLiteral("image");
                        }
                    }
                    attachments.append(a);
                }
            }
            // Text of spaces alone counts as empty, but an attachment is enough without text. The
            // trim is for this test only; the content is stored as sent.
            if (content.trimmed().isEmpty() && attachments.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The content field is required."),
                                          QStringLiteral("content"));
            }
            // The parent has to be in this same thread, so the id of a comment on another ticket
            // gets a 422. An empty parent_id means a top-level comment.
            if (!parentId.isEmpty() && !ticketCommentIn(*caller->thread, parentId)) {
                return DevAccounts::error(422, QStringLiteral("comment_parent_not_found"),
                                          QStringLiteral("parent_id"));
            }
            // Read once, so the comment and its history entry carry the same time.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // Filled by position, so the values must follow the order of Comment's fields; false
            // is the deleted flag and 0 the edit count. The id is drawn here, after the checks, so
            // refused requests use none up.
            DevTicketWorld::Comment comment{world.nextCommentId(),
                                            parentId,
                                            caller->user->id,
                                            content,
                                            false,
                                            0,
                                            now,
                                            attachments};
            caller->thread->comments.append(comment);
            // The history handler above relies on actor_id being in each entry. The edit handler
            // writes the same keys, so the first text and later ones read alike.
            caller->thread->history.append(
                QJsonObject{{"comment_id", comment.id},
                            {"content_after", content},
                            {"actor_id", caller->user->id},
                            {"is_deletion", false},
                            {"created_at", DevTicketWorld::isoText(now)}});
            // One arg call with all four strings fills the places in a single pass, so a "%1"
            // inside a user's name is printed as it is.
            printLine(QStringLiteral("TICKET comment %1 on %2 by %3%4")
                          .arg(comment.id, caller->label, caller->user->name,
                               parentId.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" (reply to %1)").arg(parentId)));
            return FakeHttpReply::json(
                201,
                QJsonObject{{"data", world.commentJson(*caller->thread, comment, caller->user->id,
                                                       devRequestHost(request))}});
        });

        backend.on(
            "POST", path + QStringLiteral("/{comment}"),
            [&world, kind](const FakeHttpRequest& request) {
                FakeHttpReply failure;
                const auto caller = ticketCommentCaller(world, kind, request, &failure);
                if (!caller) {
                    return failure;
                }
                // The pointer stays good to the end of the handler, because an edit appends to
                // history and not to comments.
                DevTicketWorld::Comment* c =
                    ticketCommentIn(*caller->thread, request.param("comment"));
                // Tested before ownership, so a deleted comment answers 404 to its author and to
                // others alike.
                if (!c || c->deleted) {
                    return DevAccounts::error(404, QStringLiteral("comment_not_found"));
                }
                if (c->authorId != caller->user->id) {
                    return DevAccounts::error(403, QStringLiteral("comment_not_yours"));
                }
                QString content;
                // An edit reads the text and nothing else; parent and attachments stay as posted.
                // Blank text is therefore refused even on a comment that was posted with just an
                // attachment.
                for (const FakeHttpPart& part : request.multipartParts()) {
                    if (part.name == QLatin1String("content")) {
                        content = QString::fromUtf8(part.body);
                    }
                }
                if (content.trimmed().isEmpty()) {
                    return DevAccounts::error(422, QStringLiteral("The content field is required."),
                                              QStringLiteral("content"));
                }
                // The text is replaced in place, and the earlier one lives on in the history entry
                // written when it was posted or last edited.
                c->content = content;
                ++c->editCount;
                const QDateTime now = QDateTime::currentDateTimeUtc();
                caller->thread->history.append(
                    QJsonObject{{"comment_id", c->id},
                                {"content_after", content},
                                {"actor_id", caller->user->id},
                                {"is_deletion", false},
                                {"created_at", DevTicketWorld::isoText(now)}});
                // The count has already been raised, so a comment's first edit prints "(edit 1)".
                printLine(QStringLiteral("TICKET comment %1 on %2 edited by %3 (edit %4)")
                              .arg(c->id, caller->label, caller->user->name)
                              .arg(c->editCount));
                return FakeHttpReply::json(
                    200,
                    QJsonObject{{"data", world.commentJson(*caller->thread, *c, caller->user->id,
                                                           devRequestHost(request))}});
            });
    }
}
