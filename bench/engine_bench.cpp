// The headless engine: a whole 210-question game on the in-memory host, with
// no terminal, no renderer and a virtual clock. Terminal costs are measured
// by bench/run.py and bench/game_bytes.cpp.
#include <benchmark/benchmark.h>

#include "bench/scripted_game.h"

namespace {

constexpr int questions = 210;

void whole_game(benchmark::State& state)
{
    for (auto _ : state) {
        pc::MemoryHost host;
        mirquon::bench::ScriptedGame game(questions);
        try {
            mirquon::bench::play(host, host, game);
        } catch (const mirquon::bench::OffScript& off) {
            state.SkipWithError(("off script at: " + off.row).c_str());
            break;
        }
        benchmark::DoNotOptimize(host.video().cell(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * questions);
    state.counters["per_question"] = benchmark::Counter(
        questions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(whole_game)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
