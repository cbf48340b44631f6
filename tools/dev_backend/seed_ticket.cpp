// The work-request routes over the ticket world: the paged list with its filters, the
// detail as the signed-in user sees it, submitting, editing, resubmitting and deleting,
// decisions, board moves, closing and reopening, the people lookups and the files.
// Every write prints one "TICKET …" line.
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_ticket_world.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"
#include "fake_http_responder.h"
#include "ranged_file_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>

namespace {

// Answers the work-request routes of the development backend from one shared DevTicketWorld.
// seedTicket registers the handlers, and those for tickets and lookups first call ticketCaller,
// which yields the signed-in user and current company or the refusal to send back. Handlers for a
// single ticket then look it up in that company, read the body through TicketForm, change the
// ticket in place or ask the world to, print a line and reply. For decisions, moves, closing and
// reopening the world returns a refusal code, and an empty one means the change was made. The file
// route stands apart and checks no caller.
struct TicketCaller {
    DevAccounts::User* user = nullptr;
    QString companyId;
};

// The signed-in user with a current company, or the refusal in `failure`.
std::optional<TicketCaller> ticketCaller(DevTicketWorld& world, const FakeHttpRequest& request,
                                         FakeHttpReply* failure) {
    // The user is checked before the membership because the membership is looked up with the
    // user's id and current company. `failure` is written only when nothing is returned, so a
    // handler may read it only after an empty result.
    DevAccounts::User* user = world.accounts().signedInUser(request);
    if (!user) {
        *failure = DevAccounts::unauthenticated();
        return std::nullopt;
    }
    const DevAccounts::Membership* m =
        world.accounts().membership(user->id, user->currentCompanyId);
    // A pending membership counts as none: someone who has not yet been let into the company gets
    // the same 403 as someone without a current company.
    if (!m || m->pending) {
        *failure = DevAccounts::error(403, QStringLiteral("No current company."));
        return std::nullopt;
    }
    return TicketCaller{user, user->currentCompanyId};
}

// The parts of a multipart form by name, in order (a repeated name keeps its last value).
struct TicketForm {
    // A list of pairs rather than a map, so the order of the form and repeated names survive for
    // bracketed(), which returns every match.
    QList<std::pair<QString, QString>> parts;

    explicit TicketForm(const FakeHttpRequest& request) {
        for (const FakeHttpPart& part : request.multipartParts()) {
            parts.append({part.name, QString::fromUtf8(part.body)});
        }
    }
    // Tells a part that was sent empty from one that was not sent, which value() cannot do as it
    // returns an empty string for both. The edit route relies on this to clear a description but
    // leave an absent one alone.
    bool has(const QString& name) const {
        return std::any_of(parts.cbegin(), parts.cend(),
                           [&name](const auto& p) { return p.first == name; });
    }
    QString value(const QString& name) const {
        QString found;
        // Runs to the end without stopping at the first match, which is what makes the last of
        // several equal names win.
        for (const auto& [key, value] : parts) {
            if (key == name) {
                found = value;
            }
        }
        return found;
    }
    // Values under "<prefix>[<key>]", as (key, value).
    QList<std::pair<QString, QString>> bracketed(const QString& prefix) const {
        QList<std::pair<QString, QString>> out;
        const QString open = prefix + u'[';
        for (const auto& [key, value] : parts) {
            if (key.startsWith(open) && key.endsWith(u']')) {
                // Cuts the prefix with its bracket from the front and one character from the back.
                // For "fields[f_2]" the opening part is 7 long and the name 11, so mid(7, 3) gives
                // "f_2"; "fields[]" gives an empty key.
                out.append({key.mid(open.size(), key.size() - open.size() - 1), value});
            }
        }
        return out;
    }
    QStringList names() const {
        QStringList out;
        for (const auto& part : parts) {
            out.append(part.first);
        }
        return out;
    }
};

// "yyyy-MM-dd HH:mm:ss" in UTC as the client writes it; ISO forms are taken too.
QDateTime ticketDue(const QString& text) {
    QDateTime due = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (due.isValid()) {
        // setTimeZone keeps the digits and only changes the zone they are read in, so "2025-03-01
        // 09:00:00" becomes 09:00 UTC. Converting with toUTC() here would shift it by the local
        // offset of the machine.
        due.setTimeZone(QTimeZone::utc());
        return due;
    }
    // An ISO text may carry its own offset, so it is converted rather than relabelled:
    // "2025-03-01T09:00:00+06:30" becomes 02:30 UTC. Without an offset it is read as local time.
    due = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Empty or unreadable text ends as an invalid QDateTime, which the callers store as no due
    // date.
    return due.isValid() ? due.toUTC() : QDateTime();
}

// Decides whether a ticket belongs in the list. All given filters must hold together; the plain
// ones compare the exact text, while the search ignores case and may hit either the title or the
// tracking code.
bool ticketMatches(const DevTicketWorld::Ticket& t, const QUrlQuery& query) {
    const auto value = [&query](const char* key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
    };
    const auto differs = [&value](const char* key, const QString& actual) {
        const QString wanted = value(key);
        // A missing or blank parameter is no filter, so "status=" lists tickets of every status
        // instead of none.
        return !wanted.isEmpty() && wanted != actual;
    };
    if (differs("board_status", t.boardStatus) || differs("status", t.status) ||
        differs("priority", t.priority) || differs("created_by", t.requesterId) ||
        differs("kind", t.kind)) {
        return false;
    }
    // Dates are the calendar days of the creation time where the backend runs.
    const QDate created = t.createdAt.toLocalTime().date();
    // An absent or malformed date parses as invalid and sets no bound. Both bounds include their
    // day, so from and to both 2025-03-04 select the tickets created on that one day.
    const QDate from = QDate::fromString(value("created_from"), Qt::ISODate);
    const QDate to = QDate::fromString(value("created_to"), Qt::ISODate);
    if ((from.isValid() && created < from) || (to.isValid() && created > to)) {
        return false;
    }
    const QString search = value("search");
    return search.isEmpty() || t.title.contains(search, Qt::CaseInsensitive) ||
           t.trackingCode.contains(search, Qt::CaseInsensitive);
}

// Turns an upload id from a form into an attachment of a ticket. It does not check who owns the
// upload; ticketForeignUpload does that and has to run before it.
DevTicketWorld::Attachment ticketUpload(FakeBackend& backend, DevTicketWorld& world,
                                        const QString& uploadId) {
    DevTicketWorld::Attachment a;
    a.id = uploadId;
    if (const DevUploads::Stored* stored = DevUploads::of(backend).stored(uploadId)) {
        a.fileName = stored->name;
        a.size = stored->size;
        a.url = stored->url;
        a.kind = stored->type.startsWith(QLatin1String("image")) ? QStringLiteral("image")
                                                                 : QStringLiteral("file");
        return a;
    }
    // An id the upload server does not know: a placeholder file the ticket world serves.
    a.kind = QStringLiteral("file");
    a.fileName = QStringLiteral("upload-%1.txt").arg(uploadId);
    const QByteArray bytes = "Uploaded file " + uploadId.toUtf8() + '\n';
    a.size = bytes.size();
    // The id from the form is replaced by one of the world's own, under which the bytes are stored
    // and later served. The sent id lives on in the file name and text: for "7" the name is
    // upload-7.txt and the size 16 bytes.
    a.id = world.newAttachmentId();
    world.storeFile(a.id, bytes, "text/plain");
    return a;
}

// Applies "fields[<key>]" answers to the submitted fields: a known key changes its value,
// a new one is added as text. The changed keys are returned.
QStringList ticketApplyAnswers(DevTicketWorld::Ticket& t,
                               const QList<std::pair<QString, QString>>& answers) {
    QStringList changed;
    for (const auto& [key, value] : answers) {
        bool found = false;
        for (qsizetype i = 0; i < t.fields.size(); ++i) {
            // QJsonArray hands out a copy of the object, so the changed field has to be put back
            // with replace(); changing `field` alone would leave the ticket as it was.
            QJsonObject field = t.fields.at(i).toObject();
            if (field.value("key").toString() != key) {
                continue;
            }
            found = true;
            // An answer equal to the stored value is not reported, so sending the whole form again
            // without changes leaves no trace in the history.
            if (field.value("value").toString() != value) {
                field.insert("value", value);
                t.fields.replace(i, field);
                changed.append(key);
            }
        }
        if (!found) {
            // The key also serves as id and label, since nothing else is known about it here. A
            // later answer with the same key in this request finds the new field and changes it
            // instead of adding a second one.
            t.fields.append(QJsonObject{
                {"id", key}, {"key", key}, {"label", key}, {"type", "text"}, {"value", value}});
            changed.append(key);
        }
    }
    return changed;
}

// Wraps the ticket in the same row form that the list route uses, not the per-user detail. A
// client that needs the detail after a write has to ask for it separately.
FakeHttpReply ticketReply(int status, const DevTicketWorld& world, const DevTicketWorld::Ticket& t,
                          const FakeHttpRequest& request) {
    return FakeHttpReply::json(status,
                               QJsonObject{{"data", world.rowJson(t, devRequestHost(request))}});
}

FakeHttpReply ticketNotFound() {
    return DevAccounts::error(404, QStringLiteral("work_request_not_found"));
}

// Names a ticket in the printed lines by its tracking code and quoted title. It reads the ticket
// at the time of the call, so an edit prints the new title.
QString ticketLine(const DevTicketWorld::Ticket& t) {
    return t.trackingCode + QStringLiteral(" \"") + t.title + u'"';
}

} // namespace

namespace {

// A file in a request must be one the sender uploaded; another's is refused as the server
// refuses a file it cannot claim.
template <class Form>
std::optional<FakeHttpReply> ticketForeignUpload(FakeBackend& backend, const Form& form,
                                                 const QString& senderId) {
    // Looks at all files before the caller attaches one, and the first foreign file refuses the
    // request as a whole. Only bracketed() is needed from the form type.
    for (const auto& [index, uploadId] : form.bracketed(QStringLiteral("attachment_ids"))) {
        const DevUploads::Stored* upload = DevUploads::of(backend).stored(uploadId);
        // An id without a stored upload passes, because ticketUpload makes a placeholder for it.
        // An upload without an owner passes too and may be used by anyone.
        if (upload && !upload->ownerId.isEmpty() && upload->ownerId != senderId) {
            return DevAccounts::error(422, QStringLiteral("work_request_attachment_not_claimable"),
                                      QStringLiteral("attachment_ids"));
        }
    }
    return std::nullopt;
}

} // namespace

void seedTicket(FakeBackend& backend) {
    // The handlers capture the world, and some the backend, by reference and run long after this
    // function returns, so both must live as long as the routes do.
    DevTicketWorld& world = DevTicketWorld::of(backend);
    const QString collection = QStringLiteral("/work-requests");
    const QString one = collection + QStringLiteral("/{id}");

    backend.on("GET", collection, [&world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        // A missing, malformed or negative page reads as 0 or less and becomes page 1.
        const int page = std::max(1, request.query.queryItemValue("page").toInt());
        const int asked = request.query.queryItemValue("per_page").toInt();
        // A page holds 30 rows unless the request asks otherwise, and at most 100: per_page=250
        // gives 100, while 0, -5 or plain text gives 30.
        const int perPage = asked > 0 ? std::min(asked, 100) : 30;
        // Filtering comes before paging, so the total passed to devPage counts only the matches.
        // The rows are pointers to the world's tickets, and JSON is built only for those that
        // devPage asks for.
        QList<const DevTicketWorld::Ticket*> rows;
        for (const DevTicketWorld::Ticket& t : world.tickets(caller->companyId)) {
            if (ticketMatches(t, request.query)) {
                rows.append(&t);
            }
        }
        const QString host = devRequestHost(request);
        return FakeHttpReply::json(200, devPage(page, perPage, rows.size(), [&](qsizetype i) {
                                       return world.rowJson(*rows.at(i), host);
                                   }));
    });

    backend.on("GET", one, [&world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        // The lookup takes the caller's current company as well as the id, and whatever it does
        // not find is answered with a 404.
        const DevTicketWorld::Ticket* t = world.ticket(caller->companyId, request.param("id"));
        if (!t) {
            return ticketNotFound();
        }
        return FakeHttpReply::json(
            200,
            QJsonObject{{"data", world.detailJson(*t, caller->user->id, devRequestHost(request))}});
    });

    // Submits a new ticket. Every refusal comes before an id, a tracking code or a placeholder
    // file is taken from the world, so a refused form uses up none of them. New checks belong
    // above that point too.
    backend.on("POST", collection, [&world, &backend](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        const TicketForm form(request);
        const QString templateId = form.value("template_id");
        // Takes everything after the second dash as the number: "a-b-9" gives 9, while an id with
        // fewer parts, or with more text after the number, gives 0. Zero matches none of the
        // special cases below, and ticketFromTemplate decides whether the id exists.
        const int templateNumber = templateId.section(u'-', 2).toInt();
        // The seeded archived templates ("Old purchase form", "Old helpdesk").
        if (templateNumber == 9 || templateNumber == 10) {
            return DevAccounts::error(422, QStringLiteral("work_request_template_archived"),
                                      QStringLiteral("template_id"));
        }
        std::optional<DevTicketWorld::Ticket> made =
            world.ticketFromTemplate(caller->companyId, templateId);
        if (!made) {
            return DevAccounts::error(422, QStringLiteral("work_request_template_not_found"),
                                      QStringLiteral("template_id"));
        }
        // The copy already carries what the template provides, such as the approvals read further
        // down. The form's values are laid over it, and the world does not hold the ticket until
        // addTicket.
        DevTicketWorld::Ticket t = *made;
        t.title = form.value("title").trimmed();
        if (t.title.isEmpty()) {
            return DevAccounts::error(422, QStringLiteral("The title field is required."),
                                      QStringLiteral("title"));
        }
        // What the real server refuses: a required answer missing, an expense without amount.
        static const QMap<int, QStringList> required = {{3, {"f_2"}}, {5, {"f_1", "f_2"}}};
        const auto answers = form.bracketed(QStringLiteral("fields"));
        // A template number without an entry yields an empty list and requires nothing. An answer
        // of blanks counts as missing: for template 5 with f_1 filled and f_2 blank, the error
        // names "fields.f_2".
        for (const QString& key : required.value(templateNumber)) {
            const bool answered =
                std::any_of(answers.cbegin(), answers.cend(), [&key](const auto& a) {
                    return a.first == key && !a.second.trimmed().isEmpty();
                });
            if (!answered) {
                return DevAccounts::error(422, QStringLiteral("work_request_field_required"),
                                          QStringLiteral("fields.") + key);
            }
        }
        // The approvals of the template decide whether this is an expense: one step marked so is
        // enough to make the amount required.
        const bool expense =
            std::any_of(t.approvals.cbegin(), t.approvals.cend(),
                        [](const DevTicketWorld::Approval& a) { return a.expense; });
        if (expense && form.value("amount").trimmed().isEmpty()) {
            return DevAccounts::error(422, QStringLiteral("work_request_amount_required"),
                                      QStringLiteral("amount"));
        }
        if (const auto refused = ticketForeignUpload(backend, form, caller->user->id)) {
            return *refused;
        }
        static const QStringList priorities = {"low", "medium", "high", "urgent"};
        const QString priority = form.value("priority");
        // An unknown or missing priority is not refused but becomes "medium".
        t.priority = priorities.contains(priority) ? priority : QStringLiteral("medium");
        t.description = form.value("description").trimmed();
        t.dueDate = ticketDue(form.value("due_date"));
        t.amount = form.value("amount").trimmed();
        // Currency and amount go together: without an amount the currency is dropped, with one the
        // template's currency stays, and MMK fills in where the template has none.
        if (t.amount.isEmpty()) {
            t.currency.clear();
        } else if (t.currency.isEmpty()) {
            t.currency = QStringLiteral("MMK");
        }
        t.id = world.nextTicketId();
        t.trackingCode = world.nextTrackingCode(caller->companyId);
        t.requesterId = caller->user->id;
        t.onBehalfOfId = form.value("on_behalf_of_user_id");
        t.assigneeId = form.value("assignee_id");
        t.clientId = form.value("client_id");
        // The form sends only an id, so the name is looked up among the company's clients. An id
        // that matches none leaves the name as it was.
        for (const DevTicketWorld::Option& client : world.clients(caller->companyId)) {
            if (client.id == t.clientId) {
                t.clientName = client.name;
            }
        }
        const QString department = form.value("handling_department_id");
        for (const DevTicketWorld::Option& d : world.departments()) {
            if (d.id == department) {
                t.departmentName = d.name;
            }
        }
        // With no department name set so far, the ticket takes the first department of the person
        // it is made for, or of the requester when it is on nobody's behalf. Someone without
        // departments leaves it empty.
        if (t.departmentName.isEmpty()) {
            const auto own =
                world.departmentsOf(t.onBehalfOfId.isEmpty() ? t.requesterId : t.onBehalfOfId);
            t.departmentName = own.isEmpty() ? QString() : own.first().name;
        }
        for (const auto& [key, value] : form.bracketed(QStringLiteral("fields"))) {
            // Label and type come from the template, as the form carries only keys and values.
            const auto [label, type] = world.templateField(templateId, key);
            t.fields.append(QJsonObject{
                {"id", key}, {"key", key}, {"label", label}, {"type", type}, {"value", value}});
        }
        for (const auto& [index, uploadId] : form.bracketed(QStringLiteral("attachment_ids"))) {
            t.attachments.append(ticketUpload(backend, world, uploadId));
        }
        t.createdAt = QDateTime::currentDateTimeUtc();
        // Step 0 means that no approval is waiting. The decide route reads it the same way when it
        // chooses between printing a step and a status.
        t.currentStepNo = t.approvals.isEmpty() ? 0 : t.approvals.first().stepNo;
        world.addHistory(t, t.requesterId, QStringLiteral("created"), t.createdAt);
        // The two empty strings stand for the earlier board status and status, which a new ticket
        // does not have. Both entries share createdAt, so they agree to the millisecond.
        world.addStatusChange(t, t.requesterId, QString(), QString(), t.createdAt);
        // `t` is moved from here and must not be read again; the line and the reply below use
        // `stored`, the world's own ticket.
        DevTicketWorld::Ticket& stored = world.addTicket(std::move(t));
        printLine(QStringLiteral("TICKET submitted %1 (%2) by %3: %4 fields, %5 attachments")
                      .arg(ticketLine(stored), stored.templateName, caller->user->name)
                      .arg(stored.fields.size())
                      .arg(stored.attachments.size()));
        return ticketReply(201, world, stored, request);
    });

    backend.on("POST", one, [&world, &backend](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        DevTicketWorld::Ticket* t = world.ticket(caller->companyId, request.param("id"));
        if (!t) {
            return ticketNotFound();
        }
        // The ticket is looked up first, so an unknown id gives 404, and 403 is kept for a ticket
        // that exists but that this user may not edit.
        if (!world.canEdit(*t, caller->user->id)) {
            return DevAccounts::error(403, QStringLiteral("work_request_not_editable"));
        }
        const TicketForm form(request);
        QStringList keys;
        QJsonValue from;
        QJsonValue to;
        // Sets a field only if the value differs and notes its key. `from` and `to` hold just the
        // latest change, which is why they are used only when a single key changed. An empty value
        // is written as null.
        const auto change = [&](const char* key, QString& field, const QString& value) {
            if (field != value) {
                keys.append(QString::fromLatin1(key));
                from = field.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(field);
                to = value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
                field = value;
            }
        };
        // Only parts that were sent are applied. A blank title is ignored, since a ticket must
        // keep one, whereas a blank description or amount clears the stored text.
        if (form.has("title") && !form.value("title").trimmed().isEmpty()) {
            change("title", t->title, form.value("title").trimmed());
        }
        if (form.has("description")) {
            change("description", t->description, form.value("description").trimmed());
        }
        if (form.has("priority")) {
            change("priority", t->priority, form.value("priority"));
        }
        if (form.has("due_date")) {
            const QDateTime due = ticketDue(form.value("due_date"));
            // Compared as points in time, so the same moment written in another form is no change.
            // A due_date that is sent empty or unreadable clears the stored one.
            if (due != t->dueDate) {
                keys.append(QStringLiteral("due_date"));
                from = t->dueDate.isValid() ? QJsonValue(DevTicketWorld::isoText(t->dueDate))
                                            : QJsonValue(QJsonValue::Null);
                to = due.isValid() ? QJsonValue(DevTicketWorld::isoText(due))
                                   : QJsonValue(QJsonValue::Null);
                t->dueDate = due;
            }
        }
        if (form.has("amount")) {
            change("amount", t->amount, form.value("amount").trimmed());
        }
        keys += ticketApplyAnswers(*t, form.bracketed(QStringLiteral("fields")));
        if (const auto refused = ticketForeignUpload(backend, form, caller->user->id)) {
            return *refused;
        }
        const auto uploads = form.bracketed(QStringLiteral("attachment_ids"));
        if (!uploads.isEmpty()) {
            keys.append(QStringLiteral("attachments"));
            for (const auto& [index, uploadId] : uploads) {
                t->attachments.append(ticketUpload(backend, world, uploadId));
            }
        }
        if (!keys.isEmpty()) {
            // One history entry covers the whole edit. A new title alone records ["title"] with
            // the old and new text; title and priority together record both keys and leave the two
            // values undefined, as one pair cannot describe two changes.
            const bool single = keys.size() == 1;
            world.addHistory(*t, caller->user->id, QStringLiteral("edited"),
                             QDateTime::currentDateTimeUtc(), keys,
                             single ? from : QJsonValue(QJsonValue::Undefined),
                             single ? to : QJsonValue(QJsonValue::Undefined));
        }
        printLine(QStringLiteral("TICKET updated %1 by %2: %3")
                      .arg(ticketLine(*t), caller->user->name,
                           keys.isEmpty() ? QStringLiteral("nothing changed")
                                          : keys.join(QStringLiteral(", "))));
        return ticketReply(200, world, *t, request);
    });

    backend.on("DELETE", one, [&world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        DevTicketWorld::Ticket* t = world.ticket(caller->companyId, request.param("id"));
        if (!t) {
            return ticketNotFound();
        }
        // Deleting follows the same canEdit rule as editing; only the error code differs.
        if (!world.canEdit(*t, caller->user->id)) {
            return DevAccounts::error(403, QStringLiteral("work_request_not_deletable"));
        }
        // The text is taken before the removal because `t` points at the ticket being removed and
        // must not be read afterwards.
        const QString line = ticketLine(*t);
        world.removeTicket(caller->companyId, t->id);
        printLine(QStringLiteral("TICKET deleted %1 by %2").arg(line, caller->user->name));
        return FakeHttpReply::json(200, QJsonObject{{"message", "Work request deleted."}});
    });

    backend.on("POST", one + QStringLiteral("/resubmit"), [&world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        DevTicketWorld::Ticket* t = world.ticket(caller->companyId, request.param("id"));
        if (!t) {
            return ticketNotFound();
        }
        // Stricter than an edit: only the requester may resubmit, whatever canEdit would say, and
        // only while the ticket awaits a revision.
        if (t->requesterId != caller->user->id) {
            return DevAccounts::error(422, QStringLiteral("work_request_not_requester"));
        }
        if (t->status != QLatin1String("awaiting_revision")) {
            return DevAccounts::error(422, QStringLiteral("work_request_not_awaiting_revision"));
        }
        const TicketForm form(request);
        QStringList keys;
        const auto set = [&](const char* key, QString& field, const QString& value) {
            if (field != value) {
                keys.append(QString::fromLatin1(key));
                field = value;
            }
        };
        // A resubmission is taken as the whole form. Description and due date are set even if they
        // were not sent, so leaving them out clears them; a blank title and a missing priority
        // keep what is stored.
        if (!form.value("title").trimmed().isEmpty()) {
            set("title", t->title, form.value("title").trimmed());
        }
        set("description", t->description, form.value("description").trimmed());
        if (form.has("priority")) {
            set("priority", t->priority, form.value("priority"));
        }
        const QDateTime due = ticketDue(form.value("due_date"));
        if (due != t->dueDate) {
            keys.append(QStringLiteral("due_date"));
            t->dueDate = due;
        }
        keys += ticketApplyAnswers(*t, form.bracketed(QStringLiteral("fields")));
        // One time serves both the edit entry and the status change, so the two show as a single
        // event.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (!keys.isEmpty()) {
            world.addHistory(*t, caller->user->id, QStringLiteral("edited"), now, keys);
        }
        // The step that asked for the revision decides again.
        if (DevTicketWorld::Approval* a = world.currentApproval(*t)) {
            // The step itself stays current; only its earlier decision is wiped, so currentStepNo
            // is the same before and after.
            a->verb.clear();
            a->optionLabel.clear();
            a->remark.clear();
            a->actedById.clear();
            a->actedAt = {};
        }
        // Kept before it is overwritten, because addStatusChange is given the earlier values
        // beside a ticket that already holds the new ones. The board status is passed as it
        // stands, since resubmitting does not move the card.
        const QString fromStatus = t->status;
        t->status = QStringLiteral("in_review");
        world.addStatusChange(*t, caller->user->id, t->boardStatus, fromStatus, now);
        printLine(QStringLiteral("TICKET resubmitted %1 by %2: step %3")
                      .arg(ticketLine(*t), caller->user->name)
                      .arg(t->currentStepNo));
        return ticketReply(200, world, *t, request);
    });

    backend.on("POST", one + QStringLiteral("/decide"), [&world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        DevTicketWorld::Ticket* t = world.ticket(caller->companyId, request.param("id"));
        if (!t) {
            return ticketNotFound();
        }
        const TicketForm form(request);
        // Read before decide(), which may move the ticket on. The printed line shows both, as in
        // "at step 1, now step 2", or the status in place of a step once none is left.
        const int step = t->currentStepNo;
        const QString verb = form.value("verb");
        const QString refusal =
            world.decide(*t, caller->user->id, verb, form.value("option"),
                         form.value("remark").trimmed(), form.value("amount").trimmed(),
                         form.bracketed(QStringLiteral("fields")), QDateTime::currentDateTimeUtc());
        if (!refusal.isEmpty()) {
            // Deciding out of turn is a question of permission and gives 403; other refusals
            // concern the request or the state of the ticket and give 422.
            return DevAccounts::error(
                refusal == QLatin1String("work_request_not_your_turn") ? 403 : 422, refusal);
        }
        const QString option = form.value("option");
        printLine(QStringLiteral("TICKET decided %1 by %2: %3%4 at step %5, now %6 (%7)")
                      .arg(ticketLine(*t), caller->user->name, verb,
                           option.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(option))
                      .arg(step)
                      .arg(t->currentStepNo > 0 ? QStringLiteral("step %1").arg(t->currentStepNo)
                                                : t->status,
                           t->boardStatus));
        return ticketReply(200, world, *t, request);
    });

    backend.on("POST", one + QStringLiteral("/status"), [&world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto caller = ticketCaller(world, request, &failure);
        if (!caller) {
            return failure;
        }
        DevTicketWorld::Ticket* t = world.ticket(caller->companyId, request.param("id"));
        if (!t) {
            return ticketNotFound();
        }
        // Saved before the move, as the ticket holds the new board status afterwards and the line
        // prints both. The target is passed on as sent, and move() decides whether it is allowed.
        const QString from = t->boardStatus;
        const QString target = TicketForm(request).value("status");
        const QString refusal =
            world.move(*t, caller->user->id, target, QDateTime::currentDateTimeUtc());
        if (!refusal.isEmpty()) {
            return DevAccounts::error(422, refusal);
        }
        printLine(QStringLiteral("TICKET moved %1 by %2: %3 -> %4")
                      .arg(ticketLine(*t), caller->user->name, from, target));
        return ticketReply(200, world, *t, request);
    });

    // Closing and reopening differ only in the world's method and the printed word, so they share
    // one handler. `word` is captured by value because it ends with each turn of the loop, long
    // before a request arrives.
    for (const char* action : {"close", "reopen-task"}) {
        const QString word = QString::fromLatin1(action);
        backend.on("POST", one + u'/' + word, [&world, word](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            const auto caller = ticketCaller(world, request, &failure);
            if (!caller) {
                return failure;
            }
            DevTicketWorld::Ticket* t = world.ticket(caller->companyId, request.param("id"));
            if (!t) {
                return ticketNotFound();
            }
            const bool closing = word == QLatin1String("close");
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QString refusal = closing ? world.close(*t, caller->user->id, now)
                                            : world.reopenTask(*t, caller->user->id, now);
            if (!refusal.isEmpty()) {
                return DevAccounts::error(422, refusal);
            }
            // The remark goes only into the printed line; neither close() nor reopenTask()
            // receives it.
            const QString remark = TicketForm(request).value("remark");
            printLine(
                QStringLiteral("TICKET %1 %2 by %3%4")
                    .arg(closing ? QStringLiteral("closed") : QStringLiteral("task reopened"),
                         ticketLine(*t), caller->user->name,
                         remark.isEmpty() ? QString() : QStringLiteral(": \"%1\"").arg(remark)));
            return ticketReply(200, world, *t, request);
        });
    }

    // The lookups, after "/work-requests/{id}" so that their fixed paths win.
    backend.on("GET", collection + QStringLiteral("/client-options"),
               [&world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   const auto caller = ticketCaller(world, request, &failure);
                   if (!caller) {
                       return failure;
                   }
                   QJsonArray rows;
                   for (const DevTicketWorld::Option& c : world.clients(caller->companyId)) {
                       rows.append(QJsonObject{{"id", c.id}, {"name", c.name}});
                   }
                   // Added only beside real clients, so a company without any still gets an empty
                   // list.
                   if (!rows.isEmpty()) {
                       // A row the server sends without an id; the form never offers it.
                       rows.append(QJsonObject{{"name", "Unregistered partner"}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });
    backend.on("GET", collection + QStringLiteral("/client-options/{id}/users"),
               [&world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   const auto caller = ticketCaller(world, request, &failure);
                   if (!caller) {
                       return failure;
                   }
                   const QString id = request.param("id");
                   const auto clients = world.clients(caller->companyId);
                   // The id must be among the clients of the caller's company before any users are
                   // looked up, so another company's client gives 404 instead of its people.
                   if (std::none_of(clients.cbegin(), clients.cend(),
                                    [&id](const auto& c) { return c.id == id; })) {
                       return DevAccounts::error(404, QStringLiteral("client_not_found"));
                   }
                   QJsonArray rows;
                   for (const QString& user : world.clientUsers(id)) {
                       rows.append(world.candidateJson(user, devRequestHost(request)));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });
    backend.on("GET", collection + QStringLiteral("/department-options"),
               [&world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   // The caller is needed only for the sign-in and membership check: the
                   // departments are the same for every company.
                   if (!ticketCaller(world, request, &failure)) {
                       return failure;
                   }
                   QJsonArray rows;
                   for (const DevTicketWorld::Option& d : world.departments()) {
                       rows.append(QJsonObject{{"id", d.id}, {"name", d.name}});
                   }
                   // Rows the form skips: no id, an empty id, not an object.
                   rows.append(QJsonObject{{"name", "Former branch"}});
                   rows.append(QJsonObject{{"id", ""}, {"name", "Unnamed team"}});
                   rows.append(QStringLiteral("dep-9"));
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });
    backend.on("GET", collection + QStringLiteral("/assignee-options"),
               [&world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   if (!ticketCaller(world, request, &failure)) {
                       return failure;
                   }
                   const QString department = request.query.queryItemValue("department_id");
                   // Without a department the list is a fixed set of seeded user ids; with one it
                   // is whatever departmentMembers returns for it.
                   const QStringList ids =
                       department.isEmpty()
                           ? QStringList{"1", "101", "102", "104", "105", "106", "107", "108"}
                           : world.departmentMembers(department);
                   QJsonArray rows;
                   for (const QString& id : ids) {
                       rows.append(world.candidateJson(id, devRequestHost(request)));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    // The files of tickets and comments; no token, like a storage link.
    auto* files = new RangedFileServer(&world);
    backend.onDeferred("GET", QStringLiteral("/dev-files/tickets/{id}/{name}"),
                       [files, &world](const FakeHttpRequest& request, FakeHttpResponder* r) {
                           const QString id = request.param("id");
                           // The bytes are handed over at the first request for an id and not
                           // fetched again while the file server has them. The id alone picks the
                           // file, whatever {name} says. An id the world does not know is still
                           // passed to respond(), which has to answer it.
                           if (!files->has(id)) {
                               if (const auto bytes = world.fileBytes(id)) {
                                   files->setContent(id, bytes->first);
                               }
                           }
                           files->respond(request, r, id);
                       });
}
