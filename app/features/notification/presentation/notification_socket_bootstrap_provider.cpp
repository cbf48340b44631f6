/*
 * Defines a provider that holds finished data from its first read, never loading.
 */
#include "features/notification/presentation/notification_socket_bootstrap_provider.h"

const Provider<AsyncValue<std::monostate>> notificationSocketBootstrapProvider(
    [](Ref&) { return AsyncValue<std::monostate>::data(std::monostate{}); },
    {.name = "notificationSocketBootstrap"});
