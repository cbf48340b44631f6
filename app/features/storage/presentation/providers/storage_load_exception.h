#pragma once

#include <QString>

#include <stdexcept>

// A storage provider's load failed; `message()` is the repository's text for the screen.
class StorageLoadException : public std::runtime_error {
public:
    explicit StorageLoadException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};
