#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

// How a system command ended.
struct CommandOutcome {
    // False when the command could not be run at all (`error` says why).
    bool started = false;
    int exitCode = -1;
    QString error;
};

// Runs system commands without a shell or terminal. Process-wide and
// replaceable, so tests launch nothing.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    virtual QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) = 0;

    // The process-backed runner unless another was installed.
    static CommandRunner& instance();
    // Null restores the process-backed runner.
    static void install(std::shared_ptr<CommandRunner> runner);
};
