#include "features/attachment/data/db/downloaded_attachments_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> DownloadedAttachmentsDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM downloaded_attachments;"); });
}
