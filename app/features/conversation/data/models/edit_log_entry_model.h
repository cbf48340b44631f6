#pragma once

#include "features/conversation/domain/entities/edit_log_entry.h"

#include <QDateTime>
#include <QJsonValue>

// One row of a message's edit history. The row must be an object, and "edited_by" an
// object whose "profile" is a text when present (JsonShapeError otherwise); a missing or
// unparsable "created_at" becomes `now`.
EditLogEntry editLogEntryFromJson(const QJsonValue& row, const QDateTime& now);
