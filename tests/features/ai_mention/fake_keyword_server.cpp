/*
 * Answers the mention and administration routes and the client check event of a fake backend from
 * one in-memory list, keywords. The constructor registers handlers that capture this object and
 * read the list when a request arrives, so a test's change shows in the next reply, and this
 * object must be alive while the backend serves them. put and remove stamp rows with update times.
 * Those times drive the rest: latest finds the newest, checkReply compares it with the client's,
 * and the sync route pages through the later rows.
 */
#include "fake_keyword_server.h"

#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Rows without a time sort first, as they would on the server's store.
bool before(const FakeKeywordServer::Keyword& a, const FakeKeywordServer::Keyword& b) {
    // Times compare as text, which gives time order while the stamps share one format and zone.
    const QString at = a.updatedAt.value_or(QString());
    const QString bt = b.updatedAt.value_or(QString());
    // The id breaks ties so that rows with equal times have one fixed order, which the since_id
    // cursor of the sync route relies on. Ids are text too, so k10 sorts before k2.
    return at != bt ? at < bt : a.id < b.id;
}

} // namespace

FakeKeywordServer::FakeKeywordServer(FakeBackend& backend, QObject* parent)
    : QObject(parent), backend_(backend) {
    backend.on("GET", QStringLiteral("/mentionable-keywords"), [this](const FakeHttpRequest&) {
        QJsonArray rows;
        for (const Keyword& keyword : keywords) {
            // Removed rows stay in the store but are left out here; a client learns of them from
            // the sync route, which does not filter them.
            if (!keyword.removed) {
                rows.append(rowJson(keyword));
            }
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });
    backend.on("GET", QStringLiteral("/mentionable-keywords/check"),
               [this](const FakeHttpRequest& request) {
                   // Full decoding turns an escaped %3A in the time back into a colon, so that it
                   // can be compared with the stored text.
                   return FakeHttpReply::json(
                       200, checkReply(request.query.queryItemValue(QStringLiteral("since"),
                                                                    QUrl::FullyDecoded)));
               });
    backend.on(
        "GET", QStringLiteral("/mentionable-keywords/sync"),
        [this](const FakeHttpRequest& request) {
            const QString since =
                request.query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded);
            const QString sinceId =
                request.query.queryItemValue(QStringLiteral("since_id"), QUrl::FullyDecoded);
            // A missing or unreadable per_page reads as 0 and becomes 1, so a page is not empty
            // while rows remain.
            const int perPage =
                std::max(1, request.query.queryItemValue(QStringLiteral("per_page")).toInt());
            QList<Keyword> ordered = keywords;
            // Sorts a copy, because the two list routes answer keywords in their stored order.
            std::sort(ordered.begin(), ordered.end(), before);
            QList<Keyword> after;
            for (const Keyword& keyword : ordered) {
                const QString at = keyword.updatedAt.value_or(QString());
                // Without a since_id, rows at exactly since are left out; with one, those with a
                // larger id still follow. If k2 and k3 share a time and per_page is 1, the page
                // ending at k2 gives the cursor (time, k2), and the next page starts at k3.
                if (at > since || (at == since && !sinceId.isEmpty() && keyword.id > sinceId)) {
                    after.append(keyword);
                }
            }
            const QList<Keyword> page = after.mid(0, perPage);
            QJsonArray rows;
            for (const Keyword& keyword : page) {
                rows.append(rowJson(keyword));
            }
            QJsonObject reply{{"data", rows}, {"has_next", after.size() > page.size()}};
            // An empty page has no last row to take a cursor from, so the reply then carries
            // neither next_since nor next_since_id.
            if (!page.isEmpty()) {
                reply.insert("next_since", page.last().updatedAt.value_or(QString()));
                reply.insert("next_since_id", page.last().id);
            }
            return FakeHttpReply::json(200, reply);
        });
    connect(&backend, &FakeBackend::clientEventReceived, this,
            [this](const QString& channel, const QString& event, const QJsonValue& data) {
                // Returning before checkReply also leaves resetNextCheck set, so an unanswered
                // event does not use up the reset.
                if (event != QLatin1String("client-mentionable-keywords-check") ||
                    !answerClientEvents) {
                    return;
                }
                backend_.pushEvent(
                    channel, event,
                    checkReply(data.toObject().value(QLatin1String("since")).toString()));
            });

    backend.on("GET", QStringLiteral("/keywords"), [this](const FakeHttpRequest& request) {
        const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
        const int perPage =
            std::max(1, request.query.queryItemValue(QStringLiteral("per_page")).toInt());
        const QString search =
            request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
        QJsonArray matching;
        for (const Keyword& keyword : keywords) {
            if (!keyword.removed &&
                (search.isEmpty() || keyword.name.contains(search, Qt::CaseInsensitive))) {
                matching.append(
                    QJsonObject{{"id", keyword.id},
                                {"name", keyword.name},
                                {"relative_words", QJsonArray::fromStringList(keyword.words)}});
            }
        }
        // Rounds up: 25 matches at 10 per page give (25 + 9) / 10 = 3. No matches still count as
        // one page.
        const int lastPage = std::max(1, int((matching.size() + perPage - 1) / perPage));
        QJsonArray rows;
        // Page 3 of those 25 covers indexes 20 to 24. A page past the end starts beyond the bound
        // and yields no rows, still with status 200.
        for (int i = (page - 1) * perPage; i < std::min(int(matching.size()), page * perPage);
             ++i) {
            rows.append(matching.at(i));
        }
        return FakeHttpReply::json(200,
                                   QJsonObject{{"data", rows},
                                               {"meta", QJsonObject{{"current_page", page},
                                                                    {"last_page", lastPage},
                                                                    {"per_page", perPage},
                                                                    {"total", matching.size()}}}});
    });
    // The two POST handlers capture this by copy, since the local is gone once the constructor
    // returns.
    const auto saved = [this](const Keyword& keyword, int status) {
        return FakeHttpReply::json(
            status, QJsonObject{{"data", QJsonObject{{"id", keyword.id},
                                                     {"name", keyword.name},
                                                     {"relative_words", QJsonArray::fromStringList(
                                                                            keyword.words)}}}});
    };
    backend.on("POST", QStringLiteral("/keywords"), [this, saved](const FakeHttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        QStringList words;
        for (const QJsonValue& word : body.value("relative_words").toArray()) {
            words.append(word.toString());
        }
        const QString id = QString::number(nextId++);
        // A new id makes put append, which is why last() below is the saved row. Ids a test adds
        // by hand must stay clear of nextId, as put updates a known id in place.
        put(id, body.value("name").toString(), stamp(), words);
        return saved(keywords.last(), 201);
    });
    backend.on("POST", QStringLiteral("/keywords/{id}"),
               [this, saved](const FakeHttpRequest& request) {
                   const QJsonObject body = request.jsonObject();
                   for (Keyword& keyword : keywords) {
                       if (keyword.id == request.param("id")) {
                           keyword.name = body.value("name").toString();
                           // The words are replaced outright, so an empty list in the form clears
                           // them, unlike in put.
                           keyword.words.clear();
                           for (const QJsonValue& word : body.value("relative_words").toArray()) {
                               keyword.words.append(word.toString());
                           }
                           return saved(keyword, 200);
                       }
                   }
                   return FakeHttpReply::json(404, QJsonObject{{"message", "not found"}});
               });
}

void FakeKeywordServer::put(const QString& id, const QString& name, const QString& updatedAt,
                            QStringList words) {
    for (Keyword& keyword : keywords) {
        if (keyword.id == id) {
            keyword.name = name;
            keyword.updatedAt = updatedAt;
            // Putting a removed id again brings the keyword back.
            keyword.removed = false;
            // An empty list means keep the words, so a test can rename a keyword without repeating
            // them.
            if (!words.isEmpty()) {
                keyword.words = words;
            }
            return;
        }
    }
    keywords.append(Keyword{id, name, std::move(words), updatedAt, false});
}

void FakeKeywordServer::remove(const QString& id, const QString& updatedAt) {
    for (Keyword& keyword : keywords) {
        if (keyword.id == id) {
            // The row is kept and stamped rather than erased, so that latest counts the removal
            // and a sync can report it. An unknown id changes nothing.
            keyword.removed = true;
            keyword.updatedAt = updatedAt;
        }
    }
}

QString FakeKeywordServer::stamp() {
    return QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)
        .addSecs(++stamps_)
        .toString(Qt::ISODate);
}

QString FakeKeywordServer::latest() const {
    QString newest;
    for (const Keyword& keyword : keywords) {
        newest = std::max(newest, keyword.updatedAt.value_or(QString()));
    }
    return newest;
}

QJsonObject FakeKeywordServer::rowJson(const Keyword& keyword) {
    // The two-argument arg fills both places in one pass, so a %2 inside a name stays as it is.
    // Budget with id k1 gives #[Budget](k1).
    QJsonObject row{{"id", keyword.id},
                    {"name", keyword.name},
                    {"token", QStringLiteral("#[%1](%2)").arg(keyword.name, keyword.id)},
                    {"relative_words", QJsonArray::fromStringList(keyword.words)}};
    if (keyword.updatedAt) {
        row.insert("updated_at", *keyword.updatedAt);
    }
    if (keyword.removed) {
        row.insert("is_removed", true);
    }
    return row;
}

QJsonObject FakeKeywordServer::checkReply(const QString& since) {
    const QString newest = latest();
    // Read and then cleared, so one check answers reset, whichever of HTTP or the client event
    // comes first.
    const bool reset = resetNextCheck;
    resetNextCheck = false;
    // The comparison is strict: a client whose since equals the newest time has nothing to sync.
    return QJsonObject{{"need_to_sync", !newest.isEmpty() && newest > since},
                       {"reset", reset},
                       {"latest_updated_at", newest}};
}
