#include "test_dirs.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

TestDirs::TestDirs() {
    testMode_ = QStandardPaths::isTestModeEnabled();
    previousSettingsPath_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Test mode would send every location to $HOME/.qttest, ignoring the XDG variables.
    QStandardPaths::setTestModeEnabled(false);

    for (const char* name : {"home", "data", "config", "cache", "state", "tmp"}) {
        QDir(root_.path()).mkpath(QLatin1String(name));
    }
    setVariable("HOME", home());
    setVariable("XDG_DATA_HOME", data());
    setVariable("XDG_CONFIG_HOME", config());
    setVariable("XDG_CACHE_HOME", cache());
    setVariable("XDG_STATE_HOME", sub("state"));
    // QDir::tempPath() reads TMPDIR on every call, so temporary files stay in the root too.
    setVariable("TMPDIR", sub("tmp"));
    // QSettings reads its user folder once per process, so point it here explicitly.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, config());
    }
}

TestDirs::~TestDirs() {
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
        if (it->wasSet) {
            qputenv(it->name, it->value);
        } else {
            qunsetenv(it->name);
        }
    }
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, previousSettingsPath_);
    }
    QStandardPaths::setTestModeEnabled(testMode_);
}

void TestDirs::setVariable(const char* name, const QString& value) {
    saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv(name, value.toLocal8Bit());
}
