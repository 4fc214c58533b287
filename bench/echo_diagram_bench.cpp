// The ACI displays' echo diagrams: one repaint's worth of lines for trains of
// a few echoes up to the longest a record can ask for (a feedback just below
// 1 over 48 dB, about 1e8 echoes), drawn into a painter that only counts.
#include <benchmark/benchmark.h>
#include <cmath>
#include "editor/logic/echo_diagram.h"

namespace {

struct Counter {
    long lines = 0;
};
void CountText(void*, int, int, const char*) {}
void CountLine(void* context, int, int, int, int) { ++static_cast<Counter*>(context)->lines; }

void AllEchoes(benchmark::State& state) {
    const float feedback = state.range(0) == 0 ? 0.95f : state.range(0) == 1 ? 0.9999f : std::nextafter(1.0f, 0.0f);
    const EchoComb combs[3] = {{0.1f, feedback}, {0.2f, -feedback}, {0.05f, feedback}};
    Counter counter;
    const EchoPainter painter = {&counter, CountText, CountLine, CountLine};
    for (auto _ : state) DrawEchoDiagram(kReflectionDisplay, combs, 48.0, 1, &painter);
    state.counters["lines per repaint"] =
        benchmark::Counter(static_cast<double>(counter.lines) / static_cast<double>(state.iterations()));
}
BENCHMARK(AllEchoes)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
