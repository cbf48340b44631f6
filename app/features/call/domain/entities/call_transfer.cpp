#include "features/call/domain/entities/call_transfer.h"

const CallTransfer CallTransfer::initial{};

CallTransfer CallTransfer::copyWith(const Changes& changes) const {
    CallTransfer next = *this;
    if (changes.stage) {
        next.stage = *changes.stage;
    }
    if (changes.mode) {
        next.mode = *changes.mode;
    }
    if (changes.target) {
        next.target = *changes.target;
    }
    if (changes.typedNumber) {
        next.typedNumber = *changes.typedNumber;
    }
    if (changes.transferId) {
        next.transferId = *changes.transferId;
    }
    if (changes.isBusy) {
        next.isBusy = *changes.isBusy;
    }
    if (changes.note) {
        next.note = *changes.note;
    }
    return next;
}
