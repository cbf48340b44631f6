#include "service/event_grouping.h"

#include "store_fixture.h"

#include <gtest/gtest.h>

namespace faultwick::test {
namespace {

TEST(EventGroupingTest, Fnv1a64HashesUtf16CodeUnits) {
    struct Case {
        QString text;
        const char* key;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), "e71fa2190541574b"},
        {QString(), "cbf29ce484222325"},
        // One code unit 0xE9, not the UTF-8 bytes C3 A9 (which give 0ac21707b7181e01).
        {QStringLiteral("\u00e9"), "af64644c8602d3a4"},
        // A surrogate pair is two steps of 16 bits each.
        {QString::fromUcs4(U"\U0001F600"), "e5e45a0a241b88d8"},
        {QStringLiteral("message:\nlevel:error"), "de26b7c6f2e84432"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventGrouping::fnv1a64(c.text), QString::fromLatin1(c.key))
            << c.text.toStdString();
    }
}

TEST(EventGroupingTest, EventWithoutExceptionsIsKeyedByMessageAndLevel) {
    ReportEvent first(ReportId::newId(), utc(9, 0), ReportLevel::Error, {});
    ReportEvent second(ReportId::newId(), utc(11, 0), ReportLevel::Error, {});
    second.release = QStringLiteral("2.0.0");
    second.tags.insert(QStringLiteral("role"), QStringLiteral("admin"));
    second.breadcrumbs.append(ReportBreadcrumb{QStringLiteral("default")});

    EXPECT_EQ(EventGrouping::defaultSignature(first),
              QStringList({QStringLiteral("message:"), QStringLiteral("level:error")}));
    EXPECT_EQ(EventGrouping::computeGroupKey(first), QStringLiteral("de26b7c6f2e84432"));
    EXPECT_EQ(EventGrouping::computeGroupKey(second), EventGrouping::computeGroupKey(first));

    ReportEvent warning = first;
    warning.level = ReportLevel::Warning;
    ReportEvent withMessage = first;
    withMessage.message = ReportMessage{QStringLiteral("disk full")};
    EXPECT_NE(EventGrouping::computeGroupKey(warning), EventGrouping::computeGroupKey(first));
    EXPECT_EQ(EventGrouping::defaultSignature(withMessage).first(),
              QStringLiteral("message:disk full"));
}

TEST(EventGroupingTest, ExceptionSignatureIgnoresColumnFileNameAndInAppFlag) {
    const QList<ReportStackFrame> frames{frame("/src/app/main.cpp", "main", 10),
                                         frame("/src/app/chat.cpp", "ChatPage::send", 42)};
    const ReportEvent event = errorEvent("std::runtime_error", "boom", frames);

    EXPECT_EQ(EventGrouping::defaultSignature(event),
              QStringList({QStringLiteral("type:std::runtime_error"), QStringLiteral("value:boom"),
                           QStringLiteral("frame:/src/app/main.cpp:main:10"),
                           QStringLiteral("frame:/src/app/chat.cpp:ChatPage::send:42")}));

    QList<ReportStackFrame> cosmetic = frames;
    cosmetic[1].colno = 99;
    cosmetic[1].filename = QStringLiteral("other.cpp");
    cosmetic[1].inApp = false;
    cosmetic[1].raw = QStringLiteral("something else");
    EXPECT_EQ(EventGrouping::computeGroupKey(errorEvent("std::runtime_error", "boom", cosmetic)),
              EventGrouping::computeGroupKey(event));

    // What does enter the key: type, value, path, function, line.
    QList<ReportStackFrame> otherLine = frames;
    otherLine[1].lineno = 43;
    const ReportEvent variants[] = {
        errorEvent("std::logic_error", "boom", frames),
        errorEvent("std::runtime_error", "bang", frames),
        errorEvent("std::runtime_error", "boom", otherLine),
        errorEvent("std::runtime_error", "boom", frames.mid(0, 1)),
    };
    for (const ReportEvent& variant : variants) {
        EXPECT_NE(EventGrouping::computeGroupKey(variant), EventGrouping::computeGroupKey(event));
    }
}

TEST(EventGroupingTest, FrameSignatureFallsBackToModuleThenEmpty) {
    ReportStackFrame withModule;
    withModule.module = QStringLiteral("libcore");
    withModule.function = QStringLiteral("f");
    EXPECT_EQ(EventGrouping::frameSignature(withModule), QStringLiteral("frame:libcore:f:"));
    EXPECT_EQ(EventGrouping::frameSignature(ReportStackFrame{}), QStringLiteral("frame:::"));

    ReportException noValue;
    noValue.type = QStringLiteral("Crash");
    const ReportEvent event(ReportId::newId(), utc(9, 0), ReportLevel::Fatal, {noValue});
    EXPECT_EQ(EventGrouping::defaultSignature(event),
              QStringList({QStringLiteral("type:Crash"), QStringLiteral("value:")}));
}

TEST(EventGroupingTest, FingerprintReplacesOrExtendsTheDefaultSignature) {
    const ReportEvent base = errorEvent("E", "v", {frame("/a.cpp", "f", 1)});
    const QStringList defaults = EventGrouping::defaultSignature(base);
    struct Case {
        const char* name;
        std::optional<QStringList> fingerprint;
        QStringList lines;
    };
    const Case cases[] = {
        {"none", std::nullopt, defaults},
        {"empty list counts as none", QStringList{}, defaults},
        {"default then extra", QStringList{"{{ default }}", "tenant-7"},
         defaults + QStringList{"tenant-7"}},
        {"custom only", QStringList{"db", "timeout"}, QStringList{"db", "timeout"}},
        {"placeholder must match exactly", QStringList{"{{default}}"}, QStringList{"{{default}}"}},
    };
    for (const Case& c : cases) {
        ReportEvent event = base;
        event.fingerprint = c.fingerprint;
        EXPECT_EQ(EventGrouping::computeGroupKey(event),
                  EventGrouping::fnv1a64(c.lines.join(QLatin1Char('\n'))))
            << c.name;
    }
}

} // namespace
} // namespace faultwick::test
