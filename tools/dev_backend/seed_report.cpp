/*
 * Keeps report drafts in memory and answers the requests that rewrite, list, save, change, send
 * and delete them. A request's form fields are read into a draft in a store that the draft
 * handlers share. Sending takes the draft out of that store and turns it into a message of its
 * conversation, pushed on the conversation's channel. A draft saved with a send time also gets a
 * timer, which ends in the same send function as a manual send. The draft's entry in the store
 * decides whether it can still go out, so the timer looks for it first.
 */
#include "dev_accounts.h"

#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

// The report editor's side of the world: the AI rewrite and the report drafts kept on the
// server, sent at once or at their send time as report messages.
namespace {

using ReportConversation = DevChatWorld::Conversation;
using ReportMessage = DevChatWorld::Message;

// senderId decides who may see or change the draft. An empty replyToId or scheduledAt means not
// set and is answered as JSON null. scheduledAt stays text as it was given and is parsed only when
// a timer is made.
struct ReportDraft {
    QString id;
    QString slug;
    QString senderId;
    QString message;
    QStringList uploadIds;
    QString replyToId;
    QString scheduledAt;
    QDateTime createdAt;
};

// The drafts of the backend, by id; a scheduled one carries a timer until its time.
struct ReportDrafts {
    QHash<QString, ReportDraft> byId;
    // The timers are QObject children of the backend, so these pointers turn null when one is
    // destroyed with it. Taking an id without a timer also gives null, which the callers test for.
    QHash<QString, QPointer<QTimer>> timers;
    int nextId = 1;
};

// A deterministic rewrite that leaves tokens and date lines alone: each text line gets a
// capital first letter and runs of blanks become one; "Reviewed." closes the report.
QString rewriteReportText(const QString& text) {
    QString out;
    bool lineStart = true;
    QChar previous;
    for (const QChar c : text) {
        // previous stays a blank while further blanks are skipped, so a run of three leaves one.
        // Only the plain space counts; tabs and line breaks pass through.
        if (c == u' ' && previous == u' ') {
            continue;
        }
        // Only a letter right at the line start is raised: "ok two\nthree" becomes "Ok
        // two\nThree", while "5 shops" or a line that begins with a blank keeps its case.
        out += lineStart && c.isLetter() ? c.toUpper() : c;
        lineStart = c == u'\n';
        previous = c;
    }
    return out;
}

// Takes plain text or a JSON array of insert ops and answers in the form it was given. Text that
// does not parse as an array, a JSON object included, counts as plain.
QString rewriteReport(const QString& message) {
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    if (!document.isArray()) {
        return rewriteReportText(message.trimmed()) + QStringLiteral("\nReviewed.");
    }
    QJsonArray ops;
    for (const QJsonValue& value : document.array()) {
        // Only the insert of the copied op is replaced, so other keys beside it survive. An insert
        // that is not a string, such as an embedded object, is passed on unchanged.
        QJsonObject op = value.toObject();
        const QJsonValue insert = op.value(QLatin1String("insert"));
        if (insert.isString()) {
            op.insert(QStringLiteral("insert"), rewriteReportText(insert.toString()));
        }
        ops.append(op);
    }
    // The closing line is an op of its own: [{"insert":"ok  now\n"}] becomes [{"insert":"Ok
    // now\n"},{"insert":"Reviewed.\n"}].
    ops.append(QJsonObject{{"insert", "Reviewed.\n"}});
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// conversation may be null; conversation_id is then empty, while the slug still comes from the
// draft.
QJsonObject reportDraftJson(const ReportDraft& draft, const ReportConversation* conversation) {
    return QJsonObject{
        {"id", draft.id},
        {"conversation_id", conversation ? conversation->id : QString()},
        {"conversation_slug", draft.slug},
        {"message_type", "text"},
        {"message", draft.message},
        {"reply_to_id", draft.replyToId.isEmpty() ? QJsonValue() : QJsonValue(draft.replyToId)},
        {"upload_ids", QJsonArray::fromStringList(draft.uploadIds)},
        {"attachments", QJsonArray()},
        {"scheduled_at",
         draft.scheduledAt.isEmpty() ? QJsonValue() : QJsonValue(draft.scheduledAt)},
        {"created_at", DevChatWorld::isoText(draft.createdAt)},
    };
}

// A multipart field of the request (the drafts are posted as forms), else a plain field.
QString reportField(const FakeHttpRequest& request, const QString& name) {
    // The first part with the name wins even if its body is empty, so a form can blank a field
    // without the plain lookup taking over.
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == name) {
            return QString::fromUtf8(part.body);
        }
    }
    return request.field(name);
}

// The multipart fields of a draft save: slug, message, upload_ids[], reply_to_id, scheduled_at.
void readReportDraftFields(const FakeHttpRequest& request, ReportDraft& draft) {
    // Overwrites the editable fields and leaves id, slug, senderId and createdAt alone, so saving,
    // changing and sending can share it. The slug is read by the save handler itself.
    draft.message = reportField(request, QStringLiteral("message"));
    // Without the clear, a second save of the same draft would list its uploads twice.
    draft.uploadIds.clear();
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == QLatin1String("upload_ids[]")) {
            draft.uploadIds.append(QString::fromUtf8(part.body));
        }
    }
    draft.replyToId = reportField(request, QStringLiteral("reply_to_id"));
    draft.scheduledAt = reportField(request, QStringLiteral("scheduled_at"));
}

// The draft becomes a report message of its conversation, announced as NewMessage.
void sendReportDraft(FakeBackend& backend, ReportDrafts& drafts, const QString& id,
                     const QString& host) {
    // The id must be in the store, which both callers check, because taking a missing one gives an
    // empty draft. Removing the entry before the message is built keeps the draft from being sent
    // a second time.
    const ReportDraft draft = drafts.byId.take(id);
    if (QPointer<QTimer> timer = drafts.timers.take(id)) {
        // This may run inside the timer's own timeout, where deleting it at once would destroy the
        // object that is still emitting.
        timer->deleteLater();
    }
    DevChatWorld& world = DevChatWorld::of(backend);
    ReportConversation* conversation = world.conversation(draft.slug);
    if (!conversation) {
        return;
    }
    ReportMessage message;
    message.senderId = draft.senderId;
    message.content = draft.message;
    message.replyToId = draft.replyToId;
    for (const QString& uploadId : draft.uploadIds) {
        if (const DevUploads::Stored* stored = DevUploads::of(backend).stored(uploadId)) {
            // "Yard.JPG" gives "jpg" and counts as an image. Without a dot lastIndexOf gives -1,
            // so the whole name is compared and "notes" becomes a file.
            const QString extension =
                stored->name.mid(stored->name.lastIndexOf(u'.') + 1).toLower();
            const bool picture =
                QStringList{"jpg", "jpeg", "png", "gif", "webp", "bmp"}.contains(extension);
            message.attachments.append({world.nextAttachmentId(),
                                        picture ? QStringLiteral("image") : QStringLiteral("file"),
                                        stored->name, stored->size, stored->url});
        }
    }
    const ReportMessage& added = world.addMessage(*conversation, message);
    backend.pushEvent(QStringLiteral("presence-chat.") + conversation->slug,
                      QStringLiteral("NewMessage"),
                      added.attachments.isEmpty() ? world.messageJson(added, QString(), host)
                                                  : world.slimMessageJson(added));
    printLine(QStringLiteral("REPORT draft %1 sent into %2").arg(id, conversation->slug));
}

// A draft with a send time waits for it, then goes out as if sent by hand.
void scheduleReportDraft(FakeBackend& backend, ReportDrafts& drafts, const ReportDraft& draft,
                         const QString& host) {
    // A changed send time replaces the earlier timer. This happens before the new time is parsed,
    // so a text that is no valid date leaves the draft stored without a timer.
    if (QPointer<QTimer> old = drafts.timers.take(draft.id)) {
        old->deleteLater();
    }
    const QDateTime at = QDateTime::fromString(draft.scheduledAt, Qt::ISODateWithMs).isValid()
                             ? QDateTime::fromString(draft.scheduledAt, Qt::ISODateWithMs)
                             : QDateTime::fromString(draft.scheduledAt, Qt::ISODate);
    if (!at.isValid()) {
        return;
    }
    auto* timer = new QTimer(&backend);
    timer->setSingleShot(true);
    // A time already past gives 0, and the draft goes out once control is back in the event loop.
    // The upper bound keeps the narrowing to int from overflowing, so the longest wait is
    // 2,147,483,647 ms, a little under 25 days.
    const qint64 wait = std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(at));
    timer->start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
    // Copied because draft may refer to a hash entry that is gone when the timer fires. drafts is
    // captured by reference, so the store must outlive the timer.
    const QString id = draft.id;
    QObject::connect(timer, &QTimer::timeout, &backend, [&backend, &drafts, id, host] {
        if (drafts.byId.contains(id)) {
            sendReportDraft(backend, drafts, id, host);
        }
    });
    drafts.timers.insert(draft.id, timer);
}

} // namespace

// The draft handlers each capture the store as a shared pointer, which keeps it alive after this
// function returns.
void seedReport(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto drafts = std::make_shared<ReportDrafts>();
    // Aung Min Thu's drafts in the daily field reports: two kept, one to go out tomorrow.
    const QDateTime seededAt = QDateTime::currentDateTimeUtc();
    const QList<std::pair<QString, QString>> seededDrafts = {
        {QStringLiteral("Visit plan for Dagon: 5 hardware shops."), QString()},
        {QStringLiteral("[{\"insert\":\"From: 2024-05-02\\nTo: 2024-05-03\\nWeekly "
                        "summary, to be finished.\\n\"}]"),
         QString()},
        {QStringLiteral("Stock take for Yard A, sent in the morning."),
         DevChatWorld::isoText(seededAt.addDays(1))},
    };
    for (qsizetype i = 0; i < seededDrafts.size(); ++i) {
        ReportDraft draft;
        draft.id = QStringLiteral("draft-%1").arg(drafts->nextId++);
        draft.slug = QStringLiteral("shwe-pyi-daily-field-reports");
        draft.senderId = QStringLiteral("1");
        draft.message = seededDrafts.at(i).first;
        draft.scheduledAt = seededDrafts.at(i).second;
        // The seeds are one, two and three hours old, so the newest-first list shows them in the
        // order above.
        draft.createdAt = seededAt.addSecs(-3600 * (i + 1));
        drafts->byId.insert(draft.id, draft);
    }

    // Switches in the text: "[empty]" answers a blank rewrite, "[list]" a body that is not an
    // object, "[fail]" a 500 and "[slow]" answers after 30 s.
    backend.onDeferred(
        "POST", QStringLiteral("/message/refactor"),
        [&accounts](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            // A deferred handler is given a responder and no user, so it makes the sign-in check
            // itself instead of being wrapped in accounts.signedIn.
            if (!accounts.signedInUser(request)) {
                responder->send(DevAccounts::unauthenticated());
                return;
            }
            const QString message = request.jsonObject().value(QLatin1String("message")).toString();
            // The order of the tests decides when a text holds several switches: [fail] beats
            // [list], and both answer at once even beside [slow]. [slow] and [empty] combine into
            // a late blank answer.
            if (message.contains(QLatin1String("[fail]"))) {
                responder->send(DevAccounts::error(500, QStringLiteral("Server Error")));
                return;
            }
            if (message.contains(QLatin1String("[list]"))) {
                responder->send(FakeHttpReply::json(200, QJsonArray{message}));
                return;
            }
            const QString answer =
                message.contains(QLatin1String("[empty]")) ? QString() : rewriteReport(message);
            const FakeHttpReply reply = FakeHttpReply::json(200, QJsonObject{{"message", answer}});
            if (message.contains(QLatin1String("[slow]"))) {
                // The responder may be gone before the 30 s are over; the guarded pointer is null
                // then and the reply is dropped.
                QPointer<FakeHttpResponder> held(responder);
                QTimer::singleShot(30'000, [held, reply] {
                    if (held) {
                        held->send(reply);
                    }
                });
                return;
            }
            responder->send(reply);
        });

    backend.on(
        "GET", QStringLiteral("/message-drafts"),
        accounts.signedIn([&backend, drafts](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            const QString slug = request.query.queryItemValue(QStringLiteral("conversation_slug"));
            // Newest first, 30 a page.
            QList<ReportDraft> mine;
            for (const ReportDraft& draft : std::as_const(drafts->byId)) {
                if (draft.senderId == user.id && (slug.isEmpty() || draft.slug == slug)) {
                    mine.append(draft);
                }
            }
            // A hash has no fixed order, so the sort must settle each pair, or drafts could change
            // pages between requests. Equal times fall back to the id, compared as text: draft-9
            // comes before draft-10.
            std::sort(mine.begin(), mine.end(), [](const ReportDraft& a, const ReportDraft& b) {
                return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.id > b.id;
            });
            constexpr int perPage = 30;
            const int page =
                std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
            // Rounds up, and an empty list still has one page: 30 drafts give 59 / 30 = 1, 31 give
            // 60 / 30 = 2.
            const int lastPage = std::max<int>(1, int((mine.size() + perPage - 1) / perPage));
            QJsonArray rows;
            // Page 2 covers the indexes 30 to 59, and a page past the last gives no rows. The page
            // is widened before the multiplication so that a huge number does not overflow int.
            for (qsizetype i = qsizetype(page - 1) * perPage;
                 i < mine.size() && i < qsizetype(page) * perPage; ++i) {
                rows.append(reportDraftJson(
                    mine.at(i), DevChatWorld::of(backend).conversation(mine.at(i).slug)));
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", rows},
                                                   {"meta", QJsonObject{{"current_page", page},
                                                                        {"last_page", lastPage},
                                                                        {"per_page", perPage},
                                                                        {"total", mine.size()}}}});
        }));

    backend.on(
        "POST", QStringLiteral("/message-drafts"),
        accounts.signedIn([&backend, drafts](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            ReportDraft draft;
            draft.slug = reportField(request, QStringLiteral("slug"));
            ReportConversation* conversation = DevChatWorld::of(backend).conversation(draft.slug);
            // Refused before an id is taken from the counter or anything is stored.
            if (!conversation) {
                return DevAccounts::error(404, QStringLiteral("Conversation not found."));
            }
            draft.id = QStringLiteral("draft-%1").arg(drafts->nextId++);
            draft.senderId = user.id;
            draft.createdAt = QDateTime::currentDateTimeUtc();
            readReportDraftFields(request, draft);
            // The store keeps a copy, so the fields must be complete by now. The timer's callback
            // looks the draft up by id, which is why storing comes before scheduling.
            drafts->byId.insert(draft.id, draft);
            if (!draft.scheduledAt.isEmpty()) {
                scheduleReportDraft(backend, *drafts, draft, devRequestHost(request));
            }
            printLine(QStringLiteral("REPORT draft %1 saved for %2").arg(draft.id, draft.slug));
            return FakeHttpReply::json(201,
                                       QJsonObject{{"data", reportDraftJson(draft, conversation)}});
        }));

    backend.on(
        "POST", QStringLiteral("/message-drafts/{id}"),
        accounts.signedIn([&backend, drafts](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            auto found = drafts->byId.find(request.param("id"));
            // Someone else's draft gets the same 404 as a missing one, so the answer does not tell
            // that it exists.
            if (found == drafts->byId.end() || found->senderId != user.id) {
                return DevAccounts::error(404, QStringLiteral("Draft not found."));
            }
            readReportDraftFields(request, *found);
            if (!found->scheduledAt.isEmpty()) {
                scheduleReportDraft(backend, *drafts, *found, devRequestHost(request));
            }
            return FakeHttpReply::json(
                200,
                QJsonObject{{"data", reportDraftJson(*found, DevChatWorld::of(backend).conversation(
                                                                 found->slug))}});
        }));

    backend.on(
        "POST", QStringLiteral("/message-drafts/{id}/send"),
        accounts.signedIn([&backend, drafts](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            // A copy of its own, since found is no longer valid once sendReportDraft has taken the
            // entry out.
            const QString id = request.param("id");
            auto found = drafts->byId.find(id);
            if (found == drafts->byId.end() || found->senderId != user.id) {
                return DevAccounts::error(404, QStringLiteral("Draft not found."));
            }
            // Applied to the stored draft first, so the message carries the fields of this request
            // and not those of the last save.
            readReportDraftFields(request, *found);
            sendReportDraft(backend, *drafts, id, devRequestHost(request));
            return FakeHttpReply::json(200, QJsonObject{{"message", "draft_sent_successfully"}});
        }));

    backend.on(
        "DELETE", QStringLiteral("/message-drafts/{id}"),
        accounts.signedIn([drafts](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString id = request.param("id");
            auto found = drafts->byId.find(id);
            if (found == drafts->byId.end() || found->senderId != user.id) {
                return DevAccounts::error(404, QStringLiteral("Draft not found."));
            }
            // With the entry gone, a timeout that still comes before the deferred deletion of the
            // timer finds no id and sends nothing.
            drafts->byId.erase(found);
            if (QPointer<QTimer> timer = drafts->timers.take(id)) {
                timer->deleteLater();
            }
            return FakeHttpReply::json(200, QJsonObject{{"message", "draft_deleted_successfully"}});
        }));
}
