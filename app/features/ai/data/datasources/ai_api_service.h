#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/ai/domain/entities/ai_behavior_option.h"

#include <QCoroTask>
#include <QList>

// The client of the backend's AI endpoints. It holds nothing but its HTTP service; every
// call completes with a Result and never throws.
class AiApiService : public BaseAPIRepo {
public:
    static constexpr char logName[] = "AiApiService";

    using BaseAPIRepo::BaseAPIRepo;

    // GET "/gems/options" with `status` "active": the options of `data` in the server's
    // order. Elements that are not objects and options without an id are dropped (and
    // counted in the log); `data` absent or null counts as empty.
    QCoro::Task<Result<QList<AiBehaviorOption>>> getAiBehaviorOptions();
};
