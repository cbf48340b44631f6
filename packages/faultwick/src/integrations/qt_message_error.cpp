/*
 * Builds the what() text of a logged message, with its category in front where there is a specific
 * one.
 */
#include "integrations/qt_message_error.h"

namespace faultwick {

namespace {

std::string describe(const QString& category, const QString& message) {
    // "net.http" with "timed out" gives "net.http: timed out"; an empty category gives just "timed
    // out".
    if (category.isEmpty() || category == QLatin1String("default")) {
        return message.toStdString();
    }
    return (category + QStringLiteral(": ") + message).toStdString();
}

} // namespace

QtMessageError::QtMessageError(QtMsgType type, const QString& category, const QString& message)
    : std::runtime_error(describe(category, message)), type_(type), category_(category) {
}

} // namespace faultwick
