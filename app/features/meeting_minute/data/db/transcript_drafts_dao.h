#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "transcript_drafts" table; reached as AppDatabase's transcriptDraftsDao().
class TranscriptDraftsDao {
public:
    explicit TranscriptDraftsDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
