#pragma once

#include "utils/files/command_runner.h"

// CommandRunner on QProcess; a command still running after 30 s is killed
// and counts as failed.
class ProcessCommandRunner : public CommandRunner {
public:
    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) override;
};
