/*
 * Turns the member import's remote calls and the local reading of the sheet into Results, so that
 * an exception thrown on the way becomes a Failure. Checking and committing an upload differ only
 * in the remote method and the logged call name, so both go through one coroutine. Each coroutine
 * first copies the shared_ptr it needs and does not touch the repository after suspending.
 */
#include "features/contact_book/data/repositories/contact_import_repository_impl.h"

#include "base_repositories/api/remote_call.h"
#include "core/logging/dev_log.h"
#include "features/contact_book/data/datasources/contact_import_remote_datasource.h"
#include "features/contact_book/data/services/member_import_sheet_reader.h"

namespace {

constexpr RemoteCallLog kImportCall{.log = devLoggerOf<ContactImportRepositoryImpl>(),
                                    .refused = nullptr,
                                    .caught = "{call} failed: {message} ({error})"};

} // namespace

ContactImportRepositoryImpl::ContactImportRepositoryImpl(
    std::shared_ptr<ContactImportRemoteDatasource> remote,
    std::shared_ptr<MemberImportSheetReader> reader)
    : remote_(std::move(remote)), reader_(std::move(reader)) {
}

QCoro::Task<Result<QByteArray>> ContactImportRepositoryImpl::downloadTemplate() {
    // The coroutine frame owns this copy, so the data source outlives the wait even if the
    // repository is destroyed meanwhile.
    const std::shared_ptr<ContactImportRemoteDatasource> remote = remote_;
    try {
        QCoro::Task<QByteArray> reading = remote->downloadTemplate();
        QByteArray bytes = co_await reading;
        co_return Success<QByteArray>{std::move(bytes)};
    } catch (...) {
        co_return caughtFailure(kImportCall, QStringLiteral("downloadTemplate"));
    }
}

QCoro::Task<Result<MemberImportCheck>> ContactImportRepositoryImpl::checkImport(QString uploadId) {
    return verdict(std::move(uploadId), false);
}

QCoro::Task<Result<MemberImportCheck>> ContactImportRepositoryImpl::commitImport(QString uploadId) {
    return verdict(std::move(uploadId), true);
}

QCoro::Task<Result<MemberImportCheck>> ContactImportRepositoryImpl::verdict(QString uploadId,
                                                                            bool commit) {
    const std::shared_ptr<ContactImportRemoteDatasource> remote = remote_;
    try {
        // Only the chosen branch runs, so `uploadId` is moved once. The call stands inside the try
        // so that an exception thrown before the wait is caught too.
        QCoro::Task<MemberImportCheckModel> sending =
            commit ? remote->commit(std::move(uploadId)) : remote->check(std::move(uploadId));
        const MemberImportCheckModel model = co_await sending;
        // Whatever verdict the model carries counts as a Success, even one full of errors; only an
        // exception leads to a Failure.
        co_return Success<MemberImportCheck>{model.toEntity()};
    } catch (...) {
        co_return caughtFailure(kImportCall, commit ? QStringLiteral("commitImport")
                                                    : QStringLiteral("checkImport"));
    }
}

QCoro::Task<Result<MemberSheetValues>>
ContactImportRepositoryImpl::readSheetValues(QString filePath) {
    const std::shared_ptr<MemberImportSheetReader> reader = reader_;
    try {
        QCoro::Task<MemberSheetValues> reading = reader->read(std::move(filePath));
        MemberSheetValues values = co_await reading;
        co_return Success<MemberSheetValues>{std::move(values)};
    } catch (...) {
        devLogAs<MemberImportSheetReader>(QStringLiteral("member import sheet read failed"));
        // current_exception() has to be taken inside the handler; outside it the pointer would be
        // null.
        co_return Failure{QStringLiteral("unexpected_error"), std::current_exception()};
    }
}
