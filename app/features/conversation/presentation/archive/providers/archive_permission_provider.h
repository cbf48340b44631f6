#pragma once

#include "framework/state/provider_family.h"

#include <QString>

// Whether the signed-in user may archive a conversation of that creator ("" for none).
extern const ProviderFamily<bool, QString> canArchiveConversationProvider;
