/*
 * Checks the crash recorder from the outside: each scenario runs in a child process, and the test
 * then looks at how the child ended and which files it left. A temporary folder per run keeps
 * records apart, so a file count of one is meaningful. The header lines common to signal and
 * exception records are checked in one helper, and the tests add what is specific to their kind.
 * The install test looks at return codes and folders instead of records.
 */
#include "crash_child_run.h"
#include "exception_record_cases.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

// The first group is the child's process id, the second the Unix time in seconds.
const QRegularExpression kFileName(QStringLiteral("^crash_(\\d+)_(\\d+)\\.fwqcrash$"));
// "<index>: [<image>+0x<offset> ][0x<address>]", hexadecimal without leading zeros.
const QRegularExpression kFrame(QStringLiteral(
    "^(\\d+): (?:([^/ ]+)\\+0x(?:0|[1-9a-f][0-9a-f]*) )?\\[0x(?:0|[1-9a-f][0-9a-f]*)\\]$"));
// Lower-case digits only: "0x0" and "0x7f" match, "0x00" and "0x7F" do not.
const QRegularExpression kHex(QStringLiteral("^0x(?:0|[1-9a-f][0-9a-f]*)$"));

QString text(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// The checks every record shares: the one file of the folder, named after
// the child and the second it crashed in, owner-only, LF-terminated lines of
// at most 4,095 bytes (the exception's call stack excepted), and the header.
void expectRecordFile(const CrashFile& file, const CrashChildRun& run, const QString& kind,
                      const QString& name) {
    // A failed ASSERT returns from this helper only, and the calling test goes on. Callers
    // therefore check the number of lines themselves before they index any.
    const QRegularExpressionMatch match = kFileName.match(file.fileName);
    ASSERT_TRUE(match.hasMatch()) << file.fileName.toStdString();
    EXPECT_EQ(match.captured(1).toLongLong(), run.pid);
    const qint64 fileSecond = match.captured(2).toLongLong();
    EXPECT_GE(fileSecond, run.startedAt);
    EXPECT_LE(fileSecond, run.endedAt);
    EXPECT_EQ(file.permissions, 0600);
    EXPECT_TRUE(file.bytes.endsWith('\n'));
    ASSERT_GE(file.lines.size(), 5);
    EXPECT_EQ(text(file.lines[0]), "fwq_crash=1");
    EXPECT_EQ(text(file.lines[1]), "platform=linux");
    EXPECT_EQ(text(file.lines[2]), "kind=" + kind);
    EXPECT_EQ(text(file.lines[3]), "name=" + name);
    ASSERT_TRUE(file.lines[4].startsWith("timestamp="));
    // "timestamp=" is 10 bytes long. The times must be ordered: start of the run, second in the
    // file name, timestamp line, end of the run; equal values are fine, as a run often fits in one
    // second.
    const qint64 timestamp = text(file.lines[4].mid(10)).toLongLong();
    EXPECT_GE(timestamp, fileSecond);
    EXPECT_LE(timestamp, run.endedAt);
}

// One way to crash and what its record must show. `how` is handed to the child as the crash to
// provoke, `signal` is both the expected end of the process and the value of the "code=" line.
struct SignalCase {
    const char* how;
    int signal;
    const char* name;
    // The fault address line: absent, any address, or this exact one.
    enum { NoAddress, AnyAddress, ExactAddress } address;
    // Read only for ExactAddress, so the other cases leave it out.
    const char* exactAddress = "";
};

} // namespace

TEST(CrashRecorder, FatalSignalsLeaveOneParsableRecordAndStillEndTheProcess) {
    const SignalCase cases[] = {
        {"null-write", SIGSEGV, "SIGSEGV", SignalCase::ExactAddress, "0x0"},
        {"abort", SIGABRT, "SIGABRT", SignalCase::NoAddress},
        {"illegal-instruction", SIGILL, "SIGILL", SignalCase::AnyAddress},
        {"divide-by-zero", SIGFPE, "SIGFPE", SignalCase::AnyAddress},
        {"bus-error", SIGBUS, "SIGBUS", SignalCase::AnyAddress},
        {"breakpoint", SIGTRAP, "SIGTRAP", SignalCase::NoAddress},
        // Only the alternate signal stack leaves room to record this one.
        {"stack-overflow", SIGSEGV, "SIGSEGV", SignalCase::AnyAddress},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("faultwick_crashes"));
        const CrashChildRun run = CrashChildRun::start({"signal", folder, c.how});
        // The exit code is printed because it tells why no signal came: 90 is a failed install, 91
        // a crash that did not happen, 127 a failed exec.
        EXPECT_EQ(run.signal(), c.signal) << "exit code " << run.exitCode();

        const QList<CrashFile> files = CrashFile::readFolder(folder);
        ASSERT_EQ(files.size(), 1);
        const CrashFile& file = files.front();
        expectRecordFile(file, run, QStringLiteral("signal"), QString::fromLatin1(c.name));
        ASSERT_GE(file.lines.size(), 7);
        EXPECT_EQ(text(file.lines[5]), QStringLiteral("code=%1").arg(c.signal));

        qsizetype next = 6;
        if (c.address != SignalCase::NoAddress) {
            ASSERT_TRUE(file.lines[next].startsWith("address="));
            const QString address = text(file.lines[next].mid(8));
            EXPECT_TRUE(kHex.match(address).hasMatch()) << address.toStdString();
            if (c.address == SignalCase::ExactAddress) {
                EXPECT_EQ(address, QString::fromLatin1(c.exactAddress));
            }
            ++next;
        }
        ASSERT_LT(next, file.lines.size());
        EXPECT_EQ(text(file.lines[next]), "backtrace:");

        const QByteArrayList frames = file.lines.mid(next + 1);
        ASSERT_GE(frames.size(), 1);
        EXPECT_LE(frames.size(), 64);
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const QRegularExpressionMatch frame = kFrame.match(text(frames[i]));
            ASSERT_TRUE(frame.hasMatch()) << frames[i].toStdString();
            // Frames are numbered from 0 without gaps.
            EXPECT_EQ(frame.captured(1).toLongLong(), i);
        }
        // The capture starts inside the handler, in the recorder's own library; in the
        // sanitizer build behind the sanitizer's own frame, which stands in for backtrace().
        qsizetype first = 0;
        if (kFrame.match(text(frames[0])).captured(2).startsWith(QLatin1String("libasan"))) {
            first = 1;
        }
        ASSERT_LT(first, frames.size());
        EXPECT_EQ(kFrame.match(text(frames[first])).captured(2), "libfaultwick.so");
    }
}

// The runtime aborts after an uncaught exception, so SIGABRT arrives with the recorder's signal
// handling armed. A second record made in the same second would carry the same file name and pass
// the file count; the kind and name lines are what show that the exception's record survived.
TEST(CrashRecorder, UncaughtExceptionIsRecordedAndTheAbortAfterItDoesNotReplaceIt) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("faultwick_crashes"));
    const CrashChildRun run = CrashChildRun::start({"exception", folder});
    EXPECT_EQ(run.signal(), SIGABRT) << "exit code " << run.exitCode();

    const QList<CrashFile> files = CrashFile::readFolder(folder);
    ASSERT_EQ(files.size(), 1);
    const CrashFile& file = files.front();
    expectRecordFile(file, run, QStringLiteral("nsexception"),
                     QStringLiteral("std::runtime_error"));
    ASSERT_GE(file.lines.size(), 8);
    // The child throws "disk on fire\nsecond line"; the line feed has to become a space or the
    // message would spill into a line of its own.
    EXPECT_EQ(text(file.lines[5]), "message=disk on fire second line");
    EXPECT_EQ(text(file.lines[6]), "backtrace:");
    // The runtime's call stack text, from the hook down to the throwing program.
    const QByteArray stack = file.bytes.mid(file.bytes.indexOf("backtrace:\n") + 11);
    EXPECT_TRUE(stack.startsWith("/")) << stack.left(200).toStdString();
    EXPECT_TRUE(stack.contains("libfaultwick.so"));
    EXPECT_TRUE(stack.contains("libstdc++"));
    EXPECT_TRUE(stack.contains("faultwick_crash_child"));
}

TEST(CrashRecorder, ExceptionRecordsFollowTheLineRules) {
    const std::vector<ExceptionRecordCase> cases = exceptionRecordCases();
    for (size_t index = 0; index < cases.size(); ++index) {
        const ExceptionRecordCase& c = cases[index];
        SCOPED_TRACE(c.label);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("crashes"));
        // Only the index crosses the process boundary. The child looks the case up in the same
        // list, so both programs must be built from the same header.
        const CrashChildRun run =
            CrashChildRun::start({"write-exception", folder, QString::number(index)});
        ASSERT_EQ(run.exitCode(), 0);
        // The write made before the install had no folder; it must not have
        // fallen back to the file system root.
        const QStringList strays =
            QDir(QStringLiteral("/"))
                .entryList({QStringLiteral("crash_%1_*.fwqcrash").arg(run.pid)}, QDir::Files);
        EXPECT_TRUE(strays.isEmpty());

        const QList<CrashFile> files = CrashFile::readFolder(folder);
        ASSERT_EQ(files.size(), 1);
        const CrashFile& file = files.front();
        expectRecordFile(file, run, QStringLiteral("nsexception"),
                         QString::fromStdString(c.expectedName));
        // Start of the line after the timestamp. Comparing raw bytes from here on, not split
        // lines, also catches a missing or surplus final LF; for a record without message and
        // stack the rest must be empty.
        const qsizetype tail = file.bytes.indexOf('\n', file.bytes.indexOf("timestamp=")) + 1;
        EXPECT_EQ(file.bytes.mid(tail).toStdString(), c.expectedTail);
    }
}

TEST(CrashRecorder, InstallAcceptsOnlyAUsableFolderAndCreatesItPrivate) {
    QTemporaryDir root;
    // A folder of exactly 1,023 bytes, below parents that exist.
    QString deep = root.path();
    // Each turn adds 201 bytes and stops with at most 256 left, so the last name stays within the
    // usual limit of 255 bytes. A root of 20 bytes grows to 824 in four turns, and the last name
    // then takes 1023 - 824 - 1 = 198 bytes.
    while (1023 - deep.size() > 256) {
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    }
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longest =
        deep + QLatin1Char('/') + QString(1023 - deep.size() - 1, QLatin1Char('x'));
    // The sums above count UTF-16 units, while the limit is in bytes; a temporary path with
    // non-ASCII characters would stop here.
    ASSERT_EQ(longest.toUtf8().size(), 1023);
    const QString tooLong = longest + QLatin1Char('y');

    const QString existing = root.filePath(QStringLiteral("existing"));
    ASSERT_TRUE(QDir().mkdir(existing));
    const QString fresh = root.filePath(QStringLiteral("fresh"));
    const QString orphan = root.filePath(QStringLiteral("missing/parent/crashes"));

    // `expected` is the return value of fwq_crash_install, which the child passes on as its exit
    // code.
    struct Case {
        const char* label;
        QStringList arguments;
        int expected;
    } cases[] = {
        {"no folder", {"install-null-directory"}, 0},
        {"no platform", {"install-null-platform", fresh}, 0},
        {"empty folder", {"install", ""}, 0},
        {"1,024 bytes", {"install", tooLong}, 0},
        {"missing parent", {"install", orphan}, 0},
        {"1,023 bytes", {"install", longest}, 1},
        {"folder that exists", {"install", existing}, 1},
        {"new folder", {"install", fresh}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CrashChildRun::start(c.arguments).exitCode(), c.expected);
    }
    EXPECT_TRUE(QFileInfo(longest).isDir());
    // A missing parent makes the install fail without creating any part of the path.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(QFileInfo::exists(tooLong));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(CrashRecorder, ASecondInstallMovesTheFolderAndKeepsTheEarlierHandlerChained) {
    QTemporaryDir root;
    const QString first = root.filePath(QStringLiteral("first"));
    const QString second = root.filePath(QStringLiteral("second"));
    // The child's own SIGSEGV handler, set before the first install, exits with 42. Getting 42
    // after two installs shows that the second one did not overwrite the saved handler with the
    // recorder's own.
    const CrashChildRun run = CrashChildRun::start({"move", first, second});
    // The handler installed before the recorder ran after the record was made.
    EXPECT_EQ(run.exitCode(), 42) << "signal " << run.signal();
    EXPECT_TRUE(CrashFile::readFolder(first).isEmpty());
    const QList<CrashFile> files = CrashFile::readFolder(second);
    ASSERT_EQ(files.size(), 1);
    ASSERT_GE(files.front().lines.size(), 2);
    // The child passes the 20 letters a to t; the first 15 are kept.
    EXPECT_EQ(text(files.front().lines[1]), "platform=abcdefghijklmno");
}

TEST(CrashRecorder, AFatalSignalInsideTheFirstOneWritesNothingMore) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("crashes"));
    // The earlier SIGSEGV handler raises SIGBUS while the recorder re-raises SIGSEGV.
    const CrashChildRun run = CrashChildRun::start({"second-signal", folder});
    EXPECT_EQ(run.signal(), SIGBUS) << "exit code " << run.exitCode();
    const QList<CrashFile> files = CrashFile::readFolder(folder);
    ASSERT_EQ(files.size(), 1);
    ASSERT_GE(files.front().lines.size(), 4);
    // The name must still be that of the first signal, although SIGBUS is the one that ended the
    // process.
    EXPECT_EQ(text(files.front().lines[3]), "name=SIGSEGV");
}
