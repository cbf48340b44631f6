#pragma once

#include <QString>

// The kind a conversation is created with; this client creates groups only.
enum class ConversationType { group };

// "group".
QString conversationTypeKey(ConversationType type);
