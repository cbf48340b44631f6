/*
 * Adapts the general upload probe to the interface the logo notifier uses. The provider builds the
 * uploader around the probe, and upload runs it with the company profile type, then reduces the
 * uploaded file to its id.
 */
#include "features/company/presentation/company_logo/company_logo_uploader.h"

#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/state/ref.h"

const Provider<std::shared_ptr<CompanyLogoUploader>> companyLogoUploaderProvider(
    [](Ref& ref) -> std::shared_ptr<CompanyLogoUploader> {
        return std::make_shared<ProbeCompanyLogoUploader>(ref.read(tolvikUploadProbeProvider));
    },
    {.name = "companyLogoUploader"});

ProbeCompanyLogoUploader::ProbeCompanyLogoUploader(std::shared_ptr<TolvikUploadProbe> probe)
    : probe_(std::move(probe)) {
}

QCoro::Task<Result<QString>> ProbeCompanyLogoUploader::upload(QString path) {
    // The local copy keeps the probe alive until the upload ends, even if this uploader is
    // destroyed first.
    const std::shared_ptr<TolvikUploadProbe> probe = probe_;
    auto run = probe->run(path, FileUploadType::companyProfile);
    const Result<UploadedFile> uploaded = co_await std::move(run);
    if (const Failure* failure = uploaded.failure()) {
        // Passed on unchanged, since the notifier puts this message into its state as the error.
        co_return *failure;
    }
    co_return Success<QString>{uploaded.success()->data.id};
}
