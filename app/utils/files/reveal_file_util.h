#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// Shows a file in the system's file manager.
class RevealFileUtil {
public:
    // True when the file manager was asked successfully (the command ended
    // with code 0).
    static QCoro::Task<bool> revealInFileManager(QString path);

    // The command that reveals `path` on this platform: program first.
    static QStringList revealCommand(const QString& path);
};
