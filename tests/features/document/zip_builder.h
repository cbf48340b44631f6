#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// One entry of an archive written by buildZip: its content is compressed as `method` says
// unless `raw` gives the stored bytes already; `declaredSize` and `crc` may lie.
struct ZipEntrySpec {
    QByteArray name;
    QByteArray data;
    int method = 8;
    std::optional<QByteArray> raw;
    std::optional<quint32> declaredSize;
    std::optional<quint32> crc;
};

// A ZIP archive in memory, as simple as the format allows (no data descriptors, no ZIP64).
QByteArray buildZip(const std::vector<ZipEntrySpec>& entries);

// Raw DEFLATE (no zlib header), as ZIP stores it.
QByteArray rawDeflate(const QByteArray& data);

// The raw DEFLATE form of `mebibytes` MiB of zeros, made from one compressed MiB repeated:
// a bomb of about a thousand to one without compressing a gigabyte.
QByteArray deflatedZeros(int mebibytes);
