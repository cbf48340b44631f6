#pragma once

#include "client/stack_trace.h"
#include "model/report_stack_frame.h"
#include "model/report_stack_trace.h"

#include <QString>
#include <QStringList>

namespace faultwick {

// Turns a StackTrace into report frames, outermost call first. A line
//   <object path>(<mangled symbol>+<offset>) [<address>]
// becomes a frame with abs_path = the object path, filename = its last segment, module = the
// library's name ("libApp.so.1" -> "App", an executable's file name as it is), function = the
// demangled symbol (absent when the line has none) and raw = the line. Line and column are
// never known. Any other non-blank line becomes a frame whose location is "unparsed" and whose
// function is the whole line.
class StackTraceParser {
public:
    // `excludes` and `includes` are the options' inAppExcludes and inAppIncludes.
    static ReportStackTrace parse(const QStringList& excludes, const QStringList& includes,
                                  const StackTrace& stackTrace);

    // The in-app rule shared with the client: an exclude prefix of the package path
    // ("package:" and the module, or the path without a module) or of the path makes a frame
    // not in-app; otherwise an include prefix makes it in-app. Without a match of either the
    // answer is `otherwise`.
    static bool inApp(const QString& path, const QString& packagePath, const QStringList& excludes,
                      const QStringList& includes, bool otherwise);

    // The library name of an object path: "/usr/lib/libQt6Core.so.6" -> "Qt6Core".
    static QString moduleOf(const QString& objectPath);
    // The text after the last "/", or the whole text without one.
    static QString basename(const QString& path);

private:
    static ReportStackTrace rawOnly(const QString& text);
};

} // namespace faultwick
