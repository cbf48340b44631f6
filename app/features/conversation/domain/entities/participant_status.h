#pragma once

#include <QString>

#include <optional>

// The user's own standing in a conversation.
enum class ParticipantStatus { active, pending, banned };

// "active", "pending", "banned".
QString participantStatusKey(ParticipantStatus status);
// Exact match of a wire key; nothing for none or any other text.
std::optional<ParticipantStatus> participantStatusFromKey(const std::optional<QString>& key);
