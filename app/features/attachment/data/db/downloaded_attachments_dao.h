#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "downloaded_attachments" table; reached as AppDatabase's
// downloadedAttachmentsDao().
class DownloadedAttachmentsDao {
public:
    explicit DownloadedAttachmentsDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
