#pragma once

#include "framework/state/lifetime_guard.h"

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/transient_fault.h"
#include "core/types/result.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/domain/entities/paginated_contacts.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TimeSource;
struct HttpResponse;

// The contact book's REST calls: the three paged lists and every change of a contact. Each
// completes with a Result and never throws; a caught error (a row of the wrong shape among
// them, which fails the whole reply) carries ExceptionHandler's message, a refused status the
// call's failure key.
class ContactBookRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "ContactBookRemoteDatasource";
    static constexpr char contactsPath[] = "/contacts";
    static constexpr char archivedPath[] = "/contacts/archived";
    static constexpr char memberBookPath[] = "/company/member-book";

    static constexpr char fetchContactsFailed[] = "failed_to_fetch_contacts";
    static constexpr char fetchArchivedFailed[] = "failed_to_fetch_archived_contacts";
    static constexpr char fetchMembersFailed[] = "failed_to_fetch_company_members";
    static constexpr char createFailed[] = "failed_to_create_contact";
    static constexpr char updateFailed[] = "failed_to_update_contact";
    static constexpr char archiveFailed[] = "failed_to_archive_the_contact";
    static constexpr char restoreFailed[] = "failed_to_restore_the_contact";
    static constexpr const char* chatFailed = ContactBookRepository::chatFailedKey;
    static constexpr char resendFailed[] = "failed_to_resend_the_invitation";

    // `time` and `draw` pace the create's retries while a business card upload settles.
    ContactBookRemoteDatasource(BaseAPIService& service, TimeSource& time,
                                RandomDraw draw = defaultRandomDraw());

    QCoro::Task<Result<PaginatedContacts>> getContacts(int page, QString search, int perPage);
    QCoro::Task<Result<PaginatedContacts>> getArchivedContacts(int page, QString search,
                                                               int perPage);
    QCoro::Task<Result<PaginatedContacts>> getCompanyMembers(int page, QString search, int perPage);

    // A multipart form; sent again while the server answers "upload_not_completed" (at most
    // three times more).
    QCoro::Task<Result<Contact>> createContact(ContactFields fields);
    // A JSON object; empty texts where create leaves a field out.
    QCoro::Task<Result<Contact>> updateContact(QString id, ContactFields fields);
    QCoro::Task<Result<std::optional<Contact>>> archiveContact(QString id);
    QCoro::Task<Result<std::optional<Contact>>> unarchiveContact(QString id);
    QCoro::Task<Result<Contact>> inviteChat(QString id);
    QCoro::Task<Result<Contact>> resendInvite(QString id);
    QCoro::Task<Result<Contact>> startCompanyMemberChat(QString userId);

private:
    using RowReader = std::function<Contact(const QJsonObject&)>;

    QCoro::Task<Result<PaginatedContacts>> getPage(QString path, const char* failureKey,
                                                   QString label, RowReader readRow, int page,
                                                   QString search, int perPage);
    QCoro::Task<Result<Contact>> createContactOnce(ContactFields fields);
    QCoro::Task<Result<std::optional<Contact>>> postArchive(QString path, QString verb, QString id,
                                                            const char* failureKey);

    TimeSource& time_;
    RandomDraw draw_;
    LifetimeGuard lifetime_;
};
