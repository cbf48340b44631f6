#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task_enums.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

// One request for a page of tasks: whose tasks, which board lane, the applied filters and
// the page. A value: equal queries hash alike, so providers keyed or watched by a query
// rebuild only when it changes.
struct TaskQuery {
    static constexpr int pageSize = 30;

    TaskScope scope = TaskScope::mine;
    // None lists every lane.
    std::optional<WorkRequestBoardStatus> boardStatus;
    // Sent as given.
    std::optional<QString> search;
    std::optional<QString> createdBy;
    // Only honoured for createdByMe.
    std::optional<QString> assigneeId;
    std::optional<TaskPriority> priority;
    // Calendar dates: only the date part of the local value is sent.
    std::optional<QDateTime> createdFrom;
    std::optional<QDateTime> createdTo;
    // Empty, or both lanes, mean every lane.
    QSet<TaskLane> lanes;
    int page = 1;

    TaskQuery atPage(int nextPage) const;
    // The lane's own query, from its first page.
    TaskQuery forLane(WorkRequestBoardStatus lane) const;
    // Everything but the page.
    bool hasSameFilters(const TaskQuery& other) const;
    bool operator==(const TaskQuery& other) const;

    // The parameters of GET "/tasks", in the order they are built. "lane[]" holds a list
    // (a QStringList), which the HTTP layer writes as one pair per item.
    QList<QPair<QString, QVariant>> toQueryParameters() const;
};

size_t qHash(const TaskQuery& query, size_t seed = 0);
