#pragma once

#include "core/types/result.h"
#include "features/contact_book/domain/entities/member_import.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// The member import's server side and the local reading of the chosen sheet. Every call
// completes with a Result and never throws.
class ContactImportRepository {
public:
    virtual ~ContactImportRepository() = default;
    virtual QCoro::Task<Result<QByteArray>> downloadTemplate() = 0;
    virtual QCoro::Task<Result<MemberImportCheck>> checkImport(QString uploadId) = 0;
    virtual QCoro::Task<Result<MemberImportCheck>> commitImport(QString uploadId) = 0;
    virtual QCoro::Task<Result<MemberSheetValues>> readSheetValues(QString filePath) = 0;
};
