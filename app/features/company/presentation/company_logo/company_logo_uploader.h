#pragma once

#include "core/types/result.h"

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>

// Sends a picture to the upload server as a company logo; success carries the server's
// upload id, which the company update links to the company.
class CompanyLogoUploader {
public:
    virtual ~CompanyLogoUploader() = default;
    virtual QCoro::Task<Result<QString>> upload(QString path) = 0;
};

// Stand-in until the upload service exists: every upload fails with kMessage and
// nothing is sent.
class UnavailableCompanyLogoUploader final : public CompanyLogoUploader {
public:
    QCoro::Task<Result<QString>> upload(QString path) override;

    static constexpr char kMessage[] = "Uploads are not available yet. Please try again later.";
};

extern const Provider<std::shared_ptr<CompanyLogoUploader>> companyLogoUploaderProvider;
