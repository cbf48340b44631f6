/*
 * Ends a session in two steps: it asks the repository to revoke the server session, then runs the
 * local cleaners whatever the first step gave. A failure of the first step is caught, logged and
 * dropped, so it never keeps the cleanup from running. The provider passes a null repository when
 * the repository provider throws, and the call treats that as one more failed revocation.
 */
#include "features/auth/domain/end_session_use_case.h"

#include "core/cleaners/cleaner_providers.h"
#include "core/logging/dev_log.h"
#include "features/auth/data/remote/auth_repository.h"
#include "features/auth/data/remote/auth_repository_provider.h"

#include <exception>

namespace {
const QString kEndSessionUseCaseLogName = QStringLiteral("EndSessionUseCase");
} // namespace

EndSessionUseCase::EndSessionUseCase(std::shared_ptr<AuthRepository> repository,
                                     LocalDataCleanerList cleaners)
    : repository_(std::move(repository)), cleaners_(std::move(cleaners)) {
}

QCoro::Task<Result<void>> EndSessionUseCase::call() {
    devLog(QStringLiteral("begin"), kEndSessionUseCaseLogName);
    // Copies: the use case may be dropped with its container while this runs.
    const std::shared_ptr<AuthRepository> repository = repository_;
    const LocalDataCleanerList cleaners = cleaners_;
    // Carries a thrown error and a missing repository in one form, so both take the same log
    // branch and neither stops the cleanup.
    std::exception_ptr failure;
    if (repository) {
        try {
            QCoro::Task<void> revoke = repository->logout();
            co_await revoke;
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        failure = std::make_exception_ptr(std::runtime_error("no auth repository"));
    }
    if (failure) {
        devLog(QStringLiteral("server logout failed (continuing with local cleanup): ") +
                   describeCleanerError(failure),
               kEndSessionUseCaseLogName);
    } else {
        devLog(QStringLiteral("server logout ok"), kEndSessionUseCaseLogName);
    }
    // Starts only once the revocation has answered or failed; the two never run side by side.
    QCoro::Task<void> cleaning = runCleanersInOrder(cleaners, kEndSessionUseCaseLogName);
    co_await cleaning;
    devLog(QStringLiteral("done"), kEndSessionUseCaseLogName);
    co_return Success<void>{};
}

const Provider<std::shared_ptr<EndSessionUseCase>> endSessionUseCaseProvider(
    [](Ref& ref) {
        std::shared_ptr<AuthRepository> repository;
        try {
            repository = ref.watch(authRepositoryProvider);
        } catch (const std::exception& e) {
            // Without an API address the local wipe must still run.
            devLog(QStringLiteral("auth repository unavailable: ") + QString::fromUtf8(e.what()),
                   kEndSessionUseCaseLogName);
        }
        // Only the repository may be absent. An error while the cleaner list is built is not
        // caught here.
        return std::make_shared<EndSessionUseCase>(std::move(repository),
                                                   ref.watch(localDataCleanersProvider));
    },
    {.name = "endSessionUseCase"});
