/*
 * Describes one stack frame as a value that can be compared, hashed and written as JSON. Apart
 * from the in-app flag, every field is optional.
 */
#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace faultwick {

struct ReportStackFrame {
    std::optional<QString> absPath;
    std::optional<QString> filename;
    std::optional<QString> function;
    std::optional<QString> module;
    std::optional<int> lineno;
    std::optional<int> colno;
    bool inApp = false;
    // The frame's line as the stack-trace text had it.
    std::optional<QString> raw;

    bool operator==(const ReportStackFrame& other) const = default;

    QJsonObject toJson() const;
};

// Must stay consistent with operator==: frames that compare equal have to hash equally.
size_t qHash(const ReportStackFrame& frame, size_t seed = 0);

} // namespace faultwick
