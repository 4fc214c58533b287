// The block process timed beside peer reverbs from Debian's LADSPA packages,
// in one run, stereo, 44100 Hz, "R1 PLATE 1" against each peer at its
// default settings, at several block sizes; after the usual table it prints
// the time per stereo frame of each and the ratio of the fastest peer's
// time to ours on each code path. Run it on one pinned core, for example
//   taskset -c 2 build/linux/bin/nimbo-peer-reverb-bench --benchmark_repetitions=5
// (the ratios use the fastest repetition of each case). The peers' library
// is the one found at configure time, or NIMBO_PEER_LIBRARY.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "bench/bench_records.h"
#include "bench/ladspa_peer.h"
#include "engine/block_path.h"
#include "instance/block_protocol.h"

namespace {

const int kBlocks[] = {16, 32, 64, 128, 512};
const char* const kPeerLabels[] = {"Plate", "PlateX2"};
const unsigned long kRate = 44100;

struct Buffers {
    std::vector<float> inL, inR, outL, outR;
    explicit Buffers(int frames) : inL(frames), inR(frames), outL(frames), outR(frames) {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
        for (int j = 0; j < frames; ++j) {
            inL[j] = sample(random);
            inR[j] = sample(random);
        }
    }
};

void Finish(benchmark::State& state, int frames) {
    state.SetItemsProcessed(state.iterations() * frames);
}

void TimeOurs(benchmark::State& state, int path, int frames) {
    if (!SelectBlockPath(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    Engine* engine = bench::NewBenchEngine(bench::PlateRecord(), static_cast<float>(kRate));
    Buffers b(frames);
    for (int warm = 0; warm < 64; ++warm)
        ProcessReplace(&engine, b.inL.data(), b.inR.data(), b.outL.data(), b.outR.data(), frames);
    for (auto _ : state) {
        ProcessReplace(&engine, b.inL.data(), b.inR.data(), b.outL.data(), b.outR.data(), frames);
        benchmark::ClobberMemory();
    }
    Finish(state, frames);
    bench::FreeBenchEngine(engine);
    SelectBlockPath(Avx2PathAvailable() ? kAvx2Path : kBaselinePath);
}

void TimePeer(benchmark::State& state, const char* library, const char* label, int frames) {
    bench::LadspaPeer peer;
    if (!bench::OpenLadspaPeer(library, label, kRate, &peer)) {
        state.SkipWithError("peer plug-in not found");
        return;
    }
    Buffers b(frames);
    bench::ConnectLadspaPeer(&peer, b.inL.data(), b.inR.data(), b.outL.data(), b.outR.data());
    for (int warm = 0; warm < 64; ++warm) bench::RunLadspaPeer(&peer, frames);
    for (auto _ : state) {
        bench::RunLadspaPeer(&peer, frames);
        benchmark::ClobberMemory();
    }
    Finish(state, frames);
    bench::CloseLadspaPeer(&peer);
}

// The fastest repetition of each case, in ns per stereo frame.
struct Fastest {
    std::map<std::string, double> ns;
    std::map<std::string, int> frames;  // of each case, by name
    void Add(const std::string& name, double perFrame) {
        auto it = ns.find(name);
        if (it == ns.end() || perFrame < it->second) ns[name] = perFrame;
    }
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(Fastest* fastest) : fastest_(fastest) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const std::string& name = run.run_name.function_name;
            auto f = fastest_->frames.find(name);
            if (f == fastest_->frames.end()) continue;
            fastest_->Add(name, run.real_accumulated_time * 1e9 / (static_cast<double>(run.iterations) * f->second));
        }
    }

  private:
    Fastest* fastest_;
};

std::string OursName(int path, int frames) {
    return std::string("nimbo/") + (path == kAvx2Path ? "avx2" : "baseline") + "/" + std::to_string(frames);
}
std::string PeerName(const char* label, int frames) { return std::string("peer/") + label + "/" + std::to_string(frames); }

void PrintRatios(const Fastest& fastest) {
    std::printf("\nns per stereo frame (fastest repetition) and the fastest peer's time over ours\n");
    std::printf("%6s %10s %10s %10s %-10s %9s %9s\n", "block", "baseline", "avx2", "peer", "(which)", "x baseline",
                "x avx2");
    for (int frames : kBlocks) {
        auto get = [&fastest](const std::string& name) {
            auto it = fastest.ns.find(name);
            return it == fastest.ns.end() ? -1.0 : it->second;
        };
        double peer = -1.0;
        const char* which = "-";
        for (const char* label : kPeerLabels) {
            double t = get(PeerName(label, frames));
            if (t > 0 && (peer < 0 || t < peer)) {
                peer = t;
                which = label;
            }
        }
        const double base = get(OursName(kBaselinePath, frames));
        const double avx2 = get(OursName(kAvx2Path, frames));
        if (base < 0 && avx2 < 0 && peer < 0) continue;  // (not run: --benchmark_filter)
        auto ratio = [peer](double ours) { return (peer > 0 && ours > 0) ? peer / ours : 0.0; };
        std::printf("%6d %10.2f %10.2f %10.2f %-10s %9.2f %9.2f\n", frames, base, avx2, peer, which, ratio(base),
                    ratio(avx2));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* library = std::getenv("NIMBO_PEER_LIBRARY");
    if (!library || !*library) library = NIMBO_PEER_LIBRARY;
    Fastest fastest;
    // Ours and the peers side by side at each block size, so that the cases
    // compared run close together in time.
    for (int frames : kBlocks) {
        for (int path : {int(kBaselinePath), int(kAvx2Path)}) {
            const std::string name = OursName(path, frames);
            fastest.frames[name] = frames;
            benchmark::RegisterBenchmark(name.c_str(), [path, frames](benchmark::State& s) { TimeOurs(s, path, frames); });
        }
        for (const char* label : kPeerLabels) {
            const std::string name = PeerName(label, frames);
            fastest.frames[name] = frames;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [library, label, frames](benchmark::State& s) { TimePeer(s, library, label, frames); });
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(&fastest);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(fastest);
    benchmark::Shutdown();
    return 0;
}
