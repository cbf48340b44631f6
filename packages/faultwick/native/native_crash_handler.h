#pragma once

/* The crash recorder: writes one crash file when the process dies of a fatal
 * signal or an uncaught exception. Everything it uses at crash time is static
 * storage and plain system calls, so it is safe inside a signal handler. */

#ifdef __cplusplus
extern "C" {
#endif

/* Names the folder of crash files (created with mode 0700; its parent must
 * exist) and the platform written into them; arms the fatal-signal handlers on
 * the first success. Returns 1 on success, 0 on failure. A later call only
 * moves the folder and the platform name. */
int fwq_crash_install(const char* directory, const char* platform);

/* Writes an exception record; any argument may be NULL. Does nothing before
 * the first successful install. */
void fwq_crash_write_nsexception(const char* name, const char* reason, const char* call_stack);

#ifdef __cplusplus
}
#endif
