/*
 * Supplies the process-wide command runner and its QProcess implementation. A run discards all
 * output, waits for the start and then for the end, and reports both through one outcome. The
 * process object lives in the coroutine's frame, so it spans both waits.
 */
#include "utils/files/process_command_runner.h"

#include <QCoroProcess>
#include <QProcess>

namespace {

// Applies to each wait separately, so the start and the run have 30 s each.
constexpr int kTimeoutMs = 30000;

std::shared_ptr<CommandRunner>& installedRunner() {
    static std::shared_ptr<CommandRunner> runner;
    return runner;
}

} // namespace

CommandRunner& CommandRunner::instance() {
    static ProcessCommandRunner processes;
    const std::shared_ptr<CommandRunner>& installed = installedRunner();
    return installed ? *installed : processes;
}

void CommandRunner::install(std::shared_ptr<CommandRunner> runner) {
    installedRunner() = std::move(runner);
}

QCoro::Task<CommandOutcome> ProcessCommandRunner::run(QString program, QStringList arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The wrapper must outlive the waits it starts.
    auto awaitable = qCoro(process);
    process.start();
    auto start = awaitable.waitForStarted(kTimeoutMs);
    const bool started = co_await start;
    CommandOutcome outcome;
    if (!started) {
        outcome.error = process.errorString();
        co_return outcome;
    }
    outcome.started = true;
    auto finish = awaitable.waitForFinished(kTimeoutMs);
    const bool finished = co_await finish;
    if (!finished) {
        // After the kill, a blocking wait of up to one second lets the process end before its
        // object is destroyed. The outcome keeps started true and exit code -1.
        process.kill();
        process.waitForFinished(1000);
        outcome.error = QStringLiteral("timed out");
        co_return outcome;
    }
    // A crashed command has no meaningful exit code, so it is reported as -1.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    co_return outcome;
}
