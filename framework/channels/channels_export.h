#pragma once

#include <QtCore/qglobal.h>

// The channels library is shared by the host, App and every plug-in, so its
// symbols stay visible even if a build turns default visibility off.
#if defined(FRAMEWORK_CHANNELS_LIBRARY)
#define CHANNELS_EXPORT Q_DECL_EXPORT
#else
#define CHANNELS_EXPORT Q_DECL_IMPORT
#endif
