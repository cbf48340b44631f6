#pragma once

#include "core/types/result.h"

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class TolvikUploadProbe;

// Sends a picture to the upload server as a company logo; success carries the server's
// upload id, which the company update links to the company.
class CompanyLogoUploader {
public:
    virtual ~CompanyLogoUploader() = default;
    virtual QCoro::Task<Result<QString>> upload(QString path) = 0;
};

// A one-off upload of type "company_profile"; a failure's message is an upload error key
// or the server's message.
class ProbeCompanyLogoUploader final : public CompanyLogoUploader {
public:
    explicit ProbeCompanyLogoUploader(std::shared_ptr<TolvikUploadProbe> probe);
    QCoro::Task<Result<QString>> upload(QString path) override;

private:
    std::shared_ptr<TolvikUploadProbe> probe_;
};

extern const Provider<std::shared_ptr<CompanyLogoUploader>> companyLogoUploaderProvider;
