#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class CompanyLogoUploader;
class CompanyRepository;
class PickGalleryImagesUseCase;

struct CompanyLogoUploadState {
    bool isUploading = false;
    // The picked picture, shown as the logo from the moment it is picked.
    std::optional<QString> localPath;
    std::optional<QString> error;

    bool operator==(const CompanyLogoUploadState&) const = default;
};

// Replaces the current company's logo: pick a picture, upload it, link the upload to the
// company and give the session's current company the new address. One run at a time.
class CompanyLogoUploadNotifier : public Notifier<CompanyLogoUploadState> {
public:
    CompanyLogoUploadNotifier();
    ~CompanyLogoUploadNotifier() override;

    // True when the logo was replaced. Failures end in the state's error, never a throw.
    QCoro::Task<bool> pickAndUpload(QString pickFailureMessage);
    bool isRunning() const { return running_; }

protected:
    CompanyLogoUploadState build(Ref& ref) override;

private:
    QCoro::Task<bool> run(QString pickFailureMessage);
    QCoro::Task<bool> uploadAndLink(QString companyId, QString path);
    QCoro::Task<void> applyUpdatedLogo(QString companyId, std::optional<QString> profile);

    std::shared_ptr<CompanyRepository> repository_;
    std::shared_ptr<PickGalleryImagesUseCase> pickImages_;
    std::shared_ptr<CompanyLogoUploader> uploader_;
    bool running_ = false;
};

// Auto-dispose: the state lives while a picker shows it.
extern const NotifierProvider<CompanyLogoUploadNotifier> companyLogoUploadProvider;
