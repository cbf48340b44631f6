/*
 * Moves cached messages between SQLite and memory. A full row is read from a statement column by
 * column and can be written back as columns, JSON or readable text. The companion is the partial
 * form, in which each field may be unset: toColumns emits just the fields that are set, and
 * checkInsert refuses one that lacks a value needed for an insert.
 */
#include "features/ask/data/db/cached_llm_message_row.h"

#include "base_repositories/local_persistence/db_values.h"

#include <QHash>

#include <SQLiteCpp/Statement.h>

#include <stdexcept>

namespace {

// Reads one named column; NULL is an error since the schema has no nullable column.
const SQLite::Column llmMessageRowColumn(SQLite::Statement& statement, const QString& prefix,
                                         const char* name) {
    // The prefix serves queries that alias their columns: "m" with "message_id" looks up
    // "m.message_id", and an empty prefix looks up "message_id". The query must name its columns
    // in the same way, since SQLiteCpp throws for a name it does not find.
    const std::string key =
        prefix.isEmpty() ? std::string(name) : (prefix + QLatin1Char('.')).toStdString() + name;
    SQLite::Column column = statement.getColumn(key.c_str());
    if (column.isNull()) {
        throw std::runtime_error("unexpected NULL in column " + key);
    }
    return column;
}

QString llmMessageOptionalText(const std::optional<QString>& value) {
    return value ? QStringLiteral("Value(%1)").arg(*value) : QStringLiteral("Value.absent()");
}

QString llmMessageOptionalText(const std::optional<QDateTime>& value) {
    return value ? QStringLiteral("Value(%1)").arg(value->toString(Qt::ISODateWithMs))
                 : QStringLiteral("Value.absent()");
}

} // namespace

// The names here must match those read in fromStatement, or a written row cannot be read back.
db_statements::Columns CachedLlmMessageRow::toColumns() const {
    return {{"message_id", messageId},
            {"session_id", sessionId},
            {"created_at", db_values::fromDateTime(createdAt)},
            {"raw_json", rawJson},
            {"cached_at", db_values::fromDateTime(cachedAt)}};
}

// Times become milliseconds since the epoch, so one second past it is 1000. rawJson stays a string
// value and is not expanded into a nested object.
QJsonObject CachedLlmMessageRow::toJson() const {
    return {{"messageId", messageId},
            {"sessionId", sessionId},
            {"createdAt", createdAt.toMSecsSinceEpoch()},
            {"rawJson", rawJson},
            {"cachedAt", cachedAt.toMSecsSinceEpoch()}};
}

QString CachedLlmMessageRow::toString() const {
    // All values go into one arg call on purpose: it replaces the markers in a single pass. With
    // chained calls, a "%4" inside a message's text would be taken for a marker and filled with a
    // later value.
    return QStringLiteral("CachedLlmMessageRow(messageId: %1, sessionId: %2, createdAt: %3, "
                          "rawJson: %4, cachedAt: %5)")
        .arg(messageId, sessionId, createdAt.toString(Qt::ISODateWithMs), rawJson,
             cachedAt.toString(Qt::ISODateWithMs));
}

// Columns are found by name, so their order in the query does not matter. A missing or NULL column
// throws before the return, so the caller gets a complete row or none.
CachedLlmMessageRow CachedLlmMessageRow::fromStatement(SQLite::Statement& statement,
                                                       const QString& prefix) {
    CachedLlmMessageRow row;
    row.messageId = db_statements::text(llmMessageRowColumn(statement, prefix, "message_id"));
    row.sessionId = db_statements::text(llmMessageRowColumn(statement, prefix, "session_id"));
    row.createdAt = db_statements::dateTime(llmMessageRowColumn(statement, prefix, "created_at"));
    row.rawJson = db_statements::text(llmMessageRowColumn(statement, prefix, "raw_json"));
    row.cachedAt = db_statements::dateTime(llmMessageRowColumn(statement, prefix, "cached_at"));
    return row;
}

// Covers all five fields, so two copies of a message that differ only in cachedAt normally hash
// differently. Rows that compare equal must hash alike, so a change to the equality must be
// matched here.
size_t qHash(const CachedLlmMessageRow& row, size_t seed) {
    return qHashMulti(seed, row.messageId, row.sessionId, row.createdAt, row.rawJson, row.cachedAt);
}

// Takes all five values that missingForInsert asks for, so a companion built this way passes
// checkInsert.
CachedLlmMessagesCompanion CachedLlmMessagesCompanion::insert(QString messageId, QString sessionId,
                                                              QDateTime createdAt, QString rawJson,
                                                              QDateTime cachedAt) {
    CachedLlmMessagesCompanion companion;
    companion.messageId = std::move(messageId);
    companion.sessionId = std::move(sessionId);
    companion.createdAt = std::move(createdAt);
    companion.rawJson = std::move(rawJson);
    companion.cachedAt = std::move(cachedAt);
    return companion;
}

// An unset field yields no column at all, which differs from writing an empty value. With only
// rawJson set the result is the single pair for raw_json, so an update built from it leaves the
// other columns alone.
db_statements::Columns CachedLlmMessagesCompanion::toColumns() const {
    db_statements::Columns columns;
    if (messageId) {
        columns.push_back({"message_id", *messageId});
    }
    if (sessionId) {
        columns.push_back({"session_id", *sessionId});
    }
    if (createdAt) {
        columns.push_back({"created_at", db_values::fromDateTime(*createdAt)});
    }
    if (rawJson) {
        columns.push_back({"raw_json", *rawJson});
    }
    if (cachedAt) {
        columns.push_back({"cached_at", db_values::fromDateTime(*cachedAt)});
    }
    return columns;
}

// Reports the first gap in the order of the table below: with sessionId and rawJson both unset it
// gives "sessionId". A set but empty string counts as present.
std::optional<QString> CachedLlmMessagesCompanion::missingForInsert() const {
    const std::pair<bool, const char*> fields[] = {{messageId.has_value(), "messageId"},
                                                   {sessionId.has_value(), "sessionId"},
                                                   {createdAt.has_value(), "createdAt"},
                                                   {rawJson.has_value(), "rawJson"},
                                                   {cachedAt.has_value(), "cachedAt"}};
    for (const auto& [present, name] : fields) {
        if (!present) {
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

// Turns the gap into an exception that names the field, for example "cached_llm_messages: missing
// value for sessionId". Partial companions are valid for updates, so the check stands apart from
// toColumns and has to be called before an insert.
void CachedLlmMessagesCompanion::checkInsert() const {
    if (const auto missing = missingForInsert()) {
        throw std::invalid_argument("cached_llm_messages: missing value for " +
                                    missing->toStdString());
    }
}

// Unset fields print as Value.absent(), which keeps them apart from empty strings, shown as
// Value().
QString CachedLlmMessagesCompanion::toString() const {
    return QStringLiteral("CachedLlmMessagesCompanion(messageId: %1, sessionId: %2, "
                          "createdAt: %3, rawJson: %4, cachedAt: %5, rowid: %6)")
        .arg(llmMessageOptionalText(messageId), llmMessageOptionalText(sessionId),
             llmMessageOptionalText(createdAt), llmMessageOptionalText(rawJson),
             llmMessageOptionalText(cachedAt),
             rowid ? QStringLiteral("Value(%1)").arg(*rowid) : QStringLiteral("Value.absent()"));
}
