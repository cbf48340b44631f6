#pragma once

#include <QtCore/qglobal.h>

// framework_state is a shared library used by App and the tests.
#if defined(FRAMEWORK_STATE_LIBRARY)
#define STATE_EXPORT Q_DECL_EXPORT
#else
#define STATE_EXPORT Q_DECL_IMPORT
#endif
