#pragma once

#include <QString>

// The application-support folder of this application (QStandardPaths::AppDataLocation),
// created when missing. Empty when the platform names none.
QString appDataDirectory();

// Closes the data, settings, cache and temporary folders of this application and everything
// in them to other users (folders 0700, files 0600): earlier versions left them readable by
// everyone. Blocking.
void closeAppFoldersToOthers();
// The same walk on a pool thread; the folders are found on the calling thread.
void closeAppFoldersToOthersInBackground();

// The user's documents folder, where earlier versions kept the database and the
// file cache. Read only to find and move or delete those leftovers.
QString legacyAppDataDirectory();

// The application's private temporary folder: one per user inside the system's temporary
// folder, mode 0700, so no other local user can read what the program puts there or plant
// a file or link under a name it will use. Created when missing; empty (with a log line
// saying why) when it cannot be made private, and then nothing may be written there.
QString appTemporaryDirectory();
