/*
 * Reads the profile through the repository and flattens the outcome to an optional, so a failed
 * read is logged and ends as nullopt.
 */
#include "features/profile/presentation/providers/fetch_profile_notifier.h"

#include "core/logging/dev_log.h"
#include "features/profile/domain/repositories/profile_repository.h"
#include "features/profile/presentation/providers/profile_providers.h"

#include "framework/state/ref.h"

QCoro::Task<std::optional<User>> FetchProfileNotifier::build(Ref& ref) {
    const std::shared_ptr<ProfileRepository> repository = ref.watch(profileRepositoryProvider);
    QCoro::Task<Result<User>> reading = repository->getProfile();
    const Result<User> result = co_await reading;
    if (const std::optional<QString> error = result.error()) {
        devLogAs<FetchProfileNotifier>(QStringLiteral("fetchProfileProvider error: ") + *error);
        co_return std::nullopt;
    }
    // The success test guards the dereference: data() is copied only when the result really holds
    // a user.
    co_return result.isSuccess() ? std::optional<User>(*result.data()) : std::nullopt;
}
