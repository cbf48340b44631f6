#pragma once

#include <QJsonObject>
#include <QString>

#include <exception>

#include <qcoro/qcorotask.h>

class BinaryMessenger;
class QJsonValue;

namespace faultwick {
struct HttpCall;
}

// The application's one door to error reporting. Nothing here ever fails
// towards the caller: a problem of error reporting is logged and swallowed.
class ErrorReportService {
public:
    // Starts the library with the application's options; on failure the app
    // runs on without error reporting.
    static QCoro::Task<> bootstrap(BinaryMessenger* messenger);

    static QCoro::Task<> captureException(std::exception_ptr error);
    static void setUser(const QString& email, const QString& id, const QString& userName);
    static void setTag(const QString& role);
    static void setStructuredTag(const QJsonObject& map);
    static void clearUser();
    static void removeTag();
    static void removeStructuredTag();

    // The masker of recorded HTTP calls: secret JSON fields become "***".
    static faultwick::HttpCall maskHttpCall(const faultwick::HttpCall& call);

    // Exposed for tests of the masking rules.
    static bool isSensitiveKey(const QString& key);
    static QJsonValue maskJson(const QJsonValue& value);
};
