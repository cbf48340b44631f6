/*
 * Holds the keywords of each company in memory, fills two companies at start, and serves the
 * picker and the administration list from the same rows. Each later change gets a time stamp
 * greater than all stamps before it, and a removal only marks the row, so a client that asks for
 * changes since its last stamp learns of edits and removals alike. A check says whether anything
 * is newer, and a sync then hands out the rows in order of time and id, each page naming the
 * cursor for the next. Signed-in requests work on the user's current company, while the debug
 * route takes the company from its body.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

// The companies' AI mention keywords: the cached list the composers' "#" picker follows by
// check-then-sync, and the administration list of the settings page.
//
//   GET /mentionable-keywords, /mentionable-keywords/check?since=…,
//       /mentionable-keywords/sync?since=…&since_id=…&per_page=30
//   GET /keywords?page=1&per_page=15&status=active&search=…, POST /keywords,
//   POST /keywords/{id}
//
// The client event "client-mentionable-keywords-check" on a user's private channel is
// answered there under the same name. Another administrator, over loopback only:
//   curl -s -X POST localhost:8080/debug/keywords -d '{"action":"add","name":"Fleet Plan"}'
//   curl -s -X POST localhost:8080/debug/keywords -d '{"action":"rename","name":"Fleet
//   Plan","to":"Fleet"}' curl -s -X POST localhost:8080/debug/keywords -d
//   '{"action":"remove","name":"Fleet"}' curl -s -X POST localhost:8080/debug/keywords -d
//   '{"action":"reset"}'
// "company" (an id) picks the company; Shwe Pyi Trading by default. Shwe Pyi's keywords have
// the ids 101 to 140 ("Budget" is 101), Golden Land's 201 to 204.
namespace {

// Matched as a prefix on incoming events; what follows it is the user's id.
const QString kKeywordChannelPrefix = QStringLiteral("private-App.Models.User.");
const QString kKeywordCheckEvent = QStringLiteral("client-mentionable-keywords-check");

// The id is a number kept as text. Code that orders by id converts it first, because as text
// "1001" would come before "140".
struct DevKeyword {
    QString id;
    QString name;
    QStringList words;
    // None: the row carries no "updated_at" (keywords from before the field existed).
    std::optional<QString> updatedAt;
    // The row stays in its list after removal so that a sync can report it. The lists and the
    // lookup skip it.
    bool removed = false;
};

// The words are one string joined with "|", which seed() splits, so a word cannot contain that
// character.
struct DevKeywordSeed {
    const char* name;
    const char* words;
};

// Shwe Pyi Trading's forty; the last three predate "updated_at".
const DevKeywordSeed kShwePyiKeywords[] = {
    {"Budget", "cost|spending|forecast"},
    {"Quarterly Report", "Q1|Q2|results"},
    {"Shipment", "cargo|container|freight"},
    {"Invoice", "bill|payment due"},
    {"Warehouse", "storage|stock room"},
    {"Supplier", "vendor|partner"},
    {"Customs", "clearance|duty"},
    {"Payroll", "salary|wages"},
    {"Inventory", "stock|count"},
    {"Logistics", "transport|routing"},
    {"Procurement", "purchase|sourcing"},
    {"Sales Target", "quota|goal"},
    {"Marketing Plan", "campaign|promotion"},
    {"Training", "course|workshop"},
    {"Safety Audit", "inspection|hazard"},
    {"Maintenance", "repair|service"},
    {"Fleet", "trucks|vehicles"},
    {"Fuel Cost", "diesel|petrol"},
    {"Import License", "permit|licence"},
    {"Export Permit", "export|permit"},
    {"Yangon Branch", "Yangon|head office"},
    {"Mandalay Branch", "Mandalay|upper region"},
    {"Tax Filing", "tax|return"},
    {"Cash Flow", "liquidity|cash"},
    {"Audit", "review|compliance"},
    {"Contract", "agreement|terms"},
    {"Tender", "bid|offer"},
    {"Quality Check", "QC|defects"},
    {"Packaging", "boxes|labels"},
    {"Delivery Schedule", "timetable|dispatch"},
    {"Rice Stock", "rice|paddy"},
    {"Cement Order", "cement|bags"},
    {"Steel Order", "steel|rebar"},
    {"Price List", "prices|rates"},
    {"Discount Policy", "discount|rebate"},
    {"Credit Terms", "credit|net 30"},
    {"Overtime", "extra hours|OT"},
    {"Leave Policy", "holiday|leave"},
    {"Recruitment", "hiring|candidates"},
    {"Board Meeting", "board|directors"},
};

// All four are dated. "Budget" exists here too, as 204, apart from Shwe Pyi's 101, since names are
// looked up within one company.
const DevKeywordSeed kGoldenLandKeywords[] = {
    {"Freight Rates", "rates|tariff"},
    {"Truck Fleet", "trucks|drivers"},
    {"Port Schedule", "port|berth"},
    {"Budget", "cost|forecast"},
};

// A QObject only so that the backend can own it as a child. The handlers keep a plain pointer to
// it and rely on it living as long as the backend.
class DevKeywords : public QObject {
public:
    using QObject::QObject;

    // A company without keywords gets an empty list on first use, so callers need no missing case.
    // Don't keep the reference across a call for another company: adding an entry to the hash can
    // move the others.
    QList<DevKeyword>& of(const QString& companyId) { return keywords_[companyId]; }

    // Later than every time handed out before, in the server's microsecond form.
    QString stamp() {
        // The clock counts milliseconds, so two changes can fall on the same one. The second then
        // gets the last stamp plus 1 ms: .123 is followed by .124. With equal stamps, a client
        // that had synced up to the first would miss the second, as a sync by time alone takes
        // only later rows.
        QDateTime now = QDateTime::currentDateTimeUtc();
        if (last_.isValid() && now <= last_) {
            now = last_.addMSecs(1);
        }
        last_ = now;
        // The three zeros pad milliseconds to microseconds, so .123 is written ".123000Z". All
        // stamps have the same width and are in UTC, which lets the code compare them as plain
        // strings.
        return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("000Z");
    }

    // One counter serves all companies, so ids given out here are unique across them.
    QString nextId() { return QString::number(nextId_++); }

    // Ids from `firstId` on, so the meeting minutes can name a seeded keyword.
    void seed(const QString& companyId, const DevKeywordSeed* seeds, int count, int undated,
              int firstId) {
        // Keeps new ids above the seeded ones. Seeds 101 to 140 give 141 here, so the counter
        // stays at 1001; only a seed reaching past 1000 would raise it.
        nextId_ = std::max(nextId_, firstId + count);
        // A week back, so that everything stamped while the server runs is later than any seed.
        QDateTime at = QDateTime::currentDateTimeUtc().addDays(-7);
        for (int i = 0; i < count; ++i) {
            DevKeyword keyword{QString::number(firstId + i), QString::fromUtf8(seeds[i].name),
                               QString::fromUtf8(seeds[i].words).split(QLatin1Char('|')),
                               std::nullopt, false};
            // The last `undated` seeds keep no time. With 40 seeds and 3 undated, indexes 0 to 36
            // get times one minute apart, and 37 to 39 (ids 138 to 140) get none.
            if (i < count - undated) {
                keyword.updatedAt =
                    at.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                    QStringLiteral("000Z");
            }
            keywords_[companyId].append(keyword);
        }
    }

    // The greatest stamp of the company, or an empty string when no row has one. Removed rows
    // count too, so a removal alone is enough for the next check to ask for a sync. Undated rows
    // count as empty, which is smaller than any stamp.
    QString latest(const QString& companyId) {
        QString newest;
        for (const DevKeyword& keyword : of(companyId)) {
            newest = std::max(newest, keyword.updatedAt.value_or(QString()));
        }
        return newest;
    }

    // Companies whose next check must answer "reset". The first check for the company takes the
    // mark out, whichever of its users asks.
    QSet<QString> resetNext;

private:
    QHash<QString, QList<DevKeyword>> keywords_;
    // The last stamp given out, invalid until the first call of stamp(). Seeding does not touch
    // it.
    QDateTime last_;
    int nextId_ = 1001;
};

// The picker's form of a row, used by the full list, the sync and the debug route.
QJsonObject keywordRow(const DevKeyword& keyword) {
    // The token for the first seed reads "#[Budget](101)". Both values go into one arg() call, so
    // a "%2" inside a name is left alone rather than replaced by the id.
    QJsonObject row{{"id", keyword.id},
                    {"name", keyword.name},
                    {"token", QStringLiteral("#[%1](%2)").arg(keyword.name, keyword.id)},
                    {"relative_words", QJsonArray::fromStringList(keyword.words)},
                    {"updated_at", keyword.updatedAt ? QJsonValue(*keyword.updatedAt)
                                                     : QJsonValue(QJsonValue::Null)}};
    // Sent only for removed rows; a row without the key is a live one.
    if (keyword.removed) {
        row.insert("is_removed", true);
    }
    return row;
}

// The administration form has no token or time. Its status is fixed, because callers pass only
// keywords that are not removed.
QJsonObject adminRow(const DevKeyword& keyword) {
    return QJsonObject{{"id", keyword.id},
                       {"name", keyword.name},
                       {"relative_words", QJsonArray::fromStringList(keyword.words)},
                       {"status", "active"}};
}

// Shared by the HTTP check and the channel event, so both answer alike and both use up a pending
// reset.
QJsonObject checkReply(DevKeywords& store, const QString& companyId, const QString& since) {
    const QString latest = store.latest(companyId);
    // remove() reports whether the id was in the set and takes it out in the same step, which
    // makes the reset happen once.
    const bool reset = store.resetNext.remove(companyId);
    // The comparison is strict: a client whose `since` equals the latest stamp is up to date. An
    // empty `since` needs a sync as soon as one row is dated.
    return QJsonObject{{"need_to_sync", !latest.isEmpty() && latest > since},
                       {"reset", reset},
                       {"latest_updated_at",
                        latest.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(latest)}};
}

// Full decoding turns "%23" into "#". A missing key gives an empty string.
QString queryText(const FakeHttpRequest& request, const char* key) {
    return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// The delta after (since, since_id) in update order, removed keywords included.
QJsonObject syncPage(DevKeywords& store, const QString& companyId, const FakeHttpRequest& request) {
    const QString since = queryText(request, "since");
    const QString sinceId = queryText(request, "since_id");
    // A missing or unreadable per_page converts to 0 and is raised to 1; 500 is cut to 100.
    const int perPage = std::clamp(queryText(request, "per_page").toInt(), 1, 100);
    // Sorted as a copy, so the stored list keeps its own order.
    QList<DevKeyword> ordered = store.of(companyId);
    std::sort(ordered.begin(), ordered.end(), [](const DevKeyword& a, const DevKeyword& b) {
        // Undated rows compare as empty and come first. Rows with the same time are ordered by id
        // as a number, the order the cursor below depends on.
        const QString at = a.updatedAt.value_or(QString());
        const QString bt = b.updatedAt.value_or(QString());
        return at != bt ? at < bt : a.id.toInt() < b.id.toInt();
    });
    QList<DevKeyword> after;
    for (const DevKeyword& keyword : ordered) {
        const QString at = keyword.updatedAt.value_or(QString());
        // Rows at exactly `since` are taken only when since_id is given, and then only those with
        // a higher id. With an empty since and since_id 138, undated 139 and 140 qualify along
        // with every dated row; with no since_id, undated rows are left out.
        if (at > since ||
            (at == since && !sinceId.isEmpty() && keyword.id.toInt() > sinceId.toInt())) {
            after.append(keyword);
        }
    }
    const QList<DevKeyword> page = after.mid(0, perPage);
    QJsonArray rows;
    for (const DevKeyword& keyword : page) {
        rows.append(keywordRow(keyword));
    }
    // With 45 rows after the cursor and 30 per page, the first page says true and the second, with
    // 15 rows, says false.
    QJsonObject reply{{"data", rows}, {"has_next", after.size() > page.size()}};
    // An empty page names no cursor, so the client has nothing to replace its own with.
    if (!page.isEmpty()) {
        // An undated last row has no time to offer, so the caller's `since` is handed back and the
        // id alone moves the cursor on.
        reply.insert("next_since", page.last().updatedAt.value_or(since));
        reply.insert("next_since_id", page.last().id);
    }
    return reply;
}

// Trims the words and drops blanks and exact repeats, keeping the first of each: [" cost ", "",
// "cost"] gives ["cost"]. "Cost" and "cost" count as different. A missing or wrongly typed list
// gives no words.
QStringList wordsOf(const QJsonObject& body) {
    QStringList words;
    for (const QJsonValue& word : body.value("relative_words").toArray()) {
        const QString text = word.toString().trimmed();
        if (!text.isEmpty() && !words.contains(text)) {
            words.append(text);
        }
    }
    return words;
}

// An id in the body decides alone; the name is compared, ignoring case, only when there is no id.
// Removed rows never match, so a removed name can be created again. The pointer leads into the
// list and must not be used after something is appended to it.
DevKeyword* findKeyword(QList<DevKeyword>& keywords, const QJsonObject& body) {
    const QString id = body.value("id").toString();
    const QString name = body.value("name").toString();
    for (DevKeyword& keyword : keywords) {
        if (!keyword.removed &&
            ((!id.isEmpty() && keyword.id == id) ||
             (id.isEmpty() && keyword.name.compare(name, Qt::CaseInsensitive) == 0))) {
            return &keyword;
        }
    }
    return nullptr;
}

} // namespace

// Seeds first, then registers the routes and the channel handler, all working on the one store.
void seedKeyword(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // Owned by the backend as its parent; nothing here deletes it.
    DevKeywords* store = new DevKeywords(&backend);
    QString shwePyiId;
    // Only the companies of user 1 are seeded. Any other company starts with an empty list.
    for (const DevAccounts::Membership& m : accounts.memberships(QStringLiteral("1"))) {
        const DevAccounts::Company* company = accounts.company(m.companyId);
        if (!company) {
            continue;
        }
        if (company->name.startsWith(QLatin1String("Shwe Pyi"))) {
            // Kept for the debug route, which copies it when it is registered, so the id has to be
            // found before that.
            shwePyiId = company->id;
            store->seed(company->id, kShwePyiKeywords, int(std::size(kShwePyiKeywords)), 3, 101);
        } else if (company->name.startsWith(QLatin1String("Golden Land"))) {
            store->seed(company->id, kGoldenLandKeywords, int(std::size(kGoldenLandKeywords)), 0,
                        201);
        }
    }
    // Read on each request, so a user who switches company gets the other list with the next call.
    const auto companyOf = [](DevAccounts::User& user) { return user.currentCompanyId; };

    backend.on(
        "GET", QStringLiteral("/mentionable-keywords"),
        accounts.signedIn([store, companyOf](const FakeHttpRequest&, DevAccounts::User& user) {
            QJsonArray rows;
            for (const DevKeyword& keyword : store->of(companyOf(user))) {
                // The full list leaves removed rows out but includes undated ones, which a sync by
                // time alone would not deliver.
                if (!keyword.removed) {
                    rows.append(keywordRow(keyword));
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        }));
    backend.on("GET", QStringLiteral("/mentionable-keywords/check"),
               accounts.signedIn(
                   [store, companyOf](const FakeHttpRequest& request, DevAccounts::User& user) {
                       return FakeHttpReply::json(
                           200, QJsonObject{{"data", checkReply(*store, companyOf(user),
                                                                queryText(request, "since"))}});
                   }));
    backend.on("GET", QStringLiteral("/mentionable-keywords/sync"),
               accounts.signedIn(
                   [store, companyOf](const FakeHttpRequest& request, DevAccounts::User& user) {
                       return FakeHttpReply::json(
                           200, QJsonObject{{"data", syncPage(*store, companyOf(user), request)}});
                   }));

    backend.on("GET", QStringLiteral("/keywords"),
               accounts.signedIn([store, companyOf](const FakeHttpRequest& request,
                                                    DevAccounts::User& user) {
                   // A missing or negative page becomes page 1.
                   const int page = std::max(1, queryText(request, "page").toInt());
                   const int perPage = std::clamp(queryText(request, "per_page").toInt(), 1, 100);
                   const QString search = queryText(request, "search").trimmed();
                   QList<DevKeyword> matching;
                   for (const DevKeyword& keyword : store->of(companyOf(user))) {
                       // Matches part of the name or of any word, ignoring case: "car" finds
                       // "Shipment" through "cargo".
                       const bool found =
                           search.isEmpty() || keyword.name.contains(search, Qt::CaseInsensitive) ||
                           keyword.words.filter(search, Qt::CaseInsensitive).size() > 0;
                       if (!keyword.removed && found) {
                           matching.append(keyword);
                       }
                   }
                   // The newest first, as the administrators expect to find what they just made.
                   std::sort(matching.begin(), matching.end(),
                             [](const DevKeyword& a, const DevKeyword& b) {
                                 // Ids grow with each creation, so the highest number is the
                                 // newest. An edit does not move a row.
                                 return a.id.toInt() > b.id.toInt();
                             });
                   const int total = int(matching.size());
                   // Rounds up: 40 keywords at 15 per page give (40 + 14) / 15 = 3 pages. An empty
                   // result still reports one page.
                   const int lastPage = std::max(1, (total + perPage - 1) / perPage);
                   QJsonArray rows;
                   // Page 3 of those 40 starts at row 30 and holds 10. A page past the end gives
                   // an empty list, not an error.
                   for (const DevKeyword& keyword : matching.mid((page - 1) * perPage, perPage)) {
                       rows.append(adminRow(keyword));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", rows},
                                        {"meta", QJsonObject{{"current_page", page},
                                                             {"last_page", lastPage},
                                                             {"per_page", perPage},
                                                             {"total", total}}}});
               }));
    backend.on("POST", QStringLiteral("/keywords"),
               accounts.signedIn([store, companyOf](const FakeHttpRequest& request,
                                                    DevAccounts::User& user) {
                   const QJsonObject body = request.jsonObject();
                   const QString name = body.value("name").toString().trimmed();
                   if (name.isEmpty()) {
                       return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                                 QStringLiteral("name"));
                   }
                   QList<DevKeyword>& keywords = store->of(companyOf(user));
                   // Only a name is passed, so the lookup goes by name. It covers this company and
                   // ignores case: "budget" is refused while "Budget" exists.
                   if (findKeyword(keywords, QJsonObject{{"name", name}})) {
                       return DevAccounts::error(422,
                                                 QStringLiteral("The name has already been taken."),
                                                 QStringLiteral("name"));
                   }
                   keywords.append(
                       DevKeyword{store->nextId(), name, wordsOf(body), store->stamp(), false});
                   printLine(QStringLiteral("KEYWORDS %1 created \"%2\" (%3 words)")
                                 .arg(user.name, name)
                                 .arg(keywords.last().words.size()));
                   return FakeHttpReply::json(
                       201, QJsonObject{{"data", adminRow(keywords.last())},
                                        {"message", "Keyword created successfully."}});
               }));
    backend.on(
        "POST", QStringLiteral("/keywords/{id}"),
        accounts.signedIn([store, companyOf](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            const QJsonObject body = request.jsonObject();
            QList<DevKeyword>& keywords = store->of(companyOf(user));
            // Only the id from the path is passed, so a name in the body cannot select a row. An
            // id of another company answers 404.
            DevKeyword* keyword = findKeyword(keywords, QJsonObject{{"id", request.param("id")}});
            if (!keyword) {
                return DevAccounts::error(404, QStringLiteral("Keyword not found."));
            }
            const QString name = body.value("name").toString().trimmed();
            if (name.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                          QStringLiteral("name"));
            }
            keyword->name = name;
            // The words are replaced as a whole, not merged: words missing from the body are gone
            // afterwards.
            keyword->words = wordsOf(body);
            // The new stamp is what makes the next check and sync notice the edit.
            keyword->updatedAt = store->stamp();
            printLine(QStringLiteral("KEYWORDS %1 updated %2 to \"%3\"")
                          .arg(user.name, keyword->id, name));
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", adminRow(*keyword)},
                                                   {"message", "Keyword updated successfully."}});
        }));

    QObject::connect(
        &backend, &FakeBackend::clientEventReceived, &backend,
        [&backend, &accounts, store](const QString& channel, const QString& event,
                                     const QJsonValue& raw) {
            // The signal carries client events of all channels, so anything but a keyword check on
            // a user channel is ignored.
            if (event != kKeywordCheckEvent || !channel.startsWith(kKeywordChannelPrefix)) {
                return;
            }
            // The rest of the channel name is the user's id. An unknown id gets no answer.
            DevAccounts::User* user = accounts.user(channel.mid(kKeywordChannelPrefix.size()));
            if (!user) {
                return;
            }
            // The payload may arrive as an object or as a string holding JSON. Text that does not
            // parse gives an empty object, and so an empty `since`.
            QJsonObject data = raw.toObject();
            if (raw.isString()) {
                data = QJsonDocument::fromJson(raw.toString().toUtf8()).object();
            }
            // Sent without the "data" wrapper that the HTTP check puts around the same object.
            backend.pushEvent(channel, event,
                              checkReply(*store, user->currentCompanyId,
                                         data.value(QLatin1String("since")).toString()));
        });

    backend.on(
        "POST", QStringLiteral("/debug/keywords"),
        [store, shwePyiId](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = request.jsonObject();
            const QString companyId = body.value("company").toString().isEmpty()
                                          ? shwePyiId
                                          : body.value("company").toString();
            // A company id the store has not met yet gets an empty list here.
            QList<DevKeyword>& keywords = store->of(companyId);
            const QString action = body.value("action").toString();
            // Reset and add are handled before the lookup below because neither needs an existing
            // keyword.
            if (action == QLatin1String("reset")) {
                store->resetNext.insert(companyId);
                printLine(
                    QStringLiteral("KEYWORDS the next check of %1 answers reset").arg(companyId));
                return FakeHttpReply::json(200, QJsonObject{{"reset", true}});
            }
            if (action == QLatin1String("add")) {
                const QString name = body.value("name").toString().trimmed();
                if (name.isEmpty()) {
                    return DevAccounts::error(422, QStringLiteral("A name is needed."));
                }
                keywords.append(
                    DevKeyword{store->nextId(), name, wordsOf(body), store->stamp(), false});
                printLine(QStringLiteral("KEYWORDS added \"%1\" to %2").arg(name, companyId));
                return FakeHttpReply::json(200, keywordRow(keywords.last()));
            }
            // Finds by "id" or, without one, by "name". This comes before the action is checked,
            // so an unknown action on an unknown keyword answers 404, not 422.
            DevKeyword* keyword = findKeyword(keywords, body);
            if (!keyword) {
                return DevAccounts::error(404, QStringLiteral("No such keyword."));
            }
            if (action == QLatin1String("rename")) {
                keyword->name = body.value("to").toString().trimmed();
            } else if (action == QLatin1String("remove")) {
                // Marked rather than erased, so the next sync can send the row with "is_removed".
                keyword->removed = true;
            } else {
                // Returns before the stamp below, so an unknown action leaves the keyword
                // untouched.
                return DevAccounts::error(422,
                                          QStringLiteral("action: add, rename, remove or reset."));
            }
            // Renames and removals both need a new stamp, or clients that are already in sync
            // would never fetch them.
            keyword->updatedAt = store->stamp();
            printLine(QStringLiteral("KEYWORDS %1 %2 in %3").arg(action, keyword->id, companyId));
            return FakeHttpReply::json(200, keywordRow(*keyword));
        });
}
