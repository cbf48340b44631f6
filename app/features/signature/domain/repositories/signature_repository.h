#pragma once

#include "core/types/result.h"
#include "features/signature/domain/entities/signature.h"
#include "features/signature/domain/entities/signature_page.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The one door to the user's signature templates on the server. There is no delete.
class SignatureRepository {
public:
    virtual ~SignatureRepository() = default;

    virtual QCoro::Task<Result<SignaturePage>> getSignatures(int page = 1) = 0;
    virtual QCoro::Task<Result<Signature>> createSignature(QString name, QString content,
                                                           std::optional<QString> uploadId) = 0;
    virtual QCoro::Task<Result<Signature>>
    updateSignature(QString id, QString name, QString content, std::optional<QString> uploadId) = 0;
};
