#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// A reply's "Content-Range": where a partial body starts and the complete length (none
// for "*").
struct DownloadContentRange {
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> total;

    // Nothing for an absent or malformed header.
    static std::optional<DownloadContentRange> parse(const QByteArray& header);
};
