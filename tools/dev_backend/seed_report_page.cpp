/*
 * Fills the chat world with two report conversations and answers the requests for their comments,
 * reactions and edit history, and for memories made from reports. The messages live in the chat
 * world and the comments in a separate store keyed by message id, so code that adds or removes a
 * comment must also bring the message's commentCount up to date. The handlers under a message
 * first go through one shared lookup that decides whether the user may read it. A change to a
 * comment is stored first and then announced on the conversation's channel.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_core_memory_world.h"
#include "dev_files.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// The report page's side of the world: report conversations over several days with a
// last-seen marker in the middle, their comment threads (live on the conversation's
// presence channel), the edit logs the edit call records, and company memories made from
// reports.
namespace {

using PageConversation = DevChatWorld::Conversation;
using PageMessage = DevChatWorld::Message;

// The writer's name is stored with the comment, so a thread can be answered without looking
// persons up. userId decides who may edit or delete it. updatedAt equals createdAt until the
// content is edited; reactions do not move it.
struct ReportComment {
    struct React {
        QString id;
        QString userId;
        QString userName;
        QString type;
    };
    QString id;
    QString messageId;
    QString userId;
    QString userName;
    QString content;
    QList<React> reacts;
    QDateTime createdAt;
    QDateTime updatedAt;
};

// Each list keeps the order in which its comments were added. The counters run across all messages
// and only go up, so an id is not given out again after a deletion.
struct ReportComments {
    QHash<QString, QList<ReportComment>> byMessage;
    int nextId = 1;
    int nextReactId = 1;
};

// Serves both the replies and the pushed events, so a client gets one shape of comment from
// either.
QJsonObject reportCommentJson(const ReportComment& c) {
    QJsonArray reacts;
    for (const ReportComment::React& r : c.reacts) {
        reacts.append(QJsonObject{
            {"id", r.id}, {"user_id", r.userId}, {"user_name", r.userName}, {"type", r.type}});
    }
    return QJsonObject{{"id", c.id},
                       {"message_id", c.messageId},
                       {"user_id", c.userId},
                       {"user_name", c.userName},
                       {"profile", QJsonValue()},
                       {"content", c.content},
                       {"reacts", reacts},
                       {"created_at", DevChatWorld::isoText(c.createdAt)},
                       {"updated_at", DevChatWorld::isoText(c.updatedAt)}};
}

// Gives an empty name for an id the world does not know, which spares the callers a null check.
QString reportPersonName(DevChatWorld& world, const QString& id) {
    const DevChatWorld::Person* person = world.person(id);
    return person ? person->name : QString();
}

// Tells the thread's watchers (NewComment, CommentModified) and the report's list rows
// (MessageModified, for the comment count) on the conversation's presence channel.
void announceComment(FakeBackend& backend, DevChatWorld& world, PageConversation& c, PageMessage& m,
                     const QString& event, const ReportComment* comment) {
    const QString channel = QStringLiteral("presence-chat.") + c.slug;
    // A deletion passes null, as there is no comment left to show; only the event for the list
    // rows goes out then.
    if (comment) {
        backend.pushEvent(channel, event, QJsonObject{{"data", reportCommentJson(*comment)}});
    }
    world.touch(c, m);
    // Names the message but carries no count, so commentCount must already be right when this
    // function is called.
    backend.pushEvent(channel, QStringLiteral("MessageModified"),
                      QJsonObject{{"id", m.id}, {"conversation_slug", c.slug}});
}

// `lines` reports a day over `days` days up to `to`, from the given senders in turn; every
// `attachEvery`-th carries a file. The user has seen them up to the middle.
void seedReportDays(DevChatWorld& world, PageConversation& c, const QStringList& senders,
                    const QStringList& lines, int days, const QDateTime& to, int attachEvery,
                    const QString& viewerId) {
    // Six days make 24 reports. senders and lines must not be empty, since their sizes are used as
    // divisors below.
    const int perDay = 4;
    const int total = days * perDay;
    for (int i = 0; i < total; ++i) {
        PageMessage m;
        m.senderId = senders.at(i % senders.size());
        m.content = lines.at(i % lines.size());
        // The test for above zero comes first, so 0 turns attachments off instead of dividing by
        // zero. With 5, the indexes 4, 9, 14 and 19 of 24 get a file, the first named
        // field-report-5.pdf.
        if (attachEvery > 0 && i % attachEvery == attachEvery - 1) {
            m.attachments.append({world.nextAttachmentId(), QStringLiteral("file"),
                                  QStringLiteral("field-report-%1.pdf").arg(i + 1), 182'000 + i});
        }
        PageMessage& added = world.addMessage(c, m);
        const int day = i / perDay;
        // The last day ends at `to`, and day 0 lies days - 1 days earlier. Within a day the
        // reports stand 8, 6, 4 and 2 hours before its end, so the times rise with i. Over 6 days
        // the first report is 5 days and 8 hours before `to` and the last 2 hours before it.
        added.createdAt = to.addDays(-(days - 1 - day)).addSecs(-3600 * (perDay - i % perDay) * 2);
        added.updatedAt = added.createdAt;
        for (const QString& reader : c.participantIds) {
            if (reader == added.senderId) {
                continue;
            }
            // Other readers have seen each report two minutes after it was written. The viewer has
            // seen only the first half, of 24 the indexes 0 to 11, so the unseen part begins at
            // index 12.
            if (reader != viewerId || i < total / 2) {
                added.seenAt.insert(reader, added.createdAt.addSecs(120));
            }
        }
    }
}

} // namespace

// The handlers capture the two worlds by reference, so these must outlive them. The comment store
// is held by shared pointer and lives as long as a handler that captured it.
void seedReportPage(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);
    auto comments = std::make_shared<ReportComments>();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    // Shwe Pyi: Aung Min Thu (owner) reports beside two colleagues.
    PageConversation field;
    field.name = QStringLiteral("Daily Field Reports");
    field.companyId = QStringLiteral("1");
    field.creatorId = QStringLiteral("102");
    field.participantIds = {"1", "102", "103"};
    field.chatRoleIds = {"1"};
    PageConversation& fieldAdded = world.createGroup(field);
    // Set on the group that createGroup returns, since field is only the pattern for it. The
    // drafts made in seedReport carry the same slug and find their conversation by it, so the two
    // must be changed together.
    fieldAdded.slug = QStringLiteral("shwe-pyi-daily-field-reports");
    fieldAdded.aiAction = QStringLiteral("feed");
    fieldAdded.createdAt = now.addDays(-8);
    const QStringList fieldLines = {
        QStringLiteral("Visited 6 shops in Hlaing. Two new orders for cement, one for rebar."),
        QStringLiteral("Yard B stock counted: 1,240 bags of cement, 86 t of rebar."),
        QStringLiteral("Customer in Thingangyun asks for a 30-day credit term."),
        QStringLiteral("Delivery to Insein was late by two hours: truck 3 had a flat tyre."),
        QStringLiteral(
            "From: 2024-05-02\nTo: 2024-05-03\nMarket survey along Pyay Road, prices stable."),
    };
    // Makes 24 reports, the newest 3 hours old: `to` is one hour ago and the last report stands 2
    // hours before it.
    seedReportDays(world, fieldAdded, {"102", "103", "1"}, fieldLines, 6, now.addSecs(-3600), 5,
                   QStringLiteral("1"));
    // Takes the time of the newest report instead of the moment of seeding. It has to follow the
    // seeding, because last needs a message to be there.
    fieldAdded.updatedAt = fieldAdded.messages.last().createdAt;
    // A report of Aung Min Thu's that he edited twice, and two threads.
    for (PageMessage& m : fieldAdded.messages) {
        // The loop stops after the first report of this user. The entries are added oldest first,
        // which the edit-logs handler relies on when it walks the list backwards.
        if (m.senderId == QLatin1String("1") && m.editLogs.isEmpty()) {
            m.editLogs.append(
                {"1", QStringLiteral("Yard B stock counted."), m.createdAt.addSecs(600)});
            m.editLogs.append({"1", QStringLiteral("Yard B stock counted: 1,240 bags."),
                               m.createdAt.addSecs(900)});
            m.edited = true;
            break;
        }
    }
    // The report at index 2 gets three comments, rc-1 to rc-3, written by 103, 1 and 103; the one
    // at index 7 gets only rc-4. Both indexes must exist, so fewer than two seeded days would be
    // too few.
    for (int k : {2, 7}) {
        PageMessage& m = fieldAdded.messages[k];
        for (int j = 0; j < (k == 2 ? 3 : 1); ++j) {
            ReportComment comment;
            comment.id = QStringLiteral("rc-%1").arg(comments->nextId++);
            comment.messageId = m.id;
            comment.userId = j % 2 == 0 ? QStringLiteral("103") : QStringLiteral("1");
            comment.userName = reportPersonName(world, comment.userId);
            comment.content = j == 0 ? QStringLiteral("Thanks, noted.")
                                     : QStringLiteral("@[Min Khant Ko](103) please follow up.");
            // The thread starts 30 minutes after the report and goes on a minute apart, so list
            // order and time order agree.
            comment.createdAt = m.createdAt.addSecs(1800 + j * 60);
            comment.updatedAt = comment.createdAt;
            if (j == 0) {
                comment.reacts.append({QStringLiteral("rr-%1").arg(comments->nextReactId++),
                                       QStringLiteral("102"), reportPersonName(world, "102"),
                                       QStringLiteral("👍")});
            }
            comments->byMessage[m.id].append(comment);
        }
        // The count is a copy of the thread's length and does not follow it by itself.
        m.commentCount = int(comments->byMessage.value(m.id).size());
    }

    // Golden Land: Aung Min Thu reports there as staff, Su Myat Noe owns the company; the two
    // comment on each other's reports live.
    PageConversation routes;
    routes.name = QStringLiteral("Route Reports");
    routes.companyId = QStringLiteral("3");
    routes.creatorId = QStringLiteral("2");
    routes.participantIds = {"2", "1", "201", "202"};
    routes.chatRoleIds = {"1", "2"};
    PageConversation& routesAdded = world.createGroup(routes);
    routesAdded.slug = QStringLiteral("golden-land-route-reports");
    routesAdded.aiAction = QStringLiteral("feed");
    routesAdded.createdAt = now.addDays(-5);
    // Three days make 12 reports, and every fourth carries a file, which is the last of each day.
    // Three senders and three lines run in step, so each sender repeats one line. The viewer has
    // seen the first six, apart from the viewer's own, which get no mark.
    seedReportDays(world, routesAdded, {"201", "1", "202"},
                   {QStringLiteral("Mandalay to Muse: 4 trucks left on time."),
                    QStringLiteral("Border crossing took 3 hours today."),
                    QStringLiteral("Fuel receipts uploaded for trucks 7 and 9.")},
                   3, now.addSecs(-7200), 4, QStringLiteral("1"));
    routesAdded.updatedAt = routesAdded.messages.last().createdAt;

    // The report of the path's {id} that the user may read, or the refusal to send.
    const auto reportFor =
        [&world](const FakeHttpRequest& request, const DevAccounts::User& user,
                 FakeHttpReply* refusal) -> std::pair<PageConversation*, PageMessage*> {
        auto [c, m] = world.message(request.param("id"));
        // A missing message and one the user has no access to get the same 404, so the reply does
        // not tell them apart. Either both pointers are set or both are null, which is why the
        // handlers test only the message. The refusal is written only in the second case.
        if (!c || !m || !world.canAccess(user.id, *c)) {
            *refusal = DevAccounts::error(404, QStringLiteral("Message not found."));
            return {nullptr, nullptr};
        }
        return {c, m};
    };

    backend.on("GET", QStringLiteral("/message/{id}/comments"),
               accounts.signedIn(
                   [reportFor, comments](const FakeHttpRequest& request, DevAccounts::User& user) {
                       FakeHttpReply refusal;
                       auto [c, m] = reportFor(request, user, &refusal);
                       if (!m) {
                           return refusal;
                       }
                       QJsonArray rows;
                       // value gives an empty list for a report without comments and, unlike
                       // operator[], adds no entry to the store.
                       for (const ReportComment& comment : comments->byMessage.value(m->id)) {
                           rows.append(reportCommentJson(comment));
                       }
                       return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
                   }));

    backend.on(
        "POST", QStringLiteral("/message/{id}/comments"),
        accounts.signedIn([&backend, &world, reportFor, comments](const FakeHttpRequest& request,
                                                                  DevAccounts::User& user) {
            FakeHttpReply refusal;
            auto [c, m] = reportFor(request, user, &refusal);
            if (!m) {
                return refusal;
            }
            const QString content =
                request.jsonObject().value(QLatin1String("content")).toString().trimmed();
            // The text is already trimmed, so blanks alone are refused like missing content. A
            // value that is not a string has become an empty one and is refused too.
            if (content.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The content field is required."),
                                          QStringLiteral("content"));
            }
            ReportComment comment;
            comment.id = QStringLiteral("rc-%1").arg(comments->nextId++);
            comment.messageId = m->id;
            comment.userId = user.id;
            comment.userName = user.name;
            comment.content = content;
            comment.createdAt = QDateTime::currentDateTimeUtc();
            comment.updatedAt = comment.createdAt;
            // The thread grows first, then the count is taken from it, and only then is the change
            // announced. A client that answers the event with a new request thus gets the new
            // state.
            comments->byMessage[m->id].append(comment);
            m->commentCount = int(comments->byMessage.value(m->id).size());
            announceComment(backend, world, *c, *m, QStringLiteral("NewComment"), &comment);
            printLine(QStringLiteral("REPORT %1 commented on %2").arg(user.name, m->id));
            return FakeHttpReply::json(201, QJsonObject{{"data", reportCommentJson(comment)}});
        }));

    // The comment of {commentId} under the report, or null.
    const auto commentIn = [comments](const QString& messageId,
                                      const QString& commentId) -> ReportComment* {
        // Searches only the thread of the given report, so the id of a comment under another
        // report is not found.
        auto found = comments->byMessage.find(messageId);
        if (found == comments->byMessage.end()) {
            return nullptr;
        }
        for (ReportComment& comment : *found) {
            if (comment.id == commentId) {
                // Points into the stored list, so callers change the comment in place. The pointer
                // holds only until the thread or the map is changed and must not be kept beyond
                // the request.
                return &comment;
            }
        }
        return nullptr;
    };

    backend.on(
        "POST", QStringLiteral("/message/{id}/comments/{commentId}"),
        accounts.signedIn([&backend, &world, reportFor, commentIn](const FakeHttpRequest& request,
                                                                   DevAccounts::User& user) {
            FakeHttpReply refusal;
            auto [c, m] = reportFor(request, user, &refusal);
            if (!m) {
                return refusal;
            }
            ReportComment* comment = commentIn(m->id, request.param("commentId"));
            if (!comment) {
                return DevAccounts::error(404, QStringLiteral("Comment not found."));
            }
            // The user can already read this comment, so the refusal can say why, unlike the 404
            // for a report out of reach.
            if (comment->userId != user.id) {
                return DevAccounts::error(403,
                                          QStringLiteral("You can only edit your own comments."));
            }
            comment->content = request.jsonObject().value(QLatin1String("content")).toString();
            // An edit is the one change that moves updatedAt; createdAt stays as it was.
            comment->updatedAt = QDateTime::currentDateTimeUtc();
            announceComment(backend, world, *c, *m, QStringLiteral("CommentModified"), comment);
            return FakeHttpReply::json(200, QJsonObject{{"data", reportCommentJson(*comment)}});
        }));

    backend.on("DELETE", QStringLiteral("/message/{id}/comments/{commentId}"),
               accounts.signedIn([&backend, &world, reportFor, comments](
                                     const FakeHttpRequest& request, DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   auto [c, m] = reportFor(request, user, &refusal);
                   if (!m) {
                       return refusal;
                   }
                   QList<ReportComment>& thread = comments->byMessage[m->id];
                   const QString id = request.param("commentId");
                   // Id and author are tested together, so someone else's comment is answered with
                   // the same 404 as one that does not exist.
                   const qsizetype removed = thread.removeIf([&](const ReportComment& comment) {
                       return comment.id == id && comment.userId == user.id;
                   });
                   if (removed == 0) {
                       return DevAccounts::error(404, QStringLiteral("Comment not found."));
                   }
                   m->commentCount = int(thread.size());
                   // The comment is gone, so null is passed and the empty event name goes unused.
                   announceComment(backend, world, *c, *m, QString(), nullptr);
                   return FakeHttpReply::json(200, QJsonObject{{"message", "Comment deleted."}});
               }));

    backend.on(
        "POST", QStringLiteral("/message/{id}/comments/{commentId}/react"),
        accounts.signedIn([&backend, &world, reportFor, commentIn,
                           comments](const FakeHttpRequest& request, DevAccounts::User& user) {
            FakeHttpReply refusal;
            auto [c, m] = reportFor(request, user, &refusal);
            if (!m) {
                return refusal;
            }
            ReportComment* comment = commentIn(m->id, request.param("commentId"));
            if (!comment) {
                return DevAccounts::error(404, QStringLiteral("Comment not found."));
            }
            // The reaction is stored under the signed-in user and not one named in the body; the
            // delete handler compares this id.
            comment->reacts.append({QStringLiteral("rr-%1").arg(comments->nextReactId++), user.id,
                                    user.name,
                                    request.jsonObject().value(QLatin1String("type")).toString()});
            // Sends the whole comment, so a client can replace its copy instead of merging a
            // single reaction.
            announceComment(backend, world, *c, *m, QStringLiteral("CommentModified"), comment);
            return FakeHttpReply::json(200, QJsonObject{{"data", reportCommentJson(*comment)}});
        }));

    backend.on(
        "DELETE", QStringLiteral("/message/{id}/comments/{commentId}/react/{reactId}"),
        accounts.signedIn([&backend, &world, reportFor, commentIn](const FakeHttpRequest& request,
                                                                   DevAccounts::User& user) {
            FakeHttpReply refusal;
            auto [c, m] = reportFor(request, user, &refusal);
            if (!m) {
                return refusal;
            }
            ReportComment* comment = commentIn(m->id, request.param("commentId"));
            if (!comment) {
                return DevAccounts::error(404, QStringLiteral("Comment not found."));
            }
            const QString reactId = request.param("reactId");
            // Removes only a reaction of the user's own. With an unknown id, or one of somebody
            // else's, nothing is removed and the reply carries the comment as it stands.
            comment->reacts.removeIf([&](const ReportComment::React& r) {
                return r.id == reactId && r.userId == user.id;
            });
            announceComment(backend, world, *c, *m, QStringLiteral("CommentModified"), comment);
            return FakeHttpReply::json(200, QJsonObject{{"data", reportCommentJson(*comment)}});
        }));

    backend.on(
        "GET", QStringLiteral("/message/{id}/edit-logs"),
        accounts.signedIn(
            [&world, reportFor](const FakeHttpRequest& request, DevAccounts::User& user) {
                FakeHttpReply refusal;
                auto [c, m] = reportFor(request, user, &refusal);
                if (!m) {
                    return refusal;
                }
                QJsonArray rows;
                // Newest edit first. The id is the entry's position counted from 1, so two edits
                // come out as 2 and then 1, and they keep these ids when a later one is appended.
                // An empty log starts at -1 and gives no rows, which needs the signed index.
                for (qsizetype i = m->editLogs.size() - 1; i >= 0; --i) {
                    const PageMessage::EditLog& log = m->editLogs.at(i);
                    // The editor's name is looked up at the time of the request, unlike a
                    // commenter's, which is stored.
                    rows.append(QJsonObject{
                        {"id", int(i + 1)},
                        {"edited_by", QJsonObject{{"id", log.editorId},
                                                  {"name", reportPersonName(world, log.editorId)}}},
                        {"from", log.from},
                        {"created_at", DevChatWorld::isoText(log.at)}});
                }
                return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
            }));

    // A report shared as a memory joins the company's core memory world.
    DevCoreMemoryWorld& memoryWorld = DevCoreMemoryWorld::of(backend);
    backend.on(
        "POST", QStringLiteral("/core-company-memories"),
        accounts.signedIn([&memoryWorld](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QJsonObject body = request.jsonObject();
            const QString title = body.value(QLatin1String("title")).toString();
            // Trimming serves only this test; the title is stored as it was sent.
            if (title.trimmed().isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The title field is required."),
                                          QStringLiteral("title"));
            }
            DevCoreMemoryWorld::Memory added;
            added.companyId = user.currentCompanyId;
            // The default applies when the key is missing or its value is not a string; an empty
            // string is kept. audience_mode below works the same way.
            added.type = body.value(QLatin1String("type")).toString(QStringLiteral("memory"));
            added.title = title;
            added.content = body.value(QLatin1String("content")).toString();
            added.audienceMode =
                body.value(QLatin1String("audience_mode")).toString(QStringLiteral("all"));
            // There is no draft stage here: the memory counts as sent at once, and its three times
            // are the same moment.
            added.status = QStringLiteral("sent");
            added.author = {user.id, user.name};
            added.createdAt = QDateTime::currentDateTimeUtc();
            added.updatedAt = added.createdAt;
            added.sentAt = added.createdAt;
            // The reply is built from the record that add returns. The memory is in the world
            // before the check is announced, so whoever asks after the announcement can find it.
            const DevCoreMemoryWorld::Memory& stored = memoryWorld.add(added);
            const QJsonObject memory = memoryWorld.json(stored, devRequestHost(request));
            memoryWorld.announceCheck(user.currentCompanyId);
            printLine(QStringLiteral("MEMORY %1 shared \"%2\"").arg(user.name, title));
            return FakeHttpReply::json(201, QJsonObject{{"data", memory}});
        }));
}
