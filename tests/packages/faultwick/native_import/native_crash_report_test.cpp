/*
 * Feeds record text straight to the parser, without files or an integration. parse() gives a
 * report only when the first line is the header, and the report then holds its fields in order and
 * an optional backtrace. describe() and timestamp() draw on those fields. Raw bytes go through
 * decode() before parse().
 */
#include "native/native_crash_report.h"

#include <gtest/gtest.h>

#include <optional>

namespace faultwick {
namespace {

using Fields = QList<NativeCrashReport::Field>;

struct ParseCase {
    const char* title;
    QString text;
    std::optional<Fields> fields; // none: not a crash file
    // Not compared when fields is none, since there is no report to ask.
    std::optional<QString> backtrace;
};

class NativeCrashReportParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NativeCrashReportParse, ReadsFieldsAndBacktrace) {
    const ParseCase& c = GetParam();
    const std::optional<NativeCrashReport> report = NativeCrashReport::parse(c.text);
    // Stops the test when the two disagree, so *c.fields is read only when it holds a value. The
    // return below covers the cases where neither has one.
    ASSERT_EQ(report.has_value(), c.fields.has_value());
    if (!report) {
        return;
    }
    EXPECT_EQ(report->fields(), *c.fields);
    EXPECT_EQ(report->backtrace(), c.backtrace);
}

// Used by both the parse and the describe tests. The timestamp stands before code and address, and
// the parsed list must keep that order.
const QString kSignalRecord = QStringLiteral("fwq_crash=1\n"
                                             "platform=linux\n"
                                             "kind=signal\n"
                                             "name=SIGSEGV\n"
                                             "timestamp=1700000000\n"
                                             "code=11\n"
                                             "address=0x0\n"
                                             "backtrace:\n"
                                             "0: libfaultwick.so+0x1f4d [0x7f001f4d]\n"
                                             "1: [0x1c8e]\n");

// A line is split at its first '=' and both sides are trimmed, so "kind = signal" gives kind and
// signal. "code=" has no value and "  =x" has no key, so neither becomes a field. After the
// backtrace line everything is plain text, even "name=after". With name=A, kind=signal, name=B,
// the name stays first and ends as B.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeCrashReportParse,
    ::testing::Values(
        ParseCase{"a signal record", kSignalRecord,
                  Fields{{"platform", "linux"},
                         {"kind", "signal"},
                         {"name", "SIGSEGV"},
                         {"timestamp", "1700000000"},
                         {"code", "11"},
                         {"address", "0x0"}},
                  QStringLiteral("0: libfaultwick.so+0x1f4d [0x7f001f4d]\n1: [0x1c8e]")},
        ParseCase{"the header alone", "fwq_crash=1", Fields{}, std::nullopt},
        ParseCase{"an empty file", "", std::nullopt, std::nullopt},
        ParseCase{"another first line", "fwq_crash=2\nkind=signal\n", std::nullopt, std::nullopt},
        ParseCase{"the header after a blank line", "\nfwq_crash=1\n", std::nullopt, std::nullopt},
        ParseCase{"empty values, a leading '=' and lines without '=' are no fields",
                  "fwq_crash=1\ncode=\n=orphan\njust text\n  =x\nkind = signal \n",
                  Fields{{"kind", "signal"}}, std::nullopt},
        ParseCase{"a repeated key keeps its place and takes the later value",
                  "fwq_crash=1\nname=A\nkind=signal\nname=B\n",
                  Fields{{"name", "B"}, {"kind", "signal"}}, std::nullopt},
        ParseCase{"a value keeps every '=' after the first", "fwq_crash=1\nmessage=a=b==c\n",
                  Fields{{"message", "a=b==c"}}, std::nullopt},
        ParseCase{"CR LF line ends read the same",
                  "fwq_crash=1\r\nname=SIGBUS\r\nbacktrace:\r\n0: [0x1]\r\n",
                  Fields{{"name", "SIGBUS"}}, QStringLiteral("0: [0x1]")},
        ParseCase{"a padded backtrace line still starts the backtrace",
                  "fwq_crash=1\n  backtrace:  \nname=after\n", Fields{},
                  QStringLiteral("name=after")},
        ParseCase{"a backtrace of blank lines is none", "fwq_crash=1\nbacktrace:\n\n  \n", Fields{},
                  std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        // gtest allows only letters, digits and underscores in these names, so the index is used
        // instead of the title.
        return "case" + std::to_string(info.index);
    });

// For text that is known to be a record: value() throws when parse() gives nothing.
NativeCrashReport reportOf(const QString& text) {
    return NativeCrashReport::parse(text).value();
}

TEST(NativeCrashReportDescribe, FollowsWhatTheRecordKnows) {
    // Parts the record lacks are left out, down to a bare "Native crash". A module takes the place
    // of the address: with address 0x10 and module libx.so at 0x2a, the text ends in "in
    // libx.so+0x2a". In the row with a message, the message is the whole text.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {kSignalRecord, "Native crash: SIGSEGV (11) at 0x0"},
        {"fwq_crash=1\nkind=signal\nname=SIGABRT\ncode=6\n", "Native crash: SIGABRT (6)"},
        {"fwq_crash=1\nkind=nsexception\nname=std::runtime_error\nmessage=disk on fire\n",
         "disk on fire"},
        {"fwq_crash=1\nkind=nsexception\nname=std::bad_alloc\n", "Native crash: std::bad_alloc"},
        {"fwq_crash=1\nname=SIGILL\ncode=4\naddress=0x10\nmodule=libx.so\nmodule_offset=0x2a\n",
         "Native crash: SIGILL (4) in libx.so+0x2a"},
        {"fwq_crash=1\nmodule=libx.so\naddress=0x10\n", "Native crash in libx.so"},
        {"fwq_crash=1", "Native crash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportOf(c.text).describe(), c.expected) << c.text.toStdString();
    }
}

TEST(NativeCrashReportTimestamp, IsSecondsSinceTheEpochInUtcOrNone) {
    EXPECT_EQ(reportOf("fwq_crash=1\ntimestamp=1700000000").timestamp(),
              QDateTime::fromMSecsSinceEpoch(1700000000000LL, Qt::UTC));
    // QDateTime equality compares the moment and not how it is expressed, so the comparison above
    // would also accept a local time.
    EXPECT_EQ(reportOf("fwq_crash=1\ntimestamp=1700000000").timestamp()->timeSpec(), Qt::UTC);
    // Besides zero, negatives and words, this refuses digits followed by letters, a number too
    // large for 64 bits, and the first second of the year 10000.
    for (const char* value : {"0", "-5", "soon", "12abc", "99999999999999999999",
                              "253402300800" /* after the year 9999 */}) {
        EXPECT_FALSE(reportOf(QStringLiteral("fwq_crash=1\ntimestamp=") + value).timestamp())
            << value;
    }
    EXPECT_FALSE(reportOf("fwq_crash=1").timestamp());
}

TEST(NativeCrashReportDecode, ALineCutInsideACharacterStillReads) {
    // "message=" and "żółw" with its last character cut after the first of its two bytes.
    QByteArray bytes = "fwq_crash=1\nkind=nsexception\nname=E\nmessage=";
    bytes += QStringLiteral("żół").toUtf8();
    bytes += QStringLiteral("w").toUtf8();
    bytes += QByteArray("\xc5", 1);
    // The newline must not be taken for the missing second byte. If it were, "backtrace:" would
    // join the message line and no backtrace would be found.
    bytes += "\nbacktrace:\n0: [0x1]\n";
    const std::optional<NativeCrashReport> report =
        NativeCrashReport::parse(NativeCrashReport::decode(bytes));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->message(), QStringLiteral("żółw") + QChar(0xFFFD));
    EXPECT_EQ(report->backtrace(), QStringLiteral("0: [0x1]"));
}

} // namespace
} // namespace faultwick
