/*
 * Sets up the error reporting library, forwards exceptions, user data and tags to it, and masks
 * secrets in the HTTP calls it records. bootstrap installs maskHttpCall as the hook that runs
 * before a call is recorded; request and response bodies then pass through maskPayload and
 * maskBody, and a body that mentions a secret word goes on to the recursive maskJson. The
 * forwarding methods catch what the library throws and write it to the dev log, so callers need no
 * handling of their own.
 */
#include "core/services/error_report_service.h"

#include "core/logging/dev_log.h"

#include "api/error_report.h"
#include "api/error_report_startup.h"
#include "core/session/app_keys.h"
#include "options/error_report_options.h"
#include "shared/env.h"

#include "framework/navigation/navigator.h"

#include "http/http_call.h"
#include "model/report_user.h"
#include "utils/common/json_text.h"
#include <QUrl>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

const QString kErrorReportLog = QStringLiteral("ErrorReportService");
const QString kRoleTag = QStringLiteral("role");
const QString kUserInfoTag = QStringLiteral("user_info");

// One word list for both patterns.
const QString kSecretWords =
    QStringLiteral("(?:token|password|secret|api_key|credential|otp|code_verifier)");

// Matches a whole key that is a secret word, alone or after a prefix ending in an underscore, in
// either letter case: "Password" and "access_token" match, "tokens" and "token_count" do not.
const QRegularExpression& sensitiveKeyPattern() {
    static const QRegularExpression re(QStringLiteral("^(?:[A-Za-z0-9_]*_)?") + kSecretWords +
                                           QStringLiteral("$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Looks for the same words between quotes anywhere in raw text, a cheap test that spares other
// bodies the parsing. It also hits quoted values, which is how {"name":"otp","value":"1"} gets as
// far as maskJson.
const QRegularExpression& sensitiveKeyInText() {
    static const QRegularExpression re(QStringLiteral("\"(?:[A-Za-z0-9_]*_)?") + kSecretWords +
                                           QStringLiteral("\""),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// An empty result means the body stays as it is; a returned body replaces it.
std::optional<faultwick::HttpBody> maskBody(const faultwick::HttpBody& body) {
    if (body.encoding != faultwick::HttpBodyEncoding::Utf8) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(body.bytes);
    if (!sensitiveKeyInText().match(text).hasMatch()) {
        return std::nullopt;
    }
    // Wrapping in a list lets a bare JSON scalar parse too.
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + body.bytes + QByteArray("]"), &error);
    faultwick::HttpBody masked = body;
    // The size check makes up for the wrapping: 1,2 is not a JSON document, yet [1,2] parses, with
    // two elements. Such a body, or one that does not parse, is recorded empty, since its secret
    // fields cannot be located.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        masked.bytes.clear();
        return masked;
    }
    const QJsonValue value = ErrorReportService::maskJson(doc.array().at(0));
    // The body is written anew from the parsed value, so spacing and field order may differ from
    // what was sent.
    masked.bytes = compactJsonText(value).toUtf8();
    return masked;
}

std::optional<faultwick::HttpPayload>
maskPayload(const std::optional<faultwick::HttpPayload>& payload) {
    if (!payload || !payload->body) {
        return payload;
    }
    auto body = maskBody(*payload->body);
    if (!body) {
        return payload;
    }
    // Copying the whole payload first keeps its other fields as they were recorded.
    faultwick::HttpPayload masked = *payload;
    masked.body = std::move(body);
    return masked;
}

// Covers only what f throws before it returns; work that f leaves running is out of reach. The
// second handler is for exceptions not derived from std::exception, which carry no text to log.
template <typename F> void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        devLog(QString::fromLatin1(what) + QStringLiteral(" failed: ") +
                   QString::fromUtf8(e.what()),
               kErrorReportLog);
    } catch (...) {
        devLog(QString::fromLatin1(what) + QStringLiteral(" failed"), kErrorReportLog);
    }
}

} // namespace

QCoro::Task<> ErrorReportService::bootstrap(BinaryMessenger* messenger) {
    try {
        auto init = faultwick::ErrorReportStartup::init(
            [](faultwick::ErrorReportOptions& options) {
                options.environment = QStringLiteral("production");
                options.release = QStringLiteral(VELMORA_VERSION_NAME);
                options.navigatorKey = navigatorKey.currentState();
                options.maxBreadcrumbs = 10;
                options.inspectorEnabled = false;
                options.httpCapture = true;
                options.inspectorTitle = QStringLiteral("Velmora Inspector");
                // An empty setting is passed on as no value, so the library does not receive an
                // empty string as a server address; the project key below is treated alike.
                const QString collector = Env::errorReportRemoteUrl();
                options.remoteServerUrl =
                    collector.isEmpty() ? std::nullopt : std::optional<QString>(collector);
                const QString projectKey = Env::errorReportProjectKey();
                options.remoteProjectKey =
                    projectKey.isEmpty() ? std::nullopt : std::optional<QString>(projectKey);
                // Only the host is kept, without scheme, port or path. An empty or invalid URL has
                // an empty host, and then the ignore list stays empty.
                const QString uploadHost = QUrl(Env::tolvikUploadServerUrlOrEmpty()).host();
                options.ignoredHosts.clear();
                if (!uploadHost.isEmpty()) {
                    options.ignoredHosts.append(faultwick::ReportPattern(uploadHost));
                }
                options.redactedRequestHeaders = {
                    QStringLiteral("authorization"), QStringLiteral("cookie"),
                    QStringLiteral("set-cookie"), QStringLiteral("x-api-key")};
                // The call is taken by value and nothing is captured, so the coroutine depends on
                // no object that could be gone when it runs.
                options.beforeHttpRecord = [](faultwick::HttpCall call)
                    -> QCoro::Task<std::optional<faultwick::HttpCall>> {
                    co_return std::optional<faultwick::HttpCall>(maskHttpCall(call));
                };
            },
            faultwick::ErrorReportPlatform{messenger});
        // A failure inside the coroutine surfaces at this await, so it has to stay within the try
        // block.
        co_await init;
    } catch (const std::exception& e) {
        devLog(QStringLiteral("bootstrap failed — running app without error reporting: ") +
                   QString::fromUtf8(e.what()),
               kErrorReportLog);
    } catch (...) {
        devLog(QStringLiteral("bootstrap failed — running app without error reporting"),
               kErrorReportLog);
    }
}

bool ErrorReportService::isSensitiveKey(const QString& key) {
    return sensitiveKeyPattern().match(key).hasMatch();
}

// Rebuilds the value recursively and leaves the input alone: {"a":{"otp":1}} becomes
// {"a":{"otp":"***"}}. Scalars are returned unchanged, because only the key they stand under can
// mark them as secret.
QJsonValue ErrorReportService::maskJson(const QJsonValue& value) {
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& element : value.toArray()) {
            out.append(maskJson(element));
        }
        return out;
    }
    if (value.isObject()) {
        const QJsonObject map = value.toObject();
        const QJsonValue name = map.value(QLatin1String("name"));
        // Handles fields sent as name and value pairs: in {"name":"password","value":"x"} neither
        // key is secret by itself, but the name makes the value next to it "***".
        const bool namedSecret = name.isString() && isSensitiveKey(name.toString());
        QJsonObject out;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const bool secret =
                isSensitiveKey(it.key()) || (namedSecret && it.key() == QLatin1String("value"));
            // A secret field is replaced whole, without descending into it, so an object, a number
            // or null also turns into the string "***".
            out.insert(it.key(), secret ? QJsonValue(QStringLiteral("***")) : maskJson(it.value()));
        }
        return out;
    }
    return value;
}

faultwick::HttpCall ErrorReportService::maskHttpCall(const faultwick::HttpCall& call) {
    faultwick::HttpCall masked = call;
    masked.request = maskPayload(call.request);
    masked.response = maskPayload(call.response);
    return masked;
}

// Taking the exception_ptr by value keeps the exception alive while the coroutine is suspended.
// The await sits inside the try, so a failed capture still lets the caller's await finish
// normally.
QCoro::Task<> ErrorReportService::captureException(std::exception_ptr error) {
    try {
        auto capture = faultwick::ErrorReport::captureException(error);
        co_await capture;
    } catch (...) {
        devLog(QStringLiteral("captureException failed"), kErrorReportLog);
    }
}

void ErrorReportService::setUser(const QString& email, const QString& id, const QString& userName) {
    guarded("setUser", [&] {
        faultwick::ReportUser user;
        user.email = email;
        user.id = id;
        user.username = userName;
        faultwick::ErrorReport::setUser(user);
    });
}

void ErrorReportService::setTag(const QString& role) {
    guarded("setTag(role)", [&] { faultwick::ErrorReport::setTag(kRoleTag, role); });
}

void ErrorReportService::setStructuredTag(const QJsonObject& map) {
    guarded("setStructuredTag(user_info)",
            [&] { faultwick::ErrorReport::setStructuredTag(kUserInfoTag, map); });
}

void ErrorReportService::clearUser() {
    guarded("clearUser", [] { faultwick::ErrorReport::clearUser(); });
}

void ErrorReportService::removeTag() {
    guarded("removeTag(role)", [] { faultwick::ErrorReport::removeTag(kRoleTag); });
}

void ErrorReportService::removeStructuredTag() {
    guarded("removeStructuredTag(user_info)",
            [] { faultwick::ErrorReport::removeStructuredTag(kUserInfoTag); });
}
