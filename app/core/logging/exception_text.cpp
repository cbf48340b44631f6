/*
 * Turns a stored exception into text by rethrowing it, since an exception_ptr gives no direct
 * access to its object.
 */
#include "core/logging/exception_text.h"

QString exceptionText(const std::exception_ptr& error) {
    if (!error) {
        return QStringLiteral("unknown error");
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
