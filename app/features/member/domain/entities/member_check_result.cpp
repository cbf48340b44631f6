/*
 * Converts a socket check reply into the result that HTTP checks also use, normalising absent
 * values so that callers handle one form.
 */
#include "features/member/domain/entities/member_check_result.h"

#include "core/socket/check/socket_check_result.h"

MemberCheckResult MemberCheckResult::fromSocketCheck(const SocketCheckResult& check) {
    MemberCheckResult result;
    if (!check.latestUpdatedAtRaw.isEmpty()) {
        result.latestUpdatedAt = check.latestUpdatedAtRaw;
    }
    result.needToSync = check.needToSync.value_or(false);
    result.reset = check.reset;
    return result;
}
