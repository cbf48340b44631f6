// Inflating a whole package at the limits: 20 MiB in, 100 MiB of parts out.
#include "features/document/data/parsers/ooxml_package.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

// package() writes this many parts and the benchmark reads the same number back by name, so both
// loops follow this constant.
constexpr int kParts = 100;
constexpr int kPartBytes = 1 << 20;

void put16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Low half first, and put16 appends the low byte first, so the value comes out little-endian on
// every host: 0x04034b50 becomes the bytes 50 4b 03 04.
void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

QByteArray rawDeflate(const QByteArray& data) {
    z_stream stream{};
    // Negative window bits give a bare deflate stream without the zlib header and checksum, which
    // is the form a zip entry holds.
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // One call is enough: all the input is there and the output has deflateBound's room. The
    // buffer is then cut to the bytes really written.
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A part of sheet-like rows with a share of noise, so the package packs about five to one.
QByteArray part(QRandomGenerator& random) {
    QByteArray bytes;
    bytes.reserve(kPartBytes);
    const QByteArray row("<row><c t=\"s\"><v>1</v></c><c><v>42</v></c></row>\n");
    // Each round adds 190 random bytes and fills up to the next multiple of 1,000 with row text,
    // so 19% is noise. Round 1,049 reaches 1,049,000 bytes, which the truncate cuts to 1,048,576.
    while (bytes.size() < kPartBytes) {
        for (int i = 0; i < 190; ++i) {
            bytes.append(char(random.bounded(256)));
        }
        while (bytes.size() % 1000 != 0) {
            bytes.append(row.at(bytes.size() % row.size()));
        }
    }
    bytes.truncate(kPartBytes);
    return bytes;
}

QByteArray package() {
    // The fixed seed makes the same package on every run, so timings can be compared.
    QRandomGenerator random(93);
    QByteArray out;
    QByteArray central;
    for (int i = 0; i < kParts; ++i) {
        const QByteArray name = "xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml";
        const QByteArray content = part(random);
        const QByteArray packed = rawDeflate(content);
        const quint32 crc = quint32(
            crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())));
        // Taken before the first pass of the loop below grows the output: it is where this part's
        // local header starts, and the central entry must point there.
        const quint32 offset = quint32(out.size());
        for (const bool isCentral : {false, true}) {
            QByteArray& to = isCentral ? central : out;
            put32(to, isCentral ? 0x02014b50 : 0x04034b50);
            if (isCentral) {
                put16(to, 20);
            }
            put16(to, 20);
            put16(to, 0);
            put16(to, 8);
            put16(to, 0);
            put16(to, 0x21);
            put32(to, crc);
            put32(to, quint32(packed.size()));
            put32(to, quint32(content.size()));
            put16(to, quint32(name.size()));
            put16(to, 0);
            if (isCentral) {
                put16(to, 0);
                put16(to, 0);
                put16(to, 0);
                put32(to, 0);
                put32(to, offset);
            }
            to.append(name);
            if (!isCentral) {
                to.append(packed);
            }
        }
    }
    // Read before the directory is appended, since the end record has to state where the directory
    // begins.
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, kParts);
    put16(out, kParts);
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

void BM_InflateWholePackage(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the slow packing then happens once, outside the timed loop.
    static const QByteArray bytes = package();
    if (bytes.size() > OoxmlPackage::maxInputBytes) {
        state.SkipWithError("the package is over the input cap");
        return;
    }
    for (auto _ : state) {
        OoxmlPackage opened = OoxmlPackage::open(bytes);
        qint64 total = 0;
        for (int i = 0; i < kParts; ++i) {
            // The names run from sheet1 to sheet100 as package() wrote them. Summing the sizes
            // makes every part count towards the result.
            total +=
                opened.partAsBytes(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1))->size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["packed_MiB"] = double(bytes.size()) / (1 << 20);
    state.counters["unpacked_MiB"] = double(kParts) * kPartBytes / (1 << 20);
}
BENCHMARK(BM_InflateWholePackage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
