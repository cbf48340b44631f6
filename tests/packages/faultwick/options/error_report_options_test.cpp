#include "options/error_report_options.h"
#include "options/invalid_option_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace faultwick {
namespace {

using namespace std::chrono_literals;

TEST(ErrorReportOptions, DefaultsAreTheDocumentedOnesAndValid) {
    const ErrorReportOptions options;
    EXPECT_NO_THROW(options.validate());
    EXPECT_TRUE(options.enabled);
    EXPECT_EQ(options.environment, QStringLiteral("production"));
    EXPECT_FALSE(options.release);
    EXPECT_FALSE(options.dist);
    EXPECT_EQ(options.maxBreadcrumbs, 100);
    EXPECT_TRUE(options.sampling);
    EXPECT_EQ(options.sampleRate, 1.0);
    EXPECT_TRUE(options.ignoreErrors.isEmpty());
    EXPECT_TRUE(options.inAppIncludes.isEmpty());
    EXPECT_TRUE(options.inAppExcludes.isEmpty());
    EXPECT_EQ(options.captureDedupWindow, 2s);
    EXPECT_TRUE(options.uploadDedup);
    EXPECT_EQ(options.uploadDedupWindow, 3600s);
    EXPECT_TRUE(options.eventRetention);
    EXPECT_EQ(options.maxEvents, 1000);
    EXPECT_EQ(options.eventRetentionDays, 30);
    EXPECT_EQ(options.maxHttpCalls, 500);
    EXPECT_EQ(options.httpRetentionDays, 7);
    EXPECT_EQ(options.redactedRequestHeaders,
              (QStringList{"authorization", "cookie", "set-cookie"}));
    EXPECT_EQ(options.redactedResponseHeaders, QStringList{"set-cookie"});
    EXPECT_TRUE(options.ignoredHosts.isEmpty());
    EXPECT_FALSE(options.beforeHttpRecord);
    EXPECT_EQ(options.maxWsConnections, 100);
    EXPECT_EQ(options.wsRetentionDays, 3);
    EXPECT_FALSE(options.remoteServerUrl);
    EXPECT_FALSE(options.remoteProjectKey);
    EXPECT_EQ(options.remoteTimeout, 10s);
    EXPECT_EQ(options.inspectorTitle, QStringLiteral("Inspector"));
    EXPECT_FALSE(options.inspectorEnabled);
    EXPECT_EQ(options.maxHttpBodyBytes, 0);
}

TEST(ErrorReportOptions, ValidationNamesTheRefusedOption) {
    struct Case {
        const char* label;
        std::function<void(ErrorReportOptions&)> change;
        std::optional<QString> refused;
    };
    const QString key = QStringLiteral("fw_0123456789abcdefghijABCDEFGHIJ0123456789");
    const Case cases[] = {
        {"no breadcrumbs", [](auto& o) { o.maxBreadcrumbs = 0; }, std::nullopt},
        {"negative breadcrumbs", [](auto& o) { o.maxBreadcrumbs = -1; },
         QStringLiteral("maxBreadcrumbs")},
        {"key without url", [&](auto& o) { o.remoteProjectKey = key; }, std::nullopt},
        {"https with key",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("https://collector.example.com/api/events");
             o.remoteProjectKey = key;
         },
         std::nullopt},
        {"relative path", [&](auto& o) { o.remoteServerUrl = QStringLiteral("/api/events"); },
         QStringLiteral("remoteServerUrl")},
        {"fragment",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("https://collector.example.com/api#events");
             o.remoteProjectKey = key;
         },
         QStringLiteral("remoteServerUrl")},
        {"plain http elsewhere",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("http://collector.example.com/api/events");
             o.remoteProjectKey = key;
         },
         QStringLiteral("remoteServerUrl")},
        {"http to a look-alike host",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("http://localhost.example.com/api");
             o.remoteProjectKey = key;
         },
         QStringLiteral("remoteServerUrl")},
        {"other scheme",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("ftp://collector.example.com/events");
             o.remoteProjectKey = key;
         },
         QStringLiteral("remoteServerUrl")},
        {"http to localhost",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("http://localhost:8080/api/events");
             o.remoteProjectKey = key;
         },
         std::nullopt},
        {"http to 127.0.0.1",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("http://127.0.0.1:40123/api/events");
             o.remoteProjectKey = key;
         },
         std::nullopt},
        {"http to ::1",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("http://[::1]:40123/api/events");
             o.remoteProjectKey = key;
         },
         std::nullopt},
        {"empty key",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("https://collector.example.com/api/events");
             o.remoteProjectKey = QString();
         },
         QStringLiteral("remoteProjectKey")},
        {"no key",
         [&](auto& o) {
             o.remoteServerUrl = QStringLiteral("https://collector.example.com/api/events");
         },
         QStringLiteral("remoteProjectKey")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ErrorReportOptions options;
        c.change(options);
        if (!c.refused) {
            EXPECT_NO_THROW(options.validate());
            continue;
        }
        try {
            options.validate();
            ADD_FAILURE() << "accepted";
        } catch (const InvalidOptionError& error) {
            EXPECT_EQ(error.name(), *c.refused);
        }
    }
}

TEST(ErrorReportOptions, ValidationErrorsReadLikeArgumentErrors) {
    ErrorReportOptions options;
    options.maxBreadcrumbs = -1;
    try {
        options.validate();
        FAIL() << "accepted";
    } catch (const InvalidOptionError& error) {
        EXPECT_STREQ(error.what(), "Invalid argument (maxBreadcrumbs): must be non-negative: -1");
    }
    options.maxBreadcrumbs = 10;
    options.remoteServerUrl = QStringLiteral("https://collector.example.com/api");
    try {
        options.validate();
        FAIL() << "accepted";
    } catch (const InvalidOptionError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("must be set (non-empty) when remoteServerUrl is configured"));
    }
}

TEST(ErrorReportOptions, DerivedSwitchesNeedTheMasterSwitchAndTheirOwn) {
    using Switch = bool (ErrorReportOptions::*)() const;
    struct Derived {
        const char* name;
        Switch read;
        std::function<void(ErrorReportOptions&)> turnOffOne;
    };
    const Derived derived[] = {
        {"framework", &ErrorReportOptions::effectiveFrameworkErrorCapture,
         [](auto& o) { o.frameworkErrorCapture = false; }},
        {"dispatcher", &ErrorReportOptions::effectivePlatformDispatcherCapture,
         [](auto& o) { o.platformDispatcherCapture = false; }},
        {"device", &ErrorReportOptions::effectiveDeviceContext,
         [](auto& o) { o.loadContexts = false; }},
        {"os", &ErrorReportOptions::effectiveOsContext, [](auto& o) { o.osContext = false; }},
        {"app", &ErrorReportOptions::effectiveAppContext, [](auto& o) { o.appContext = false; }},
        {"runtime", &ErrorReportOptions::effectiveRuntimeContext,
         [](auto& o) { o.runtimeContext = false; }},
        {"culture", &ErrorReportOptions::effectiveCultureContext,
         [](auto& o) { o.loadContexts = false; }},
        {"http breadcrumbs", &ErrorReportOptions::effectiveHttpBreadcrumbs,
         [](auto& o) { o.breadcrumbs = false; }},
        {"http breadcrumbs by capture", &ErrorReportOptions::effectiveHttpBreadcrumbs,
         [](auto& o) { o.httpCapture = false; }},
        {"before hook", &ErrorReportOptions::effectiveBeforeHttpRecord,
         [](auto& o) { o.beforeHttpRecordEnabled = false; }},
        {"http errors", &ErrorReportOptions::effectiveCaptureHttpErrors,
         [](auto& o) { o.httpCapture = false; }},
    };
    for (const Derived& d : derived) {
        SCOPED_TRACE(d.name);
        ErrorReportOptions options;
        EXPECT_TRUE((options.*d.read)());
        d.turnOffOne(options);
        EXPECT_FALSE((options.*d.read)());
        ErrorReportOptions disabled;
        disabled.enabled = false;
        EXPECT_FALSE((disabled.*d.read)());
    }
}

TEST(ReportPattern, TextIsACaseSensitiveSubstringAndAnExpressionMatchesAnywhere) {
    struct Case {
        ReportPattern pattern;
        const char* input;
        bool matches;
    };
    const Case cases[] = {
        {ReportPattern("timed out"), "Connection timed out after 10 s", true},
        {ReportPattern("Timed Out"), "Connection timed out after 10 s", false},
        {ReportPattern(QRegularExpression("time[sd] out")), "Connection timed out", true},
        {ReportPattern(QRegularExpression("^out")), "Connection timed out", false},
        {ReportPattern(QRegularExpression("(unclosed")), "(unclosed", false},
        {ReportPattern(""), "anything", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pattern.matches(QString::fromUtf8(c.input)), c.matches)
            << c.pattern.text().toStdString() << " / " << c.input;
    }
}

} // namespace
} // namespace faultwick
