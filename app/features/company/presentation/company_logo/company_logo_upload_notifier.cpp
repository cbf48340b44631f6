/*
 * Carries a logo replacement through a chain of awaits: pickAndUpload holds the running flag
 * around run, which picks the file; uploadAndLink sends and links it; applyUpdatedLogo brings the
 * new address into the session. Progress and failures go out through setState, while the returned
 * bool only tells whether the logo was replaced. The notifier can be disposed while a request
 * runs, so each method takes a lifetime token before its first await and touches members or ref()
 * afterwards only if the token still holds.
 */
#include "features/company/presentation/company_logo/company_logo_upload_notifier.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/data/company_repository.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/company_list/company_list_page_providers.h"
#include "features/company/presentation/company_logo/company_logo_uploader.h"
#include "features/company/presentation/company_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

namespace {
const QString kCompanyLogoUploadNotifierLogName = QStringLiteral("CompanyLogoUploadNotifier");
}

const NotifierProvider<CompanyLogoUploadNotifier>
    companyLogoUploadProvider({.name = "companyLogoUpload", .autoDispose = true});

CompanyLogoUploadNotifier::CompanyLogoUploadNotifier() = default;

CompanyLogoUploadNotifier::~CompanyLogoUploadNotifier() = default;

CompanyLogoUploadState CompanyLogoUploadNotifier::build(Ref& ref) {
    // Watched, so a replaced dependency runs build again and reassigns these members, possibly
    // while a run is waiting. The methods therefore work on local copies.
    repository_ = ref.watch(companyRepositoryProvider);
    pickImages_ = ref.watch(pickGalleryImagesUseCaseProvider);
    uploader_ = ref.watch(companyLogoUploaderProvider);
    return {};
}

QCoro::Task<bool> CompanyLogoUploadNotifier::pickAndUpload(QString pickFailureMessage) {
    if (running_) {
        co_return false;
    }
    const LifetimeToken alive = guard();
    // Set before the first await, so a second call made while the gallery is open already gets
    // false.
    running_ = true;
    try {
        auto task = run(std::move(pickFailureMessage));
        const bool replaced = co_await std::move(task);
        if (alive) {
            running_ = false;
        }
        co_return replaced;
    } catch (...) {
        // The flag has to be cleared on this way out too, or later calls would be refused for as
        // long as the notifier lives.
        if (alive) {
            running_ = false;
        }
        throw;
    }
}

QCoro::Task<bool> CompanyLogoUploadNotifier::run(QString pickFailureMessage) {
    const LifetimeToken alive = guard();
    const std::optional<Company> company = ref().read(currentCompanyProvider);
    if (!company || !company->id || company->id->isEmpty()) {
        devLog(QStringLiteral("pickAndUpload skipped — no active company"),
               kCompanyLogoUploadNotifierLogName);
        co_return false;
    }
    // Fixed before the gallery opens: if the user switches company meanwhile, the upload still
    // goes to the company the run started with.
    const QString companyId = *company->id;

    // The local shared_ptr keeps the use case alive across the await, even if build replaces the
    // member.
    const std::shared_ptr<PickGalleryImagesUseCase> pickImages = pickImages_;
    auto pick = pickImages->call();
    const Result<QList<PickedFile>> picked = co_await std::move(pick);
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = picked.failure()) {
        devLog(QStringLiteral("pickAndUpload: gallery pick failed - ") + failure->message,
               kCompanyLogoUploadNotifierLogName);
        // The caller's translated text goes into the state; the failure's own message is only
        // logged.
        setState({.isUploading = false, .error = pickFailureMessage});
        co_return false;
    }
    const QList<PickedFile>& files = picked.success()->data;
    // An empty list is a cancelled pick, not a failure, and leaves the state as it was.
    if (files.isEmpty()) {
        co_return false;
    }
    const QString path = files.first().path;
    // A fresh state, so an error from an earlier run is cleared as the picked picture appears.
    setState({.isUploading = true, .localPath = path});
    auto upload = uploadAndLink(companyId, path);
    const bool replaced = co_await std::move(upload);
    co_return replaced;
}

QCoro::Task<bool> CompanyLogoUploadNotifier::uploadAndLink(QString companyId, QString path) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CompanyLogoUploader> uploader = uploader_;
    const std::shared_ptr<CompanyRepository> repository = repository_;

    auto upload = uploader->upload(path);
    const Result<QString> uploaded = co_await std::move(upload);
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = uploaded.failure()) {
        devLog(QStringLiteral("pickAndUpload: tolvik upload failed - ") + failure->message,
               kCompanyLogoUploadNotifierLogName);
        // Leaving out localPath drops the preview, and the picker goes back to the stored logo. A
        // failed link below does the same.
        setState({.isUploading = false, .error = failure->message});
        co_return false;
    }

    // The upload alone does not change the company; this second request attaches the file by its
    // upload id.
    auto link =
        repository->updateCompany(companyId, CompanyUpdate{.uploadId = uploaded.success()->data});
    const Result<Company> linked = co_await std::move(link);
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = linked.failure()) {
        devLog(QStringLiteral("pickAndUpload: link upload_id failed - ") + failure->message,
               kCompanyLogoUploadNotifierLogName);
        setState({.isUploading = false, .error = failure->message});
        co_return false;
    }

    // isUploading stays true during this step, which may fetch the list again. Its outcome does
    // not affect the result, since the server has already accepted the link.
    auto apply = applyUpdatedLogo(companyId, linked.success()->data.profile);
    co_await std::move(apply);
    if (!alive) {
        co_return false;
    }
    // Keeping the path leaves the picked picture on show after the upload instead of switching
    // back to the avatar.
    setState({.isUploading = false, .localPath = path});
    co_return true;
}

// Finds the new address in two steps: the one echoed by the update if it is not empty, otherwise
// the one in a newly fetched company list.
QCoro::Task<void> CompanyLogoUploadNotifier::applyUpdatedLogo(QString companyId,
                                                              std::optional<QString> profile) {
    const LifetimeToken alive = guard();
    ProviderContainer& container = ref().container();
    // Both lists may still hold the old address, so they are invalidated first, whether or not an
    // address is found below.
    container.invalidate(companyListProvider);
    container.invalidate(filteredCompanyListProvider);

    // An empty address counts as absent, so that it too leads to the fetch.
    if (profile && profile->isEmpty()) {
        profile.reset();
    }
    if (!profile) {
        const std::shared_ptr<CompanyRepository> repository = repository_;
        auto fetch = repository->getCompanies();
        const Result<QList<Company>> companies = co_await std::move(fetch);
        if (!alive) {
            co_return;
        }
        // Only logged: the logo is linked by now, and just the address for the session is lacking.
        if (const Failure* failure = companies.failure()) {
            devLog(QStringLiteral("pickAndUpload: /company/list refetch for profile failed - ") +
                       failure->message,
                   kCompanyLogoUploadNotifierLogName);
        } else {
            for (const Company& listed : companies.success()->data) {
                if (listed.id == companyId) {
                    profile = listed.profile;
                    break;
                }
            }
        }
    }

    // Read again after the await, because the current company may have changed: when an upload for
    // company A ends after a switch to B, B must not receive A's logo.
    const std::optional<Company> current = ref().read(currentCompanyProvider);
    if (current && current->id == companyId && profile && !profile->isEmpty()) {
        ref().read(sessionProvider).updateCurrentCompany(current->copyWith({.profile = profile}));
        co_return;
    }
    devLog(QStringLiteral("pickAndUpload: no profile url resolved (echo + list both empty); "
                          "header not refreshed in place"),
           kCompanyLogoUploadNotifierLogName);
}
