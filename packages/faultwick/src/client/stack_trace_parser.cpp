/*
 * parse() walks the text of a stack trace from its last line to its first, matches each line with
 * parseLine(), and derives the module, the package path and the in-app flag from the object path
 * found there. A non-blank line that does not match still yields a frame, so its text reaches the
 * report. When there are only blank lines, rawOnly() builds the result instead. Nothing is carried
 * from one call to the next except the compiled pattern.
 */
#include "client/stack_trace_parser.h"

#include "client/demangle.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace faultwick {

namespace {

const QString kUnparsed = QStringLiteral("unparsed");

struct ParsedFrame {
    QString location;
    std::optional<QString> member;
    // False when location holds the kUnparsed marker instead of an object path.
    bool parsed = true;
};

// "<object>(<symbol>+<offset>) [<address>]", each of symbol and offset optional.
std::optional<ParsedFrame> parseLine(const QString& line) {
    // The first group is greedy and the second admits no parentheses, so the symbol comes from the
    // last pair: "/opt/a(b)/app(main+0x1d) [0x55]" gives "/opt/a(b)/app" and "main+0x1d".
    static const QRegularExpression kFrame(
        QStringLiteral(R"(^(.*)\(([^()\s]*)\)\s*\[0x[0-9a-fA-F]+\]$)"));
    const QRegularExpressionMatch match = kFrame.match(line.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString inside = match.captured(2);
    // The last plus separates the offset: "_Z3runv+0x1c" gives "_Z3runv", while "+0x1c" gives an
    // empty symbol and so no member. Without a plus the whole text is the symbol.
    const qsizetype plus = inside.lastIndexOf(QLatin1Char('+'));
    const QString symbol = plus >= 0 ? inside.left(plus) : inside;
    ParsedFrame frame;
    frame.location = match.captured(1);
    if (!symbol.isEmpty()) {
        frame.member = demangle(symbol.toUtf8().constData());
    }
    return frame;
}

bool startsWithAny(const QStringList& prefixes, const QString& packagePath, const QString& path) {
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString& prefix) {
        // An empty prefix matches every frame, even one without any path.
        return prefix.isEmpty() || packagePath.startsWith(prefix) || path.startsWith(prefix);
    });
}

} // namespace

ReportStackTrace StackTraceParser::parse(const QStringList& excludes, const QStringList& includes,
                                         const StackTrace& stackTrace) {
    const QString& text = stackTrace.text();
    QList<ReportStackFrame> frames;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Walked backwards because the report wants the outermost call first.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        QString line = *it;
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        ParsedFrame parsed =
            parseLine(line).value_or(ParsedFrame{kUnparsed, line.trimmed(), false});
        ReportStackFrame frame;
        const QString& path = parsed.location;
        // The marker of an unparsed line is not a path; without this check "unparsed" would be
        // reported as a module.
        const QString module = parsed.parsed ? moduleOf(path) : QString();
        const QString packagePath = module.isEmpty() ? path : QStringLiteral("package:") + module;
        frame.absPath = path;
        frame.filename = basename(path);
        frame.function = parsed.member;
        if (!module.isEmpty()) {
            frame.module = module;
        }
        frame.inApp = inApp(path, packagePath, excludes, includes, false);
        frame.raw = line;
        frames.append(std::move(frame));
    }
    if (frames.isEmpty()) {
        return rawOnly(text);
    }
    return ReportStackTrace{frames};
}

bool StackTraceParser::inApp(const QString& path, const QString& packagePath,
                             const QStringList& excludes, const QStringList& includes,
                             bool otherwise) {
    if (startsWithAny(excludes, packagePath, path)) {
        return false;
    }
    if (includes.isEmpty()) {
        return otherwise;
    }
    return startsWithAny(includes, packagePath, path);
}

QString StackTraceParser::moduleOf(const QString& objectPath) {
    QString name = basename(objectPath);
    const qsizetype so = name.indexOf(QLatin1String(".so"));
    // The suffix counts only at the end of the name or before a dot, so "data.sock" stays whole.
    // "libz.so.1" is cut to "libz" and then to "z"; "lib.so" stops at "lib", since removing the
    // prefix too would leave nothing.
    if (so > 0 && (so + 3 == name.size() || name.at(so + 3) == QLatin1Char('.'))) {
        name.truncate(so);
        if (name.startsWith(QLatin1String("lib")) && name.size() > 3) {
            name.remove(0, 3);
        }
    }
    return name;
}

QString StackTraceParser::basename(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Whitespace-only segments are kept as raw text and empty ones dropped, so an empty text gives a
// trace without frames.
ReportStackTrace StackTraceParser::rawOnly(const QString& text) {
    ReportStackTrace trace;
    const QStringList segments = text.split(QLatin1Char('\n'));
    for (auto it = segments.crbegin(); it != segments.crend(); ++it) {
        if (!it->isEmpty()) {
            ReportStackFrame frame;
            frame.raw = *it;
            trace.frames.append(frame);
        }
    }
    return trace;
}

} // namespace faultwick
