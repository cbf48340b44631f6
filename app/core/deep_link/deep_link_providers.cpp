#include "core/deep_link/deep_link_providers.h"

const NotifierProvider<OptionalStateNotifier<SharePayload>>
    incomingSharePayloadProvider({.name = "incomingSharePayload"});
const NotifierProvider<OptionalStateNotifier<PendingSharedPayload>>
    pendingSharedPayloadProvider({.name = "pendingSharedPayload"});

const Provider<std::monostate> deepLinkListenerProvider([](Ref&) { return std::monostate{}; },
                                                        {.name = "deepLinkListener"});
const Provider<std::monostate> shareIntentListenerProvider([](Ref&) { return std::monostate{}; },
                                                           {.name = "shareIntentListener"});
