#pragma once

// The message check result is shared with the socket layer, which reads the
// "client-message-check" reply into the same record.
#include "core/socket/families/check_reply_reader.h"

#include <QDateTime>

#include <optional>

// Whether the conversation changed since `cursorTime`: a reset or a true need-to-sync
// always does; otherwise a newest update time later than the cursor (or any, without a
// cursor). A need-to-sync of false alone does not rule a change out.
bool messageCheckHasChangesSince(const MessageCheckResult& result,
                                 const std::optional<QDateTime>& cursorTime);
