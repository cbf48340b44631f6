#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One entry of a ticket's or a task's change history.
struct RecordHistoryEntry {
    QString id;
    RecordHistoryAction action = RecordHistoryAction::unknown;
    QString actorName;
    std::optional<QString> actorProfile;
    // The keys of the changed fields: "title", "due_date", "attachments", a form field key…
    QStringList changedKeys;
    // The old and new value as text.
    std::optional<QString> from;
    std::optional<QString> to;
    QDateTime createdAt;

    bool operator==(const RecordHistoryEntry&) const = default;
};

// One move between board lanes or change of status, with its actor.
struct RecordStatusChange {
    QString id;
    QString actorName;
    std::optional<QString> actorProfile;
    std::optional<WorkRequestBoardStatus> fromBoardStatus;
    std::optional<WorkRequestBoardStatus> toBoardStatus;
    // The ticket status before and after, as WorkRequestStatus wire texts.
    std::optional<QString> from;
    std::optional<QString> to;
    QDateTime createdAt;

    bool operator==(const RecordStatusChange&) const = default;
};
