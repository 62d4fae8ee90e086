// AMF3 encoding and decoding of a synchronisation upload the size of a busy pupil's year.
#include <benchmark/benchmark.h>

#include "platform/net/AmfCodec.h"
#include "platform/net/AmfValue.h"

using platform::AmfCodec;
using platform::AmfPacket;
using platform::AmfValue;

namespace {

constexpr int kRows = 10000;

AmfValue syncPackage() {
    AmfValue sentences = AmfValue::array();
    for (int i = 0; i < kRows; ++i) {
        AmfValue row;
        row.insert("courseId", 500 + i / 20).insert("sentenceId", 90000 + i);
        row.insert("listen", i % 17).insert("record", i % 9).insert("score", (i * 37) % 101);
        // Times in seconds lie beyond 29 bits and go out as doubles.
        row.insert("createTime", 1700000000 + i * 60).insert("syncTime", i % 3 ? 1700000000 : 0);
        sentences.append(row);
    }
    AmfValue package;
    package.insert("courseLog", AmfValue::array()).insert("courseLogDay", AmfValue::array());
    package.insert("sentenceLog", sentences).insert("unitLog", AmfValue::array());
    AmfValue record;
    record.insert("memberId", 10001).insert("data", package).insert("applicationId", 32);
    record.insert("syncTime", 1700600000);
    return record;
}

void EncodeSyncPackage(benchmark::State& state) {
    const AmfValue record = syncPackage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        QByteArray packet = AmfCodec::encodePacket(AmfPacket::call("Orvane.synchronize_up", record));
        bytes = std::size_t(packet.size());
        benchmark::DoNotOptimize(packet.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["packet_bytes"] = double(bytes);
}
BENCHMARK(EncodeSyncPackage)->Unit(benchmark::kMillisecond);

void DecodeSyncPackage(benchmark::State& state) {
    const QByteArray packet = AmfCodec::encodePacket(AmfPacket::call("Orvane.synchronize_up", syncPackage()));
    for (auto _ : state) {
        auto decoded = AmfCodec::decodePacket(packet);
        if (!decoded.ok() || decoded.value.messages.front().body[0]["data"]["sentenceLog"].size() != kRows)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * packet.size()));
}
BENCHMARK(DecodeSyncPackage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
