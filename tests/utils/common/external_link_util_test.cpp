/*
 * Checks which links reach the launcher, that a link in progress is not launched again, and what a
 * failure logs. The fixture installs a recording launcher through a static setter; tests set its
 * latency, answer and throw flags, then read the addresses it was given. A delayed launch ends
 * only when the launcher's own virtual clock is advanced.
 */
#include "../text/qstring_print.h"
#include "dev_log_capture.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "utils/common/external_link_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Records what would be opened; can answer after a while, refuse or throw.
class RecordingLauncher final : public ExternalLinkLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override {
        // Recorded before the throw and the delay, so the list counts attempts rather than
        // successes.
        launched.append(url.toString());
        if (throws) {
            throw std::runtime_error("no handler");
        }
        if (latencyMs > 0) {
            co_await delay(time, latencyMs);
        }
        co_return answer;
    }

    VirtualTimeSource time;
    QStringList launched;
    int latencyMs = 0;
    bool answer = true;
    bool throws = false;
};

class ExternalLinkUtilTest : public ::testing::Test {
protected:
    ExternalLinkUtilTest() : launcher(std::make_shared<RecordingLauncher>()) {
        ExternalLinkUtil::setLauncher(launcher);
    }
    // The setter is static, so the launcher would otherwise stay installed after this test has
    // ended.
    ~ExternalLinkUtilTest() override { ExternalLinkUtil::setLauncher(nullptr); }

    // A task that yields no value counts as false.
    static bool run(QCoro::Task<bool> task) { return runTask(std::move(task)).value_or(false); }

    std::shared_ptr<RecordingLauncher> launcher;
};

} // namespace

TEST_F(ExternalLinkUtilTest, OpensOnlyWebMailAndPhoneLinks) {
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "ftp://x.example/a",
                                "velmora://share", "", "relative/path", "http://[bad"}) {
        EXPECT_FALSE(run(ExternalLinkUtil::openSafe(QString::fromLatin1(refused)))) << refused;
    }
    EXPECT_TRUE(launcher->launched.isEmpty());

    // The upper-case HTTP must pass too, since URL schemes are case-insensitive.
    for (const char* allowed :
         {"https://example.com/a", "HTTP://EXAMPLE.COM/", "mailto:ann@x.io", "tel:+95912345"}) {
        EXPECT_TRUE(run(ExternalLinkUtil::openSafe(QString::fromLatin1(allowed)))) << allowed;
    }
    EXPECT_EQ(launcher->launched.size(), 4);
}

TEST_F(ExternalLinkUtilTest, ALinkBeingOpenedIsNotOpenedTwice) {
    launcher->latencyMs = 300;
    const QString link = QStringLiteral("https://example.com/doc");
    // QCoro tasks run on creation up to their first suspension. The first call is therefore held
    // in the 300 ms delay when the second begins, and the second ends at once with true without
    // reaching the launcher.
    QCoro::Task<bool> first = ExternalLinkUtil::open(link);
    QCoro::Task<bool> second = ExternalLinkUtil::open(link);
    TaskResult<bool> firstResult(std::move(first));
    TaskResult<bool> secondResult(std::move(second));
    ASSERT_TRUE(secondResult.isDone());
    EXPECT_TRUE(secondResult.get());
    EXPECT_FALSE(firstResult.isDone());
    EXPECT_EQ(launcher->launched.size(), 1);

    launcher->time.advance(300);
    ASSERT_TRUE(firstResult.isDone());
    EXPECT_TRUE(firstResult.get());
    // Once it is done, the same link opens again.
    launcher->latencyMs = 0;
    EXPECT_TRUE(run(ExternalLinkUtil::open(link)));
    EXPECT_EQ(launcher->launched.size(), 2);
}

TEST_F(ExternalLinkUtilTest, FailuresGiveFalseAndLogNoAddress) {
    launcher->answer = false;
    EXPECT_FALSE(run(ExternalLinkUtil::open("https://example.com/a")));

    launcher->throws = true;
    // Capture starts after the refused launch above, so the two lines counted below come from the
    // throwing launches alone.
    DevLogCapture log;
    EXPECT_FALSE(run(ExternalLinkUtil::open("https://u:pw@example.com/a?token=s3cret#f")));
    EXPECT_FALSE(run(ExternalLinkUtil::open("mailto:ann@x.io")));
    ASSERT_EQ(log.lines.size(), 2);
    // User, password, query and fragment must be gone from the logged link. For mailto only the
    // scheme remains, because its path is the mail address itself.
    EXPECT_EQ(
        log.lines[0],
        "ExternalLinkUtil: Failed to launch external link: https://example.com/a (no handler)");
    EXPECT_EQ(log.lines[1],
              "ExternalLinkUtil: Failed to launch external link: mailto: (no handler)");

    // The failed link is not left marked as being opened.
    launcher->throws = false;
    launcher->answer = true;
    EXPECT_TRUE(run(ExternalLinkUtil::open("mailto:ann@x.io")));
}
