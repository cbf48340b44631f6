#pragma once

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// Reloads a company's chat list; the member actions wait for it, so that a chat they start
// is listed before it opens. Defined by the conversation feature, which owns the lists.
using ChatListReload = std::function<QCoro::Task<void>(QString companyId)>;
extern const Provider<ChatListReload> chatListReloadProvider;
