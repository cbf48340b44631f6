#include "features/ask/data/db/cached_llm_session_row.h"

#include "base_repositories/local_persistence/db_values.h"

#include <QHash>
#include <QStringList>

#include <SQLiteCpp/Statement.h>

#include <stdexcept>

namespace {

// Reads one named column; NULL is an error since the schema has no nullable column.
const SQLite::Column llmRowColumn(SQLite::Statement& statement, const QString& prefix,
                                  const char* name) {
    const std::string key =
        prefix.isEmpty() ? std::string(name) : (prefix + QLatin1Char('.')).toStdString() + name;
    SQLite::Column column = statement.getColumn(key.c_str());
    if (column.isNull()) {
        throw std::runtime_error("unexpected NULL in column " + key);
    }
    return column;
}

QString llmTimeText(const QDateTime& time) {
    return time.toString(Qt::ISODateWithMs);
}

template <class T> QString llmOptionalText(const std::optional<T>& value) {
    if (!value) {
        return QStringLiteral("Value.absent()");
    }
    if constexpr (std::is_same_v<T, QDateTime>) {
        return QStringLiteral("Value(%1)").arg(llmTimeText(*value));
    } else if constexpr (std::is_same_v<T, QString>) {
        return QStringLiteral("Value(%1)").arg(*value);
    } else {
        return QStringLiteral("Value(%1)").arg(*value);
    }
}

} // namespace

db_statements::Columns CachedLlmSessionRow::toColumns() const {
    return {{"session_id", sessionId},
            {"provider", provider},
            {"llm_config_id", llmConfigId},
            {"title", title},
            {"updated_at", db_values::fromDateTime(updatedAt)},
            {"raw_json", rawJson},
            {"cached_at", db_values::fromDateTime(cachedAt)}};
}

QJsonObject CachedLlmSessionRow::toJson() const {
    return {{"sessionId", sessionId},
            {"provider", provider},
            {"llmConfigId", llmConfigId},
            {"title", title},
            {"updatedAt", updatedAt.toMSecsSinceEpoch()},
            {"rawJson", rawJson},
            {"cachedAt", cachedAt.toMSecsSinceEpoch()}};
}

QString CachedLlmSessionRow::toString() const {
    return QStringLiteral("CachedLlmSessionRow(sessionId: %1, provider: %2, llmConfigId: %3, "
                          "title: %4, updatedAt: %5, rawJson: %6, cachedAt: %7)")
        .arg(sessionId, provider, llmConfigId, title, llmTimeText(updatedAt), rawJson,
             llmTimeText(cachedAt));
}

CachedLlmSessionRow CachedLlmSessionRow::fromStatement(SQLite::Statement& statement,
                                                       const QString& prefix) {
    CachedLlmSessionRow row;
    row.sessionId = db_statements::text(llmRowColumn(statement, prefix, "session_id"));
    row.provider = db_statements::text(llmRowColumn(statement, prefix, "provider"));
    row.llmConfigId = db_statements::text(llmRowColumn(statement, prefix, "llm_config_id"));
    row.title = db_statements::text(llmRowColumn(statement, prefix, "title"));
    row.updatedAt = db_statements::dateTime(llmRowColumn(statement, prefix, "updated_at"));
    row.rawJson = db_statements::text(llmRowColumn(statement, prefix, "raw_json"));
    row.cachedAt = db_statements::dateTime(llmRowColumn(statement, prefix, "cached_at"));
    return row;
}

size_t qHash(const CachedLlmSessionRow& row, size_t seed) {
    return qHashMulti(seed, row.sessionId, row.provider, row.llmConfigId, row.title, row.updatedAt,
                      row.rawJson, row.cachedAt);
}

CachedLlmSessionsCompanion CachedLlmSessionsCompanion::insert(QString sessionId, QString provider,
                                                              QString llmConfigId, QString title,
                                                              QDateTime updatedAt, QString rawJson,
                                                              QDateTime cachedAt) {
    CachedLlmSessionsCompanion companion;
    companion.sessionId = std::move(sessionId);
    companion.provider = std::move(provider);
    companion.llmConfigId = std::move(llmConfigId);
    companion.title = std::move(title);
    companion.updatedAt = std::move(updatedAt);
    companion.rawJson = std::move(rawJson);
    companion.cachedAt = std::move(cachedAt);
    return companion;
}

db_statements::Columns CachedLlmSessionsCompanion::toColumns() const {
    db_statements::Columns columns;
    if (sessionId) {
        columns.push_back({"session_id", *sessionId});
    }
    if (provider) {
        columns.push_back({"provider", *provider});
    }
    if (llmConfigId) {
        columns.push_back({"llm_config_id", *llmConfigId});
    }
    if (title) {
        columns.push_back({"title", *title});
    }
    if (updatedAt) {
        columns.push_back({"updated_at", db_values::fromDateTime(*updatedAt)});
    }
    if (rawJson) {
        columns.push_back({"raw_json", *rawJson});
    }
    if (cachedAt) {
        columns.push_back({"cached_at", db_values::fromDateTime(*cachedAt)});
    }
    return columns;
}

std::optional<QString> CachedLlmSessionsCompanion::missingForInsert() const {
    const std::pair<bool, const char*> fields[] = {
        {sessionId.has_value(), "sessionId"},     {provider.has_value(), "provider"},
        {llmConfigId.has_value(), "llmConfigId"}, {title.has_value(), "title"},
        {updatedAt.has_value(), "updatedAt"},     {rawJson.has_value(), "rawJson"},
        {cachedAt.has_value(), "cachedAt"}};
    for (const auto& [present, name] : fields) {
        if (!present) {
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

void CachedLlmSessionsCompanion::checkInsert() const {
    if (const auto missing = missingForInsert()) {
        throw std::invalid_argument("cached_llm_sessions: missing value for " +
                                    missing->toStdString());
    }
}

QString CachedLlmSessionsCompanion::toString() const {
    return QStringLiteral("CachedLlmSessionsCompanion(sessionId: %1, provider: %2, "
                          "llmConfigId: %3, title: %4, updatedAt: %5, rawJson: %6, "
                          "cachedAt: %7, rowid: %8)")
        .arg(llmOptionalText(sessionId), llmOptionalText(provider), llmOptionalText(llmConfigId),
             llmOptionalText(title), llmOptionalText(updatedAt), llmOptionalText(rawJson),
             llmOptionalText(cachedAt), llmOptionalText(rowid));
}
