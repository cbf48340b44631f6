#pragma once

#include <QCoroTask>

class CameraPermissionUtil {
public:
    // Always true here: the desktop build does not gate the camera, so callers
    // keep one code path without prompting.
    static QCoro::Task<bool> ensureGranted();
};
