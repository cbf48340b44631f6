#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/page_meta.h"
#include "core/types/result.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/domain/entities/contact_record.h"

#include <QList>

#include <QCoroTask>
#include <QString>

// One page of the company member book.
struct CompanyMemberBookPage {
    QList<Contact> members;
    PageMeta meta;
};

// The contact book's calls. Nothing here throws.
class ContactBookRepository : public BaseAPIRepo {
public:
    static constexpr char chatFailedKey[] = "failed_to_start_the_chat";

    static constexpr int memberBookPageSize = 20;

    using BaseAPIRepo::BaseAPIRepo;

    // GET "/company/member-book": page `page` (from 1) of 20 members, searched when `search`
    // is not empty. Rows that are not objects are skipped.
    QCoro::Task<Result<CompanyMemberBookPage>> getCompanyMemberBook(int page, QString search);
    // A member-book row as a contact.
    static Contact contactFromJson(const QJsonObject& row);

    // POST "/company/member-book/<id>/chat": status 200 or 201 with a "data" object gives
    // that member, its `slug` the personal chat's; any other reply "failed_to_start_the_chat";
    // errors (a bad id among them, sent nowhere) ExceptionHandler's message.
    QCoro::Task<Result<ContactRecord>> startCompanyMemberChat(QString memberId);
};
