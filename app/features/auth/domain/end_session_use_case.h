#pragma once

#include "core/cleaners/local_data_cleaner.h"
#include "core/types/result.h"

#include "framework/state/provider.h"

#include <QCoroTask>

#include <memory>

class AuthRepository;

// Voluntary logout: revokes the server session (best effort, within the repository's
// 5 s budget), then runs the logout cleaner list. The user is never kept signed in.
class EndSessionUseCase {
public:
    EndSessionUseCase(std::shared_ptr<AuthRepository> repository, LocalDataCleanerList cleaners);

    // Always Success: a failed revocation or cleaner is logged and skipped.
    QCoro::Task<Result<void>> call();

private:
    std::shared_ptr<AuthRepository> repository_;
    LocalDataCleanerList cleaners_;
};

extern const Provider<std::shared_ptr<EndSessionUseCase>> endSessionUseCaseProvider;
