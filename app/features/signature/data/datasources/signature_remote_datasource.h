#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/signature/data/models/save_signature_request.h"
#include "features/signature/domain/repositories/signature_repository.h"

// The "/signatures" endpoints; it is the repository itself (there is no other layer). Every
// call completes with a Result and never throws.
class SignatureRemoteDatasource : public BaseAPIRepo, public SignatureRepository {
public:
    static constexpr char logName[] = "SignatureRemoteDatasource";
    static constexpr int perPage = 30;

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<SignaturePage>> getSignatures(int page = 1) override;
    QCoro::Task<Result<Signature>> createSignature(QString name, QString content,
                                                   std::optional<QString> uploadId) override;
    // An update is a POST to the template's own path.
    QCoro::Task<Result<Signature>> updateSignature(QString id, QString name, QString content,
                                                   std::optional<QString> uploadId) override;

private:
    QCoro::Task<Result<Signature>> save(const char* operation, QString path,
                                        SaveSignatureRequest request);
};
