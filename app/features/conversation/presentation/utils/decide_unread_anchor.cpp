/*
 * Settles through a chain of early returns, whose order matters, whether a page jumps to its
 * unread marker, and hands back what the next call needs.
 */
#include "features/conversation/presentation/utils/decide_unread_anchor.h"

UnreadAnchorDecision decideUnreadAnchor(const UnreadAnchorInputs& in) {
    const UnreadAnchorDecision keep{false, in.settled, in.anchoredLastSeen};
    if (in.hasScrollTarget) {
        return keep;
    }
    if (in.isFirst || in.previousWasEmpty) {
        return {false, in.settled || (!in.isEmpty && !in.isLoading), in.anchoredLastSeen};
    }
    if (!in.lastSeen || (in.arrivedAtTail && in.isAtBottom)) {
        return keep;
    }
    // An unchanged marker is not new even if never anchored: previous 5, current 5, anchored 3
    // gives false.
    const bool isNew = in.lastSeen != in.previousLastSeen && in.lastSeen != in.anchoredLastSeen;
    if (isNew) {
        if (!in.settled || in.isAtBottom) {
            return {true, true, in.lastSeen};
        }
        return keep;
    }
    return {false, in.settled || !in.isLoading, in.anchoredLastSeen};
}
