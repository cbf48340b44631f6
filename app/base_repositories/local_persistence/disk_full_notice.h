#pragma once

#include <exception>

// A write the database refused because the disk is full. The first one of a run tells the
// user; later ones only log, so a cache that keeps failing does not repeat the notice.
class DiskFullNotice {
public:
    // True when `error` is SQLite's "database or disk is full".
    static bool isDiskFull(const std::exception_ptr& error);
    // Shows the notice for a full disk, once per run; true when `error` is one.
    static bool report(const std::exception_ptr& error);
    // The next full disk is told again (a new run, as far as the notice knows).
    static void rearm();
};
