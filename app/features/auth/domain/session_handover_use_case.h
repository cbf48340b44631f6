#pragma once

#include "core/cleaners/local_data_cleaner.h"

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class SharedPrefUtils;

// Prepares the device for a new session: the previous session's server caches always go;
// its unsent local work goes only when someone else than `last_session_user_id` signs in.
class SessionHandoverUseCase {
public:
    SessionHandoverUseCase(LocalDataCleanerList serverCaches, LocalDataCleanerList localWork,
                           std::shared_ptr<SharedPrefUtils> prefs);

    // An absent or empty id always counts as another user.
    QCoro::Task<void> call(std::optional<QString> userId);

private:
    LocalDataCleanerList serverCaches_;
    LocalDataCleanerList localWork_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};

extern const Provider<std::shared_ptr<SessionHandoverUseCase>> sessionHandoverUseCaseProvider;
