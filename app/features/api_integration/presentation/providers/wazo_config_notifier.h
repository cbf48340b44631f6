#pragma once

#include "features/api_integration/domain/entities/wazo_config.h"
#include "framework/state/async_notifier.h"

#include <optional>

// The company's PBX connection as the server reports it; none when there is none.
class WazoConfigNotifier : public AsyncNotifier<std::optional<WazoConfig>> {
public:
    // Mirrors a change the caller already made on the server: no request, no loading.
    void replace(std::optional<WazoConfig> config) { setData(std::move(config)); }

protected:
    QCoro::Task<std::optional<WazoConfig>> build(Ref& ref) override;
};
