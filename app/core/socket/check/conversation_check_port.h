#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// What the conversation check coordinator needs of the conversation repository
// (ConversationCheckPortImpl, whose provider the conversation feature defines).
class ConversationCheckPort {
public:
    virtual ~ConversationCheckPort() = default;

    // The update-time text of the list's cursor, or nothing when the list has no cache.
    virtual QCoro::Task<std::optional<QString>> getCachedConversationCursor(QString companyId,
                                                                            QString listType) = 0;
    // Sends "client-conversation-check"; Failure when it was not sent.
    virtual QCoro::Task<Result<bool>> sendConversationCheck(QString filter, QString companyId,
                                                            bool isExternalEnabled, QString since,
                                                            QString userId) = 0;
};
