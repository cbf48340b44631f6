#pragma once

#include <QString>

#include <exception>

// The text of a caught error, for the developer-log line of a message-side store.
inline QString messageCacheErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
