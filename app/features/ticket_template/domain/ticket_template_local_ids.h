#pragma once

#include <QDateTime>
#include <QString>

// Ids the editor gives new steps and fields: microseconds since the epoch, "-", and one
// process-wide counter that every new id (expense steps included) advances, so two ids
// made in the same microsecond still differ. They address entries inside the editor only
// and are never sent.
namespace ticket_template_local_ids {
QString next(const QDateTime& now);
} // namespace ticket_template_local_ids
