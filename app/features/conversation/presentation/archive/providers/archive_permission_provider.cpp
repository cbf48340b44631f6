#include "features/conversation/presentation/archive/providers/archive_permission_provider.h"

// Stands in until the archive lands: nobody may archive yet.
const ProviderFamily<bool, QString>
    canArchiveConversationProvider([](Ref&, const QString&) { return false; },
                                   {.name = "canArchiveConversation"});
