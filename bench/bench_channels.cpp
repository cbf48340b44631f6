/*
 * Measures how fast the standard message codec turns values into bytes and back, for two kinds of
 * payload. One is a mixed map with nested lists, the other a single block of 1 MiB. Each payload
 * is built, and for decoding also encoded, before the timed loop, so only the codec call is
 * measured.
 */
#include "framework/channels/standard_message_codec.h"

#include <benchmark/benchmark.h>

namespace {

// Shaped like a chat message payload crossing a channel: 50 keys, a nested
// list of attachments and some non-ASCII text.
EncodableValue typicalMap() {
    EncodableMap map;
    for (int i = 0; i < 50; ++i) {
        const QString key = QStringLiteral("field_%1").arg(i);
        // Gives each kind of value ten of the 50 keys. The ten attachment lists hold five maps
        // each, so 50 small maps are nested inside.
        switch (i % 5) {
        case 0:
            map.emplace(key, QString::fromUtf8("မင်္ဂလာပါ message body %1").arg(i));
            break;
        case 1:
            // This number is too large for 32 bits, so the value is made a 64-bit integer
            // explicitly.
            map.emplace(key, std::int64_t{1700000000000} + i);
            break;
        case 2:
            map.emplace(key, i * 0.5);
            break;
        case 3:
            map.emplace(key, i % 2 == 0);
            break;
        default: {
            EncodableList attachments;
            for (int j = 0; j < 5; ++j) {
                EncodableMap attachment;
                attachment.emplace("id", j);
                attachment.emplace("name", "photo.jpg");
                attachment.emplace("size", 1 << 20);
                attachments.push_back(std::move(attachment));
            }
            map.emplace(key, std::move(attachments));
        }
        }
    }
    return map;
}

void encodeTypicalMap(benchmark::State& state) {
    const EncodableValue value = typicalMap();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StandardMessageCodec::encode(value));
    }
}
BENCHMARK(encodeTypicalMap);

void decodeTypicalMap(benchmark::State& state) {
    const QByteArray encoded = StandardMessageCodec::encode(typicalMap());
    for (auto _ : state) {
        benchmark::DoNotOptimize(StandardMessageCodec::decode(encoded));
    }
    // Turns the result into bytes a second, based on the encoded size.
    state.SetBytesProcessed(state.iterations() * encoded.size());
}
BENCHMARK(decodeTypicalMap);

void encodeBytes1MiB(benchmark::State& state) {
    const EncodableValue value = QByteArray(1 << 20, '\x5a');
    for (auto _ : state) {
        benchmark::DoNotOptimize(StandardMessageCodec::encode(value));
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(encodeBytes1MiB);

void decodeBytes1MiB(benchmark::State& state) {
    const QByteArray encoded = StandardMessageCodec::encode(QByteArray(1 << 20, '\x5a'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(StandardMessageCodec::decode(encoded));
    }
    // Counts the payload alone; the few bytes the codec adds around it are left out.
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(decodeBytes1MiB);

} // namespace

BENCHMARK_MAIN();
