/*
 * Completes at once with true, so awaiting it never suspends the caller.
 */
#include "utils/common/camera_permission_util.h"

QCoro::Task<bool> CameraPermissionUtil::ensureGranted() {
    co_return true;
}
