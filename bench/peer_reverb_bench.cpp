// The block process timed beside peer reverbs that Debian ships, in one run:
// stereo, 48000 Hz, "R1 PLATE 1" against each peer at its default controls,
// on white noise at about -20 dBFS and on silence, at blocks of 16, 64 and
// 512 frames (--blocks=F,F,... for others). The peers:
//   - LV2 plug-ins through lilv: the URIs on the command line, or by default
//     "ACE Reverb" (urn:ardour:a-reverb, package ardour) and "MDA Ambience"
//     (package mda-lv2) where installed;
//   - caps "Plate" (LADSPA, package caps) where it was found at configure
//     time (or NIMBO_PEER_LIBRARY names the library).
// Ours runs three ways: the block process called directly on each code path
// (baseline, AVX2), and our LV2 bundle from the build folder through lilv
// like the LV2 peers (or the bundle NIMBO_LV2_BUNDLE names). Every subject
// gets one second of warm-up, then reads its input a block at a time from a
// loop of 8192 frames; an LV2 plug-in has a buffer of its own for every port.
// Every subject starts from the floating-point modes the program started with
// (a peer's library that changes them when loaded is reported and undone).
// After Google Benchmark's table it prints one table of ns per stereo frame
// (the fastest repetition of each case) with each row's time over ours on
// the same input. Run it on one pinned core, for example
//   taskset -c 14 build/linux/bin/nimbo-peer-reverb-bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "bench/bench_records.h"
#include "bench/bench_signal.h"
#include "bench/lv2_peer.h"
#include "engine/block_path.h"
#include "instance/block_protocol.h"
#include "lv2/uris.h"
#ifdef NIMBO_PEER_LIBRARY
#include "bench/ladspa_peer.h"
#endif
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

const int kRate = 48000;
const int kInputFrames = 8192;
const char* const kDefaultLv2Peers[] = {"urn:ardour:a-reverb", "http://drobilla.net/plugins/mda/Ambience"};
const char* const kInputs[] = {"noise", "silence"};

// The two inputs, each a loop of kInputFrames stereo frames.
struct InputLoops {
    std::vector<float> noiseL, noiseR, silence;
    InputLoops() : noiseL(kInputFrames), noiseR(kInputFrames), silence(kInputFrames, 0.0f) {
        bench::FillNoise(noiseL.data(), noiseR.data(), kInputFrames);
    }
};
const InputLoops& Inputs() {
    static const InputLoops loops;
    return loops;
}

// The floating-point environment the program started with: what a host that
// leaves the modes at their defaults gives its plug-ins. A library built with
// fast-math options sets flush-to-zero and denormals-are-zero for the whole
// process when it is loaded, which would hand those modes to every subject
// timed after it; so each subject is timed from this environment, and a
// change found when it starts (made by its loading) or when it ends (left
// by its processing) is reported once.
fenv_t g_hostEnvironment;
unsigned g_hostMode;
std::set<std::string> g_modeReports;

unsigned FpMode() {
#if defined(__SSE__)
    return _mm_getcsr() & ~0x3Fu;  // without the sticky exception flags
#else
    return 0;
#endif
}

void CheckFpMode(const std::string& subject, const char* when) {
    const unsigned mode = FpMode();
    if (mode == g_hostMode) return;
    if (g_modeReports.insert(subject + when).second)
        std::fprintf(stderr, "%s: the floating-point mode was 0x%04x %s (the host's: 0x%04x); restored\n",
                     subject.c_str(), mode, when, g_hostMode);
}

// Runs `step(inL, inR, outL, outR)` on blocks of `frames` frames from the
// host's floating-point environment: one second of warm-up, then the timed
// blocks.
template <typename Step>
void TimeBlocks(benchmark::State& state, const std::string& subject, int frames, bool silent,
                Step step) {
    CheckFpMode(subject, "after it was opened");
    std::fesetenv(&g_hostEnvironment);
    const InputLoops& in = Inputs();
    const float* loopL = silent ? in.silence.data() : in.noiseL.data();
    const float* loopR = silent ? in.silence.data() : in.noiseR.data();
    std::vector<float> outL(frames), outR(frames);
    int position = 0;
    auto next = [&]() {
        step(loopL + position, loopR + position, outL.data(), outR.data());
        position += frames;
        if (position + frames > kInputFrames) position = 0;
    };
    for (int done = 0; done < kRate; done += frames) next();
    for (auto _ : state) {
        next();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    CheckFpMode(subject, "after it ran");
    std::fesetenv(&g_hostEnvironment);
}

void TimeOurs(benchmark::State& state, const std::string& subject, int path, int frames, bool silent) {
    if (!SelectBlockPath(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    Engine* engine = bench::NewBenchEngine(bench::PlateRecord(), static_cast<float>(kRate));
    TimeBlocks(state, subject, frames, silent,
               [&engine, frames](const float* inL, const float* inR, float* outL, float* outR) {
                   ProcessReplace(&engine, inL, inR, outL, outR, frames);
               });
    bench::FreeBenchEngine(engine);
    SelectBlockPath(Avx2PathAvailable() ? kAvx2Path : kBaselinePath);
}

void TimeLv2(benchmark::State& state, const std::string& subject, bench::Lv2Hosting* hosting,
             const std::string& uri, int frames, bool silent) {
    bench::Lv2Peer peer;
    std::string why;
    if (!bench::OpenLv2Peer(hosting, uri.c_str(), kRate, frames, &peer, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    TimeBlocks(state, subject, frames, silent,
               [&peer, frames](const float* inL, const float* inR, float* outL, float* outR) {
                   bench::ConnectLv2Peer(&peer, inL, inR, outL, outR);
                   bench::RunLv2Peer(&peer, static_cast<uint32_t>(frames));
               });
    bench::CloseLv2Peer(&peer);
}

#ifdef NIMBO_PEER_LIBRARY
const char* const kCapsLabel = "Plate";

void TimeLadspa(benchmark::State& state, const std::string& subject, const char* library, int frames, bool silent) {
    bench::LadspaPeer peer;
    if (!bench::OpenLadspaPeer(library, kCapsLabel, kRate, &peer)) {
        state.SkipWithError("peer plug-in not found");
        return;
    }
    TimeBlocks(state, subject, frames, silent,
               [&peer, frames](const float* inL, const float* inR, float* outL, float* outR) {
                   bench::ConnectLadspaPeer(&peer, const_cast<float*>(inL), const_cast<float*>(inR), outL, outR);
                   bench::RunLadspaPeer(&peer, static_cast<unsigned long>(frames));
               });
    bench::CloseLadspaPeer(&peer);
}
#endif

// A row of the final table: what is timed and how it is named.
enum SubjectKind { kOursBaseline, kOursAvx2, kOursLv2, kLv2Peer, kLadspaPeer };
struct Subject {
    SubjectKind kind;
    std::string key;    // the first part of its benchmark names
    std::string label;  // in the final table
    std::string uri;    // of an LV2 plug-in
};

std::string CaseName(const Subject& subject, int input, int frames) {
    return subject.key + "/" + kInputs[input] + "/" + std::to_string(frames);
}

// The fastest repetition of each case, in ns per stereo frame.
struct Fastest {
    std::map<std::string, double> ns;
    std::map<std::string, int> frames;  // of each case, by name
    double Get(const std::string& name) const {
        auto it = ns.find(name);
        return it == ns.end() ? -1.0 : it->second;
    }
};

class FastestReporter : public benchmark::ConsoleReporter {
  public:
    explicit FastestReporter(Fastest* fastest) : fastest_(fastest) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const std::string& name = run.run_name.function_name;
            auto f = fastest_->frames.find(name);
            if (f == fastest_->frames.end()) continue;
            const double perFrame =
                run.real_accumulated_time * 1e9 / (static_cast<double>(run.iterations) * f->second);
            auto it = fastest_->ns.find(name);
            if (it == fastest_->ns.end() || perFrame < it->second) fastest_->ns[name] = perFrame;
        }
    }

  private:
    Fastest* fastest_;
};

void PrintTable(const Fastest& fastest, const std::vector<Subject>& subjects, const std::vector<int>& blocks) {
    const Subject& baseline = subjects[0];
    const Subject& avx2 = subjects[1];
    std::printf("\nns per stereo frame, %d Hz, fastest repetition; in brackets the time over ours on the same input"
                " (baseline / AVX2, the block process called directly)\n",
                kRate);
    std::printf("%-26s %-8s", "", "input");
    for (int frames : blocks) std::printf(" %21d", frames);
    std::printf("\n");
    for (int input = 0; input < 2; ++input) {
        for (const Subject& subject : subjects) {
            std::string cells;
            int any = 0;
            for (int frames : blocks) {
                const double t = fastest.Get(CaseName(subject, input, frames));
                const double b = fastest.Get(CaseName(baseline, input, frames));
                const double a = fastest.Get(CaseName(avx2, input, frames));
                char cell[64];
                if (t < 0) {
                    std::snprintf(cell, sizeof cell, " %21s", "-");
                } else {
                    std::snprintf(cell, sizeof cell, " %7.2f (%5.2f / %5.2f)", t, b > 0 ? t / b : 0.0,
                                  a > 0 ? t / a : 0.0);
                    any = 1;
                }
                cells += cell;
            }
            if (any) std::printf("%-26s %-8s%s\n", subject.label.c_str(), kInputs[input], cells.c_str());
        }
    }
    std::printf("ours on silence over ours on noise:");
    for (size_t s = 0; s < subjects.size(); ++s) {
        if (subjects[s].kind != kOursBaseline && subjects[s].kind != kOursAvx2 && subjects[s].kind != kOursLv2)
            continue;
        std::printf("%s %s", s ? ";" : "", subjects[s].label.c_str());
        for (int frames : blocks) {
            const double noise = fastest.Get(CaseName(subjects[s], 0, frames));
            const double silence = fastest.Get(CaseName(subjects[s], 1, frames));
            if (noise > 0 && silence > 0) std::printf(" %.2f", silence / noise);
            else std::printf(" -");
        }
    }
    std::printf("\n");
}

// --blocks=F,F,...: the block sizes (1 to 8192 frames).
int ParseBlocks(const char* text, std::vector<int>* blocks) {
    blocks->clear();
    while (*text) {
        char* end = nullptr;
        const long frames = std::strtol(text, &end, 10);
        if (end == text || frames < 1 || frames > kInputFrames || (*end && *end != ',')) return 0;
        blocks->push_back(static_cast<int>(frames));
        text = *end ? end + 1 : end;
    }
    return !blocks->empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::fegetenv(&g_hostEnvironment);
    g_hostMode = FpMode();
    // Our own arguments first (the URIs and --blocks); the rest are Google
    // Benchmark's.
    std::vector<std::string> peerUris;
    std::vector<int> blocks = {16, 64, 512};
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strncmp(argv[i], "--blocks=", 9)) {
            if (!ParseBlocks(argv[i] + 9, &blocks)) {
                std::fprintf(stderr, "nimbo-peer-reverb-bench: --blocks takes frame counts from 1 to %d, as 16,64\n",
                             kInputFrames);
                return 2;
            }
        } else if (argv[i][0] != '-') {
            peerUris.push_back(argv[i]);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    const bool defaultPeers = peerUris.empty();
    if (defaultPeers) peerUris.assign(std::begin(kDefaultLv2Peers), std::end(kDefaultLv2Peers));

    const char* bundle = std::getenv("NIMBO_LV2_BUNDLE");
    if (!bundle || !*bundle) bundle = NIMBO_LV2_BUNDLE;
    bench::Lv2Hosting hosting;
    OpenLv2Hosting(&hosting, bundle);

    std::vector<Subject> subjects = {{kOursBaseline, "ours-baseline", "Nimbo-V1, baseline", ""},
                                     {kOursAvx2, "ours-avx2", "Nimbo-V1, AVX2", ""}};
    if (!Lv2PluginName(&hosting, NIMBO_LV2_URI).empty()) {
        subjects.push_back({kOursLv2, "ours-lv2", "Nimbo-V1, LV2 (lilv)", NIMBO_LV2_URI});
    } else {
        std::fprintf(stderr, "nimbo-peer-reverb-bench: our LV2 bundle is not in %s\n", bundle);
    }
    for (const std::string& uri : peerUris) {
        const std::string name = Lv2PluginName(&hosting, uri.c_str());
        if (name.empty()) {
            std::fprintf(stderr, "nimbo-peer-reverb-bench: %s is not installed%s\n", uri.c_str(),
                         defaultPeers ? " (left out)" : "");
            continue;
        }
        subjects.push_back({kLv2Peer, "lv2-" + std::to_string(subjects.size()), name, uri});
    }
#ifdef NIMBO_PEER_LIBRARY
    const char* library = std::getenv("NIMBO_PEER_LIBRARY");
    if (!library || !*library) library = NIMBO_PEER_LIBRARY;
    subjects.push_back({kLadspaPeer, "caps-plate", std::string("caps \"") + kCapsLabel + "\" (LADSPA)", ""});
#endif

    // Every subject side by side at each block size and input, so that the
    // cases compared run close together in time.
    Fastest fastest;
    bench::Lv2Hosting* world = &hosting;
    for (int frames : blocks) {
        for (int input = 0; input < 2; ++input) {
            const bool silent = input == 1;
            for (const Subject& subject : subjects) {
                const std::string name = CaseName(subject, input, frames);
                fastest.frames[name] = frames;
                const std::string label = subject.label;
                if (subject.kind == kOursBaseline || subject.kind == kOursAvx2) {
                    const int path = subject.kind == kOursAvx2 ? kAvx2Path : kBaselinePath;
                    benchmark::RegisterBenchmark(name.c_str(), [label, path, frames, silent](benchmark::State& s) {
                        TimeOurs(s, label, path, frames, silent);
                    });
                } else if (subject.kind == kOursLv2 || subject.kind == kLv2Peer) {
                    const std::string uri = subject.uri;
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [label, world, uri, frames, silent](benchmark::State& s) {
                                                     TimeLv2(s, label, world, uri, frames, silent);
                                                 });
                }
#ifdef NIMBO_PEER_LIBRARY
                else {
                    benchmark::RegisterBenchmark(name.c_str(), [label, library, frames, silent](benchmark::State& s) {
                        TimeLadspa(s, label, library, frames, silent);
                    });
                }
#endif
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestReporter reporter(&fastest);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(fastest, subjects, blocks);
    benchmark::Shutdown();
    CloseLv2Hosting(&hosting);
    return 0;
}
