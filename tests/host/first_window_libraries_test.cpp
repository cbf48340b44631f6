#include "test_dirs.h"
#include "test_env_path.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Libraries one feature needs; they load with that feature, never at start-up.
const QRegularExpression kFeatureLibraries(QStringLiteral(
    "/lib(Qt6Multimedia[A-Za-z]*|Qt6Pdf[A-Za-z]*|mpv|poppler[-a-z0-9]*|podofo|gst[a-z0-9_.-]*|"
    "nice|velmora_call_media|avcodec|avformat)\\.so"));

} // namespace

// The real program, signed out with fresh folders, up to its first painted window.
TEST(FirstWindowLibraries, TheProgramStartsWithoutAnyFeatureLibraryMapped) {
    TestDirs dirs;
    ASSERT_TRUE(QDir().mkpath(dirs.filePath("tmp")));
    const QString report = dirs.filePath("first_window.txt");
    // HOME and the XDG folders already point into `dirs`; TMPDIR keeps its single-instance
    // socket apart from any other running copy.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", dirs.filePath("tmp"));
    environment.insert("VELMORA_FIRST_WINDOW_PROBE", report);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(testEnvPath("VELMORA_APP_EXECUTABLE"), {});
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "no first window within 60 s: " << program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text))
        << "no report: " << program.readAll().toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_FALSE(
        lines.filter(QRegularExpression(QStringLiteral("^first_window_ns \\d+$"))).isEmpty());
    const QStringList libraries = lines.filter(QRegularExpression(QStringLiteral("^library ")));
    // What the window itself needs is there, so the list is real.
    EXPECT_FALSE(libraries.filter(QStringLiteral("libQt6Widgets.so")).isEmpty());
    EXPECT_FALSE(libraries.filter(QRegularExpression(QStringLiteral("/libApp\\.so"))).isEmpty());
    const QStringList heavy = libraries.filter(kFeatureLibraries);
    EXPECT_TRUE(heavy.isEmpty()) << heavy.join(QLatin1Char('\n')).toStdString();
}
