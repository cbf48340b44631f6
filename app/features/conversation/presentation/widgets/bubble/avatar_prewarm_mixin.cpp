/*
 * Holds a provider subscription on the user's cached avatar file, from startAvatarPrewarm() until
 * disposeAvatarPrewarm().
 */
#include "features/conversation/presentation/widgets/bubble/avatar_prewarm_mixin.h"

#include "features/auth/domain/user.h"
#include "features/auth/presentation/session_providers.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "framework/state/provider_container.h"

void AvatarPrewarmMixin::startAvatarPrewarm(ProviderContainer& container) {
    // Ending the old subscription first means a restart without a usable avatar leaves none
    // behind.
    disposeAvatarPrewarm();
    const AsyncValue<std::optional<User>>& user = container.read(currentUserProvider);
    if (!user.hasValue() || !user.value()) {
        return;
    }
    const QString avatar = user.value()->profilePhoto.value_or(QString());
    if (!avatar.startsWith(QLatin1String("http://")) &&
        !avatar.startsWith(QLatin1String("https://"))) {
        return;
    }
    // The callback is empty because just the subscription's lifetime matters here, not the file's
    // changes.
    subscription_.emplace(container.listen(cachedFileProvider(avatar), [] {}));
}

void AvatarPrewarmMixin::disposeAvatarPrewarm() {
    subscription_.reset();
}
