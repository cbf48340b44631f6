#include "shared/env.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class EnvTest : public ::testing::Test {
protected:
    void SetUp() override { Env::clearOverridesForTesting(); }
    void TearDown() override { Env::clearOverridesForTesting(); }
};

// The message of what `read` throws; empty when it does not throw a logic_error.
QString logicErrorOf(const std::function<QString()>& read) {
    try {
        read();
    } catch (const std::logic_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

TEST_F(EnvTest, AnEmptyRequiredSettingFailsNamingItAndHowToSupplyIt) {
    const struct {
        const char* name;
        std::function<QString()> read;
    } cases[] = {
        {"DEFAULT_URL", &Env::defaultUrl},
        {"X_API_KEY", &Env::apiKey},
        {"SH_ENCRYPT_KEY", &Env::encryptionKey},
        {"PUSHY_ID", &Env::pushyId},
        {"TOLVIK_UPLOAD_SERVER_URL", &Env::tolvikUploadServerUrl},
        {"DEFAULT_URL", &Env::tolvikWebServerUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        Env::setOverrideForTesting(name, QStringLiteral(""));
        const QString message = logicErrorOf(c.read);
        EXPECT_TRUE(message.contains(name)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("-D") + name)) << message.toStdString();

        Env::setOverrideForTesting(name, QStringLiteral("https://set.example/api"));
        EXPECT_FALSE(c.read().isEmpty());
    }
}

TEST_F(EnvTest, OptionalSettingsAreHandedOutUnchangedEvenWhenEmpty) {
    const struct {
        const char* name;
        std::function<QString()> read;
    } cases[] = {
        {"TOLVIK_UPLOAD_SERVER_URL", &Env::tolvikUploadServerUrlOrEmpty},
        {"SOCKET_URL", &Env::webSocketURL},
        {"SOCKET_APP_KEY", &Env::reverbAppKey},
        {"REPORT_COLLECTOR_URL", &Env::errorReportRemoteUrl},
        {"REPORT_PROJECT_KEY", &Env::errorReportProjectKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Env::setOverrideForTesting(QLatin1String(c.name), QStringLiteral(""));
        EXPECT_EQ(c.read(), QString());
        Env::setOverrideForTesting(QLatin1String(c.name), QStringLiteral(" value/with spaces "));
        EXPECT_EQ(c.read(), QStringLiteral(" value/with spaces "));
    }
}

TEST_F(EnvTest, TheWebServerUrlIsTheOriginOfTheApiAddress) {
    const struct {
        const char* defaultUrl;
        const char* origin; // nullptr: refused
    } cases[] = {
        {"https://api.example.com/api", "https://api.example.com"},
        {"https://API.Example.com/api?x=1#f", "https://api.example.com"},
        {"https://h.example:8443/api", "https://h.example:8443"},
        {"https://h.example:443/api", "https://h.example"},
        {"http://127.0.0.1:8000/api", "http://127.0.0.1:8000"},
        {"https://user:secret@h.example/api", "https://h.example"},
        {"https://[::1]:9000/api", "https://[::1]:9000"},
        {"ftp://h.example/api", nullptr},
        {"/api", nullptr},
        {"not a url", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultUrl);
        Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), QString::fromUtf8(c.defaultUrl));
        if (c.origin) {
            EXPECT_EQ(Env::tolvikWebServerUrl(), QString::fromUtf8(c.origin));
        } else {
            const QString message = logicErrorOf(&Env::tolvikWebServerUrl);
            EXPECT_TRUE(message.contains(QStringLiteral("DEFAULT_URL")));
            // The value may hold credentials; it is never repeated.
            EXPECT_FALSE(message.contains(QString::fromUtf8(c.defaultUrl)));
        }
    }
}

TEST_F(EnvTest, AnUnknownSettingNameIsRefused) {
    EXPECT_THROW(Env::setOverrideForTesting(QStringLiteral("X_API_KEYS"), QStringLiteral("v")),
                 std::invalid_argument);
}
