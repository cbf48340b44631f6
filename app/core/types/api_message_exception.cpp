/*
 * Builds utf8_ from message_, which relies on message_ being declared first; what() then returns a
 * pointer into that stored copy.
 */
#include "core/types/api_message_exception.h"

ApiMessageException::ApiMessageException(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8()) {
}

bool ApiMessageException::isDeniedMessage(const QString& code) {
    return code.startsWith(QLatin1String("permission_denied")) ||
           code.startsWith(QLatin1String("unauthorized")) || code == QLatin1String("forbidden");
}
