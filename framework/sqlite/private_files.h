#pragma once

#include "sqlite_export.h"

#include <QString>

// Files that hold the user's data — databases with their journals, caches, downloads the
// program keeps, crash files — are readable by this user alone: folders 0700, files 0600,
// whatever the process umask. Only entries of this user are changed; links are not followed.
namespace private_files {

// Creates `folder` (parents as the system makes them) with mode 0700 and closes an existing
// folder of this user to others. False when it does not exist afterwards.
SQLITE_WORKER_EXPORT bool makeFolder(const QString& folder);

// Creates the database file with mode 0600 when missing and closes it and its "-journal",
// "-wal" and "-shm" files to others. Run before SQLite opens the file: the files SQLite makes
// itself take the main file's mode.
SQLITE_WORKER_EXPORT void prepareDatabaseFile(const QString& path);

// Closes `root` and every folder and file under it to others (group and other bits cleared).
SQLITE_WORKER_EXPORT void tightenTree(const QString& root);

} // namespace private_files
