/*
 * Keeps one cached row per conversation and edits it by reading the row, decoding its JSON list,
 * changing that list in memory and writing the whole row back. Each such edit suspends while the
 * row is read, so it checks afterwards that the object still lives and that no wipe has raised the
 * generation. Single pins and unpins adjust the stored total by one, whereas a sync is merged
 * through an id index and written only if the resulting list agrees with the count. Errors end in
 * each method's catch block and come back as none, false or no change.
 */
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/types/delta_cursor.h"
#include "core/types/json_fields.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/db/cached_pinned_messages_dao.h"
#include "utils/common/json_text.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

void logPinnedCache(const QString& text, const std::exception_ptr& error) {
    devLogAs<PinnedMessagesLocalDataSource>(text + QStringLiteral(": ") + exceptionText(error));
}

// The object entries of a stored array; other valid JSON holds none.
QList<QJsonObject> decodePinnedRows(const QString& rawJson) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(rawJson.toUtf8(), &parseError);
    // This lands in the callers' catch blocks: getPage then returns no page, applySyncRows returns
    // false, and prependMessage and removeMessage leave the row as it was.
    if (parseError.error != QJsonParseError::NoError) {
        throw std::runtime_error("cached pinned list is not valid JSON");
    }
    QList<QJsonObject> entries;
    if (document.isArray()) {
        for (const QJsonValue& value : document.array()) {
            if (value.isObject()) {
                entries.append(value.toObject());
            }
        }
    }
    return entries;
}

QString encodePinnedRows(const QList<QJsonObject>& entries) {
    QJsonArray array;
    for (const QJsonObject& entry : entries) {
        array.append(entry);
    }
    return compactJsonText(array);
}

// A string field that parses as a date-time, in microseconds.
std::optional<qint64> timeField(const QJsonObject& entry, const char* key) {
    const std::optional<QString> text = json_fields::lenientText(entry, QLatin1String(key));
    return text ? DeltaCursor::parseMicros(*text) : std::nullopt;
}

// The text of the latest parseable "updated_at"; the first of equal times wins.
std::optional<QString> newestUpdatedAt(const QList<QJsonObject>& entries) {
    std::optional<QString> newestText;
    std::optional<qint64> newest;
    for (const QJsonObject& entry : entries) {
        const std::optional<QString> text =
            json_fields::lenientText(entry, QLatin1String("updated_at"));
        const std::optional<qint64> time = text ? DeltaCursor::parseMicros(*text) : std::nullopt;
        // Times are compared as parsed values, but the text is returned as it stood in the entry,
        // so the cursor keeps its original spelling.
        if (time && (!newest || *time > *newest)) {
            newest = time;
            newestText = text;
        }
    }
    return newestText;
}

// The cached entries keyed by id, in order; a removed id leaves a hole.
class PinnedIndex {
public:
    // Entries without an id are left out. When an id occurs twice, the later entry replaces the
    // earlier one in its place.
    explicit PinnedIndex(const QList<QJsonObject>& entries) {
        for (const QJsonObject& entry : entries) {
            if (const std::optional<QString> id =
                    json_fields::lenientText(entry, QLatin1String("id"))) {
                put(*id, entry);
            }
        }
    }

    // Counts live ids, not slots, so the holes left by removals are not included.
    qsizetype size() const { return positions_.size(); }
    bool contains(const QString& id) const { return positions_.contains(id); }

    // A known id keeps its place. One that was removed and is put again goes to the end: A, B, C
    // without B and then with B again gives A, C, B.
    void put(const QString& id, const QJsonObject& entry) {
        if (const auto found = positions_.constFind(id); found != positions_.constEnd()) {
            slots_[static_cast<std::size_t>(*found)] = entry;
            return;
        }
        positions_.insert(id, static_cast<qsizetype>(slots_.size()));
        slots_.push_back(entry);
    }

    bool remove(const QString& id) {
        const auto found = positions_.constFind(id);
        if (found == positions_.constEnd()) {
            return false;
        }
        // The slot is emptied rather than erased, because erasing would shift the later slots and
        // make their stored positions wrong.
        slots_[static_cast<std::size_t>(*found)].reset();
        positions_.erase(found);
        return true;
    }

    QList<QJsonObject> entries() const {
        QList<QJsonObject> result;
        for (const auto& slot : slots_) {
            if (slot) {
                result.append(*slot);
            }
        }
        return result;
    }

private:
    QHash<QString, qsizetype> positions_;
    std::vector<std::optional<QJsonObject>> slots_;
};

} // namespace

// The DAO is held by reference and must outlive this object.
PinnedMessagesLocalDataSource::PinnedMessagesLocalDataSource(CachedPinnedMessagesDao& dao)
    : dao_(dao) {
}

// None stands for both a missing row and a failed read. A cached list that is empty still gives a
// page, with its total and cursor. No lifetime token is needed, since only locals are used after
// the await.
QCoro::Task<std::optional<PinnedMessagesPage>>
PinnedMessagesLocalDataSource::getPage(QString slug, std::optional<QString> currentUserId) {
    std::optional<PinnedMessagesPage> page;
    try {
        auto pending = dao_.rowForSlug(slug);
        const std::optional<CachedPinnedMessagesRow> row = co_await pending;
        if (row) {
            PinnedMessagesPage read{
                .cursor = row->latestUpdatedAt, .messages = {}, .total = row->total};
            // The "is me" mark is worked out on each read from `currentUserId`, as the cache
            // stores the messages' raw JSON and not a reader's view of it.
            for (const QJsonObject& entry : decodePinnedRows(row->rawJson)) {
                read.messages.append(MessageLocalDataSource::withDerivedIsMe(
                    ChatMessageModel::fromJson(entry), currentUserId));
            }
            // Handed over only once every entry has been converted, so an exception part-way
            // leaves no half-filled page.
            page = std::move(read);
        }
    } catch (...) {
        logPinnedCache(QStringLiteral("getPage failed for ") + slug, std::current_exception());
        page.reset();
    }
    co_return page;
}

// `generation` must be the value read before the request was sent. The list is stored as given,
// neither sorted nor cut, so it must already be the first page with the newest pin first.
QCoro::Task<void> PinnedMessagesLocalDataSource::savePage(int generation,
                                                          QList<ChatMessageModel> messages,
                                                          QString slug, qint64 total) {
    if (generation != generation_) {
        co_return;
    }
    try {
        QList<QJsonObject> entries;
        entries.reserve(messages.size());
        for (const ChatMessageModel& message : messages) {
            entries.append(message.rawJson);
        }
        // The cursor is an optional inside an optional: the outer one says whether a cursor is
        // given, the inner one whether it has a value. Building it in place keeps "given, but
        // none" apart from "not given" when no entry has a readable time.
        auto write = dao_.upsert(CachedPinnedMessagesCompanion{
            .conversationSlug = slug,
            .rawJson = encodePinnedRows(entries),
            .total = total,
            .latestUpdatedAt =
                std::optional<std::optional<QString>>(std::in_place, newestUpdatedAt(entries)),
            .cachedAt = QDateTime::currentDateTime(),
        });
        co_await write;
    } catch (...) {
        logPinnedCache(QStringLiteral("savePage failed for ") + slug, std::current_exception());
    }
}

QCoro::Task<void> PinnedMessagesLocalDataSource::prependMessage(ChatMessageModel message,
                                                                QString slug) {
    const LifetimeToken alive = lifetime_.token();
    // There is no request behind this call, so the generation is noted here and compared after the
    // read.
    const int startGeneration = generation_;
    try {
        auto pending = dao_.rowForSlug(slug);
        const std::optional<CachedPinnedMessagesRow> row = co_await pending;
        // Checked before `generation_`, which is a member and must not be read once the object is
        // gone.
        if (!alive) {
            co_return;
        }
        // A wipe while the row was read must not be undone by writing it back.
        if (!row || startGeneration != generation_) {
            co_return;
        }
        QList<QJsonObject> entries = decodePinnedRows(row->rawJson);
        const bool known =
            std::any_of(entries.cbegin(), entries.cend(), [&message](const QJsonObject& entry) {
                return json_fields::lenientText(entry, QLatin1String("id")) == message.id;
            });
        // A pin reported twice stops here; otherwise it would be listed twice and raise the total
        // twice.
        if (known) {
            co_return;
        }
        entries.prepend(message.rawJson);
        // With 30 entries cached and a total of 42, the new pin makes 31, the last and oldest is
        // cut, and the total becomes 43. Taking the minimum keeps a short list from being padded
        // with empty objects.
        entries.resize(std::min<qsizetype>(entries.size(), maxEntries));
        auto write = dao_.upsert(CachedPinnedMessagesCompanion{
            .conversationSlug = slug,
            .rawJson = encodePinnedRows(entries),
            .total = row->total + 1,
            .latestUpdatedAt = std::nullopt,
            .cachedAt = QDateTime::currentDateTime(),
        });
        co_await write;
    } catch (...) {
        logPinnedCache(QStringLiteral("prependMessage failed for ") + slug,
                       std::current_exception());
    }
}

QCoro::Task<void> PinnedMessagesLocalDataSource::removeMessage(QString messageId, QString slug) {
    const LifetimeToken alive = lifetime_.token();
    const int startGeneration = generation_;
    try {
        auto pending = dao_.rowForSlug(slug);
        const std::optional<CachedPinnedMessagesRow> row = co_await pending;
        if (!alive) {
            co_return;
        }
        if (!row || startGeneration != generation_) {
            co_return;
        }
        QList<QJsonObject> entries = decodePinnedRows(row->rawJson);
        // The gap is not refilled from the server. With 30 entries of 45, 29 remain and the total
        // is 44; a later applySyncRows that brings no further pin finds 29 where 30 are expected
        // and returns false, which asks for a reload.
        entries.removeIf([&messageId](const QJsonObject& entry) {
            return json_fields::lenientText(entry, QLatin1String("id")) == messageId;
        });
        // Lowered even when the message lay beyond the cached first page.
        auto write = dao_.upsert(CachedPinnedMessagesCompanion{
            .conversationSlug = slug,
            .rawJson = encodePinnedRows(entries),
            .total = std::max<qint64>(row->total - 1, 0),
            .latestUpdatedAt = std::nullopt,
            .cachedAt = QDateTime::currentDateTime(),
        });
        co_await write;
    } catch (...) {
        logPinnedCache(QStringLiteral("removeMessage failed for ") + slug,
                       std::current_exception());
    }
}

// The merge happens in memory, and each false returned before the write leaves the cached row
// untouched. With a `total` from the server, that number is the count to match. Without one, every
// pin or unpin the cache does not know must be explained by its time relative to `since`, or the
// merge is given up.
QCoro::Task<bool> PinnedMessagesLocalDataSource::applySyncRows(
    std::optional<QString> cursor, int generation, QList<ChatMessageModel> rows,
    std::optional<qint64> total, std::optional<QString> since, QString slug) {
    const LifetimeToken alive = lifetime_.token();
    bool applied = false;
    try {
        if (generation != generation_) {
            co_return false;
        }
        auto pending = dao_.rowForSlug(slug);
        const std::optional<CachedPinnedMessagesRow> row = co_await pending;
        if (!alive) {
            co_return false;
        }
        // The list may have been wiped while the row was read.
        if (!row || generation != generation_) {
            co_return false;
        }
        // With no `since`, or one that does not parse, an unseen pin or unpin cannot be placed in
        // time and fails the merge unless `total` is given.
        const std::optional<qint64> sinceTime =
            since ? DeltaCursor::parseMicros(*since) : std::nullopt;
        PinnedIndex index(decodePinnedRows(row->rawJson));
        qint64 count = row->total;
        // Taken before the rows are merged, as it describes the old page. A full page may have
        // older pins beyond it, while a shorter one should already hold them all.
        const bool full = index.size() >= maxEntries;

        QList<QJsonObject> syncEntries;
        for (const ChatMessageModel& message : rows) {
            const QJsonObject& entry = message.rawJson;
            // Added before the id check and for unpinned rows too, so that each row's "updated_at"
            // can move the cursor.
            syncEntries.append(entry);
            const std::optional<QString> id = json_fields::lenientText(entry, QLatin1String("id"));
            if (!id) {
                continue;
            }
            const QJsonValue pinned = entry.value(QStringLiteral("is_pinned"));
            const QJsonValue deleted = entry.value(QStringLiteral("is_deleted"));
            // Only an explicit false in "is_pinned" or true in "is_deleted" unpins. A missing or
            // non-boolean field leaves the message pinned.
            const bool stillPinned =
                !(pinned.isBool() && !pinned.toBool()) && !(deleted.isBool() && deleted.toBool());
            if (stillPinned) {
                if (!total && !index.contains(*id)) {
                    // A pin the cache has not seen: counted when it happened since the
                    // cursor; an older one is only expected beyond a full first page.
                    const std::optional<qint64> pinnedAt = timeField(entry, "pinned_at");
                    if (!pinnedAt || !sinceTime) {
                        co_return false;
                    }
                    // Take a cursor at 10:00 and a count of 40. A pin made at 10:00 or 10:05
                    // raises the count to 41; one from 09:00 is taken as already counted if the
                    // page was full, and fails the merge if it was not.
                    if (*pinnedAt >= *sinceTime) {
                        ++count;
                    } else if (!full) {
                        co_return false;
                    }
                }
                index.put(*id, entry);
            } else if (index.remove(*id)) {
                // Reached only if the id was in the index, so a second unpin row for the same
                // message does not lower the count again.
                count = std::max<qint64>(count - 1, 0);
            } else if (!total) {
                // An unpin of an uncached message is only explained when it is the
                // change the cursor already stands on.
                const std::optional<qint64> updatedAt = timeField(entry, "updated_at");
                if (!updatedAt || !sinceTime || *updatedAt != *sinceTime) {
                    co_return false;
                }
            }
        }
        if (total) {
            count = *total;
        }

        QList<QJsonObject> kept = index.entries();
        // Puts the newest pin first and entries without a readable "pinned_at" last. The sort is
        // stable, so equal times, and entries without one, keep their order from the index.
        std::stable_sort(kept.begin(), kept.end(), [](const QJsonObject& a, const QJsonObject& b) {
            const std::optional<qint64> left = timeField(a, "pinned_at");
            const std::optional<qint64> right = timeField(b, "pinned_at");
            if (left && right) {
                return *left > *right;
            }
            return left.has_value() && !right.has_value();
        });
        // The cut has to follow the sort, because new pins were appended at the end of the index
        // and would otherwise be the ones lost.
        kept.resize(std::min<qsizetype>(kept.size(), maxEntries));

        const qint64 expected = std::min<qint64>(count, maxEntries);
        const auto keptCount = static_cast<qint64>(kept.size());
        // A count of 45 expects 30 entries and a count of 12 expects 12. With the server's total
        // the number must match exactly; with a count worked out here, only too few entries fail,
        // as that means a pin is missing from the cache.
        if (total ? keptCount != expected : keptCount < expected) {
            co_return false;
        }

        // The caller's cursor comes first. The fallback looks at the sync's rows and not at the
        // kept list, so an unpin that has left the list still counts.
        const std::optional<QString> newCursor = cursor ? cursor : newestUpdatedAt(syncEntries);
        CachedPinnedMessagesCompanion write{
            .conversationSlug = slug,
            .rawJson = encodePinnedRows(kept),
            .total = count,
            .latestUpdatedAt = std::nullopt,
            .cachedAt = QDateTime::currentDateTime(),
        };
        // With no cursor to store, the field stays not given, unlike in savePage, which passes an
        // explicit none.
        if (newCursor) {
            write.latestUpdatedAt.emplace(*newCursor);
        }
        auto upsert = dao_.upsert(std::move(write));
        co_await upsert;
        applied = true;
    } catch (...) {
        logPinnedCache(QStringLiteral("applySyncRows failed for ") + slug,
                       std::current_exception());
        applied = false;
    }
    co_return applied;
}

QCoro::Task<void> PinnedMessagesLocalDataSource::saveCursor(QString cursor, QString slug) {
    try {
        auto write = dao_.writeCursor(cursor, slug);
        co_await write;
    } catch (...) {
        logPinnedCache(QStringLiteral("saveCursor failed for ") + slug, std::current_exception());
    }
}

// None can mean no row, a row without a cursor or a failed read; the caller cannot tell these
// apart.
QCoro::Task<std::optional<QString>> PinnedMessagesLocalDataSource::getCursor(QString slug) {
    std::optional<QString> cursor;
    try {
        auto pending = dao_.rowForSlug(slug);
        const std::optional<CachedPinnedMessagesRow> row = co_await pending;
        if (row) {
            cursor = row->latestUpdatedAt;
        }
    } catch (...) {
        logPinnedCache(QStringLiteral("getCursor failed for ") + slug, std::current_exception());
        cursor.reset();
    }
    co_return cursor;
}

QCoro::Task<void> PinnedMessagesLocalDataSource::clearAll() {
    // Raised before the deletion is awaited, so work that resumes meanwhile already sees the new
    // value and drops its write. The generation is shared by all conversations and stays raised
    // even if the deletion fails.
    ++generation_;
    try {
        auto wipe = dao_.deleteAll();
        co_await wipe;
    } catch (...) {
        logPinnedCache(QStringLiteral("clearAll failed"), std::current_exception());
    }
}
