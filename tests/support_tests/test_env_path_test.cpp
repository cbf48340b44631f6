#include "test_env_path.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr const char* kProbe = "VELMORA_TEST_ENV_PATH_PROBE";

} // namespace

TEST(TestEnvPath, ReadsTheVariableFromTheEnvironment) {
    qputenv(kProbe, "/some/fixture folder");
    EXPECT_EQ(testEnvPath(kProbe), QStringLiteral("/some/fixture folder"));
    qunsetenv(kProbe);
}

// What CTest hands every program reaches it: the fixture folder the shared faultwick
// support reads exists, with its files.
TEST(TestEnvPath, TheBaseEnvironmentNamesTheFixtureFolder) {
    const QDir fixtures(testEnvPath("FAULTWICK_FIXTURES_DIR"));
    EXPECT_TRUE(fixtures.exists(QStringLiteral("backtrace_linux.txt")))
        << fixtures.path().toStdString();
}

TEST(TestEnvPathDeathTest, EndsTheProgramNamingAnUnsetVariable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qunsetenv(kProbe);
    EXPECT_DEATH(testEnvPath(kProbe), "VELMORA_TEST_ENV_PATH_PROBE is not set");
    // An empty value is as good as none: it would name the current folder.
    qputenv(kProbe, "");
    EXPECT_DEATH(testEnvPath(kProbe), "VELMORA_TEST_ENV_PATH_PROBE is not set");
    qunsetenv(kProbe);
}
