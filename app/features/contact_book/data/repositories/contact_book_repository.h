#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/contact_book/domain/entities/contact_record.h"

#include <QCoroTask>
#include <QString>

// The contact book's calls. Nothing here throws.
class ContactBookRepository : public BaseAPIRepo {
public:
    static constexpr char chatFailedKey[] = "failed_to_start_the_chat";

    using BaseAPIRepo::BaseAPIRepo;

    // POST "/company/member-book/<id>/chat": status 200 or 201 with a "data" object gives
    // that member, its `slug` the personal chat's; any other reply "failed_to_start_the_chat";
    // errors (a bad id among them, sent nowhere) ExceptionHandler's message.
    QCoro::Task<Result<ContactRecord>> startCompanyMemberChat(QString memberId);
};
