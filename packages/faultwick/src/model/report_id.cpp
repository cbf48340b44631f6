/*
 * Makes new event ids from random UUIDs, without the braces QUuid::toString adds by default.
 */
#include "model/report_id.h"

#include <QUuid>

namespace faultwick {

ReportId ReportId::newId() {
    return ReportId(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace faultwick
