#pragma once

#include "features/ask/domain/entities/ask_scan_type.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

namespace ask {

class AskScanTypeRemoteDataSource;
class AskScanTypeRepository;
class GetAskScanTypesUseCase;

// Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<AskScanTypeRemoteDataSource>>
    askScanTypeRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<AskScanTypeRepository>> askScanTypeRepositoryProvider;
extern const Provider<std::shared_ptr<GetAskScanTypesUseCase>> getAskScanTypesUseCaseProvider;

// The scan areas the server offers, fetched while a picker shows them. A failure is logged
// and gives no areas, so this never ends in an error and questions go over all areas.
class AskScanTypesNotifier : public AsyncNotifier<QList<AskScanType>> {
public:
    static constexpr char logName[] = "askScanTypesProvider";

protected:
    QCoro::Task<QList<AskScanType>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<AskScanTypesNotifier> askScanTypesProvider;

} // namespace ask
