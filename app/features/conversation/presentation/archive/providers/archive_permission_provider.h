#pragma once

#include "framework/state/provider_family.h"

#include <QString>

// Whether the signed-in user may archive a conversation made by the given creator ("" for
// none): the company owner any, anyone else only their own.
extern const ProviderFamily<bool, QString> canArchiveConversationProvider;
