/*
 * Defines the shared state the content renderer reads from its container: which message is in
 * selection mode, who is signed in, and the pool of kept renderings.
 */
#include "common_widget/delta_content/delta_content_providers.h"

#include "common_widget/delta_content/delta_rendering_pool.h"

#include "features/auth/presentation/session_providers.h"

const NotifierProvider<SelectingMessageIdNotifier>
    selectingMessageIdProvider({.name = "selectingMessageId"});

const Provider<std::optional<QString>> signedInUserIdProvider(
    [](Ref& ref) -> std::optional<QString> {
        const AsyncValue<std::optional<User>>& user = ref.watch(currentUserProvider);
        const std::optional<User>* value = user.valueOrNull();
        // Three cases give no id: no value available, a value without a user, and a user whose id
        // is empty.
        if (!value || !*value || (*value)->id.isEmpty()) {
            return std::nullopt;
        }
        return (*value)->id;
    },
    {.name = "signedInUserId", .autoDispose = true});

const Provider<std::shared_ptr<DeltaRenderingPool>>
    deltaRenderingPoolProvider([](Ref&) { return std::make_shared<DeltaRenderingPool>(); },
                               {.name = "deltaRenderingPool"});
