/*
 * Writes ZIP archives byte by byte in memory, so that a test can make headers disagree with the
 * content. buildZip puts each entry's local header and bytes in one buffer and its central record
 * in a second, then joins the two and adds the end record. Both compressing functions drive
 * deflateInto, which expects a stream already initialised and leaves ending it to the caller.
 */
#include "zip_builder.h"

#include <QtEndian>

#include <zlib.h>

#include <stdexcept>

namespace {

// Low byte first, as ZIP requires: 0x1234 becomes 34 12. Bits above the lower sixteen are dropped.
void put16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Deflates `input` with `flush`, appending to `out`.
void deflateInto(z_stream& stream, const QByteArray& input, int flush, QByteArray& out) {
    // zlib's next_in may be a pointer to non-const, hence the cast; deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    char buffer[65536];
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int status = deflate(&stream, flush);
        // Z_BUF_ERROR is let through on purpose of the loop: when the output ended exactly at the
        // buffer's end, one more call finds nothing to do and reports it.
        if (status == Z_STREAM_ERROR) {
            throw std::runtime_error("deflate failed");
        }
        // Only the filled part is appended. A completely full buffer may mean more output is
        // pending, so the loop runs until some space is left over.
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0);
}

} // namespace

QByteArray rawDeflate(const QByteArray& data) {
    z_stream stream{};
    // Negative window bits make zlib leave out its own header and checksum.
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    deflateInto(stream, data, Z_FINISH, out);
    deflateEnd(&stream);
    return out;
}

QByteArray deflatedZeros(int mebibytes) {
    const QByteArray mebibyte(1 << 20, '\0');
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray first;
    // A full flush also ends on a byte boundary, which is what lets the pieces be joined by plain
    // appending.
    deflateInto(stream, mebibyte, Z_FULL_FLUSH, first);
    // After a full flush nothing refers back, so the same block may follow any number of
    // times; the second one is taken since it starts from an emptied window like the rest.
    QByteArray block;
    deflateInto(stream, mebibyte, Z_FULL_FLUSH, block);
    QByteArray tail;
    // With no input left, this yields just the closing of the stream, which must come once and
    // last.
    deflateInto(stream, QByteArray(), Z_FINISH, tail);
    deflateEnd(&stream);
    QByteArray out = first;
    out.reserve(first.size() + block.size() * (mebibytes - 1) + tail.size());
    // Counting starts at 1 because `first` is already one MiB: for 3 the result is first, block,
    // block, tail.
    for (int i = 1; i < mebibytes; ++i) {
        out.append(block);
    }
    out.append(tail);
    return out;
}

QByteArray buildZip(const std::vector<ZipEntrySpec>& entries) {
    QByteArray out;
    QByteArray central;
    for (const ZipEntrySpec& entry : entries) {
        // Raw bytes win over the method. Without them method 8 deflates, and any other number is
        // still written to the header while the data goes in uncompressed.
        const QByteArray stored =
            entry.raw ? *entry.raw : (entry.method == 8 ? rawDeflate(entry.data) : entry.data);
        // The checksum covers `data`, not the stored bytes. An entry given as `raw` needs matching
        // `data`, or its own crc and declaredSize, to be consistent.
        const quint32 crc =
            entry.crc ? *entry.crc
                      : quint32(crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()),
                                      uInt(entry.data.size())));
        const quint32 size = entry.declaredSize ? *entry.declaredSize : quint32(entry.data.size());
        // Taken before the local header is appended, so it points at that header; the central
        // record needs it.
        const quint32 offset = quint32(out.size());
        // Both records share these fields in this order, and the central one has extra fields in
        // between. One writer keeps the sizes and the checksum the same in both.
        auto header = [&](QByteArray& to, bool isCentral) {
            put32(to, isCentral ? 0x02014b50 : 0x04034b50);
            if (isCentral) {
                put16(to, 20); // made by
            }
            put16(to, 20); // needed
            put16(to, 0);  // flags
            put16(to, quint32(entry.method));
            put16(to, 0);    // time
            put16(to, 0x21); // 1980-01-01
            put32(to, crc);
            put32(to, quint32(stored.size()));
            put32(to, size);
            put16(to, quint32(entry.name.size()));
            put16(to, 0); // extra
            if (isCentral) {
                put16(to, 0); // comment
                put16(to, 0); // disk
                put16(to, 0); // internal attributes
                put32(to, 0); // external attributes
                put32(to, offset);
            }
            to.append(entry.name);
        };
        header(out, false);
        out.append(stored);
        header(central, true);
    }
    // Read before the directory is appended, while the buffer's size is still the directory's
    // start.
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count is written twice: entries on this disk, then entries in all.
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}
