#include "features/company/presentation/company_logo/company_logo_uploader.h"

#include "core/logging/dev_log.h"

const Provider<std::shared_ptr<CompanyLogoUploader>> companyLogoUploaderProvider(
    [](Ref&) { return std::make_shared<UnavailableCompanyLogoUploader>(); },
    {.name = "companyLogoUploader"});

QCoro::Task<Result<QString>> UnavailableCompanyLogoUploader::upload(QString) {
    devLog(QStringLiteral("company_profile upload refused - no upload service"),
           QStringLiteral("CompanyLogoUploader"));
    co_return Failure{QString::fromLatin1(kMessage)};
}
