/*
 * Holds the SQL of "report_stack_frames", its TableBase instantiation and the forwarding methods
 * of its row and companion. Frames are the lowest level of a chain: event, exception, frame.
 */
#include "db/tables/report_stack_frames_table.h"

#include "db/tables/table_base_impl.h"

namespace faultwick {

template class TableBase<ReportStackFramesTable, ReportStackFrameRow, ReportStackFramesCompanion>;

// `exception_id` points at the numeric id of the exception row, not at an event id. With foreign
// keys enforced, deleting an event cascades to its exceptions and from there to their frames, so
// one DELETE clears all three levels.
const char* ReportStackFramesTable::createStatement() {
    return "CREATE TABLE IF NOT EXISTS \"report_stack_frames\" ("
           "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "\"exception_id\" INTEGER NOT NULL REFERENCES report_exceptions (id) ON DELETE CASCADE, "
           "\"frame_index\" INTEGER NOT NULL, "
           "\"abs_path\" TEXT NULL, "
           "\"filename\" TEXT NULL, "
           "\"function\" TEXT NULL, "
           "\"module\" TEXT NULL, "
           "\"lineno\" INTEGER NULL, "
           "\"colno\" INTEGER NULL, "
           "\"in_app\" INTEGER NOT NULL DEFAULT 0 CHECK (\"in_app\" IN (0, 1)), "
           "\"raw\" TEXT NULL, "
           "\"created_at\" INTEGER NOT NULL);";
}

QString ReportStackFrameRow::toString() const {
    return ReportStackFramesTable::rowText(*this);
}

QJsonObject ReportStackFrameRow::toJson() const {
    return ReportStackFramesTable::rowJson(*this);
}

std::size_t ReportStackFrameRow::hash() const {
    return ReportStackFramesTable::rowHash(*this);
}

// Needs the id SQLite gave the exception, so the exception has to be inserted first. Path,
// function and line slots stay absent and become NULL, and `in_app` becomes 0 unless set
// afterwards.
ReportStackFramesCompanion ReportStackFramesCompanion::insert(std::int64_t exceptionId,
                                                              std::int64_t frameIndex,
                                                              std::int64_t createdAt) {
    ReportStackFramesCompanion values;
    values.exceptionId = exceptionId;
    values.frameIndex = frameIndex;
    values.createdAt = createdAt;
    return values;
}

QString ReportStackFramesCompanion::toString() const {
    return ReportStackFramesTable::companionText(*this);
}

} // namespace faultwick
