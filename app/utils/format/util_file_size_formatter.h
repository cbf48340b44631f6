#pragma once

#include <QString>

#include <optional>

// "0 B", "1023 B", "1.5 KB", "3.2 MB", "1.0 GB".
class UtilFileSizeFormatter {
public:
    static QString format(qint64 bytes);
    // Nothing for nothing and for sizes of 0 or less.
    static std::optional<QString> formatOrNull(std::optional<qint64> bytes);
};
