/*
 * Builds server-shaped note rows and pages, and sets up a fixture that runs the note repository on
 * a local cache and a fake backend. The row helpers return JSON, which a test can serve from the
 * backend or store through cache(), so both paths start from the same shape. The fixture adds the
 * local source, the remote source and the repository on top of the database and preferences that
 * its base class prepares. Tests then look at the outcome through SQL row counts and the stored
 * cursor preference.
 */
#pragma once

#include "api_harness.h"
#include "list_cache_fixture.h"

#include "features/notes/data/datasources/note_local_data_source.h"
#include "features/notes/data/datasources/note_remote_datasource.h"
#include "features/notes/data/models/note_model.h"
#include "features/notes/data/repositories/note_repository_impl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// A note row as the server writes it: created on 2 March 2026 at `createdHour`.
inline QJsonObject noteRow(const QString& id, int createdHour, int updatedHour = -1,
                           const QString& title = QStringLiteral("Note")) {
    // The hour is padded to two digits: 7 gives "2026-03-02T07:00:00Z". Hours above 23 would give
    // text that is not a valid time.
    const QString created =
        QStringLiteral("2026-03-02T%1:00:00Z").arg(createdHour, 2, 10, QChar('0'));
    // A negative hour, the default, stands for a note not edited since it was created, so both
    // timestamps are equal.
    const QString updated =
        updatedHour < 0
            ? created
            : QStringLiteral("2026-03-02T%1:00:00Z").arg(updatedHour, 2, 10, QChar('0'));
    return QJsonObject{{"id", id},
                       {"title", title},
                       {"context", "[{\"insert\":\"body\\n\"}]"},
                       {"is_pinned", false},
                       {"is_locked", false},
                       {"created_at", created},
                       {"updated_at", updated}};
}

inline Note noteOf(const QJsonObject& row) {
    return NoteModel::fromJson(row);
}

// A page of "/notes" with these rows.
inline QJsonObject notePage(const QJsonArray& rows, int page, int lastPage) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", page}, {"last_page", lastPage}}}};
}

// Rows n0…n<count-1>, the later ones created later (one minute apart).
inline QJsonArray noteRows(int count, const QString& prefix = QStringLiteral("n")) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        // Times count from midnight UTC, so row 61 gets 01:01:00Z, and ISO text for a UTC time
        // ends in "Z" as in noteRow. More than 1440 rows run on into the next day.
        const QString time = QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC)
                                 .addSecs(60 * i)
                                 .toString(Qt::ISODate);
        // The hour 0 is a filler; both timestamps are replaced below.
        QJsonObject row = noteRow(prefix + QString::number(i), 0);
        row.insert("created_at", time);
        row.insert("updated_at", time);
        rows.append(row);
    }
    return rows;
}

inline QStringList noteIds(const QList<Note>& notes) {
    QStringList ids;
    for (const Note& note : notes) {
        ids << note.id;
    }
    return ids;
}

// A real database file and preferences store, the REST client over the fake backend and
// the repository over both.
class NotesFixture : public ListCacheFixture {
protected:
    static constexpr const char* company = "c1";

    // The base runs first because db and prefs, used on the next line, come from it. The
    // repository comes last as it takes both sources.
    void SetUp() override {
        ListCacheFixture::SetUp();
        local = std::make_shared<NoteLocalDataSource>(db->cachedNotesDao(), prefs);
        remote = std::make_shared<NoteRemoteDatasource>(*h.service);
        repository = std::make_shared<NoteRepositoryImpl>(remote, local, nullptr, h.time);
    }

    // Writes straight to the local source and waits for it, so a test can have cached rows without
    // a request to the server.
    void cache(const QString& companyId, const QJsonArray& rows) {
        QList<Note> notes;
        for (const QJsonValue& row : rows) {
            notes.append(noteOf(row.toObject()));
        }
        awaitCache(local->upsertNotes(QDateTime::currentDateTime(), companyId, notes));
    }
    int rowCount(const char* companyId) {
        return scalarInt(std::string("SELECT COUNT(*) FROM cached_notes WHERE company_id = '") +
                         companyId + "'");
    }
    // A missing preference reads as an empty string, so this cannot tell "not stored" from "stored
    // empty".
    QString cursorPref(const QString& companyId = QString::fromLatin1(company)) {
        return prefs->getString(NoteLocalDataSource::cursorKey(companyId)).value_or(QString());
    }

    // Declared before the sources and the repository, so it is destroyed after these members,
    // which are built from its service and clock.
    ApiHarness h;
    std::shared_ptr<NoteLocalDataSource> local;
    std::shared_ptr<NoteRemoteDatasource> remote;
    std::shared_ptr<NoteRepositoryImpl> repository;
};
