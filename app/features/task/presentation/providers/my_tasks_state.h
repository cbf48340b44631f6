#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task_enums.h"
#include "features/task/domain/entities/task_query.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

// A member picked in a filter: the assignee filter and the creator choices.
struct TaskMemberChoice {
    QString id;
    QString name;

    bool operator==(const TaskMemberChoice&) const = default;
};

struct MyTasksStateChanges;

// What the task pages chose for one scope: view mode, status tab and the filters, each
// twice: applied (what the lists show) and draft (what the filter sheet edits).
struct MyTasksState {
    TaskScope scope = TaskScope::mine;
    TaskViewMode viewMode = TaskViewMode::lists;
    WorkRequestBoardStatus boardTab = WorkRequestBoardStatus::todo;
    std::optional<QString> search;
    std::optional<QString> creatorId;
    std::optional<TaskMemberChoice> assignee;
    std::optional<WorkRequestBoardStatus> status;
    std::optional<TaskPriority> priority;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    QSet<TaskLane> lanes;
    std::optional<QString> draftSearch;
    std::optional<QString> draftCreatorId;
    std::optional<TaskMemberChoice> draftAssignee;
    std::optional<WorkRequestBoardStatus> draftStatus;
    std::optional<TaskPriority> draftPriority;
    std::optional<QDate> draftStartDate;
    std::optional<QDate> draftEndDate;
    QSet<TaskLane> draftLanes;

    // The defaults of a scope: mine opens on todo, createdByMe (which has no todo) on pending.
    static MyTasksState initial(TaskScope scope);

    // Not given keeps the field; a set clear flag empties it whatever is given.
    MyTasksState copyWith(const MyTasksStateChanges& changes) const;

    // The query the lists and lanes load: no board status in the board view, where each
    // lane adds its own.
    TaskQuery appliedQuery() const;
    // A draft differs from its applied value (searches compared trimmed).
    bool hasFilterChanges() const;
    bool hasDraftFilters() const;

    bool operator==(const MyTasksState&) const = default;
};

struct MyTasksStateChanges {
    std::optional<TaskViewMode> viewMode;
    std::optional<WorkRequestBoardStatus> boardTab;
    std::optional<QString> search;
    std::optional<QString> creatorId;
    std::optional<TaskMemberChoice> assignee;
    std::optional<WorkRequestBoardStatus> status;
    std::optional<TaskPriority> priority;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<QSet<TaskLane>> lanes;
    std::optional<QString> draftSearch;
    std::optional<QString> draftCreatorId;
    std::optional<TaskMemberChoice> draftAssignee;
    std::optional<WorkRequestBoardStatus> draftStatus;
    std::optional<TaskPriority> draftPriority;
    std::optional<QDate> draftStartDate;
    std::optional<QDate> draftEndDate;
    std::optional<QSet<TaskLane>> draftLanes;
    bool clearSearch = false;
    bool clearCreatorId = false;
    bool clearAssignee = false;
    bool clearStatus = false;
    bool clearPriority = false;
    bool clearStartDate = false;
    bool clearEndDate = false;
    bool clearDraftSearch = false;
    bool clearDraftCreatorId = false;
    bool clearDraftAssignee = false;
    bool clearDraftStatus = false;
    bool clearDraftPriority = false;
    bool clearDraftStartDate = false;
    bool clearDraftEndDate = false;
};
