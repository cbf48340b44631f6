#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

// A note as the server created it.
struct CreatedNote {
    QString id;
    QString title;
    QString context;
    bool operator==(const CreatedNote&) const = default;
};

// Creates notes. Completes with a Result and never throws.
class NoteRepository : public BaseAPIRepo {
public:
    static constexpr char createFailedMessage[] = "Failed to create note";

    using BaseAPIRepo::BaseAPIRepo;

    // POST "/notes": "title" (null when empty), "context" as given, "tag_ids".
    QCoro::Task<Result<CreatedNote>> createNote(QString content, QStringList tagIds, QString title);
};
