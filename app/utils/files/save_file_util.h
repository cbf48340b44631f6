#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class AppLocalizations;
class TimeSource;

enum class SaveFileFailure { permissionDenied, timedOut, writeFailed };

// The outcome of one save: `path` is set exactly when `failure` is not.
struct SaveFileResult {
    std::optional<SaveFileFailure> failure;
    QString path;
    // True when the file is in the user-visible download folder.
    bool publishedPublicly = false;
};

// Saves into "<Downloads>/myVelmoraDownloads/<Images|Videos|Audio|Files>"
// under a readable, sanitised, collision-free name of at most 255 bytes;
// an existing file is never overwritten and a failed save leaves nothing behind.
class SaveFileUtil {
public:
    static constexpr int kMaxFileNameBytes = 255;
    static constexpr int kMaxExtensionBytes = 16;

    // Saves `bytes`; telling the user is the caller's (saveFileWithToast).
    static QCoro::Task<SaveFileResult> saveBytes(QByteArray bytes, QString extension, QString name);
    static QCoro::Task<bool> saveFileSilently(QByteArray bytes, QString fileExtension,
                                              QString identifier);
    // Moves a downloaded file (copying across volumes) into the folder tree.
    static QCoro::Task<SaveFileResult> saveStreamedFile(QString extension, QString name,
                                                        QString sourcePath);

    // "<name> <dd-MM-yyyy hh-mm>[ (<index>)][.<extension>]".
    static QString buildSaveFileName(const QString& extension, const QString& name, int index = 0);
    static QString failureMessage(const AppLocalizations& texts, SaveFileFailure failure);
    // The copy in the public shared-storage download folder of a file kept in
    // an application-private folder of shared storage; nothing for other paths.
    static std::optional<QString> publicTwinOf(const QString& path);
    // The local time as "dd-MM-yyyy hh-mm" (12-hour clock, no day-half marker).
    static QString timeNow();

    // "Images", "Videos", "Audio" or "Files" for a sanitised extension.
    static QString subFolderFor(const QString& extension);
    // The sanitised extension, or "bin" when nothing usable is left.
    static QString resolveSaveExtension(const QString& extension);
    // The folder the tree lives in: Downloads, else documents.
    static QString baseFolder();
    // The failure for an OS error code of the file system.
    static SaveFileFailure failureForOsError(int code);

    // Where "now" comes from; null restores the real clock.
    static void setTimeSource(TimeSource* timeSource);
};
