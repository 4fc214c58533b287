// Fuzz target of the block process: a record as a host, a bank file or a
// paste may hand it over, blocks of any size, input samples of any value.
// Whatever the record holds, a finite input gives a finite output; the record
// is kept as it came; and a sane record afterwards plays finite sound.
//
// Input layout (every part may be cut short; what is missing is taken as 0):
//   byte 0      flags: bit 0 accumulating mode, bit 1 no right input,
//               bit 2 at 22050 Hz instead of 44100 Hz
//   byte 1      record: 0 = the next 584 bytes as they are; n > 0 = factory
//               preset 1 + (n - 1) % 73 with the changes below
//   [584 bytes] the record itself, when byte 1 is 0
//   byte        number of field changes (low 4 bits), then per change: a
//               field byte (0..68 left, 69..137 right, others both channels at
//               the field % 69) and a little-endian float
//   byte        number of blocks (1 + low 3 bits), then one size byte each:
//               b < 192 gives b + 1 frames, b >= 192 gives (b - 191) x 64 + 192;
//               the blocks end at 4096 frames in all (it keeps runs quick)
//   the rest    input samples, little-endian floats, taken in turn for the
//               left and the right input and repeated to fill every block
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "instance/engine.h"
#include "bank/factory_bank.h"
#include "instance/block_protocol.h"
#include "engine/coefficients.h"
#include "instance/reverb_state.h"
#include "engine/output_guard.h"
#include "platform/memory.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    float Float() {
        uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

// One Engine per rate, kept from run to run; every run starts it from
// silence with the plate's coefficients in place.
Engine* EngineAt(int rateIndex) {
    static Engine* engines[2];
    Engine*& engine = engines[rateIndex];
    if (!engine) {
        engine = static_cast<Engine*>(ZeroAlloc(sizeof(Engine)));
        engine->halfRate = 22050.0f;
        LockInit(&engine->lock);
        PresetRecord plate;
        BuildFactoryRecord(FactoryEntry(1), &plate);
        engine->currentRecord = plate;
        if (!Configure(engine, rateIndex ? 22050.0f : 44100.0f, 2)) __builtin_trap();
    }
    return engine;
}

void StartFromSilence(Engine* engine) {
    SilenceChannel(&engine->channel[0]);
    SilenceChannel(&engine->channel[1]);
    LockEnter(&engine->lock);
    BuildFactoryRecord(FactoryEntry(1), &engine->currentRecord);
    UpdateCoefficients(engine);
    LockLeave(&engine->lock);
}

void ReadRecord(Reader* in, PresetRecord* record) {
    uint8_t base = in->Byte();
    if (base == 0) {
        unsigned char bytes[kPresetRecordSize] = {};
        for (unsigned char& b : bytes) b = in->Byte();
        std::memcpy(record, bytes, sizeof bytes);
        return;
    }
    BuildFactoryRecord(FactoryEntry(1 + (base - 1) % kFactoryPresetCount), record);
    int changes = in->Byte() & 15;
    for (int c = 0; c < changes; ++c) {
        int field = in->Byte();
        float value = in->Float();
        if (field < kChannelParamCount) {
            SetChannelParam(&record->left, field, value);
        } else if (field < 2 * kChannelParamCount) {
            SetChannelParam(&record->right, field - kChannelParamCount, value);
        } else {
            SetChannelParam(&record->left, field % kChannelParamCount, value);
            SetChannelParam(&record->right, field % kChannelParamCount, value);
        }
    }
}

bool AllFinite(const float* samples, size_t count) {
    for (size_t j = 0; j < count; ++j)
        if (!std::isfinite(samples[j])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const uint8_t flags = in.Byte();
    const bool accumulate = flags & 1;
    const bool mono = flags & 2;
    Engine* engine = EngineAt((flags >> 2) & 1);
    StartFromSilence(engine);

    PresetRecord record;
    ReadRecord(&in, &record);
    CopyInRecord(engine, &record);

    const size_t kMostFrames = 4096;
    int blocks = 1 + (in.Byte() & 7);
    std::vector<int> sizes;
    size_t total = 0;
    for (int b = 0; b < blocks; ++b) {
        uint8_t s = in.Byte();
        size_t frames = std::min<size_t>(s < 192 ? s + 1 : (s - 191) * 64 + 192, kMostFrames - total);
        if (frames == 0) continue;
        sizes.push_back(static_cast<int>(frames));
        total += frames;
    }
    std::vector<float> samples;
    while (in.at + 4 <= in.size) samples.push_back(in.Float());
    if (samples.empty()) samples.push_back(1.0f);
    std::vector<float> inL(total), inR(total);
    for (size_t j = 0; j < total; ++j) {
        inL[j] = samples[(2 * j) % samples.size()];
        inR[j] = samples[(2 * j + 1) % samples.size()];
    }
    const bool inputFinite = AllFinite(inL.data(), total) && (mono || AllFinite(inR.data(), total));

    std::vector<float> outL(total, 0.25f), outR(total, 0.25f);
    auto run = accumulate ? ProcessAccumulate : ProcessReplace;
    size_t done = 0;
    for (int n : sizes) {
        run(&engine, inL.data() + done, mono ? nullptr : inR.data() + done, outL.data() + done, outR.data() + done, n);
        done += static_cast<size_t>(n);
    }
    if (inputFinite && !(AllFinite(outL.data(), total) && AllFinite(outR.data(), total))) __builtin_trap();

    PresetRecord back;
    CopyOutRecord(engine, &back);
    if (std::memcmp(&back, &record, sizeof record) != 0) __builtin_trap();

    // A sane record after it plays finite sound.
    PresetRecord plate;
    BuildFactoryRecord(FactoryEntry(1), &plate);
    CopyInRecord(engine, &plate);
    float quietL[64], quietR[64], afterL[64], afterR[64];
    for (int j = 0; j < 64; ++j) {
        quietL[j] = 0.5f * std::sin(0.3f * static_cast<float>(j));
        quietR[j] = -quietL[j];
    }
    for (int b = 0; b < 2; ++b) {
        ProcessReplace(&engine, quietL, quietR, afterL, afterR, 64);
        if (!AllFinite(afterL, 64) || !AllFinite(afterR, 64)) __builtin_trap();
    }
    return 0;
}
