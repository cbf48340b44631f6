#pragma once

#include <QString>

#include <optional>

namespace faultwick {

// In this order; the wire form is the lower-case name.
enum class ReportLevel { Fatal, Error, Warning, Info, Debug };

// "fatal", "error", "warning", "info" or "debug".
QString reportLevelWireName(ReportLevel level);
// "ReportLevel." followed by the wire name, for log lines.
QString reportLevelText(ReportLevel level);
// The level whose wire name equals `text` exactly (case-sensitive); none otherwise.
std::optional<ReportLevel> reportLevelFromWire(const std::optional<QString>& text);

} // namespace faultwick
