/*
 * Forks and execs the crash child for one scenario, waits for it to end, and turns its wait status
 * into an exit code or a signal. Reads back what a crash folder holds afterwards, so that a test
 * can compare the files with the run's process id and its start and end seconds.
 */
#include "crash_child_run.h"
#include "test_env_path.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

CrashChildRun CrashChildRun::start(const QStringList& arguments) {
    std::vector<std::string> storage{testEnvPath("CRASH_CHILD_PATH").toStdString()};
    for (const QString& argument : arguments) {
        storage.push_back(argument.toStdString());
    }
    // Pointers are taken only once `storage` is full, because a later push_back could move the
    // strings and leave them dangling. This allocates, so it has to happen before the fork.
    std::vector<char*> argv;
    for (std::string& value : storage) {
        argv.push_back(value.data());
    }
    argv.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

    CrashChildRun run;
    run.startedAt = QDateTime::currentSecsSinceEpoch();
    run.pid = ::fork();
    if (run.pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (devNull >= 0) {
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (devNull >= 0) {
        ::close(devNull);
    }
    if (run.pid > 0) {
        while (::waitpid(run.pid, &run.status, 0) < 0 && errno == EINTR) {
        }
    }
    run.endedAt = QDateTime::currentSecsSinceEpoch();
    return run;
}

bool CrashChildRun::exited() const {
    return pid > 0 && WIFEXITED(status);
}

// -1 when a signal ended the child or the fork failed; 127 can also mean that execv failed.
int CrashChildRun::exitCode() const {
    return exited() ? WEXITSTATUS(status) : -1;
}

int CrashChildRun::signal() const {
    return pid > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

QList<CrashFile> CrashFile::readFolder(const QString& folder) {
    QList<CrashFile> files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        CrashFile file;
        file.fileName = name;
        QFile content(dir.filePath(name));
        if (content.open(QIODevice::ReadOnly)) {
            file.bytes = content.readAll();
        }
        file.lines = file.bytes.split('\n');
        // A final LF makes split yield an empty last item: "a\nb\n" gives "a", "b" and "", and the
        // "" is dropped.
        if (file.bytes.endsWith('\n')) {
            file.lines.removeLast();
        }
        struct stat info {};
        if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &info) == 0) {
            file.permissions = static_cast<int>(info.st_mode & 07777);
        }
        files.append(file);
    }
    return files;
}
