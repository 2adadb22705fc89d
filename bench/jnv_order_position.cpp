// Order positions of the work-area engine on a table of 1,000,000 records under an order over a
// key expression: going to a fraction of the order (jn_OrderPosSet, a scroll bar's thumb), reading
// the current record's fraction (jn_OrderPosGet), and reading the record a move lands on. Each
// iteration lands on a random place, so caches help no more than they would a user. Goal: under
// 50 µs each way.
#include "bench/scratch_tables.h"
#include "plugins/jnv/jnv_api.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Records = 1'000'000;
constexpr std::size_t Probes = 1 << 16;

struct TData {
    bench::TScratch Scratch{"jnv_order_position"};
    std::vector<double> Fractions;
};

void Prepare(TData* d) {
    std::mt19937_64 rng(42);
    const std::string name = bench::MakeTable(
        d->Scratch, "orders.dbf",
        {bench::Column("CODE", engine::fldZSTRING, 10), bench::Column("AMOUNT", engine::fldFLOAT, 12, 2)},
        Records, [&rng](std::uint8_t* Record, const std::vector<engine::FLDDesc>& Fields, int) {
            engine::SetField(Fields[0], Record, engine::TValue(std::to_string(rng() % 100'000'000)));
            engine::SetField(Fields[1], Record, engine::TValue(double(rng() % 100'000) / 100));
        });
    if (jn_Use((d->Scratch.Path() + "/" + name).c_str(), "ORDERS", 0) < 1 ||
        !jn_IndexOn("BYCODE", "UPPER(CODE)+STR(AMOUNT,12,2)", 0))
        throw std::runtime_error(std::string("cannot open or order the table: ") + jn_LastError());
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (std::size_t i = 0; i < Probes; ++i) d->Fractions.push_back(fraction(rng));
    jn_OrderPosSet(0.5);
    if (jn_RecCount() != Records || jn_OrderPosGet() < 0.4999 || jn_OrderPosGet() > 0.5001 || jn_RecNo() < 1)
        throw std::runtime_error("the order does not place the records");
}

const TData& Data() {
    static TData data;
    static const bool Ready = (Prepare(&data), true);
    (void)Ready;
    return data;
}

void BM_OrderPosSet(benchmark::State& State) {
    const TData& d = Data();
    std::size_t i = 0;
    for (auto _ : State) jn_OrderPosSet(d.Fractions[i++ % Probes]);
}

// Each iteration moves to a new place first, so the get is timed on a record it has not seen;
// the get alone is this figure less BM_OrderPosSet's.
void BM_OrderPosSetThenGet(benchmark::State& State) {
    const TData& d = Data();
    std::size_t i = 0;
    for (auto _ : State) {
        jn_OrderPosSet(d.Fractions[i++ % Probes]);
        benchmark::DoNotOptimize(jn_OrderPosGet());
    }
}

// The set, then the record it landed on read as the grid reads it (its physical number).
void BM_OrderPosSetThenRecNo(benchmark::State& State) {
    const TData& d = Data();
    std::size_t i = 0;
    for (auto _ : State) {
        jn_OrderPosSet(d.Fractions[i++ % Probes]);
        benchmark::DoNotOptimize(jn_RecNo());
    }
}

BENCHMARK(BM_OrderPosSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderPosSetThenRecNo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderPosSetThenGet)->Unit(benchmark::kMicrosecond);

} // namespace
