#pragma once

#include "features/member/domain/entities/bot_conversation.h"
#include "features/member/domain/entities/bot_payload.h"
#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/conversation_bot.h"
#include "utils/common/ordered_json_object.h"

#include <QJsonObject>

// The bot records as the server writes them. Optional pictures and addresses count only as
// non-empty texts; every other key must have its type when present, else JsonShapeError
// fails the whole reply.
CompanyBot companyBotFromJson(const QJsonObject& json);
BotConversation botConversationFromJson(const QJsonObject& json);
ConversationBot conversationBotFromJson(const QJsonObject& json);

// Only the present fields, in the order "name", "description", "upload_id", "webhook_url",
// "webhook_secret".
OrderedJsonObject botPayloadToJson(const BotPayload& payload);
