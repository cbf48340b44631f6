/*
 * Builds variants of a task query, compares and hashes them, and turns one into request
 * parameters. atPage and forLane work on a copy and leave the original alone. Equality is
 * hasSameFilters plus the page, and qHash reads the same fields, so a new filter belongs in
 * hasSameFilters, qHash and toQueryParameters together.
 */
#include "features/task/domain/entities/task_query.h"

#include "utils/format/util_date_time_parser.h"

#include <QHashFunctions>
#include <QStringList>

namespace {

// Ones that are set but empty are left out too: no parameter goes out empty.
void addText(QList<QPair<QString, QVariant>>& parameters, const char* key,
             const std::optional<QString>& value) {
    if (value && !value->isEmpty()) {
        parameters.append({QString::fromLatin1(key), *value});
    }
}

void addDate(QList<QPair<QString, QVariant>>& parameters, const char* key,
             const std::optional<QDateTime>& value) {
    if (value) {
        parameters.append(
            {QString::fromLatin1(key), UtilDateTimeParser::formatDateOnlyForApi(*value)});
    }
}

// -1 stands for none, because 0 is already the first enum value: no priority gives -1,
// TaskPriority::low gives 0.
template <class Enum> int optionalOrdinal(const std::optional<Enum>& value) {
    return value ? static_cast<int>(*value) : -1;
}

} // namespace

TaskQuery TaskQuery::atPage(int nextPage) const {
    TaskQuery copy = *this;
    copy.page = nextPage;
    return copy;
}

TaskQuery TaskQuery::forLane(WorkRequestBoardStatus lane) const {
    TaskQuery copy = *this;
    copy.boardStatus = lane;
    // A page number counts within one lane's result, so page 3 of the old lane says nothing about
    // the new one.
    copy.page = 1;
    return copy;
}

// Compares the stored values, not what is sent: no search and an empty search differ here although
// both send nothing, and assigneeId counts in the scope mine too.
bool TaskQuery::hasSameFilters(const TaskQuery& other) const {
    return scope == other.scope && boardStatus == other.boardStatus && priority == other.priority &&
           search == other.search && createdBy == other.createdBy &&
           assigneeId == other.assigneeId && createdFrom == other.createdFrom &&
           createdTo == other.createdTo && lanes == other.lanes;
}

bool TaskQuery::operator==(const TaskQuery& other) const {
    return hasSameFilters(other) && page == other.page;
}

QList<QPair<QString, QVariant>> TaskQuery::toQueryParameters() const {
    QList<QPair<QString, QVariant>> parameters;
    if (scope == TaskScope::mine) {
        parameters.append({QStringLiteral("mine"), 1});
    } else {
        parameters.append({QStringLiteral("created_by_me"), 1});
    }
    parameters.append({QStringLiteral("page"), page});
    parameters.append({QStringLiteral("per_page"), pageSize});
    if (boardStatus) {
        parameters.append(
            {QStringLiteral("board_status"), WorkRequestBoardStatusApi::apiValue(*boardStatus)});
    }
    addText(parameters, "search", search);
    addText(parameters, "created_by", createdBy);
    if (scope == TaskScope::createdByMe) {
        addText(parameters, "assignee_id", assigneeId);
    }
    if (priority) {
        parameters.append({QStringLiteral("priority"), TaskPriorityApi::apiValue(*priority)});
    }
    addDate(parameters, "created_from", createdFrom);
    addDate(parameters, "created_to", createdTo);
    // Both lanes mean every lane, as no lane does.
    if (lanes.size() == 1) {
        // The set has exactly one element here, so cbegin() is that lane, and the parameter is a
        // list of one text.
        parameters.append(
            {QStringLiteral("lane[]"), QStringList{TaskLaneApi::apiValue(*lanes.cbegin())}});
    }
    return parameters;
}

size_t qHash(const TaskQuery& query, size_t seed) {
    // Lanes by a sum, so the order they were added in does not count.
    size_t lanes = 0;
    for (const TaskLane lane : query.lanes) {
        lanes += qHash(lane);
    }
    // None and an empty text hash alike here yet compare unequal, which a hash may do; equal
    // queries still get equal hashes.
    return qHashMulti(seed, static_cast<int>(query.scope), optionalOrdinal(query.boardStatus),
                      query.search.value_or(QString()), query.createdBy.value_or(QString()),
                      query.assigneeId.value_or(QString()), optionalOrdinal(query.priority),
                      query.createdFrom.value_or(QDateTime()),
                      query.createdTo.value_or(QDateTime()), lanes, query.page);
}
