#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder per test that holds everything the code under test writes:
// HOME, TMPDIR and the XDG data, config, cache and state folders point into it (so QStandardPaths
// and QSettings resolve there) until the object goes, which restores the previous values
// and removes the folder.
class TestDirs {
public:
    TestDirs();
    ~TestDirs();
    TestDirs(const TestDirs&) = delete;
    TestDirs& operator=(const TestDirs&) = delete;

    bool isValid() const { return root_.isValid(); }
    QString root() const { return root_.path(); }
    QString home() const { return sub("home"); }
    QString data() const { return sub("data"); }
    QString config() const { return sub("config"); }
    QString cache() const { return sub("cache"); }
    QString temp() const { return sub("tmp"); }
    // A path for a file (a SQLite database, a download) inside the root.
    QString filePath(const QString& name) const { return root_.filePath(name); }

private:
    struct SavedVariable {
        const char* name;
        bool wasSet;
        QByteArray value;
    };

    QString sub(const char* name) const { return root_.filePath(QLatin1String(name)); }
    void setVariable(const char* name, const QString& value);

    QTemporaryDir root_;
    QList<SavedVariable> saved_;
    bool testMode_ = false;
    QString previousSettingsPath_;
};
