#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/contact_book/domain/entities/township.h"

#include <QCoroTask>
#include <QList>

// GET "/locations/townships". Never throws: a caught error carries ExceptionHandler's message,
// another 2xx status "failed_to_load".
class TownshipRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "TownshipRemoteDatasource";
    static constexpr char townshipsPath[] = "/locations/townships";
    static constexpr char loadFailed[] = "failed_to_load";

    using BaseAPIRepo::BaseAPIRepo;

    // The object rows of `data`, in server order; a body of another shape gives none.
    QCoro::Task<Result<QList<Township>>> getTownships();
};
