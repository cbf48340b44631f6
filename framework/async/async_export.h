#pragma once

#include <QtCore/qglobal.h>

// framework_async is a shared library used by App, the host and the tests.
#if defined(FRAMEWORK_ASYNC_LIBRARY)
#define ASYNC_EXPORT Q_DECL_EXPORT
#else
#define ASYNC_EXPORT Q_DECL_IMPORT
#endif
