#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A server refusal carrying the server's message code, for callers that must
// tell "permission denied" from other refusals.
class ApiMessageException : public std::exception {
public:
    explicit ApiMessageException(QString message);

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // Codes starting with "permission_denied" or "unauthorized", or exactly "forbidden".
    static bool isDeniedMessage(const QString& code);
    bool isPermissionDenied() const { return isDeniedMessage(message_); }

private:
    QString message_;
    QByteArray utf8_;
};
