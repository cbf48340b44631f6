/*
 * Tests showing a file in the system's file manager without starting any program. A fake command
 * runner records each command line and answers with a preset outcome, and the tests check the
 * returned flag, the log and the recorded commands. The fake is installed for the length of each
 * test.
 */
#include "dev_log_capture.h"
#include "utils/files/command_runner.h"
#include "utils/files/reveal_file_util.h"

#include "framework/async/coro.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class FakeRunner : public CommandRunner {
public:
    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) override {
        // Program and arguments are kept as one list, so a whole command line can be compared at
        // once.
        commands << (QStringList{program} + arguments);
        co_return outcome;
    }
    QList<QStringList> commands;
    CommandOutcome outcome;
};

class RevealFileUtilTest : public ::testing::Test {
protected:
    void SetUp() override { CommandRunner::install(runner); }
    void TearDown() override { CommandRunner::install(nullptr); }

    bool reveal(const QString& path) {
        const auto result = runTask(RevealFileUtil::revealInFileManager(path), 5000);
        // A call that does not finish counts as not revealed.
        return result.value_or(false);
    }

    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
};

TEST_F(RevealFileUtilTest, SucceedsOnlyWhenTheCommandEndsWithZero) {
    const struct {
        CommandOutcome outcome;
        bool revealed;
    } cases[] = {
        {{true, 0, {}}, true},
        {{true, 1, {}}, false},
        {{true, -1, {}}, false},
        {{false, -1, QStringLiteral("No such file or directory")}, false},
    };
    DevLogCapture log;
    for (const auto& c : cases) {
        runner->outcome = c.outcome;
        EXPECT_EQ(reveal(QStringLiteral("/tmp/saved.pdf")), c.revealed);
    }
    // One command per call: a failure is not retried.
    EXPECT_EQ(runner->commands.size(), 4);
    // Four calls leave a single line. A non-zero exit code gives false without a log entry; only
    // the outcome with an error text is logged.
    EXPECT_EQ(log.lines, QStringList{"[RevealFileUtil] reveal failed: No such file or directory"});
}

TEST_F(RevealFileUtilTest, PathsReachTheCommandAbsoluteSoTheyCannotBeOptions) {
    runner->outcome = {true, 0, {}};
    // Passed on as it stands, this name would be read as the option -a with an argument. Made
    // absolute, it starts with a slash.
    reveal(QStringLiteral("-a Calculator.pdf"));
    ASSERT_EQ(runner->commands.size(), 1);
    const QStringList command = runner->commands.first();
#if defined(Q_OS_MACOS)
    EXPECT_EQ(command, (QStringList{"open", "-R", QDir::currentPath() + "/-a Calculator.pdf"}));
#elif !defined(Q_OS_WIN)
    // Here the containing folder is opened, not the file itself.
    EXPECT_EQ(command, (QStringList{"xdg-open", QDir::currentPath()}));
#endif
}

} // namespace
