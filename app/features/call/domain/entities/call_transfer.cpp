/*
 * Defines the starting transfer and derives changed copies, leaving the source object untouched.
 */
#include "features/call/domain/entities/call_transfer.h"

#include "utils/common/apply_change.h"

const CallTransfer CallTransfer::initial{};

CallTransfer CallTransfer::copyWith(const Changes& changes) const {
    CallTransfer next = *this;
    // Fields are applied independently: a change of stage alone leaves target, transferId and
    // isBusy as they were.
    applyChange(next.stage, changes.stage);
    applyChange(next.mode, changes.mode);
    applyChange(next.target, changes.target);
    applyChange(next.typedNumber, changes.typedNumber);
    applyChange(next.transferId, changes.transferId);
    applyChange(next.isBusy, changes.isBusy);
    applyChange(next.note, changes.note);
    return next;
}
