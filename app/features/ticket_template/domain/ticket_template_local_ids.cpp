#include "features/ticket_template/domain/ticket_template_local_ids.h"

#include <cstdint>

namespace {
// The UI thread alone makes ids, so the counter needs no lock.
std::int64_t ticketTemplateLocalIdCounter = 0;
} // namespace

QString ticket_template_local_ids::next(const QDateTime& now) {
    const std::int64_t micros = now.toMSecsSinceEpoch() * 1000;
    const std::int64_t n = ticketTemplateLocalIdCounter++;
    return QString::number(micros) + QLatin1Char('-') + QString::number(n);
}
