#pragma once

#include "features/request_ticket/domain/entities/work_request_candidate.h"

#include <QList>
#include <QMap>

#include <optional>

// What the server lets the signed-in user do on a ticket. The default is the empty panel:
// nothing allowed, nobody offered.
struct WorkRequestPanel {
    std::optional<int> currentStepNo;
    bool isDirect = false;
    bool canChangeStatus = false;
    QList<WorkRequestCandidate> assignees;
    QList<WorkRequestCandidate> candidates;
    QList<WorkRequestCandidate> taskAssignees;
    bool isStranded = false;
    bool isMyTurn = false;
    bool isRequester = false;
    bool canCreateTask = false;
    int openTaskCount = 0;
    // The people who may act on each step, by step number.
    QMap<int, QList<WorkRequestCandidate>> stepCandidates;

    bool operator==(const WorkRequestPanel&) const = default;
};
