#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/contact_book/data/models/member_import_check_model.h"

#include <QByteArray>
#include <QCoroTask>

// "/company/member-import": the template, the check and the import of an uploaded sheet.
// Every call throws what the client raised; the repository turns it into a message.
class ContactImportRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "ContactImportRemoteDatasource";

    using BaseAPIRepo::BaseAPIRepo;

    // The template workbook; a refusal's JSON body is readable by the error handler.
    QCoro::Task<QByteArray> downloadTemplate();
    QCoro::Task<MemberImportCheckModel> check(QString uploadId);
    QCoro::Task<MemberImportCheckModel> commit(QString uploadId);

private:
    QCoro::Task<MemberImportCheckModel> send(QString path, QString uploadId);
};
