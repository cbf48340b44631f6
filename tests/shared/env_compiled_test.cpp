/*
 * Checks where Env takes a setting from: a test override comes first, then a non-empty environment
 * variable, then the value compiled into the program. The expected strings therefore have to match
 * the values this test program is built with. The fixture clears the first two sources before each
 * test and restores the environment afterwards, so each test adds only the layers it needs.
 */
#include "shared/env.h"

#include <QList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Only the variables named here are cleared and restored; a test that sets another one must add
// it, or the change leaks into later tests.
const char* const kTouched[] = {"DEFAULT_URL", "X_API_KEY", "PUSHY_ID", "TOLVIK_UPLOAD_SERVER_URL"};

// Starts without the variables a developer's shell may set, and puts them back after.
class CompiledEnv : public ::testing::Test {
protected:
    void SetUp() override {
        Env::clearOverridesForTesting();
        for (const char* name : kTouched) {
            // Saved before it is unset. The separate flag is needed because qgetenv returns an
            // empty array both for an unset variable and for one set to nothing.
            saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.wasSet) {
                qputenv(s.name, s.value);
            } else {
                qunsetenv(s.name);
            }
        }
        Env::clearOverridesForTesting();
    }

private:
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> saved_;
};

} // namespace

TEST_F(CompiledEnv, CompiledValuesComeBackExactly) {
    EXPECT_EQ(Env::defaultUrl(), QStringLiteral("https://compiled.example:8443/api"));
    EXPECT_EQ(
        Env::apiKey(),
        QString::fromUtf8("q\"uote\\back\\\\slash $dollar @at@ \xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87"));
    EXPECT_EQ(Env::tolvikUploadServerUrl(), QStringLiteral("https://upload.compiled.example"));
    EXPECT_EQ(Env::tolvikUploadServerUrlOrEmpty(),
              QStringLiteral("https://upload.compiled.example"));
    // Derived from the default URL by dropping its path: the scheme, host and port 8443 stay, and
    // /api goes.
    EXPECT_EQ(Env::tolvikWebServerUrl(), QStringLiteral("https://compiled.example:8443"));
}

TEST_F(CompiledEnv, AnEnvironmentVariableOverridesTheCompiledValueUnlessEmpty) {
    qputenv("DEFAULT_URL", "https://from-env.example/api");
    EXPECT_EQ(Env::defaultUrl(), QStringLiteral("https://from-env.example/api"));
    // The derived address follows the overriding variable too, and is not fixed to the compiled
    // URL.
    EXPECT_EQ(Env::tolvikWebServerUrl(), QStringLiteral("https://from-env.example"));

    // An empty variable is most often an unset shell variable: the compiled key stays.
    qputenv("X_API_KEY", "");
    EXPECT_TRUE(Env::apiKey().startsWith(QStringLiteral("q\"uote")));

    // A setting compiled empty is supplied by the environment alone.
    EXPECT_THROW(Env::pushyId(), std::logic_error);
    qputenv("PUSHY_ID", "0123456789abcdef01234567");
    EXPECT_EQ(Env::pushyId(), QStringLiteral("0123456789abcdef01234567"));
}

TEST_F(CompiledEnv, TestOverridesWinOverBothAndANullValueRemovesThem) {
    qputenv("DEFAULT_URL", "https://from-env.example/api");
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"),
                               QStringLiteral("https://o.example/api"));
    EXPECT_EQ(Env::defaultUrl(), QStringLiteral("https://o.example/api"));

    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), QString());
    // The variable set at the start of the test shows through again, so the override had hidden it
    // without changing it.
    EXPECT_EQ(Env::defaultUrl(), QStringLiteral("https://from-env.example/api"));

    // An empty override empties even a compiled required setting.
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QStringLiteral(""));
    // Unlike an empty variable, an empty override does not fall back to the compiled key, which
    // lets tests simulate a missing setting.
    EXPECT_THROW(Env::apiKey(), std::logic_error);
}
