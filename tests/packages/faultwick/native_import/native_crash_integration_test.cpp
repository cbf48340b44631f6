/*
 * Runs the import of crash files left by an earlier process on real temporary folders, with a
 * recording transport, a scripted plug-in and virtual time around it. A typical test writes files,
 * registers an integration, waits for its activation to end, and then checks the events sent, the
 * log lines and what is left on disk. The fixture's transport and logs gather everything within
 * one test, so a test that activates more than once clears the logs between runs.
 */
#include "native/native_crash_integration.h"

#include "api/hub.h"
#include "client/error_report_client_impl.h"
#include "crash_child_run.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "log_capture.h"
#include "options/error_report_options.h"
#include "recording_transport.h"
#include "scripted_plugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace faultwick {
namespace {

using test::LogCapture;
using test::RecordingTransport;
using test::ScriptedPlugin;

// Members are destroyed in reverse order of declaration: the plug-in goes before the messenger it
// was built on, and the temporary folder goes last.
class NativeCrashIntegrationTest : public ::testing::Test {
protected:
    // Creates the support folder only. Neither crash folder exists yet, which lets a test prove
    // that the integration made none.
    NativeCrashIntegrationTest() { QDir().mkpath(support()); }

    QString support() const { return root_.filePath("support"); }
    QString documents() const { return root_.filePath("documents"); }
    QString crashDir() const { return QDir(support()).filePath("faultwick_crashes"); }
    QString legacyDir() const { return QDir(documents()).filePath("faultwick_crashes"); }

    // Every hub gets a new client but the same transport, so the events of all hubs land in one
    // list. A test passes its own random source to fix the draw that is held against sampleRate.
    std::shared_ptr<Hub> makeHub(Hub::RandomSource random = {}) {
        return std::make_shared<Hub>(std::make_shared<ErrorReportClientImpl>(options_, transport_),
                                     options_, time_, std::move(random));
    }

    // Registers an integration and lets its activation run to its end.
    std::shared_ptr<NativeCrashIntegration> activate(BinaryMessenger* messenger,
                                                     std::shared_ptr<Hub> hub = nullptr,
                                                     QString supportDir = {}) {
        // isNull() tells an omitted folder from an empty one: QString() takes the fixture's
        // folder, while QString("") is passed on as it is.
        auto integration = std::make_shared<NativeCrashIntegration>(
            messenger, time_, supportDir.isNull() ? support() : supportDir, documents());
        // Registration is done at once, but the activation goes on in the event loop, so its own
        // flag has to be waited for. The checks are EXPECT because this function returns a value,
        // and ASSERT works only in functions that return void.
        TaskResult<void> registration(integration->registerWith(hub ? hub : makeHub(), options_));
        EXPECT_TRUE(registration.isDone()) << "register waits for nothing";
        EXPECT_TRUE(asyncdetail::spinEventLoopUntil(
            [&] { return integration->activationFinished(); }, 5000));
        return integration;
    }

    // A file of the same name is replaced. The QFile closes at the end of this function, so the
    // bytes are written out before the caller goes on.
    static QString write(const QString& folder, const QString& name, const QByteArray& bytes) {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static void setModified(const QString& path, const QDateTime& time) {
        QFile file(path);
        // Qt sets a file time only on an open file. ReadWrite keeps the contents, which WriteOnly
        // alone would empty.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    QStringList crashDirEntries() const {
        // The System flag adds entries such as broken links, so these cannot be left behind
        // unnoticed. Hidden files are not listed. Sorting by name lets a test compare the whole
        // list.
        return QDir(crashDir())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir root_;
    VirtualTimeSource time_;
    // One object shared by the client, the hub and the integration. Tests change it before they
    // build a hub.
    std::shared_ptr<ErrorReportOptions> options_ = std::make_shared<ErrorReportOptions>();
    std::shared_ptr<RecordingTransport> transport_ = std::make_shared<RecordingTransport>();
    BinaryMessenger messenger_;
    // Must stay below messenger_, since its constructor sets handlers on that messenger and
    // members are built in the order of declaration.
    ScriptedPlugin plugin_{messenger_};
    LogCapture logs_;
};

TEST_F(NativeCrashIntegrationTest, ASegfaultOfAnEarlierRunBecomesOneFatalEventAndItsFileGoes) {
    // An earlier run: a real process armed through the plug-in, killed by SIGSEGV.
    const CrashChildRun run = CrashChildRun::start({"signal", crashDir(), "null-write"});
    ASSERT_EQ(run.signal(), SIGSEGV);
    // The size is asserted before first() is called, which must not be used on an empty list.
    ASSERT_EQ(crashDirEntries().size(), 1);
    const QString fileName = crashDirEntries().first();

    activate(&messenger_);

    ASSERT_EQ(transport_->sent().size(), 1);
    const ReportEvent& event = transport_->lastEvent();
    EXPECT_EQ(event.level, ReportLevel::Fatal);
    EXPECT_EQ(event.platform, "linux");
    ASSERT_EQ(event.exceptions.size(), 1);
    const ReportException& exception = event.exceptions.first();
    EXPECT_EQ(exception.type, "SIGSEGV");
    EXPECT_EQ(exception.value, "Native crash: SIGSEGV (11) at 0x0");
    EXPECT_FALSE(exception.module);
    EXPECT_FALSE(exception.stacktrace);
    EXPECT_EQ(exception.mechanism.type, "native_crash");
    EXPECT_FALSE(exception.mechanism.handled);
    EXPECT_FALSE(exception.mechanism.synthetic);
    EXPECT_EQ(exception.mechanism.description, "signal");

    // The crash time cannot be known beforehand, so it is copied from the result. The checks below
    // then hold it between the child's start and end, in whole seconds.
    const QJsonObject fields{
        {"platform", "linux"}, {"kind", "signal"},
        {"name", "SIGSEGV"},   {"code", "11"},
        {"address", "0x0"},    {"timestamp", exception.mechanism.data->value("timestamp")}};
    EXPECT_EQ(exception.mechanism.data, fields);
    const qint64 seconds = fields.value("timestamp").toString().toLongLong();
    EXPECT_GE(seconds, run.startedAt);
    EXPECT_LE(seconds, run.endedAt);
    EXPECT_EQ(event.timestamp, QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));

    const QJsonObject context = event.contexts.contexts.value("native_crash");
    // The context repeats the six fields and adds the backtrace, so seven entries are expected.
    // The size check also catches a key that nobody asked for.
    EXPECT_EQ(context.size(), fields.size() + 1);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        EXPECT_EQ(context.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(context.value("backtrace").toString().startsWith("0: ")) << "a frame per line";

    // The recorder was armed for the same folder, and the file is gone.
    ASSERT_EQ(plugin_.calls("installCrashHandler"), 1);
    EXPECT_EQ(plugin_.log.first().arguments, EncodableValue(crashDir()));
    EXPECT_TRUE(crashDirEntries().isEmpty()) << fileName.toStdString();
    EXPECT_EQ(logs_.startingWith("report.native_crash.captured id=" + event.eventId.value()).size(),
              1);
}

TEST_F(NativeCrashIntegrationTest, AMessageCutInsideACharacterIsStillImported) {
    // The message line is filled exactly: 8 bytes of "message=", 4,086 letters and one lone lead
    // byte make 4,095.
    QByteArray bytes = "fwq_crash=1\nplatform=linux\nkind=nsexception\nname=std::runtime_error\n"
                       "timestamp=1700000000\nmessage=";
    // The recorder cuts a line at 4,095 bytes whatever the characters: a two-byte "ł"
    // loses its second byte here.
    bytes += QByteArray(4095 - 8 - 1, 'a') + QByteArray("\xc5", 1) + "\n";
    bytes += "backtrace:\nframe one\nframe two\n";
    write(crashDir(), "crash_42_1700000000.fwqcrash", bytes);

    activate(&messenger_);

    ASSERT_EQ(transport_->sent().size(), 1);
    const ReportException& exception = transport_->lastEvent().exceptions.first();
    EXPECT_EQ(exception.type, "std::runtime_error");
    // The lone byte becomes the replacement character U+FFFD, and the text before it is kept. One
    // bad byte must not make the whole record count as invalid.
    EXPECT_EQ(exception.value, QString(4095 - 8 - 1, 'a') + QChar(0xFFFD));
    EXPECT_EQ(exception.mechanism.description, "nsexception");
    EXPECT_EQ(transport_->lastEvent().contexts.contexts.value("native_crash").value("backtrace"),
              "frame one\nframe two");
    EXPECT_TRUE(crashDirEntries().isEmpty());
    EXPECT_TRUE(logs_.startingWith("report.native_crash.file.invalid").isEmpty());
}

TEST_F(NativeCrashIntegrationTest, FilesThatAreNoCrashRecordsAreRemovedWithoutAnEvent) {
    const QString empty = write(crashDir(), "crash_1_1.fwqcrash", "");
    // This file does hold the header, but on its second line. Only a header on the first line
    // marks a crash record.
    const QString other = write(crashDir(), "crash_2_1.fwqcrash", "hello=1\nfwq_crash=1\n");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    const QString binary = write(crashDir(), "crash_3_1.fwqcrash", QByteArray("\0\xff\xfe", 3));

    activate(&messenger_);

    EXPECT_TRUE(transport_->sent().isEmpty());
    EXPECT_TRUE(crashDirEntries().isEmpty());
    QStringList warned;
    for (const LogRecord& record : logs_.startingWith("report.native_crash.file.invalid path=")) {
        EXPECT_EQ(record.level, LogLevel::Warning);
        warned << record.message;
    }
    // Sorting frees the check from the order in which files are read. The paths first differ in
    // the digit after "crash_", so the lines come out as 1, 2, 3.
    warned.sort();
    EXPECT_EQ(warned, (QStringList{
                          "report.native_crash.file.invalid path=" + empty + " — removing",
                          "report.native_crash.file.invalid path=" + other + " — removing",
                          "report.native_crash.file.invalid path=" + binary + " — removing",
                      }));
}

TEST_F(NativeCrashIntegrationTest, AHeaderOnlyFileTakesTheDefaultsAndTheFileTime) {
    const QDateTime modified = QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9), Qt::UTC);
    // The time is set after the write, because writing stamps the file with the current time. With
    // no timestamp in the record, this is the time the event must carry.
    setModified(write(crashDir(), "crash_1_1.fwqcrash", "fwq_crash=1\n"), modified);

    activate(&messenger_);

    ASSERT_EQ(transport_->sent().size(), 1);
    const ReportEvent& event = transport_->lastEvent();
    EXPECT_EQ(event.platform, "other");
    EXPECT_EQ(event.timestamp, modified);
    EXPECT_EQ(event.exceptions.first().type, "NativeCrash");
    EXPECT_EQ(event.exceptions.first().value, "Native crash");
    EXPECT_FALSE(event.exceptions.first().mechanism.description);
    EXPECT_EQ(event.contexts.contexts.value("native_crash"), QJsonObject());
}

TEST_F(NativeCrashIntegrationTest, AnUnusableTimestampFallsBackToTheFileTime) {
    const QDateTime modified = QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // Zero, a negative number and a word all count as no timestamp, so none of them yields a date
    // around 1970. The value is also part of the file name, which keeps three separate files.
    for (const char* value : {"0", "-7", "yesterday"}) {
        setModified(write(crashDir(), QStringLiteral("crash_%1.fwqcrash").arg(value),
                          QByteArray("fwq_crash=1\ntimestamp=") + value + "\n"),
                    modified);
    }
    activate(&messenger_);
    ASSERT_EQ(transport_->sent().size(), 3);
    for (const RecordingTransport::Sent& sent : transport_->sent()) {
        EXPECT_EQ(sent.event.timestamp, modified);
    }
}

TEST_F(NativeCrashIntegrationTest, OnlyPlainCrashFilesAreTouched) {
    // Each decoy misses one condition: two names do not end in .fwqcrash, one entry is a folder
    // and one is a symbolic link. The files, and the link's target, hold a valid header, so the
    // contents cannot be what rules them out.
    write(crashDir(), "notes.txt", "fwq_crash=1\n");
    write(crashDir(), "crash_1_1.fwqcrash.bak", "fwq_crash=1\n");
    QDir(crashDir()).mkpath("folder.fwqcrash");
    const QString outside = write(root_.filePath("elsewhere"), "target", "fwq_crash=1\n");
    ASSERT_TRUE(QFile::link(outside, QDir(crashDir()).filePath("link.fwqcrash")));
    // The one file that qualifies proves that the import ran; without it, an import that did
    // nothing would leave the same decoys.
    write(crashDir(), "crash_1_2.fwqcrash", "fwq_crash=1\nname=SIGBUS\n");

    activate(&messenger_);

    ASSERT_EQ(transport_->sent().size(), 1);
    EXPECT_EQ(transport_->lastEvent().exceptions.first().type, "SIGBUS");
    EXPECT_EQ(crashDirEntries(), (QStringList{"crash_1_1.fwqcrash.bak", "folder.fwqcrash",
                                              "link.fwqcrash", "notes.txt"}));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(NativeCrashIntegrationTest, CrashFilesOfTheLegacyFolderAreMovedAndReported) {
    write(legacyDir(), "crash_1_1.fwqcrash", "fwq_crash=1\nname=A\n");
    write(legacyDir(), "crash_2_2.fwqcrash", "fwq_crash=1\nname=B\n");
    write(legacyDir(), "readme.txt", "not a crash");

    activate(&messenger_);

    // The whole legacy folder goes, readme.txt with it, while moved=2 below counts the crash files
    // alone.
    EXPECT_FALSE(QFileInfo::exists(legacyDir()));
    QStringList types;
    for (const RecordingTransport::Sent& sent : transport_->sent()) {
        types << sent.event.exceptions.first().type;
    }
    types.sort();
    EXPECT_EQ(types, (QStringList{"A", "B"}));
    const QList<LogRecord> swept = logs_.startingWith("report.native_crash.legacy_dir.swept");
    ASSERT_EQ(swept.size(), 1);
    EXPECT_EQ(swept.first().level, LogLevel::Info);
    EXPECT_EQ(swept.first().message,
              "report.native_crash.legacy_dir.swept moved=2 from=" + legacyDir());
    EXPECT_TRUE(crashDirEntries().isEmpty());
}

TEST_F(NativeCrashIntegrationTest, SwitchedOffItTouchesNothing) {
    options_->enabled = false;
    const QString pending = write(legacyDir(), "crash_1_1.fwqcrash", "fwq_crash=1\n");

    // Registered by hand, because activate() expects an activation to finish and here none should
    // do any work.
    auto integration =
        std::make_shared<NativeCrashIntegration>(&messenger_, time_, support(), documents());
    TaskResult<void> registration(integration->registerWith(makeHub(), options_));
    ASSERT_TRUE(registration.isDone());
    // Gives queued work a chance to run, so an import that started late would show in the checks
    // below.
    QCoreApplication::processEvents();

    EXPECT_FALSE(QFileInfo::exists(crashDir()));
    EXPECT_TRUE(QFileInfo::exists(pending));
    EXPECT_TRUE(plugin_.log.isEmpty());
    EXPECT_TRUE(transport_->sent().isEmpty());
}

TEST_F(NativeCrashIntegrationTest, InstallProblemsStillLeaveTheCollectionToRun) {
    struct Case {
        const char* title;
        std::function<void(ScriptedPlugin&)> script;
        // False hands the integration a null messenger, which is logged just like a plug-in that
        // does not implement the method.
        bool messenger;
        LogLevel level;
        QString line;
    };
    const QList<Case> cases{
        {"no plug-in",
         {},
         false,
         LogLevel::Fine,
         "report.native_crash.install.skipped reason=no_plugin"},
        {"not implemented",
         [](ScriptedPlugin& plugin) {
             plugin.answer("installCrashHandler", ScriptedPlugin::Mode::NotImplemented);
         },
         true, LogLevel::Fine, "report.native_crash.install.skipped reason=no_plugin"},
        {"an error reply",
         [](ScriptedPlugin& plugin) {
             plugin.answer("installCrashHandler", ScriptedPlugin::Mode::Error);
         },
         true, LogLevel::Warning,
         "report.native_crash.install.fail reason=PlatformException(UNAVAILABLE, scripted "
         "failure)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A messenger and plug-in of its own for each case, so that no scripted answer carries
        // over to the next one.
        BinaryMessenger messenger;
        ScriptedPlugin plugin(messenger);
        // Calling an empty std::function throws, and the first case has no script.
        if (c.script) {
            c.script(plugin);
        }
        logs_.clear();
        write(crashDir(), "crash_9_9.fwqcrash", "fwq_crash=1\nname=SIGABRT\n");
        // The transport still holds the events of earlier cases, so each case is judged by an
        // increase of one.
        const int before = transport_->sent().size();

        activate(c.messenger ? &messenger : nullptr);

        EXPECT_EQ(transport_->sent().size(), before + 1);
        EXPECT_TRUE(crashDirEntries().isEmpty());
        const QList<LogRecord> lines = logs_.startingWith("report.native_crash.install");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().level, c.level);
        EXPECT_EQ(lines.first().message, c.line);
    }
}

TEST_F(NativeCrashIntegrationTest, ASlowPluginIsGivenUpAfterTwoSeconds) {
    plugin_.answer("installCrashHandler", ScriptedPlugin::Mode::Silent);
    write(crashDir(), "crash_1_1.fwqcrash", "fwq_crash=1\n");
    // Not done through activate(), which would wait for the end in the event loop while virtual
    // time stands still. Here the test moves the time itself.
    auto integration =
        std::make_shared<NativeCrashIntegration>(&messenger_, time_, support(), documents());
    TaskResult<void> registration(integration->registerWith(makeHub(), options_));
    // The install call must be pending before time moves; otherwise the two-second limit could
    // begin after the advance and not run out.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [&] { return plugin_.calls("installCrashHandler") == 1; }, 5000));

    // At 1999 ms the call is still awaited, and one more millisecond reaches the limit of 2000
    // exactly. The import then goes on without an answer, so the waiting file is still sent.
    time_.advance(1999);
    EXPECT_FALSE(integration->activationFinished());
    time_.advance(1);
    ASSERT_TRUE(integration->activationFinished());
    EXPECT_EQ(logs_.startingWith("report.native_crash.install.skipped reason=timeout").size(), 1);
    EXPECT_EQ(transport_->sent().size(), 1);
}

TEST_F(NativeCrashIntegrationTest, AnEventTheHubDropsStillRemovesItsFile) {
    options_->sampleRate = 0.25;
    const QString path = write(crashDir(), "crash_1_1.fwqcrash", "fwq_crash=1\n");
    // The draw of 0.9 lies above the rate of 0.25, so the hub drops the event. The file has to go
    // all the same, or the next start would find it again.
    activate(&messenger_, makeHub([] { return 0.9; }));
    EXPECT_TRUE(transport_->sent().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(logs_.startingWith("report.native_crash.capture.dropped path=" + path).size(), 1);
}

TEST_F(NativeCrashIntegrationTest, WithoutAUsableFolderNothingIsArmedOrRead) {
    // No folder can be created below a plain file, which makes this path as unusable as the empty
    // one.
    const QString aFile = write(root_.path(), "plain-file", "x");
    for (const QString& supportDir : {QString(""), aFile}) {
        logs_.clear();
        activate(&messenger_, nullptr, supportDir);
        const QList<LogRecord> lines =
            logs_.startingWith("report.native_crash.dir.unavailable reason=");
        ASSERT_EQ(lines.size(), 1) << supportDir.toStdString();
        EXPECT_EQ(lines.first().level, LogLevel::Fine);
    }
    // Covers both runs: without a folder the plug-in is not even asked to install its handler.
    EXPECT_TRUE(plugin_.log.isEmpty());
}

} // namespace
} // namespace faultwick
