// Positioning under an index of 10,000,000 records: going to a fraction of the order (a scroll
// bar's thumb), going to a sequence number, and reading the fraction of the current record. Each
// iteration lands on a random place, so caches help no more than they would a user.
#include "engine/index/key.h"
#include "engine/index/order.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Records = 10'000'000;
constexpr std::size_t Probes = 1 << 16;

struct TData {
    engine::index::TOrder Order;
    std::vector<double> Fractions;
    std::vector<std::size_t> Positions;
    std::vector<std::pair<std::string, engine::index::TRecordId>> Current;
};

const TData& Data() {
    static const TData data = [] {
        TData d;
        std::mt19937_64 rng(42);
        engine::index::TOrderBuilder builder;
        builder.Reserve(Records, Records * 9);
        std::string key;
        for (std::size_t r = 1; r <= Records; ++r) {
            key.clear();
            engine::index::AppendKey(key, engine::TValue(double(rng() % 1'000'000'000)));
            builder.Add(key, r);
        }
        builder.Finish(d.Order);
        std::uniform_real_distribution<double> fraction(0.0, 1.0);
        for (std::size_t i = 0; i < Probes; ++i) {
            d.Fractions.push_back(fraction(rng));
            d.Positions.push_back(rng() % Records);
            engine::index::TOrderEntry e = d.Order.At(rng() % Records);
            d.Current.emplace_back(std::string(e.Key), e.Record);
        }
        return d;
    }();
    return data;
}

void BM_GoToFraction(benchmark::State& State) {
    const TData& d = Data();
    std::size_t i = 0;
    for (auto _ : State) {
        auto entry = d.Order.At(d.Order.PositionAtFraction(d.Fractions[i++ % Probes]));
        benchmark::DoNotOptimize(entry);
    }
}

void BM_GoToSequenceNumber(benchmark::State& State) {
    const TData& d = Data();
    std::size_t i = 0;
    for (auto _ : State) {
        auto it = d.Order.IteratorAt(d.Positions[i++ % Probes]);
        benchmark::DoNotOptimize(*it);
    }
}

void BM_FractionOfCurrentRecord(benchmark::State& State) {
    const TData& d = Data();
    std::size_t i = 0;
    for (auto _ : State) {
        const auto& [key, record] = d.Current[i++ % Probes];
        benchmark::DoNotOptimize(d.Order.Fraction(*d.Order.PositionOf(key, record)));
    }
}

BENCHMARK(BM_GoToFraction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoToSequenceNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FractionOfCurrentRecord)->Unit(benchmark::kMicrosecond);

} // namespace
