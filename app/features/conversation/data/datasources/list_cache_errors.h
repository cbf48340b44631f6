#pragma once

#include <QString>

#include <exception>

// The text of a caught error for a developer-log line.
inline QString listCacheErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
