#pragma once

#include <QString>

// The application-support folder of this application (QStandardPaths::AppDataLocation),
// created when missing. Empty when the platform names none.
QString appDataDirectory();

// The user's documents folder, where earlier versions kept the database and the
// file cache. Read only to find and move or delete those leftovers.
QString legacyAppDataDirectory();
