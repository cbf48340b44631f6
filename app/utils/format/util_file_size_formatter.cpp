/*
 * Turns a byte count into a short text by picking a 1024-based unit and dividing once, so 1536
 * gives "1.5 KB" and 1023 stays "1023 B".
 */
#include "utils/format/util_file_size_formatter.h"

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
constexpr qint64 kGiB = 1024 * kMiB;

QString oneDecimal(qint64 bytes, qint64 unit, const char* suffix) {
    return QString::number(double(bytes) / double(unit), 'f', 1) + QLatin1Char(' ') +
           QLatin1String(suffix);
}

} // namespace

QString UtilFileSizeFormatter::format(qint64 bytes) {
    if (bytes < 1) {
        return QStringLiteral("0 B");
    }
    if (bytes < kKiB) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    if (bytes < kMiB) {
        return oneDecimal(bytes, kKiB, "KB");
    }
    if (bytes >= kGiB) {
        return oneDecimal(bytes, kGiB, "GB");
    }
    return oneDecimal(bytes, kMiB, "MB");
}

// The filter runs before format(), whose "0 B" therefore can't come out here: 0 and -5 give
// nothing, 1 gives "1 B".
std::optional<QString> UtilFileSizeFormatter::formatOrNull(std::optional<qint64> bytes) {
    if (!bytes || *bytes <= 0) {
        return std::nullopt;
    }
    return format(*bytes);
}
