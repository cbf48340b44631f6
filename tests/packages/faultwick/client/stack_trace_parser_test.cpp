/*
 * Parses a recorded Linux backtrace, blank texts and a live trace, and checks the frames that come
 * out. The parser takes excludes first, then includes, then the trace, and returns frames with the
 * outermost call first. Lines it cannot read are kept as raw text instead of being dropped. Module
 * names and in-app flags are both derived from the library path, so the tests check them together
 * as well as alone.
 */
#include "client/stack_trace_parser.h"
#include "test_env_path.h"

#include <QFile>

#include <gtest/gtest.h>

namespace faultwick {
namespace {

// The same recording serves several tests, so a change to it shifts the expected frames in each of
// them.
QString recordedTrace() {
    QFile file(testEnvPath("FAULTWICK_FIXTURES_DIR") + QStringLiteral("/backtrace_linux.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// A null module leaves the field unset, which differs from an empty name.
ReportStackFrame expectedFrame(const char* path, const char* module,
                               std::optional<QString> function, bool inApp, const char* raw) {
    ReportStackFrame frame;
    frame.absPath = QString::fromLatin1(path);
    frame.filename = StackTraceParser::basename(frame.absPath.value());
    if (module) {
        frame.module = QString::fromLatin1(module);
    }
    frame.function = std::move(function);
    frame.inApp = inApp;
    frame.raw = QString::fromLatin1(raw);
    return frame;
}

TEST(StackTraceParser, RecordedBacktraceBecomesFramesOutermostFirst) {
    const ReportStackTrace trace = StackTraceParser::parse(
        {}, {QStringLiteral("package:App"), QStringLiteral("/opt/velmora/bin/")},
        StackTrace::fromText(recordedTrace()));
    // The first frame is in-app through its path prefix and the libApp.so frames through
    // package:App. C++ names are demangled, a frame with just an offset has no function, and the
    // bare address becomes a frame with path "unparsed" and the address as its function.
    const QList<ReportStackFrame> expected{
        expectedFrame("/opt/velmora/bin/my_Velmora_App", "my_Velmora_App", QStringLiteral("_start"),
                      true, "/opt/velmora/bin/my_Velmora_App(_start+0x21) [0x55d4c01190f1]"),
        expectedFrame("/lib/x86_64-linux-gnu/libc.so.6", "c", QStringLiteral("__libc_start_main"),
                      false,
                      "/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) [0x7f3a0f245305]"),
        expectedFrame("unparsed", nullptr, QStringLiteral("[0x7f3a0f000000]"), false,
                      "[0x7f3a0f000000]"),
        expectedFrame("/usr/lib/x86_64-linux-gnu/libQt6Core.so.6", "Qt6Core",
                      QStringLiteral("QObject::event(QEvent*)"), false,
                      "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x3a) "
                      "[0x7f3a0f8e123a]"),
        expectedFrame("/opt/velmora/lib/libApp.so", "App", std::nullopt, true,
                      "/opt/velmora/lib/libApp.so(+0x1b2e0) [0x7f3a10c1b2e0]"),
        expectedFrame("/opt/velmora/lib/libApp.so", "App",
                      QStringLiteral("ChatPage::sendMessage(QString const&)"), true,
                      "/opt/velmora/lib/libApp.so(_ZN8ChatPage11sendMessageERK7QString+0x4c) "
                      "[0x7f3a10c2d41c]"),
    };
    // Stops the test on a size mismatch, because the loop below indexes both lists.
    ASSERT_EQ(trace.frames.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(trace.frames.at(i).toJson(), expected.at(i).toJson()) << "frame " << i;
    }
}

TEST(StackTraceParser, InAppNeedsAnIncludeAndAnExcludeWins) {
    const StackTrace trace = StackTrace::fromText(recordedTrace());
    // With no includes at all, no frame counts as in-app.
    for (const ReportStackFrame& frame : StackTraceParser::parse({}, {}, trace).frames) {
        EXPECT_FALSE(frame.inApp);
    }
    // The innermost frame matches both rules: its path starts with the excluded folder and its
    // module is App. The exclude decides.
    const ReportStackTrace excluded = StackTraceParser::parse(
        {QStringLiteral("/opt/velmora/lib/")}, {QStringLiteral("package:App")}, trace);
    EXPECT_FALSE(excluded.frames.last().inApp);
}

TEST(StackTraceParser, EmptyAndBlankTexts) {
    EXPECT_TRUE(StackTraceParser::parse({}, {}, StackTrace()).frames.isEmpty());
    EXPECT_TRUE(StackTraceParser::parse({}, {}, StackTrace::fromText({})).frames.isEmpty());
    // Line breaks alone give just empty segments, which are skipped, so there are no frames.
    EXPECT_TRUE(StackTraceParser::parse({}, {}, StackTrace::fromText("\n\n")).frames.isEmpty());
    // Nothing readable at all: every non-empty segment is kept as raw text, last segment first.
    const ReportStackTrace blank = StackTraceParser::parse({}, {}, StackTrace::fromText(" \n\t"));
    ASSERT_EQ(blank.frames.size(), 2);
    // The text splits into a space and a tab. The order is reversed as for a normal trace, so the
    // tab comes first.
    EXPECT_EQ(blank.frames.at(0).toJson(), (QJsonObject{{"in_app", false}, {"raw", "\t"}}));
    EXPECT_EQ(blank.frames.at(1).raw, std::optional<QString>(QStringLiteral(" ")));
}

TEST(StackTraceParser, ModuleIsTheLibraryName) {
    struct Case {
        const char* path;
        const char* module;
    };
    // The lib prefix goes, and so does .so with any version after it. "libsoup.sorry" keeps its
    // full name because .sorry is not that suffix, and "lib.so" becomes "lib", since removing the
    // prefix as well would leave nothing.
    const Case cases[] = {
        {"/usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2", "Qt6Core"},
        {"/opt/velmora/lib/libfaultwick_client.so", "faultwick_client"},
        {"./faultwick_client_tests", "faultwick_client_tests"},
        {"/usr/lib/libsoup.sorry", "libsoup.sorry"},
        {"/usr/lib/lib.so", "lib"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StackTraceParser::moduleOf(QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.module))
            << c.path;
    }
}

// Takes the trace one call deeper than the test body, so there is a caller frame above the
// capture.
void innermostHelper(StackTrace* out) {
    *out = StackTrace::current();
}

TEST(StackTrace, LiveTraceParsesWithTheProcessStartOutermost) {
    StackTrace captured;
    innermostHelper(&captured);
    const ReportStackTrace trace = StackTraceParser::parse({}, {}, captured);
    ASSERT_GE(trace.frames.size(), 3);
    // The C library starts the process, so a frame with module "c" shows that the trace reaches
    // back to the start; the name is what remains of libc.so.6.
    bool sawLibc = false;
    for (const ReportStackFrame& frame : trace.frames) {
        // Each line of a live trace must be readable; on failure the raw line is printed.
        EXPECT_NE(frame.absPath, std::optional<QString>(QStringLiteral("unparsed")))
            << frame.raw.value_or(QString()).toStdString();
        sawLibc = sawLibc || frame.module == std::optional<QString>(QStringLiteral("c"));
    }
    EXPECT_TRUE(sawLibc);
    // The capture itself is left out: the innermost frame is the test's own code.
    EXPECT_NE(trace.frames.last().module,
              std::optional<QString>(QStringLiteral("faultwick_client")));
    EXPECT_EQ(StackTrace::current().text().isEmpty(), false);
}

} // namespace
} // namespace faultwick
