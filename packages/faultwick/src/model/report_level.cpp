/*
 * Converts levels to their wire names and back. The switch in reportLevelWireName is the one place
 * the names are spelled; log text and parsing both go through it.
 */
#include "model/report_level.h"

#include <array>

namespace faultwick {

namespace {

// The candidates reportLevelFromWire tries. A level left out here could still be written but not
// read back.
constexpr std::array kLevels{ReportLevel::Fatal, ReportLevel::Error, ReportLevel::Warning,
                             ReportLevel::Info, ReportLevel::Debug};

} // namespace

QString reportLevelWireName(ReportLevel level) {
    switch (level) {
    case ReportLevel::Fatal:
        return QStringLiteral("fatal");
    case ReportLevel::Error:
        return QStringLiteral("error");
    case ReportLevel::Warning:
        return QStringLiteral("warning");
    case ReportLevel::Info:
        return QStringLiteral("info");
    case ReportLevel::Debug:
        return QStringLiteral("debug");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it is then written
    // as an error.
    return QStringLiteral("error");
}

QString reportLevelText(ReportLevel level) {
    return QStringLiteral("ReportLevel.") + reportLevelWireName(level);
}

std::optional<ReportLevel> reportLevelFromWire(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    for (ReportLevel level : kLevels) {
        if (reportLevelWireName(level) == *text) {
            return level;
        }
    }
    return std::nullopt;
}

} // namespace faultwick
