#include "fake_machine.h"

#include "system_info.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

TEST(SystemInfo, ParsesOsReleaseAsTheShellWouldReadIt) {
    const QByteArray text = "# comment=ignored\n"
                            "\n"
                            "NAME=\"Debian GNU/Linux\"\n"
                            "PRETTY_NAME='Single \"quoted\"'\n"
                            "VERSION=\"12 \\\"bookworm\\\" \\\\ \\$x\"\n"
                            "ID=debian\n"
                            "  HOME_URL = https://example.org/ \n"
                            "no equals sign\n"
                            "=no key\n"
                            "EMPTY=\n";
    const QHash<QString, QString> expected = {
        {"NAME", "Debian GNU/Linux"},         {"PRETTY_NAME", "Single \"quoted\""},
        {"VERSION", "12 \"bookworm\" \\ $x"}, {"ID", "debian"},
        {"HOME_URL", "https://example.org/"}, {"EMPTY", ""},
    };
    EXPECT_EQ(SystemInfo::parseOsRelease(text), expected);
}

TEST(SystemInfo, VersionIdGivesThreeNumbers) {
    struct Case {
        const char* text;
        SystemInfo::OsVersion expected;
    } cases[] = {
        {"12", {12, 0, 0}},       {"22.04", {22, 4, 0}},    {"3.18.4", {3, 18, 4}},
        {"9.6.1-rc2", {9, 6, 1}}, {"10.0.0.7", {10, 0, 0}}, {"1.x.3", {1, 0, 0}},
        {"rolling", {0, 0, 0}},   {"", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SystemInfo::parseVersionNumbers(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(SystemInfo, ReadsTheMachineBelowItsRoot) {
    FakeMachine machine;
    machine.writeTypical();
    // A kernel value holding a NUL: only the text before it counts.
    machine.write(QStringLiteral("proc/sys/kernel/hostname"), QByteArray("bench-host\n\0junk", 16));
    // Without /etc/os-release the vendor copy is read.
    QFile::remove(QDir(machine.root()).filePath(QStringLiteral("etc/os-release")));
    machine.write(QStringLiteral("usr/lib/os-release"), "PRETTY_NAME=Vendor\nVERSION_ID=3.1.4\n");

    const SystemInfo system(machine.root());
    EXPECT_EQ(system.hostName(), "bench-host");
    EXPECT_EQ(system.model(), "Bench 3000");
    EXPECT_EQ(system.kernelRelease(), "6.9.1-test");
    EXPECT_EQ(system.kernelVersion(), "#1 SMP PREEMPT_DYNAMIC Testix 6.9.1");
    EXPECT_EQ(system.platformVersion(), "Linux Vendor");
    EXPECT_EQ(system.osVersion(), (SystemInfo::OsVersion{3, 1, 4}));
    EXPECT_EQ(system.machineId(), "0123456789abcdef0123456789abcdef");
}

TEST(SystemInfo, TheKernelFilesAgreeWithTheSystemCalls) {
    const SystemInfo system;
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(system.hostName(), QString::fromUtf8(host));
    EXPECT_EQ(system.kernelRelease(), QString::fromUtf8(names.release));
    EXPECT_EQ(system.kernelVersion(), QString::fromUtf8(names.version));
    EXPECT_EQ(SystemInfo::architecture(), QString::fromUtf8(names.machine));
}
