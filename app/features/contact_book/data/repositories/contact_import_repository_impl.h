/*
 * Declares the repository for importing members from a sheet, which joins a remote data source for
 * the template and the verdicts with a local reader for the cell values.
 */
#pragma once

#include "features/contact_book/domain/repositories/contact_import_repository.h"

#include <memory>

class ContactImportRemoteDatasource;
class MemberImportSheetReader;

class ContactImportRepositoryImpl final : public ContactImportRepository {
public:
    static constexpr char logName[] = "ContactImportRepositoryImpl";

    ContactImportRepositoryImpl(std::shared_ptr<ContactImportRemoteDatasource> remote,
                                std::shared_ptr<MemberImportSheetReader> reader);

    QCoro::Task<Result<QByteArray>> downloadTemplate() override;
    QCoro::Task<Result<MemberImportCheck>> checkImport(QString uploadId) override;
    QCoro::Task<Result<MemberImportCheck>> commitImport(QString uploadId) override;
    QCoro::Task<Result<MemberSheetValues>> readSheetValues(QString filePath) override;

private:
    /* Shared body of checkImport (`commit` false) and commitImport (`commit` true); the flag also
       picks the call name for the log. */
    QCoro::Task<Result<MemberImportCheck>> verdict(QString uploadId, bool commit);

    std::shared_ptr<ContactImportRemoteDatasource> remote_;
    std::shared_ptr<MemberImportSheetReader> reader_;
};
