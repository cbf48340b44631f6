#include "db/tables/invalid_data_error.h"

namespace faultwick {

InvalidDataError::InvalidDataError(const QString& table, const QStringList& problems)
    : std::runtime_error(QStringLiteral("invalid data for %1: %2")
                             .arg(table, problems.join(QStringLiteral("; ")))
                             .toStdString()),
      problems_(problems) {
}

} // namespace faultwick
