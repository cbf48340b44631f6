/*
 * Sends the contact book's requests and turns the replies into contacts. Each method prepares two
 * functions, one that sends the request and one that reads the reply, and gives them to remoteCall
 * with a log name, a status check and a failure key; the outcome comes back as a Result. The three
 * lists share getPage, and archiving and restoring share postArchive. Creating a contact is the
 * one call wrapped in a retry, with createContactOnce as the single attempt.
 */
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "features/contact_book/data/models/contact_model.h"
#include "features/contact_book/domain/entities/contact_phone_normalizer.h"
#include "utils/common/ordered_json_object.h"

#include <QJsonArray>
#include <QVariantMap>

namespace {

// A call is named by the start of its log line ("READ contacts", "CREATE contact"); lines carry
// ids, statuses, slugs and names, never a phone number or an e-mail address.
constexpr RemoteCallLog kContactCall{.log = devLoggerOf<ContactBookRemoteDatasource>(),
                                     .refused = "{call} failed: {message}",
                                     .caught = "{call} failed: {message}",
                                     .caughtDetail = "{error}\n{trace}"};
// The same logger serves remoteCall and the success lines written by the readers below, so both
// end up under one name.
constexpr DevLogger kContactLog = kContactCall.log;

// The `data` object of a reply; a reply without one is a reading error.
QJsonObject dataObject(const HttpResponse& response) {
    // A body that is not an object becomes an empty object in toObject(), so it ends in the same
    // error as an object without the key.
    const std::optional<QJsonObject> data =
        json_fields::strictObject(response.data.toObject(), QStringLiteral("data"));
    if (!data) {
        throw JsonShapeError("the reply carries no \"data\" object");
    }
    return *data;
}

// The `data` object when the reply has one, for the calls that refuse a reply without it.
std::optional<QJsonObject> optionalData(const HttpResponse& response) {
    // A missing key gives an undefined value, so a missing, null or array "data" all come back as
    // no object. Unlike dataObject this does not throw, which leaves the decision to the caller.
    const QJsonValue data = response.data.toObject().value(QLatin1String("data"));
    return data.isObject() ? std::optional<QJsonObject>(data.toObject()) : std::nullopt;
}

// For log lines: a contact without a conversation is written as the word null.
QString slugText(const Contact& contact) {
    return contact.conversationSlug.value_or(QStringLiteral("null"));
}

// Keeps the order and any duplicates but drops the numbers that cannot be normalized, so the
// result may be shorter than the input: of three phones with an unreadable second one, the first
// and third remain.
QStringList normalizedPhones(const QStringList& phones) {
    QStringList numbers;
    for (const QString& phone : phones) {
        if (const std::optional<QString> number = ContactPhoneNormalizer::normalize(phone)) {
            numbers.append(*number);
        }
    }
    return numbers;
}

} // namespace

// The time source and the random draw serve the retry in createContact; the other calls do not use
// them.
ContactBookRemoteDatasource::ContactBookRemoteDatasource(BaseAPIService& service, TimeSource& time,
                                                         RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

// Reads one page of any of the three lists. The path, failure key, log label and row reader are
// what sets the lists apart; the query, the row loop and the page data are common to them.
QCoro::Task<Result<PaginatedContacts>>
ContactBookRemoteDatasource::getPage(QString path, const char* failureKey, QString label,
                                     RowReader readRow, int page, QString search, int perPage) {
    QVariantMap query{{QStringLiteral("page"), page}, {QStringLiteral("per_page"), perPage}};
    // An empty search leaves the parameter out altogether. Page 2 with 20 rows and the search
    // "ann" sends page=2, per_page=20 and search=ann; without a search just the first two are
    // sent.
    if (!search.isEmpty()) {
        query.insert(QStringLiteral("search"), search);
    }
    // The request is wrapped in a function so that remoteCall decides when it is sent. The path
    // and the query are captured by value, as the call may outlast this scope's arguments.
    RemoteSend send = [this, path, query] { return get(path, query); };
    RemoteRead<PaginatedContacts> read = [label, readRow, page,
                                          perPage](const HttpResponse& response) {
        const QJsonObject body = response.data.toObject();
        // When no array is found the loop runs over an empty one, and the result is a page without
        // rows.
        const std::optional<QJsonArray> rows =
            json_fields::strictArray(body, QStringLiteral("data"));
        PaginatedContacts result;
        for (const QJsonValue& row : rows.value_or(QJsonArray())) {
            // A row of another type is reported under the path data[] and not quietly skipped.
            if (!row.isObject()) {
                json_fields::wrongType(QStringLiteral("data[]"), "an object");
            }
            result.data.append(readRow(row.toObject()));
        }
        // Has to follow the loop, because it is given the number of rows that were read, next to
        // the page and page size that were asked for.
        result.meta = PageMeta::from(response.data, perPage, page, result.data.size());
        kContactLog(QStringLiteral("READ %1: %2 (page %3/%4)")
                        .arg(label)
                        .arg(result.data.size())
                        .arg(result.meta.currentPage)
                        .arg(result.meta.lastPage));
        return result;
    };
    // Reading a list accepts just the plain OK status; the calls below that change something
    // accept further ones.
    QCoro::Task<Result<PaginatedContacts>> call =
        remoteCall<PaginatedContacts>(kContactCall, QStringLiteral("READ ") + label,
                                      std::move(send), statusOk, failureKey, std::move(read));
    Result<PaginatedContacts> result = co_await call;
    co_return result;
}

// Rows are taken as ContactModel reads them, without the change that the archived list makes.
QCoro::Task<Result<PaginatedContacts>>
ContactBookRemoteDatasource::getContacts(int page, QString search, int perPage) {
    QCoro::Task<Result<PaginatedContacts>> reading =
        getPage(QString::fromLatin1(contactsPath), fetchContactsFailed, QStringLiteral("contacts"),
                &ContactModel::fromJson, page, std::move(search), perPage);
    Result<PaginatedContacts> result = co_await reading;
    co_return result;
}

QCoro::Task<Result<PaginatedContacts>>
ContactBookRemoteDatasource::getArchivedContacts(int page, QString search, int perPage) {
    // The archived list is shown as external people, whatever the server says.
    RowReader archived = [](const QJsonObject& row) {
        return ContactModel::fromJson(row).copyWith(true);
    };
    // The reader wraps ContactModel's, so an archived row is parsed like any other and marked as
    // external afterwards.
    QCoro::Task<Result<PaginatedContacts>> reading = getPage(
        QString::fromLatin1(archivedPath), fetchArchivedFailed, QStringLiteral("archived contacts"),
        std::move(archived), page, std::move(search), perPage);
    Result<PaginatedContacts> result = co_await reading;
    co_return result;
}

// Member rows have a reader of their own but end up as the same Contact type, so callers can treat
// all three lists alike.
QCoro::Task<Result<PaginatedContacts>>
ContactBookRemoteDatasource::getCompanyMembers(int page, QString search, int perPage) {
    QCoro::Task<Result<PaginatedContacts>> reading = getPage(
        QString::fromLatin1(memberBookPath), fetchMembersFailed, QStringLiteral("company members"),
        &CompanyMemberContactModel::fromJson, page, std::move(search), perPage);
    Result<PaginatedContacts> result = co_await reading;
    co_return result;
}

// Repeats createContactOnce under the rules of retryWhileUploadSettling. The fields are captured
// by value, so each attempt builds its form from the same input.
QCoro::Task<Result<Contact>> ContactBookRemoteDatasource::createContact(ContactFields fields) {
    // A retry runs after a wait: it is sent only while the source is still there.
    std::function<QCoro::Task<Result<Contact>>()> attempt = [this, alive = lifetime_.token(),
                                                             fields] {
        // The token is tested before the member call, since `this` may no longer be valid when a
        // later attempt starts. If the source is gone, the attempt ends with the general error
        // text and sends nothing.
        return alive ? createContactOnce(fields)
                     : retryOfAGoneSource<Contact>(
                           QString::fromLatin1(ExceptionHandler::somethingWentWrong));
    };
    QCoro::Task<Result<Contact>> retried = retryWhileUploadSettling<Contact>(
        std::move(attempt), QString::fromLatin1(contactsPath), time_, draw_);
    Result<Contact> result = co_await retried;
    co_return result;
}

// One attempt at the creation. Optional fields without a value are left out of the form, whereas
// updateContact sends them as empty strings.
QCoro::Task<Result<Contact>> ContactBookRemoteDatasource::createContactOnce(ContactFields fields) {
    RemoteSend send = [this, fields] {
        HttpFormData form;
        form.addField(QStringLiteral("name"), fields.name);
        // The number is sent in its normalized form; one that cannot be normalized is left out of
        // the form.
        if (const std::optional<QString> phone = ContactPhoneNormalizer::normalize(fields.phone)) {
            form.addField(QStringLiteral("phone"), *phone);
        }
        // Tests for presence and not for content, so a social id that is present but empty is
        // still sent.
        if (fields.socialId) {
            form.addField(QStringLiteral("username"), *fields.socialId);
        }
        // Spaces around the address are removed, and an address of spaces alone counts as none.
        if (!fields.email.trimmed().isEmpty()) {
            form.addField(QStringLiteral("email"), fields.email.trimmed());
        }
        if (fields.companyName) {
            form.addField(QStringLiteral("company_name"), *fields.companyName);
        }
        // Name, postcode and the sharing flag have no condition and are in every form, even when
        // the text is empty.
        form.addField(QStringLiteral("postcode"), fields.postcode);
        if (fields.address) {
            form.addField(QStringLiteral("address"), *fields.address);
        }
        // Form fields carry text, so the flag goes out as 1 or 0; the JSON body of updateContact
        // carries a real boolean.
        form.addField(QStringLiteral("shared_with_company"),
                      fields.shareWithCompany ? QStringLiteral("1") : QStringLiteral("0"));
        // Normalizing comes before numbering, so the indexes have no gaps: if the second of three
        // phones is dropped, the other two become channels[0] and channels[1].
        const QStringList phones = normalizedPhones(fields.secondaryPhones);
        for (qsizetype i = 0; i < phones.size(); ++i) {
            form.addField(QStringLiteral("channels[%1][type]").arg(i), QStringLiteral("phone"));
            form.addField(QStringLiteral("channels[%1][value]").arg(i), phones[i]);
        }
        return post(QString::fromLatin1(contactsPath), form);
    };
    RemoteRead<Contact> read = [](const HttpResponse& response) {
        // A reply without a "data" object throws here, so an accepted status alone does not make a
        // contact.
        Contact contact = ContactModel::fromJson(dataObject(response));
        // Both values go into one arg() call, so a name that itself contains a marker such as %1
        // is not filled in a second time.
        kContactLog(QStringLiteral("CREATE contact id=%1 name=%2").arg(contact.id, contact.name));
        return contact;
    };
    QCoro::Task<Result<Contact>> call =
        remoteCall<Contact>(kContactCall, QStringLiteral("CREATE contact"), std::move(send),
                            statusOkOrCreated, createFailed, std::move(read));
    Result<Contact> result = co_await call;
    co_return result;
}

// Sends the full set of fields each time and not just the changed ones, so the caller must fill in
// the values that are to stay.
QCoro::Task<Result<Contact>> ContactBookRemoteDatasource::updateContact(QString id,
                                                                        ContactFields fields) {
    RemoteSend send = [this, id, fields] {
        // The list goes into the body even when it is empty, so the "channels" key is present in
        // every update.
        QList<OrderedJsonObject> channels;
        for (const QString& phone : normalizedPhones(fields.secondaryPhones)) {
            channels.append(OrderedJsonObject()
                                .insert(QStringLiteral("type"), QStringLiteral("phone"))
                                .insert(QStringLiteral("value"), phone));
        }
        // Every key is written whatever its value: without a social id the body holds "username"
        // with an empty string, not a missing key.
        OrderedJsonObject body;
        body.insert(QStringLiteral("name"), fields.name)
            .insert(QStringLiteral("phone"),
                    ContactPhoneNormalizer::normalize(fields.phone).value_or(QString()))
            .insert(QStringLiteral("channels"), channels)
            .insert(QStringLiteral("username"), fields.socialId.value_or(QString()))
            .insert(QStringLiteral("email"), fields.email)
            .insert(QStringLiteral("company_name"), fields.companyName.value_or(QString()))
            .insert(QStringLiteral("postcode"), fields.postcode)
            .insert(QStringLiteral("address"), fields.address.value_or(QString()))
            .insert(QStringLiteral("shared_with_company"), fields.shareWithCompany);
        // The update is a POST to the contact's own path. The body is serialized here, so its
        // content type has to be named as well.
        return post(ApiConstants::contactDetail(id),
                    HttpBody::fromBytes(body.toJsonBytes(), "application/json"));
    };
    // The returned contact is built from the server's reply and not from the fields that were
    // sent.
    RemoteRead<Contact> read = [](const HttpResponse& response) {
        Contact contact = ContactModel::fromJson(dataObject(response));
        kContactLog(QStringLiteral("UPDATE contact id=%1 name=%2").arg(contact.id, contact.name));
        return contact;
    };
    QCoro::Task<Result<Contact>> call =
        remoteCall<Contact>(kContactCall, QStringLiteral("UPDATE contact"), std::move(send),
                            statusOkOrCreated, updateFailed, std::move(read));
    Result<Contact> result = co_await call;
    co_return result;
}

// Shared by archiving and restoring, which differ in path, log verb and failure key. Success may
// come without a contact, so callers must tell a failed Result from a successful one that holds an
// empty optional.
QCoro::Task<Result<std::optional<Contact>>>
ContactBookRemoteDatasource::postArchive(QString path, QString verb, QString id,
                                         const char* failureKey) {
    RemoteSend send = [this, path] { return post(path); };
    RemoteRead<std::optional<Contact>> read = [verb, id](const HttpResponse& response) {
        // A reply without content has no "data" object; it counts as a success and gives an empty
        // optional.
        const std::optional<QJsonObject> data = optionalData(response);
        std::optional<Contact> contact;
        if (data) {
            // The contact gets the same mark as a row of the archived list, whichever of the two
            // calls was made.
            contact = ContactModel::fromJson(*data).copyWith(true);
        }
        // Logs the id that was asked for, because the reply may hold no contact to take one from.
        kContactLog(verb + QStringLiteral(" contact id=") + id);
        return contact;
    };
    // These are the calls here that also accept a status without content, to match the empty
    // optional above.
    QCoro::Task<Result<std::optional<Contact>>> request = remoteCall<std::optional<Contact>>(
        kContactCall, verb + QStringLiteral(" contact"), std::move(send),
        statusOkCreatedOrNoContent, failureKey, std::move(read));
    Result<std::optional<Contact>> result = co_await request;
    co_return result;
}

QCoro::Task<Result<std::optional<Contact>>>
ContactBookRemoteDatasource::archiveContact(QString id) {
    QCoro::Task<Result<std::optional<Contact>>> request =
        postArchive(ApiConstants::contactArchive(id), QStringLiteral("ARCHIVE"), id, archiveFailed);
    Result<std::optional<Contact>> result = co_await request;
    co_return result;
}

// The mirror of archiveContact: the reply is read the same way, but a failure is reported under
// the restore key.
QCoro::Task<Result<std::optional<Contact>>>
ContactBookRemoteDatasource::unarchiveContact(QString id) {
    QCoro::Task<Result<std::optional<Contact>>> request = postArchive(
        ApiConstants::contactUnarchive(id), QStringLiteral("UNARCHIVE"), id, restoreFailed);
    Result<std::optional<Contact>> result = co_await request;
    co_return result;
}

// Needs the contact's id. The reply carries the contact as it is after the invitation, and the
// caller gets its new status and conversation slug from there.
QCoro::Task<Result<Contact>> ContactBookRemoteDatasource::inviteChat(QString id) {
    RemoteSend send = [this, id] { return post(ApiConstants::contactInviteChat(id)); };
    RemoteRead<Contact> read = [id](const HttpResponse& response) {
        // A missing "data" object is a reading error here, while resendInvite and
        // startCompanyMemberChat turn it into a refusal with their own failure key.
        Contact contact = ContactModel::fromJson(dataObject(response));
        // The slug is logged as null as long as the contact has no conversation.
        kContactLog(QStringLiteral("INVITE-CHAT contact id=%1 -> status=%2 slug=%3")
                        .arg(id, contact_status::logName(contact.status), slugText(contact)));
        return contact;
    };
    QCoro::Task<Result<Contact>> call =
        remoteCall<Contact>(kContactCall, QStringLiteral("INVITE-CHAT contact"), std::move(send),
                            statusOkOrCreated, chatFailed, std::move(read));
    Result<Contact> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Contact>> ContactBookRemoteDatasource::resendInvite(QString id) {
    RemoteSend send = [this, id] { return post(ApiConstants::contactInviteChatResend(id)); };
    RemoteRead<Contact> read = [id](const HttpResponse& response) {
        const std::optional<QJsonObject> data = optionalData(response);
        if (!data) {
            // Carries the same key that is given to remoteCall below, so an accepted status
            // without a contact is reported under the same failure as a refused request.
            throw RefusedReply{QString::fromLatin1(resendFailed)};
        }
        Contact contact = ContactModel::fromJson(*data);
        kContactLog(QStringLiteral("RESEND-INVITE contact id=%1 -> status=%2")
                        .arg(id, contact_status::logName(contact.status)));
        return contact;
    };
    QCoro::Task<Result<Contact>> call =
        remoteCall<Contact>(kContactCall, QStringLiteral("RESEND-INVITE contact"), std::move(send),
                            statusOkOrCreated, resendFailed, std::move(read));
    Result<Contact> result = co_await call;
    co_return result;
}

// Takes the id of a user and not of a contact. The reply describes a company member, so it goes
// through the member reader, as in getCompanyMembers.
QCoro::Task<Result<Contact>> ContactBookRemoteDatasource::startCompanyMemberChat(QString userId) {
    RemoteSend send = [this, userId] { return post(ApiConstants::companyMemberChat(userId)); };
    RemoteRead<Contact> read = [userId](const HttpResponse& response) {
        const std::optional<QJsonObject> data = optionalData(response);
        if (!data) {
            // Without the member there is no conversation slug to open, so the reply is treated as
            // a failed chat start.
            throw RefusedReply{QString::fromLatin1(chatFailed)};
        }
        Contact member = CompanyMemberContactModel::fromJson(*data);
        kContactLog(QStringLiteral("MEMBER-CHAT user=%1 -> status=%2 slug=%3")
                        .arg(userId, contact_status::logName(member.status), slugText(member)));
        return member;
    };
    // The user id is part of the call's name, so a failure line shows it too; the other calls log
    // their ids on success.
    QCoro::Task<Result<Contact>> call =
        remoteCall<Contact>(kContactCall, QStringLiteral("MEMBER-CHAT user=") + userId,
                            std::move(send), statusOkOrCreated, chatFailed, std::move(read));
    Result<Contact> result = co_await call;
    co_return result;
}
