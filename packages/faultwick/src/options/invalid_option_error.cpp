/*
 * Builds the exception text in one arg() call, so a "%1" inside a refused value stays as it is.
 */
#include "options/invalid_option_error.h"

namespace faultwick {

InvalidOptionError::InvalidOptionError(const QString& name, const QString& message,
                                       const QString& value)
    : std::invalid_argument(
          QStringLiteral("Invalid argument (%1): %2: %3").arg(name, message, value).toStdString()),
      name_(name), message_(message), value_(value) {
}

} // namespace faultwick
