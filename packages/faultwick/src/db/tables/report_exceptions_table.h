/*
 * Declares the read form, the write form and the column metadata of "report_exceptions", joined by
 * TableBase. A write starts from insert(), which fills the five required slots, and the caller
 * then adds optional ones. Both fields() functions and the columns array list the 12 columns in
 * one order, which has to stay the same when a column is added or moved.
 */
#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_exceptions". One row per exception of an event, `chain_index` giving its place
// in the event's exception list.
struct ReportExceptionRow {
    std::int64_t id = 0;
    QString eventId;
    std::int64_t chainIndex = 0;
    QString type;
    // May be missing although `type` may not: an exception can be stored with no value text.
    std::optional<QString> value;
    std::optional<QString> module;
    QString mechanismType;
    // Stored as INTEGER 0 or 1, with a CHECK that refuses other numbers; false matches the column
    // default.
    bool mechanismHandled = false;
    bool mechanismSynthetic = false;
    std::optional<QString> mechanismDescription;
    std::optional<QString> mechanismDataJson;
    std::int64_t createdAt = 0;

    // Returns references rather than copies, so writing through the tuple of a non-const row
    // changes the row itself.
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.chainIndex, self.type, self.value, self.module,
                        self.mechanismType, self.mechanismHandled, self.mechanismSynthetic,
                        self.mechanismDescription, self.mechanismDataJson, self.createdAt);
    }
    bool operator==(const ReportExceptionRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_exceptions"; absent slots are not written.
struct ReportExceptionsCompanion {
    Value<std::int64_t> id;
    Value<QString> eventId;
    Value<std::int64_t> chainIndex;
    Value<QString> type;
    // Absent means "do not touch the column"; present with an empty optional means "write NULL".
    // On insert both end as NULL, as the column has no default, but on update only the second
    // clears a stored value.
    Value<std::optional<QString>> value;
    Value<std::optional<QString>> module;
    Value<QString> mechanismType;
    Value<bool> mechanismHandled;
    Value<bool> mechanismSynthetic;
    Value<std::optional<QString>> mechanismDescription;
    Value<std::optional<QString>> mechanismDataJson;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `value`, `module`, `mechanismHandled`,
    // `mechanismSynthetic`, `mechanismDescription`, `mechanismDataJson` afterwards when needed.
    static ReportExceptionsCompanion insert(QString eventId, std::int64_t chainIndex, QString type,
                                            QString mechanismType, std::int64_t createdAt);

    // Yields the Value slots themselves, not their contents, so a reader of the tuple can still
    // tell an absent slot from a set one.
    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.eventId, self.chainIndex, self.type, self.value, self.module,
                        self.mechanismType, self.mechanismHandled, self.mechanismSynthetic,
                        self.mechanismDescription, self.mechanismDataJson, self.createdAt);
    }
    bool operator==(const ReportExceptionsCompanion&) const = default;
    QString toString() const;
};

// Passes itself as the first template argument, which lets the base reach these static members at
// compile time without virtual calls.
class ReportExceptionsTable
    : public TableBase<ReportExceptionsTable, ReportExceptionRow, ReportExceptionsCompanion> {
public:
    static constexpr const char* tableName = "report_exceptions";
    static constexpr const char* rowClassName = "ReportExceptionRow";
    static constexpr const char* companionClassName = "ReportExceptionsCompanion";
    // The flag marks what an insert must supply, not nullability. `mechanism_handled` is false
    // here because it has a default, while `mechanism_type` is true because it is NOT NULL without
    // one.
    static constexpr std::array<ColumnSpec, 12> columns{{
        {"id", "id", false},
        {"event_id", "eventId", true},
        {"chain_index", "chainIndex", true},
        {"type", "type", true},
        {"value", "value", false},
        {"module", "module", false},
        {"mechanism_type", "mechanismType", true},
        {"mechanism_handled", "mechanismHandled", false},
        {"mechanism_synthetic", "mechanismSynthetic", false},
        {"mechanism_description", "mechanismDescription", false},
        {"mechanism_data_json", "mechanismDataJson", false},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportExceptionsTable, ReportExceptionRow,
                                ReportExceptionsCompanion>;

} // namespace faultwick
