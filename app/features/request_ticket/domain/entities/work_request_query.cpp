/*
 * Derives, compares, serialises and hashes ticket queries. atPage() and forLane() return changed
 * copies, so a query already used as a key is not altered by them. Equality is the page plus
 * hasSameFilters(), and qHash() reads those same fields; a filter added to one has to be added to
 * the other, and to toQueryParameters() if it is to be sent.
 */
#include "features/request_ticket/domain/entities/work_request_query.h"

#include <QHashFunctions>

// The page is taken as given, with no range check.
WorkRequestQuery WorkRequestQuery::atPage(int page) const {
    WorkRequestQuery copy = *this;
    copy.page = page;
    return copy;
}

WorkRequestQuery WorkRequestQuery::forLane(WorkRequestBoardStatus lane) const {
    WorkRequestQuery copy = *this;
    copy.boardStatus = lane;
    // The page of the source query says nothing about the narrower list, so counting starts again.
    copy.page = 1;
    return copy;
}

bool WorkRequestQuery::hasSameFilters(const WorkRequestQuery& other) const {
    // Values are compared as stored: a search of "a" and one of " a " are different queries,
    // though both send "a".
    return search == other.search && createdBy == other.createdBy &&
           createdFrom == other.createdFrom && createdTo == other.createdTo &&
           status == other.status && priority == other.priority &&
           boardStatus == other.boardStatus && lanes == other.lanes;
}

bool WorkRequestQuery::operator==(const WorkRequestQuery& other) const {
    return page == other.page && hasSameFilters(other);
}

QList<QPair<QString, QString>> WorkRequestQuery::toQueryParameters() const {
    QList<QPair<QString, QString>> parameters{
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("per_page"), QString::number(pageSize)},
    };
    if (boardStatus) {
        parameters.append(
            {QStringLiteral("board_status"), WorkRequestBoardStatusApi::apiValue(*boardStatus)});
    }
    if (status) {
        parameters.append({QStringLiteral("status"), WorkRequestStatusApi::apiValue(*status)});
    }
    if (priority) {
        parameters.append(
            {QStringLiteral("priority"), WorkRequestPriorityApi::apiValue(*priority)});
    }
    if (createdBy) {
        parameters.append({QStringLiteral("created_by"), *createdBy});
    }
    // Both kinds are the same as no kind.
    if (lanes.size() == 1) {
        // With no lane chosen nothing is sent either, so a set of exactly one is the only case
        // that narrows the kind.
        parameters.append({QStringLiteral("kind"), WorkRequestLaneApi::apiValue(*lanes.begin())});
    }
    // "yyyy-MM-dd" of the day itself: no zone to convert from.
    if (createdFrom) {
        parameters.append({QStringLiteral("created_from"), createdFrom->toString(Qt::ISODate)});
    }
    if (createdTo) {
        parameters.append({QStringLiteral("created_to"), createdTo->toString(Qt::ISODate)});
    }
    if (search) {
        const QString trimmed = search->trimmed();
        // A search of spaces alone adds no parameter.
        if (!trimmed.isEmpty()) {
            parameters.append({QStringLiteral("search"), trimmed});
        }
    }
    return parameters;
}

namespace {

// Stands in for the hash of an absent value. A clash with a real value does no harm to lookups, as
// operator== still tells the two apart.
constexpr std::size_t kNone = 0x9e3779b9U;

std::size_t optionalHash(const std::optional<QString>& value) {
    return value ? qHash(*value) : kNone;
}

// Serves the enum filters by hashing their number; for a QString the plain overload above is the
// better match.
template <class Enum> std::size_t optionalHash(const std::optional<Enum>& value) {
    return value ? qHash(static_cast<int>(*value)) : kNone;
}

std::size_t optionalDayHash(const std::optional<QDate>& value) {
    // A day is hashed by its Julian day number, so equal dates give equal hashes.
    return value ? qHash(value->toJulianDay()) : kNone;
}

} // namespace

std::size_t qHash(const WorkRequestQuery& query, std::size_t seed) {
    // The combiner depends on order, so the fields have to be mixed in the same sequence each
    // time.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, optionalHash(query.search));
    seed = combine(seed, optionalHash(query.createdBy));
    seed = combine(seed, optionalHash(query.status));
    seed = combine(seed, optionalHash(query.priority));
    seed = combine(seed, optionalDayHash(query.createdFrom));
    seed = combine(seed, optionalDayHash(query.createdTo));
    // The set iterates in sorted order, so equal sets feed the combiner the same sequence.
    for (const WorkRequestLane lane : query.lanes) {
        seed = combine(seed, qHash(static_cast<int>(lane), 0));
    }
    // The loop runs a varying number of times; mixing in the size helps keep sets of different
    // length apart.
    seed = combine(seed, query.lanes.size());
    seed = combine(seed, optionalHash(query.boardStatus));
    seed = combine(seed, qHash(query.page, 0));
    return seed;
}
