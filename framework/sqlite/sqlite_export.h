#pragma once

#include <QtCore/qglobal.h>

// framework_sqlite is a shared library used by App, packages and the tests.
#if defined(FRAMEWORK_SQLITE_LIBRARY)
#define SQLITE_WORKER_EXPORT Q_DECL_EXPORT
#else
#define SQLITE_WORKER_EXPORT Q_DECL_IMPORT
#endif
