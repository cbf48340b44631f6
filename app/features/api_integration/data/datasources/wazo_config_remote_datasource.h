#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/api_integration/domain/entities/wazo_config.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The "/wazo-config" calls. Every call completes with a Result and never throws; no line
// of its log carries a body.
class WazoConfigRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "WazoConfigRemoteDatasource";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";

    using BaseAPIRepo::BaseAPIRepo;

    // A company without a connection (no data object, or 404) is a Success with none.
    QCoro::Task<Result<std::optional<WazoConfig>>> getConfig();
    QCoro::Task<Result<WazoConfig>> setupConfig(WazoConfigRequest request);
    QCoro::Task<Result<WazoConfig>> testConfig();
    QCoro::Task<Result<WazoConfig>> subscribe();
    QCoro::Task<Result<WazoConfig>> disconnect();

private:
    // The four posts: `action` names the call in the log; a body only for the setup.
    QCoro::Task<Result<WazoConfig>> postConfig(QString action, QString path,
                                               std::optional<OrderedJsonObject> body);
};
