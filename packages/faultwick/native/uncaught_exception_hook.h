#pragma once

// Records an uncaught C++ exception (the runtime's terminate path) through the
// crash recorder, then hands over to the terminate handler that was in force
// before. Installing again replaces the saved handler, so call it once.
void fwqInstallUncaughtExceptionHandler();
