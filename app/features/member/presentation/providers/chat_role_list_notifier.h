#pragma once

#include "features/member/domain/entities/chat_role.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The conversation roles the server offers (GET "/chat-roles/list"); fails with an
// ApiMessageException carrying the repository's text.
class ChatRoleListNotifier : public AsyncNotifier<QList<ChatRole>> {
protected:
    QCoro::Task<QList<ChatRole>> build(Ref& ref) override;
};
