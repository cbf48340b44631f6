#include "utils/files/reveal_file_util.h"

#include "core/logging/dev_log.h"
#include "utils/files/command_runner.h"

#include <QDir>
#include <QFileInfo>

QStringList RevealFileUtil::revealCommand(const QString& path) {
    // Absolute, so a name starting with "-" can never read as an option.
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
#if defined(Q_OS_MACOS)
    return {QStringLiteral("open"), QStringLiteral("-R"), file.absoluteFilePath()};
#elif defined(Q_OS_WIN)
    return {QStringLiteral("explorer"),
            QStringLiteral("/select,") + QDir::toNativeSeparators(file.absoluteFilePath())};
#else
    // Freedesktop file managers have no portable "select this file": open its folder.
    return {QStringLiteral("xdg-open"), file.absolutePath()};
#endif
}

QCoro::Task<bool> RevealFileUtil::revealInFileManager(QString path) {
    QStringList command = revealCommand(path);
    const QString program = command.takeFirst();
    auto run = CommandRunner::instance().run(program, command);
    const CommandOutcome outcome = co_await run;
    if (!outcome.started) {
        devLog(QStringLiteral("[RevealFileUtil] reveal failed: ") + outcome.error);
        co_return false;
    }
    co_return outcome.exitCode == 0;
}
