#pragma once

#include "db/tables/table_base.h"

namespace faultwick {

// A row of "report_stack_frames". One row per stack frame of an exception row (`exception_id` is
// that row's id), in frame order.
struct ReportStackFrameRow {
    std::int64_t id = 0;
    std::int64_t exceptionId = 0;
    std::int64_t frameIndex = 0;
    std::optional<QString> absPath;
    std::optional<QString> filename;
    std::optional<QString> function;
    std::optional<QString> module;
    std::optional<std::int64_t> lineno;
    std::optional<std::int64_t> colno;
    bool inApp = false;
    std::optional<QString> raw;
    std::int64_t createdAt = 0;

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.exceptionId, self.frameIndex, self.absPath, self.filename,
                        self.function, self.module, self.lineno, self.colno, self.inApp, self.raw,
                        self.createdAt);
    }
    bool operator==(const ReportStackFrameRow&) const = default;
    QString toString() const;
    QJsonObject toJson() const;
    std::size_t hash() const;
};

// The values of one insert or update of "report_stack_frames"; absent slots are not written.
struct ReportStackFramesCompanion {
    Value<std::int64_t> id;
    Value<std::int64_t> exceptionId;
    Value<std::int64_t> frameIndex;
    Value<std::optional<QString>> absPath;
    Value<std::optional<QString>> filename;
    Value<std::optional<QString>> function;
    Value<std::optional<QString>> module;
    Value<std::optional<std::int64_t>> lineno;
    Value<std::optional<std::int64_t>> colno;
    Value<bool> inApp;
    Value<std::optional<QString>> raw;
    Value<std::int64_t> createdAt;

    // The required values of an insert; set `absPath`, `filename`, `function`, `module`, `lineno`,
    // `colno`, `inApp`, `raw` afterwards when needed.
    static ReportStackFramesCompanion insert(std::int64_t exceptionId, std::int64_t frameIndex,
                                             std::int64_t createdAt);

    template <class Self> static auto fields(Self& self) {
        return std::tie(self.id, self.exceptionId, self.frameIndex, self.absPath, self.filename,
                        self.function, self.module, self.lineno, self.colno, self.inApp, self.raw,
                        self.createdAt);
    }
    bool operator==(const ReportStackFramesCompanion&) const = default;
    QString toString() const;
};

class ReportStackFramesTable
    : public TableBase<ReportStackFramesTable, ReportStackFrameRow, ReportStackFramesCompanion> {
public:
    static constexpr const char* tableName = "report_stack_frames";
    static constexpr const char* rowClassName = "ReportStackFrameRow";
    static constexpr const char* companionClassName = "ReportStackFramesCompanion";
    static constexpr std::array<ColumnSpec, 12> columns{{
        {"id", "id", false},
        {"exception_id", "exceptionId", true},
        {"frame_index", "frameIndex", true},
        {"abs_path", "absPath", false},
        {"filename", "filename", false},
        {"function", "function", false},
        {"module", "module", false},
        {"lineno", "lineno", false},
        {"colno", "colno", false},
        {"in_app", "inApp", false},
        {"raw", "raw", false},
        {"created_at", "createdAt", true},
    }};

    // "CREATE TABLE IF NOT EXISTS ..." with every column and constraint.
    static const char* createStatement();
};

extern template class TableBase<ReportStackFramesTable, ReportStackFrameRow,
                                ReportStackFramesCompanion>;

} // namespace faultwick
