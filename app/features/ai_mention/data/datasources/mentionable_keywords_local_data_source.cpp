/*
 * Keeps the keyword list in a table, with a copy in memory, and the sync cursor in the
 * preferences. Writes turn models into rows, drop the memory copy and go through the DAO; a full
 * replace then rebuilds the copy, while a delta leaves that to the next read. Neither kind of
 * write saves a cursor, so the caller does that with its own call. Methods that use members after
 * a suspension take a lifetime token first and test it before touching them, since the store may
 * be gone by then.
 */
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"

#include "base_repositories/local_persistence/db_values.h"
#include "core/types/json_fields.h"
#include "features/ai_mention/data/db/cached_mentionable_keywords_dao.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

#include <utility>

MentionableKeywordsLocalDataSource::MentionableKeywordsLocalDataSource(
    CachedMentionableKeywordsDao& dao, std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorKey, std::move(prefs)) {
}

namespace {

// The models as their rows read back, in allKeywords' order: the stored time is whole
// seconds, ties go to the larger id, rows without a time last; a repeated id keeps the last.
QList<MentionableKeywordModel> inStoredOrder(const QList<MentionableKeywordModel>& models) {
    // Maps an id to its index in `rows`. A repeat overwrites in place, so A1, B, A2 becomes A2, B,
    // just as a later upsert would replace the earlier row.
    QHash<QString, qsizetype> at;
    QList<MentionableKeywordModel> rows;
    for (const MentionableKeywordModel& model : models) {
        if (model.id.isEmpty()) {
            continue;
        }
        if (const auto found = at.constFind(model.id); found != at.cend()) {
            rows[*found] = model;
        } else {
            at.insert(model.id, rows.size());
            rows.append(model);
        }
    }
    // Must stay in step with the ORDER BY of the DAO's select, or the list would change order
    // between a replace and the next read from the table.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MentionableKeywordModel& a, const MentionableKeywordModel& b) {
                         if (a.updatedAt.has_value() != b.updatedAt.has_value()) {
                             return a.updatedAt.has_value();
                         }
                         if (a.updatedAt) {
                             // Compared in the stored form, not as QDateTime: 5.2 s and 5.9 s both
                             // fall in second 5, so they tie here as they do in the table, and the
                             // id decides.
                             const auto as = db_values::fromDateTime(*a.updatedAt);
                             const auto bs = db_values::fromDateTime(*b.updatedAt);
                             if (as != bs) {
                                 return as > bs;
                             }
                         }
                         // Ids compare as text, so "9" comes before "10", as in the TEXT column
                         // sorted descending.
                         return a.id > b.id;
                     });
    return rows;
}

} // namespace

std::vector<CachedMentionableKeywordsCompanion> MentionableKeywordsLocalDataSource::toCompanions(
    const QList<MentionableKeywordModel>& keywords, const QDateTime& cachedAt,
    const std::optional<QString>& fallbackUpdatedAtRaw) {
    // Stays empty when the fallback is absent, empty or does not parse; keywords without a time
    // are then written with a NULL time and their JSON unchanged.
    std::optional<QDateTime> fallbackTime;
    if (fallbackUpdatedAtRaw && !fallbackUpdatedAtRaw->isEmpty()) {
        fallbackTime = json_fields::parseIsoDateTime(*fallbackUpdatedAtRaw);
    }
    std::vector<CachedMentionableKeywordsCompanion> rows;
    rows.reserve(static_cast<std::size_t>(keywords.size()));
    for (const MentionableKeywordModel& keyword : keywords) {
        if (keyword.id.isEmpty()) {
            continue;
        }
        // The server's object is stored, not toJson(), so fields the model does not know survive.
        // It is a copy, because the fallback may be added to it.
        QJsonObject raw = keyword.raw;
        std::optional<QDateTime> updatedAt = keyword.updatedAt;
        if (!updatedAt && fallbackTime) {
            // The server's own text, so a cursor read back from the row matches the server.
            raw.insert(QStringLiteral("updated_at"), *fallbackUpdatedAtRaw);
            updatedAt = fallbackTime;
        }
        // The outer optional is filled in every case, so a keyword without a time writes NULL over
        // an older time instead of leaving that column out of the upsert.
        rows.push_back(CachedMentionableKeywordsCompanion{
            .keywordId = keyword.id,
            .updatedAt = std::optional<std::optional<QDateTime>>(std::in_place, updatedAt),
            .rawJson = compactJsonText(raw),
            .cachedAt = cachedAt,
        });
    }
    return rows;
}

QCoro::Task<bool>
MentionableKeywordsLocalDataSource::replaceAll(QList<MentionableKeywordModel> keywords,
                                               QDateTime cachedAt,
                                               std::optional<QString> fallbackUpdatedAtRaw) {
    // Taken before the first suspension: afterwards `lifetime_` itself may be gone, and only this
    // local token can tell.
    const LifetimeToken alive = lifetime_.token();
    bool written = false;
    try {
        QList<MentionableKeywordModel> kept;
        for (const MentionableKeywordModel& keyword : keywords) {
            if (!keyword.isRemoved) {
                kept.append(keyword);
            }
        }
        // Dropped before the write: if that throws, the old copy is already gone and the next read
        // goes to the table.
        memo_.reset();
        auto replacing = dao_.replaceAll(toCompanions(kept, cachedAt, fallbackUpdatedAtRaw));
        co_await replacing;
        written = true;
        // The rows are written even if the store has gone meanwhile, so the answer is still true;
        // only the memory copy is skipped.
        if (!alive) {
            co_return written;
        }
        // Built from the same kept keywords and the same fallback as the rows, so the next read
        // gives the list in table order without a query.
        memo_ = inStoredOrder(withFallback(kept, fallbackUpdatedAtRaw));
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("replaceAll failed"), std::current_exception());
        }
        written = false;
    }
    co_return written;
}

QCoro::Task<void> MentionableKeywordsLocalDataSource::reconcileMentionableKeywords(
    QDateTime cachedAt, QList<MentionableKeywordModel> keywords) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QList<MentionableKeywordModel> kept;
        QStringList removedIds;
        for (const MentionableKeywordModel& keyword : keywords) {
            if (!keyword.isRemoved) {
                kept.append(keyword);
            } else if (!keyword.id.isEmpty()) {
                // A removed keyword without an id names no row to delete, so it is passed over.
                removedIds.append(keyword.id);
            }
        }
        // A delta page holds only part of the list, so the copy cannot be rebuilt from it; the
        // next read loads the merged rows.
        memo_.reset();
        // No fallback is given here, so a keyword of a delta page without a time is stored with
        // NULL.
        auto reconciling = dao_.reconcile(removedIds, toCompanions(kept, cachedAt, {}));
        co_await reconciling;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("reconcileMentionableKeywords failed"),
                              std::current_exception());
        }
    }
}

QCoro::Task<QList<MentionableKeywordModel>>
MentionableKeywordsLocalDataSource::getMentionableKeywords() {
    // A remembered empty list counts as well, so an empty table is not queried on every call.
    if (memo_) {
        // A copy: co_return would move from the member.
        QList<MentionableKeywordModel> kept = *memo_;
        co_return kept;
    }
    const LifetimeToken alive = lifetime_.token();
    QList<MentionableKeywordModel> keywords;
    try {
        auto reading = dao_.allKeywords();
        const std::vector<CachedMentionableKeywordRow> rows = co_await reading;
        if (!alive) {
            co_return keywords;
        }
        keywords.reserve(static_cast<qsizetype>(rows.size()));
        for (const CachedMentionableKeywordRow& row : rows) {
            // Caught per row, so one unreadable object costs only its own keyword and the rest of
            // the list still loads.
            try {
                keywords.append(MentionableKeywordModel::fromJson(
                    CachedListSupport::decodeObject(row.rawJson)));
            } catch (...) {
                // Left in the table: a read never deletes.
                cache_.logFailure(QStringLiteral("row parse failed: ") + row.keywordId,
                                  std::current_exception());
            }
        }
        memo_ = keywords;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getMentionableKeywords failed"),
                              std::current_exception());
        }
        // Drops what was gathered before the failure, so callers get an empty list and not a
        // partial one.
        keywords.clear();
    }
    co_return keywords;
}

std::optional<MentionableKeywordsCursor>
MentionableKeywordsLocalDataSource::readPersistedCursor() const {
    try {
        const std::optional<QJsonObject> stored = cache_.storedCursor(QLatin1String(cursorKey));
        if (!stored) {
            return std::nullopt;
        }
        const QJsonValue since = stored->value(QStringLiteral("updated_since"));
        const QJsonValue id = stored->value(QStringLiteral("since_id"));
        // The time must be non-empty text, while the id need only be text: an empty since_id is
        // accepted, but a missing or numeric one gives no cursor.
        if (!since.isString() || since.toString().isEmpty() || !id.isString()) {
            return std::nullopt;
        }
        return MentionableKeywordsCursor{since.toString(), id.toString()};
    } catch (...) {
        cache_.logFailure(QStringLiteral("readPersistedCursor failed"), std::current_exception());
        return std::nullopt;
    }
}

// The persisted cursor wins, and the table is asked only when that one is missing or unusable.
QCoro::Task<std::optional<MentionableKeywordsCursor>>
MentionableKeywordsLocalDataSource::getCursor() {
    std::optional<MentionableKeywordsCursor> result = readPersistedCursor();
    if (result) {
        co_return result;
    }
    const LifetimeToken alive = lifetime_.token();
    try {
        auto reading = dao_.newestRow();
        const std::optional<CachedMentionableKeywordRow> newest = co_await reading;
        if (newest) {
            // Read from the stored JSON and not from the time column, which keeps whole seconds
            // only; the cursor thus carries the server's exact text. This is why toCompanions
            // writes the fallback text into the JSON.
            const std::optional<QString> updatedAt =
                CachedListSupport::updatedAtOf(newest->rawJson);
            if (updatedAt && !updatedAt->isEmpty()) {
                result = MentionableKeywordsCursor{*updatedAt, newest->keywordId};
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getCursor failed"), std::current_exception());
        }
        result.reset();
    }
    co_return result;
}

QCoro::Task<void>
MentionableKeywordsLocalDataSource::setSyncCursor(MentionableKeywordsCursor cursor) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto saving =
            cache_.saveCursor(QLatin1String(cursorKey), cursor.updatedSince, cursor.sinceId);
        co_await saving;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("setSyncCursor failed"), std::current_exception());
        }
    }
}

// Removes the persisted cursor only. While the newest row still has a time in its JSON, getCursor
// goes on to answer with a cursor derived from that row.
QCoro::Task<void> MentionableKeywordsLocalDataSource::clearSyncCursor() {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto removing = cache_.prefs().remove(QLatin1String(cursorKey));
        co_await removing;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("clearSyncCursor failed"), std::current_exception());
        }
    }
}

// Applies to models the fallback rule that toCompanions applies to rows. The two must change
// together, or the memory copy would differ from what the table reads back.
QList<MentionableKeywordModel> MentionableKeywordsLocalDataSource::withFallback(
    const QList<MentionableKeywordModel>& keywords,
    const std::optional<QString>& fallbackUpdatedAtRaw) {
    if (!fallbackUpdatedAtRaw || fallbackUpdatedAtRaw->isEmpty()) {
        return keywords;
    }
    const std::optional<QDateTime> fallbackTime =
        json_fields::parseIsoDateTime(*fallbackUpdatedAtRaw);
    if (!fallbackTime) {
        return keywords;
    }
    QList<MentionableKeywordModel> amended = keywords;
    for (MentionableKeywordModel& keyword : amended) {
        // Only a keyword without a parsed time is amended; its own time is never overwritten.
        if (!keyword.updatedAt) {
            keyword.updatedAt = fallbackTime;
            keyword.raw.insert(QStringLiteral("updated_at"), *fallbackUpdatedAtRaw);
        }
    }
    return amended;
}

QCoro::Task<void> MentionableKeywordsLocalDataSource::clearAll() {
    // Cleared ahead of the rows, so the old list is not served from memory once clearing has
    // begun.
    memo_.reset();
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await clearing;
}
