#pragma once

#include <QString>

#include <optional>

// A member's standing in the company or a conversation, in the server's order.
enum class MemberStatus { active, banned, pending };

// "active", "banned", "pending": the `status` filter of member requests.
QString memberStatusWireValue(MemberStatus status);
// The status of that wire value; none for any other text.
std::optional<MemberStatus> memberStatusFromWire(const QString& wire);
// "MemberStatus." and the value's name, as log lines print it.
QString memberStatusText(MemberStatus status);
