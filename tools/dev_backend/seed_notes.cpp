// The notes world: each user's personal notes and note tags per company, with the REST of
// "/notes" and "/note-tags", the check-then-sync of the notes (an updated_at log that keeps
// deleted notes as tombstones), note PINs checked against a stored hash, and the answer to
// the "client-note-check" whisper on the user's private channel. The call note sheet's notes
// land here too.
#include "dev_accounts.h"

#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_paging.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

const QString kNoteUserChannelPrefix = QStringLiteral("private-App.Models.User.");
const QString kNoteCheckEvent = QStringLiteral("client-note-check");
constexpr int kNotesPerPage = 30;

// One note of one user in one company. `updatedAt` is what check and sync compare with the
// client's cursor, so a change that leaves it alone stays unseen by other devices.
struct DevNote {
    QString id;
    QString userId;
    QString companyId;
    QString title;
    // Rich-text delta JSON, or plain text.
    QString context;
    // Ids of entries in DevNotes::tags. An id without a tag may stay here, since noteJson passes
    // over it.
    QStringList tagIds;
    bool pinned = false;
    // May be invalid on a pinned note, in which case the JSON sends null for the time.
    QDateTime pinnedAt;
    // The PIN is never kept: a salt and the SHA-256 of salt + PIN.
    QByteArray pinSalt;
    QByteArray pinHash;
    QDateTime createdAt;
    QDateTime updatedAt;
    // A deleted note stays in the list and goes out through sync as a tombstone. find() and the
    // note list leave it out.
    bool deleted = false;

    // The hash alone decides whether a note is locked, so removing a PIN must clear it.
    bool locked() const { return !pinHash.isEmpty(); }
};

// The seed and the create route fill this by position, so a new field in the middle would shift
// their values.
struct DevNoteTag {
    QString id;
    QString userId;
    QString companyId;
    QString name;
    // Empty: the row carries no creator at all.
    QString creator;
    QDateTime createdAt;
    // Sent in place of the creation time when set (a row the app must read as undated).
    QString rawCreatedAt;
};

// Milliseconds are kept because the client sends this time back as its cursor. Cut to whole
// seconds, the cursor would lie before the note's real time and the note would look changed again.
QString noteIsoTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QByteArray notePinHash(const QByteArray& salt, const QString& pin) {
    return QCryptographicHash::hash(salt + pin.toUtf8(), QCryptographicHash::Sha256);
}

// The text of a delta body (its inserts joined), or the body itself when it is plain text.
QString noteBodyText(const QString& context) {
    const QJsonDocument document = QJsonDocument::fromJson(context.toUtf8());
    if (!document.isArray()) {
        return context;
    }
    QString text;
    for (const QJsonValue& op : document.array()) {
        text += op.toObject().value(QLatin1String("insert")).toString();
    }
    return text;
}

QString noteDelta(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Leaves the "attributes" key out altogether when there are none, so plain text ops hold only
// "insert".
QJsonObject noteInsert(const QString& text, const QJsonObject& attributes = {}) {
    QJsonObject op{{"insert", text}};
    if (!attributes.isEmpty()) {
        op.insert("attributes", attributes);
    }
    return op;
}

// The in-memory store behind all the note routes. Notes and tags of all users share two vectors,
// and the callers filter by user and company. Adding to a vector may move its elements, so a
// pointer or reference into it must not be kept across an add.
class DevNotes {
public:
    std::vector<DevNote> notes;
    std::vector<DevNoteTag> tags;
    // Users whose next check answers "reset" (per user and company).
    std::set<QString> resetNext;
    // The ids only count up and deleted notes keep theirs, so an id is never given out twice.
    int nextNoteId = 5001;
    int nextTagId = 701;

    static QString scope(const QString& userId, const QString& companyId) {
        return userId + QLatin1Char('/') + companyId;
    }

    // Looks for a live note of this user in this company. Tombstones give null, so a deleted note
    // can't be edited, pinned or deleted a second time.
    DevNote* find(const QString& userId, const QString& companyId, const QString& id) {
        for (DevNote& note : notes) {
            if (note.id == id && note.userId == userId && note.companyId == companyId &&
                !note.deleted) {
                return &note;
            }
        }
        return nullptr;
    }
    // Searches by id alone, which is enough because one counter numbers the tags of all users.
    const DevNoteTag* tag(const QString& id) const {
        for (const DevNoteTag& tag : tags) {
            if (tag.id == id) {
                return &tag;
            }
        }
        return nullptr;
    }

    // With a creator the row has "created_by" as null plus a "creator" object. Without one both
    // keys are absent, which a client can tell apart from null.
    QJsonObject tagJson(const DevNoteTag& tag) const {
        QJsonObject row{{"id", tag.id.toInt()},
                        {"name", tag.name},
                        {"created_at", tag.rawCreatedAt.isEmpty() ? noteIsoTime(tag.createdAt)
                                                                  : tag.rawCreatedAt}};
        if (!tag.creator.isEmpty()) {
            row.insert("created_by", QJsonValue());
            row.insert("creator", QJsonObject{{"name", tag.creator}});
        }
        return row;
    }
    // Another tag of the user in the company already has this name (any capitals).
    bool tagNameTaken(const DevAccounts::User& user, const QString& name,
                      const QString& exceptId = {}) const {
        for (const DevNoteTag& tag : tags) {
            if (tag.userId == user.id && tag.companyId == user.currentCompanyId &&
                tag.id != exceptId && tag.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }
    // A locked note's body stays on the server unless `withBody`.
    QJsonObject noteJson(const DevNote& note, bool withBody = false) const {
        // A tombstone carries just enough for a client to drop its copy and move its cursor on.
        if (note.deleted) {
            return {{"id", note.id.toInt()},
                    {"is_deleted", true},
                    {"updated_at", noteIsoTime(note.updatedAt)}};
        }
        QJsonArray tagRows;
        for (const QString& id : note.tagIds) {
            // Ids without a matching tag are left out instead of failing the whole note.
            if (const DevNoteTag* found = tag(id)) {
                tagRows.append(tagJson(*found));
            }
        }
        // An empty title goes out as null. A locked body goes out as an empty string, so a client
        // has to look at "is_locked" to tell it from a note that really is empty.
        return {{"id", note.id.toInt()},
                {"title", note.title.isEmpty() ? QJsonValue() : QJsonValue(note.title)},
                {"context", note.locked() && !withBody ? QString() : note.context},
                {"is_pinned", note.pinned},
                {"pined_at", note.pinned && note.pinnedAt.isValid()
                                 ? QJsonValue(noteIsoTime(note.pinnedAt))
                                 : QJsonValue()},
                {"is_locked", note.locked()},
                {"tags", tagRows},
                {"created_at", noteIsoTime(note.createdAt)},
                {"updated_at", noteIsoTime(note.updatedAt)}};
    }

    // Tells a client whether a sync is worth making. It changes state: a pending reset is used up
    // by the answer.
    QJsonObject check(const QString& userId, const QString& companyId,
                      const std::optional<QDateTime>& since) {
        QDateTime latest;
        // Deleted notes count here too, or a deletion as the latest change would go unnoticed.
        for (const DevNote& note : notes) {
            if (note.userId == userId && note.companyId == companyId &&
                (!latest.isValid() || note.updatedAt > latest)) {
                latest = note.updatedAt;
            }
        }
        // erase() returns how many entries it removed, so this reads and clears the flag in one
        // step. Only the first check after a reset request answers true.
        const bool reset = resetNext.erase(scope(userId, companyId)) > 0;
        // The comparison is strict: a cursor equal to the latest change is up to date. Without a
        // cursor, any note at all means behind; with no notes, only a reset asks for a sync.
        const bool behind = latest.isValid() && (!since || latest > *since);
        return {{"need_to_sync", behind || reset},
                {"latest_updated_at",
                 latest.isValid() ? QJsonValue(noteIsoTime(latest)) : QJsonValue()},
                {"reset", reset}};
    }

    // Both times start at `createdAt`, so a note seeded in the past also looks last changed in the
    // past. The returned reference holds only until the next add.
    DevNote& add(const QString& userId, const QString& companyId, const QString& title,
                 const QString& context, const QDateTime& createdAt) {
        DevNote note;
        note.id = QString::number(nextNoteId++);
        note.userId = userId;
        note.companyId = companyId;
        note.title = title;
        note.context = context;
        note.createdAt = createdAt;
        note.updatedAt = createdAt;
        notes.push_back(note);
        return notes.back();
    }
    // Draws a new salt each time, so the same PIN on two notes gives different hashes. It leaves
    // `updatedAt` alone; the password route stamps the note through `touched`.
    void setPin(DevNote& note, const QString& pin) {
        note.pinSalt = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        note.pinHash = notePinHash(note.pinSalt, pin);
    }
    // False for a note without a PIN, whatever is passed. Unlocking such a note or removing its
    // PIN is therefore refused like a wrong PIN.
    static bool pinMatches(const DevNote& note, const QString& pin) {
        return note.locked() && notePinHash(note.pinSalt, pin) == note.pinHash;
    }
};

// The seed picks titles with i % 12, so the number of entries must match that divisor.
const char* const kNoteTitles[] = {
    "Supplier call: cement prices",
    "Warehouse stock count",
    "Quarterly plan",
    "Truck maintenance",
    "Customer visit: Mandalay",
    "Invoice follow-ups",
    "Team lunch ideas",
    "Import licence renewal",
    "Steel rebar order",
    "Sales meeting notes",
    "Yangon showroom layout",
    "Tax filing checklist",
};
// Eight names for the eight tags seeded first; the notes refer to them with i % 8.
const char* const kNoteTagNames[] = {"Suppliers", "Finance", "Logistics", "Customers",
                                     "Ideas",     "Urgent",  "Personal",  "Meetings"};
const char* const kNoteTagCreators[] = {"Aung Min Thu", "Su Myat Noe"};

// A body with bold text, a bullet list, a numbered list and a link.
QString noteRichBody(int i) {
    return noteDelta(QJsonArray{
        noteInsert(QStringLiteral("Summary %1").arg(i + 1), {{"bold", true}}),
        noteInsert(QStringLiteral(": checked with the team today.\n")),
        noteInsert(QStringLiteral("Call the supplier back")),
        noteInsert(QStringLiteral("\n"), {{"list", "bullet"}}),
        noteInsert(QStringLiteral("Send the revised quote")),
        noteInsert(QStringLiteral("\n"), {{"list", "bullet"}}),
        noteInsert(QStringLiteral("Check the stock sheet")),
        noteInsert(QStringLiteral("\n"), {{"list", "ordered"}}),
        noteInsert(QStringLiteral("Details on the "), {}),
        noteInsert(QStringLiteral("price list"),
                   {{"link", "https://shwepyitrading.com.mm/prices"}}),
        noteInsert(QStringLiteral(".\n")),
    });
}

// Fills the store for one known user and does nothing when that user is absent. All times are
// counted back from now, so the data looks recent at each start.
void seedNoteWorld(DevAccounts& accounts, DevNotes& world) {
    const DevAccounts::User* aung = nullptr;
    for (const DevAccounts::User& user : accounts.users()) {
        if (user.name == QLatin1String("Aung Min Thu")) {
            aung = &user;
        }
    }
    if (!aung) {
        return;
    }
    const QString aungId = aung->id;
    // Stays empty when the user has no such company. The loops below test for that and then add
    // nothing.
    QString shwePyi;
    QString goldenLand;
    for (const DevAccounts::Membership& membership : accounts.memberships(aungId)) {
        const DevAccounts::Company* company = accounts.company(membership.companyId);
        if (company && company->name.startsWith(QLatin1String("Shwe Pyi"))) {
            shwePyi = company->id;
        } else if (company && company->name.startsWith(QLatin1String("Golden Land"))) {
            goldenLand = company->id;
        }
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 8 && !shwePyi.isEmpty(); ++i) {
        // These eight tags must go in before any others: the notes below take their tags by
        // position 0 to 7.
        world.tags.push_back(DevNoteTag{QString::number(world.nextTagId++), aungId, shwePyi,
                                        QString::fromLatin1(kNoteTagNames[i]),
                                        QString::fromLatin1(kNoteTagCreators[i % 2]),
                                        now.addDays(-90 + i)});
    }
    // Tags made before creators were recorded, and one whose date the app cannot read.
    const char* const uncredited[] = {"Drafts", "Archive", "Someday"};
    for (int i = 0; i < 3 && !shwePyi.isEmpty(); ++i) {
        world.tags.push_back(DevNoteTag{QString::number(world.nextTagId++), aungId, shwePyi,
                                        QString::fromLatin1(uncredited[i]), QString(),
                                        now.addDays(-120 + i),
                                        i == 2 ? QStringLiteral("sometime last year") : QString()});
    }
    // With 30 notes per page, 45 give one full page and a second one of 15.
    for (int i = 0; i < 45 && !shwePyi.isEmpty(); ++i) {
        // The number runs against i, so the newest note is #45 and the oldest #1.
        const QString title =
            QStringLiteral("%1 #%2").arg(QString::fromLatin1(kNoteTitles[i % 12])).arg(45 - i);
        // One plain-text body among the rich ones.
        const QString body =
            i == 3 ? QStringLiteral("Plain text: remember the gate code 4417.") : noteRichBody(i);
        // The notes lie 7 hours apart: i = 0 is 1 hour old and i = 44 is 44 * 7 + 1 = 309 hours
        // old. The reference is used only within this pass, before the next add can move the note.
        DevNote& note = world.add(aungId, shwePyi, title, body, now.addSecs(-3600 * (i * 7 + 1)));
        note.tagIds = {world.tags[i % 8].id};
        if (i % 5 == 0) {
            // Every fifth note gets a second tag three places on: i = 5 has tags 5 and (5 + 3) % 8
            // = 0. The two always differ, so no note lists a tag twice.
            note.tagIds.append(world.tags[(i + 3) % 8].id);
        }
        if (i == 0 || i == 6 || i == 17) {
            note.pinned = true;
            // `updatedAt` stays at the creation time, so pinning here doesn't change the order in
            // which sync sends the notes.
            note.pinnedAt = note.createdAt.addSecs(600);
        }
        if (i == 2 || i == 9) {
            world.setPin(note, QStringLiteral("123456"));
        }
        // Pinned before pin times were kept: the pinned-only filter leaves it out.
        if (i == 11) {
            note.pinned = true;
        }
    }
    // Notes in a second company, so that switching companies changes what the same user sees.
    for (int i = 0; i < 5 && !goldenLand.isEmpty(); ++i) {
        world.add(aungId, goldenLand, QStringLiteral("Golden Land delivery %1").arg(i + 1),
                  noteRichBody(i), now.addDays(-i - 1));
    }
}

// No text means no cursor, which check and sync take as "the client has nothing yet".
std::optional<QDateTime> noteSinceOf(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = true;
    return DevChatWorld::parseTime(text, &ok);
}

// Accepts ids as numbers or strings: [701, "702"] gives "701" and "702". A missing or non-array
// value gives an empty list.
QStringList noteTagIdsOf(const QJsonValue& value) {
    QStringList ids;
    for (const QJsonValue& id : value.toArray()) {
        ids << (id.isDouble() ? QString::number(id.toInteger()) : id.toString());
    }
    return ids;
}

} // namespace

void seedNotes(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // Each handler holds its own shared pointer, so the store outlives this function and all
    // routes work on the same data.
    auto world = std::make_shared<DevNotes>();
    seedNoteWorld(accounts, *world);

    backend.on(
        "GET", QStringLiteral("/notes"),
        accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString search =
                request.query.queryItemValue("search", QUrl::FullyDecoded).toLower();
            QStringList tagIds;
            // A request may repeat "tags[]", and queryItemValue would return only the first, so
            // all query items are walked.
            for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                if (key == QLatin1String("tags[]")) {
                    tagIds << value;
                }
            }
            // Pointers are enough here, since nothing is added to the store while the reply is
            // built.
            std::vector<const DevNote*> rows;
            for (const DevNote& note : world->notes) {
                if (note.deleted || note.userId != user.id ||
                    note.companyId != user.currentCompanyId) {
                    continue;
                }
                // A locked note can be found by its title only. Matching its body would tell the
                // caller what the hidden text contains.
                if (!search.isEmpty() && !note.title.toLower().contains(search) &&
                    (note.locked() || !noteBodyText(note.context).toLower().contains(search))) {
                    continue;
                }
                // One shared tag is enough: asking for two tags lists notes that have either.
                if (!tagIds.isEmpty() &&
                    std::none_of(tagIds.begin(), tagIds.end(),
                                 [&note](const QString& id) { return note.tagIds.contains(id); })) {
                    continue;
                }
                rows.push_back(&note);
            }
            // Newest first by creation, so editing a note doesn't move it. Notes of the same
            // moment keep the order they were added in.
            std::stable_sort(rows.begin(), rows.end(), [](const DevNote* a, const DevNote* b) {
                return a->createdAt > b->createdAt;
            });
            // A missing, zero or non-numeric page becomes page 1, as toInt() gives 0 for text it
            // can't read.
            const int page = std::max(1, request.query.queryItemValue("page").toInt());
            QJsonObject reply = devPage(page, kNotesPerPage, rows.size(), [&](qsizetype i) {
                return world->noteJson(*rows[static_cast<std::size_t>(i)]);
            });
            // With 45 notes, page 1 gives 30 < 45 and there is a next page; page 2 gives 60 < 45,
            // which is false, and "next" is null.
            const bool more =
                static_cast<qsizetype>(page) * kNotesPerPage < static_cast<qsizetype>(rows.size());
            reply.insert(
                "links",
                QJsonObject{
                    {"next", more ? QJsonValue(QStringLiteral("/notes?page=%1").arg(page + 1))
                                  : QJsonValue()}});
            return FakeHttpReply::json(200, reply);
        }));

    // Answers from the same function as the whisper below, so whichever asks first uses up a
    // pending reset.
    backend.on("GET", QStringLiteral("/notes/check"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   return FakeHttpReply::json(200,
                                              world->check(user.id, user.currentCompanyId,
                                                           noteSinceOf(request.query.queryItemValue(
                                                               "since", QUrl::FullyDecoded))));
               }));

    // Every row changed after the cursor, tombstones included, oldest change first.
    backend.on("GET", QStringLiteral("/notes/sync"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const std::optional<QDateTime> since =
                       noteSinceOf(request.query.queryItemValue("since", QUrl::FullyDecoded));
                   std::vector<const DevNote*> changed;
                   for (const DevNote& note : world->notes) {
                       if (note.userId == user.id && note.companyId == user.currentCompanyId &&
                           (!since || note.updatedAt > *since)) {
                           changed.push_back(&note);
                       }
                   }
                   // Oldest first lets a client take the time of the last row as its new cursor.
                   std::stable_sort(changed.begin(), changed.end(),
                                    [](const DevNote* a, const DevNote* b) {
                                        return a->updatedAt < b->updatedAt;
                                    });
                   QJsonArray rows;
                   for (const DevNote* note : changed) {
                       // Locked notes come without their body here too; the client needs the
                       // unlock route for the text.
                       rows.append(world->noteJson(*note));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}, {"reset", false}});
               }));

    backend.on("POST", QStringLiteral("/notes"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const QJsonObject body = request.jsonObject();
                   DevNote& note = world->add(
                       user.id, user.currentCompanyId, body.value("title").toString(),
                       body.value("context").toString(), QDateTime::currentDateTimeUtc());
                   // Still the reference from add(), which is valid because nothing else has been
                   // added since.
                   note.tagIds = noteTagIdsOf(body.value("tag_ids"));
                   printLine(QStringLiteral("NOTE created %1").arg(note.id));
                   return FakeHttpReply::json(201, QJsonObject{{"data", world->noteJson(note)}});
               }));

    // The routes of one note; a note of someone else, or deleted, is not found.
    const auto oneNote = [&accounts, world](auto handler) {
        return accounts.signedIn(
            [world, handler](const FakeHttpRequest& request, DevAccounts::User& user) {
                DevNote* note = world->find(user.id, user.currentCompanyId, request.param("id"));
                if (!note) {
                    return DevAccounts::error(404, QStringLiteral("note_not_found"));
                }
                return handler(request, *note);
            });
    };
    // The common end of the changing routes: stamps the note so that other devices pick up the
    // change, then answers with it. Call it after the fields are set, as the reply is built from
    // the note.
    const auto touched = [world](DevNote& note, bool withBody = false) {
        note.updatedAt = QDateTime::currentDateTimeUtc();
        return FakeHttpReply::json(200, QJsonObject{{"data", world->noteJson(note, withBody)}});
    };

    backend.on("POST", QStringLiteral("/notes/{id}"),
               oneNote([touched](const FakeHttpRequest& request, DevNote& note) {
                   // Replaces title, body and tags together. A field absent from the request
                   // becomes empty, so a client has to send all three.
                   const QJsonObject body = request.jsonObject();
                   note.title = body.value("title").toString();
                   note.context = body.value("context").toString();
                   note.tagIds = noteTagIdsOf(body.value("tag_ids"));
                   return touched(note, true);
               }));
    backend.on("DELETE", QStringLiteral("/notes/{id}"),
               oneNote([](const FakeHttpRequest&, DevNote& note) {
                   // Only marks the note. The new `updatedAt` places the tombstone after the
                   // clients' cursors, so their next sync brings the deletion.
                   note.deleted = true;
                   note.updatedAt = QDateTime::currentDateTimeUtc();
                   return FakeHttpReply::json(200, QJsonObject{{"message", "note_deleted"}});
               }));
    backend.on("POST", QStringLiteral("/notes/{id}/pin"),
               oneNote([touched](const FakeHttpRequest&, DevNote& note) {
                   // A toggle: posting twice brings the note back to where it was. Unpinning also
                   // clears the time, so a later pin starts with a new one.
                   note.pinned = !note.pinned;
                   note.pinnedAt = note.pinned ? QDateTime::currentDateTimeUtc() : QDateTime();
                   return touched(note);
               }));
    backend.on(
        "POST", QStringLiteral("/notes/{id}/unlock"),
        oneNote([world](const FakeHttpRequest& request, DevNote& note) {
            // Unlocking changes nothing on the server. The note stays locked, and the body is sent
            // in this one reply.
            if (!DevNotes::pinMatches(note, request.jsonObject().value("password").toString())) {
                return DevAccounts::error(422, QStringLiteral("invalid_note_password"));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", world->noteJson(note, true)}});
        }));
    backend.on("POST", QStringLiteral("/notes/{id}/password"),
               oneNote([world, touched](const FakeHttpRequest& request, DevNote& note) {
                   const QJsonObject body = request.jsonObject();
                   const QString pin = body.value("password").toString();
                   // The form of the new PIN is checked first, so "12345" or "12a456" is refused
                   // before the current PIN is looked at.
                   if (pin.size() != 6 ||
                       !std::all_of(pin.begin(), pin.end(), [](QChar c) { return c.isDigit(); })) {
                       return DevAccounts::error(422,
                                                 QStringLiteral("note_password_must_be_6_digits"),
                                                 QStringLiteral("password"));
                   }
                   // The current PIN is needed only to replace one; on an unlocked note
                   // "current_password" is ignored.
                   if (note.locked() &&
                       !DevNotes::pinMatches(note, body.value("current_password").toString())) {
                       return DevAccounts::error(422, QStringLiteral("invalid_note_password"),
                                                 QStringLiteral("current_password"));
                   }
                   world->setPin(note, pin);
                   // The reply leaves the body out, since the note is locked from here on.
                   return touched(note);
               }));
    backend.on("POST", QStringLiteral("/notes/{id}/password/remove"),
               oneNote([touched](const FakeHttpRequest& request, DevNote& note) {
                   if (!DevNotes::pinMatches(
                           note, request.jsonObject().value("current_password").toString())) {
                       return DevAccounts::error(422, QStringLiteral("invalid_note_password"),
                                                 QStringLiteral("current_password"));
                   }
                   // Clearing the hash is what unlocks the note; the salt has no use without it.
                   // The body can then be sent again in the reply.
                   note.pinSalt.clear();
                   note.pinHash.clear();
                   return touched(note, true);
               }));

    backend.on("GET", QStringLiteral("/note-tags"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const QString search =
                       request.query.queryItemValue("search", QUrl::FullyDecoded).toLower();
                   // A missing or unreadable date gives an invalid QDate, which turns that bound
                   // off. Both bounds are inclusive, so the same day in both fields lists that one
                   // day.
                   const QDate from =
                       QDate::fromString(request.query.queryItemValue("start_date"), Qt::ISODate);
                   const QDate to =
                       QDate::fromString(request.query.queryItemValue("end_date"), Qt::ISODate);
                   QJsonArray rows;
                   for (const DevNoteTag& tag : world->tags) {
                       // Filters by the real creation time, even for a tag whose row shows
                       // `rawCreatedAt` instead.
                       const QDate day = tag.createdAt.date();
                       if (tag.userId != user.id || tag.companyId != user.currentCompanyId ||
                           (!search.isEmpty() && !tag.name.toLower().contains(search)) ||
                           (from.isValid() && day < from) || (to.isValid() && day > to)) {
                           continue;
                       }
                       rows.append(world->tagJson(tag));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));
    backend.on("POST", QStringLiteral("/note-tags"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const QString name = request.jsonObject().value("name").toString();
                   if (world->tagNameTaken(user, name)) {
                       return DevAccounts::error(422, QStringLiteral("note_tag_already_exists"),
                                                 QStringLiteral("name"));
                   }
                   // The creator is stored as the user's name at this moment, not as a link to the
                   // account.
                   world->tags.push_back(DevNoteTag{QString::number(world->nextTagId++), user.id,
                                                    user.currentCompanyId,
                                                    request.jsonObject().value("name").toString(),
                                                    user.name, QDateTime::currentDateTimeUtc()});
                   return FakeHttpReply::json(
                       201, QJsonObject{{"data", world->tagJson(world->tags.back())}});
               }));
    backend.on(
        "POST", QStringLiteral("/note-tags/{id}"),
        accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString name = request.jsonObject().value("name").toString();
            // The name is checked before the tag is looked up, so a taken name answers 422 even
            // when the id is unknown.
            if (world->tagNameTaken(user, name, request.param("id"))) {
                return DevAccounts::error(422, QStringLiteral("note_tag_already_exists"),
                                          QStringLiteral("name"));
            }
            for (DevNoteTag& tag : world->tags) {
                if (tag.id == request.param("id") && tag.userId == user.id) {
                    // Notes refer to tags by id, so the new name shows in every note that has the
                    // tag, without changing the notes themselves.
                    tag.name = name;
                    return FakeHttpReply::json(200, QJsonObject{{"data", world->tagJson(tag)}});
                }
            }
            return DevAccounts::error(404, QStringLiteral("note_tag_not_found"));
        }));

    // The check whispered on the user's own channel, answered there for the current company.
    QObject::connect(
        &backend, &FakeBackend::clientEventReceived, &backend,
        [&backend, &accounts, world](const QString& channel, const QString& event,
                                     const QJsonValue& raw) {
            if (event != kNoteCheckEvent || !channel.startsWith(kNoteUserChannelPrefix)) {
                return;
            }
            // What follows the prefix is the user id: a channel ending in "User.7" looks up user
            // "7". An unknown id gets no answer.
            DevAccounts::User* user = accounts.user(channel.mid(kNoteUserChannelPrefix.size()));
            if (!user) {
                return;
            }
            QJsonObject data = raw.toObject();
            // The payload may be an object or a string holding JSON. A string that doesn't parse
            // gives an empty object, which is then answered as if no cursor was sent.
            if (raw.isString()) {
                data = QJsonDocument::fromJson(raw.toString().toUtf8()).object();
            }
            const QJsonObject reply = world->check(user->id, user->currentCompanyId,
                                                   noteSinceOf(data.value("since").toString()));
            printLine(QStringLiteral("NOTE check answered need_to_sync=%1 reset=%2")
                          .arg(reply.value("need_to_sync").toBool())
                          .arg(reply.value("reset").toBool()));
            // The answer goes out under the same event name, on the channel the question came
            // from.
            backend.pushEvent(channel, event, reply);
        });

    // Changes a user's notes from "another device" (answered only over loopback):
    //   curl -s -X POST localhost:8080/debug/notes -d '{"action":"edit","id":"5001"}'
    //   curl -s -X POST localhost:8080/debug/notes -d '{"action":"create","title":"From phone"}'
    //   curl -s -X POST localhost:8080/debug/notes -d '{"action":"delete","id":"5002"}'
    //   curl -s -X POST localhost:8080/debug/notes -d '{"action":"reset"}'
    // `user_id` defaults to Aung Min Thu, `company_id` to the user's current company; "reset"
    // makes the next check of that user and company answer "reset": true.
    backend.on(
        "POST", QStringLiteral("/debug/notes"), [&accounts, world](const FakeHttpRequest& request) {
            // This route has no sign-in, so the peer address is its only gate and must be tested
            // before anything else.
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = request.jsonObject();
            DevAccounts::User* user = accounts.user(body.value("user_id").toString());
            // Also reached when the given "user_id" matches nobody, so an unknown id ends up at
            // the default user. The inner lookup by id is there to get a pointer that can be
            // changed.
            for (const DevAccounts::User& candidate : accounts.users()) {
                if (!user && candidate.name == QLatin1String("Aung Min Thu")) {
                    user = accounts.user(candidate.id);
                }
            }
            if (!user) {
                return DevAccounts::error(404, QStringLiteral("No such user."));
            }
            QString companyId = body.value("company_id").toString();
            if (companyId.isEmpty()) {
                companyId = user->currentCompanyId;
            }
            const QString action = body.value("action").toString();
            const QDateTime now = QDateTime::currentDateTimeUtc();
            QString id = body.value("id").toString();
            if (action == QLatin1String("create")) {
                const QString title =
                    body.value("title").toString(QStringLiteral("From another device"));
                // Replaces any id from the request with that of the new note, so the reply names a
                // note that exists.
                id = world->add(user->id, companyId, title, noteRichBody(0), now).id;
            } else if (action == QLatin1String("reset")) {
                // The flag waits for the next check. Since this is a set, several resets before
                // that check still give a single reset answer.
                world->resetNext.insert(DevNotes::scope(user->id, companyId));
            } else {
                // The note is looked up before the action is known, so an unknown action answers
                // 404 without a valid id and 422 with one.
                DevNote* note = world->find(user->id, companyId, id);
                if (!note) {
                    return DevAccounts::error(404, QStringLiteral("No such note."));
                }
                if (action == QLatin1String("edit")) {
                    // Without a title in the request the old one is extended: "Plan" becomes "Plan
                    // (edited)".
                    note->title =
                        body.value("title").toString(note->title + QStringLiteral(" (edited)"));
                } else if (action == QLatin1String("delete")) {
                    note->deleted = true;
                } else {
                    return DevAccounts::error(
                        422, QStringLiteral("action is create, edit, delete or reset."));
                }
                // Shared by edit and delete. Without it neither change would reach the clients
                // through check or sync.
                note->updatedAt = now;
            }
            printLine(QStringLiteral("NOTE %1 %2").arg(action, id));
            return FakeHttpReply::json(200, QJsonObject{{"id", id}, {"action", action}});
        });
}
