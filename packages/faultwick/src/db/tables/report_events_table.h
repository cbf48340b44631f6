/*
 * Describes "report_events" in three matching parts: a row as it is read, a companion as it is
 * written, and a table class with the names and column metadata. The table class hands itself and
 * the other two types to TableBase, whose static helpers carry out the text, JSON and hash methods
 * declared here. The 18 columns stand in the same order in both fields() functions, the columns
 * array and the CREATE TABLE text, so a new column has to be added to all of them.
 */
#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_events". One row per stored event: identity, time, level, release data, message,
// SDK, grouping and upload state.
struct ReportEventRow {
    // Only a starting value: the ids SQLite assigns under AUTOINCREMENT begin at 1.
    std::int64_t id = 0;
    QString eventId;
    std::int64_t timestamp = 0;
    QString level;
    QString platform;
    // An empty optional stands for SQL NULL and compares unequal to a present but empty string.
    std::optional<QString> logger;
    std::optional<QString> release;
    std::optional<QString> dist;
    std::optional<QString> environment;
    std::optional<QString> transactionName;
    std::optional<QString> message;
    std::optional<QString> fingerprint;
    QString sdkName;
    QString sdkVersion;
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> sentAt;
    std::optional<QString> groupKey;
    bool uploadSuppressed = false;

    // `Self` deduces as const or non-const, so one function yields read-only or assignable
    // references. The tuple points into `self` and must not outlive it.
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.timestamp, self.level, self.platform,
                        self.logger, self.release, self.dist, self.environment,
                        self.transactionName, self.message, self.fingerprint, self.sdkName,
                        self.sdkVersion, self.createdAt, self.sentAt, self.groupKey,
                        self.uploadSuppressed);
    }
    // Compares `id` and `createdAt` too, so two rows with the same event content but different ids
    // are unequal.
    bool operator==(const ReportEventRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_events"; absent slots are not written.
struct ReportEventsCompanion {
    Value<std::int64_t> id;
    Value<QString> eventId;
    Value<std::int64_t> timestamp;
    Value<QString> level;
    Value<QString> platform;
    // Two layers with different meanings: an absent slot leaves the column out of the statement,
    // while a present slot with an empty optional writes NULL. In an update the first keeps the
    // old logger and the second clears it.
    Value<std::optional<QString>> logger;
    Value<std::optional<QString>> release;
    Value<std::optional<QString>> dist;
    Value<std::optional<QString>> environment;
    Value<std::optional<QString>> transactionName;
    Value<std::optional<QString>> message;
    Value<std::optional<QString>> fingerprint;
    Value<QString> sdkName;
    Value<QString> sdkVersion;
    Value<std::int64_t> createdAt;
    Value<std::optional<std::int64_t>> sentAt;
    Value<std::optional<QString>> groupKey;
    // A plain bool without an optional, because the column is NOT NULL; left absent on insert, it
    // becomes 0.
    Value<bool> uploadSuppressed;

    // The required values of an insert; set `logger`, `release`, `dist`, `environment`,
    // `transactionName`, `message`, `fingerprint`, `sentAt`, `groupKey`, `uploadSuppressed`
    // afterwards when needed.
    static ReportEventsCompanion insert(QString eventId, std::int64_t timestamp, QString level,
                                        QString platform, QString sdkName, QString sdkVersion,
                                        std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.timestamp, self.level, self.platform,
                        self.logger, self.release, self.dist, self.environment,
                        self.transactionName, self.message, self.fingerprint, self.sdkName,
                        self.sdkVersion, self.createdAt, self.sentAt, self.groupKey,
                        self.uploadSuppressed);
    }
    bool operator==(const ReportEventsCompanion&) const = default;
    QString toString() const;
};

class ReportEventsTable
    : public TableBase<ReportEventsTable, ReportEventRow, ReportEventsCompanion> {
public:
    static constexpr const char* tableName = "report_events";
    static constexpr const char* rowClassName = "ReportEventRow";
    static constexpr const char* companionClassName = "ReportEventsCompanion";
    // The third member is true for exactly the seven columns that insert() takes. That is not the
    // same as NOT NULL: `id` and `upload_suppressed` are NOT NULL yet marked false, since SQLite
    // can fill them in itself.
    static constexpr std::array<ColumnSpec, 18> columns{{
        {"id", "id", false},
        {"event_id", "eventId", true},
        {"timestamp", "timestamp", true},
        {"level", "level", true},
        {"platform", "platform", true},
        {"logger", "logger", false},
        {"release", "release", false},
        {"dist", "dist", false},
        {"environment", "environment", false},
        {"transaction_name", "transactionName", false},
        {"message", "message", false},
        {"fingerprint", "fingerprint", false},
        {"sdk_name", "sdkName", true},
        {"sdk_version", "sdkVersion", true},
        {"created_at", "createdAt", true},
        {"sent_at", "sentAt", false},
        {"group_key", "groupKey", false},
        {"upload_suppressed", "uploadSuppressed", false},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

// Keeps each including file from instantiating the template again; the matching definition is in
// the .cpp file.
extern template class TableBase<ReportEventsTable, ReportEventRow, ReportEventsCompanion>;

} // namespace faultwick
