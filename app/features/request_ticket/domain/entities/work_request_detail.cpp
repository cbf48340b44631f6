/*
 * Combines the ticket, its panel and its approval steps to tell what the user may do. canAccept()
 * and canDecide() are never both true, since they need opposite answers from isSupport().
 */
#include "features/request_ticket/domain/entities/work_request_detail.h"

#include <algorithm>

bool WorkRequestDetail::canAccept() const {
    return panel.isMyTurn && request.status == WorkRequestStatus::inReview && request.isSupport();
}

bool WorkRequestDetail::canDecide() const {
    return panel.isMyTurn && !request.isSupport();
}

bool WorkRequestDetail::canEdit() const {
    // One decided step is enough to end editing, whatever its verb.
    const bool decided =
        std::any_of(approvals.cbegin(), approvals.cend(),
                    [](const WorkRequestApproval& step) { return step.verb.has_value(); });
    return panel.isRequester && !request.movementStartedAt && !decided;
}

std::optional<WorkRequestApproval> WorkRequestDetail::currentApproval() const {
    if (!panel.currentStepNo) {
        return std::nullopt;
    }
    for (const WorkRequestApproval& step : approvals) {
        // The first match wins if step numbers repeat.
        if (step.stepNo == *panel.currentStepNo) {
            return step;
        }
    }
    return std::nullopt;
}

RequestTicketAnswer WorkRequestDetail::answerFor(const QString& key) const {
    // The lookup gives a default answer for an unknown key and does not insert it.
    return answers.value(key);
}
