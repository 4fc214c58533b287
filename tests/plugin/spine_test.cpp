// The plug-in as a host sees it: loaded from the built library, driven only
// through main, the dispatcher and the record's function pointers.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>
#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif
#include "engine/preset_record.h"
#include "host/plugin_host.h"
#if defined(_WIN32)
#include <windows.h>
#include "widgets/class_names.h"
#endif

namespace {

// These tests load the built plug-in once for the whole suite and drive it only through entry,
// Dispatch and the function pointers of the effect it returns. NewEffect lists each effect so that
// TearDown can close it; a test that closes one itself must bypass NewEffect or take the effect
// off the list. State is checked by comparing whole preset records, and sound by running Blocks
// through two or more effects and comparing samples exactly. The library stays loaded between
// tests, so an effect left open by one test would be seen by the next.
class SpineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(OpenPluginLibrary(DefaultPluginPath(), &library), 1) << DefaultPluginPath(); }
    static void TearDownTestSuite() { ClosePluginLibrary(&library); }

    // Set again before each test, because one test leaves the answer at 0 and entry would then
    // give no effect.
    void SetUp() override { hostVersionAnswer = 2400; }
    void TearDown() override {
        for (AEffect* effect : effects) Dispatch(effect, effClose);
    }

    // A null result goes back to the caller but not into the list, so TearDown has only real
    // effects to close.
    AEffect* NewEffect() {
        AEffect* effect = library.entry(TestHostCallback);
        if (effect) effects.push_back(effect);
        return effect;
    }

    // The effect answers with a pointer to the data, not with a filled buffer. Copying at once
    // gives each caller a snapshot, so a "before" record cannot change when the effect does.
    static PresetRecord Chunk(AEffect* effect) {
        void* data = nullptr;
        PresetRecord record;
        EXPECT_EQ(Dispatch(effect, effGetChunk, 0, 0, &data), kPresetRecordSize);
        std::memcpy(&record, data, sizeof record);
        return record;
    }

    static PluginLibrary library;
    // Kept in order of creation; TwoInstancesAreIndependent relies on that when it erases the
    // first entry.
    std::vector<AEffect*> effects;
};

PluginLibrary SpineTest::library;

// Gives the exact bit pattern, so a level that is off by its last bit fails. The copy through
// memcpy avoids reading a float through an integer pointer, which the language does not allow.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A few blocks of a decaying tone, so reverb, dry path and both channels all
// show up in the output.
std::vector<float> TestSignal(int frames, float frequency) {
    std::vector<float> signal(frames);
    // The remainder visits all 257 values from 0 to 256 before it repeats, and frequency only
    // scales the result. At 700, i = 0 gives 0.5 * -128/128 * 0.7 = -0.35, and i = 1 gives
    // remainder 209, so 0.5 * 81/128 * 0.7 = about 0.22. The peak is 0.35 at 700 and 0.65 at 1300.
    for (int i = 0; i < frames; ++i) signal[i] = 0.5f * static_cast<float>((i * 7919 % 257) - 128) / 128.0f * (frequency / 1000.0f);
    return signal;
}

TEST_F(SpineTest, HostWithoutVersionGetsNoEffect) {
    // The answer must be in place before entry is called, since the refusal shows as a null return
    // from entry itself.
    hostVersionAnswer = 0;
    EXPECT_EQ(library.entry(TestHostCallback), nullptr);
}

TEST_F(SpineTest, RecordCarriesTheDeclaredValues) {
    AEffect* effect = NewEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, 0x56737450);
    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(effect->numParams, 1);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
#if defined(_WIN32)
    // This differs from the value below in bit 0 only; Windows is also the only platform where
    // EditorRectangle expects a rectangle.
    EXPECT_EQ(effect->flags, 0x39);
#else
    EXPECT_EQ(effect->flags, 0x38);
#endif
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_EQ(effect->realQualities, 0);
    EXPECT_EQ(effect->offQualities, 0);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_EQ(effect->uniqueID, 0x54510004);
    EXPECT_EQ(effect->version, 1);
    EXPECT_NE(effect->process, nullptr);
    EXPECT_NE(effect->processReplacing, nullptr);
    EXPECT_EQ(Dispatch(effect, effIdentify), 0x4E764566);
}

TEST_F(SpineTest, FirstChunkIsTheFirstFactoryPreset) {
    AEffect* effect = NewEffect();
    PresetRecord record = Chunk(effect);
    EXPECT_STREQ(record.name, "R1 PLATE 1");
    // About 0.7079 as a number; the comparison by bits leaves no room for another rounding.
    EXPECT_EQ(Bits(record.left.dryLevel), 0x3F353BEFu);
    EXPECT_EQ(Bits(record.right.dryLevel), 0x3F353BEFu);
    EXPECT_EQ(record.left.preDelay, 0.036f);
    // The expected value is the rounded float sum of the two terms. A single literal for the total
    // could differ in the last bit.
    EXPECT_EQ(record.right.refDelay[0], 0.01333f + 0.0025f);
}

TEST_F(SpineTest, ChunkOfOtherSizeIsRefusedAndExactSizeRoundTrips) {
    AEffect* effect = NewEffect();
    PresetRecord before = Chunk(effect);
    PresetRecord changed = before;
    std::strcpy(changed.name, "Changed");
    // Changing reserved, mark and spare fields as well as the name makes the round trip prove that
    // the whole record is kept, byte for byte.
    changed.reserved[2] = 0x5A;
    changed.versionMark = 5;
    changed.left.spare[15] = 3.25f;
    // 583 and 585 miss the right size by one byte each way. With 1 << 30 the size reaches far
    // beyond the one record behind the pointer, so it has to be refused before anything is copied.
    for (intptr_t size : {583, 585, 0, -1, 1 << 30}) {
        // The answer is the same for a refused chunk and an accepted one, so only reading the
        // chunk back shows which it was.
        EXPECT_EQ(Dispatch(effect, effSetChunk, 0, size, &changed), kPresetRecordSize) << size;
        PresetRecord after = Chunk(effect);
        EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0) << size;
    }
    EXPECT_EQ(Dispatch(effect, effSetChunk, 0, kPresetRecordSize, nullptr), kPresetRecordSize);
    // Index 1 instead of 0 makes no difference: the record is taken, as the comparison below
    // shows.
    EXPECT_EQ(Dispatch(effect, effSetChunk, 1, kPresetRecordSize, &changed), kPresetRecordSize);
    PresetRecord after = Chunk(effect);
    EXPECT_EQ(std::memcmp(&after, &changed, sizeof changed), 0);
    EXPECT_EQ(Dispatch(effect, effGetChunk, 0, 0, nullptr), 0);  // nowhere to put it: no crash
}

TEST_F(SpineTest, ProgramNameAndProgramNumber) {
    AEffect* effect = NewEffect();
    char name[64];
    // With no zero byte in the buffer beforehand, the string comparison passes only if the effect
    // writes the terminator itself.
    std::memset(name, 'x', sizeof name);
    Dispatch(effect, effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "Program 1");
    char longName[] = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    Dispatch(effect, effSetProgramName, 0, 0, longName);
    Dispatch(effect, effGetProgramName, 0, 0, name);
    // The 30 characters are cut after "w", the 23rd letter, which with the terminator makes 24
    // bytes.
    EXPECT_STREQ(name, "abcdefghijklmnopqrstuvw");
    EXPECT_EQ(Dispatch(effect, effGetProgram), 0);
    // There is one program, so both 3 and -2 are out of range and the number stays 0.
    Dispatch(effect, effSetProgram, 0, 3);
    Dispatch(effect, effSetProgram, 0, -2);
    EXPECT_EQ(Dispatch(effect, effGetProgram), 0);
    // Neither call has a result to check; the test is that a null name is survived.
    Dispatch(effect, effSetProgramName, 0, 0, nullptr);
    Dispatch(effect, effGetProgramName, 0, 0, nullptr);
}

TEST_F(SpineTest, TheParameterDoesNothing) {
    AEffect* effect = NewEffect();
    PresetRecord before = Chunk(effect);
    effect->setParameter(effect, 0, 0.75f);
    // Indexes 12 here and -4 below lie outside the single declared parameter and must be ignored
    // just like index 0.
    effect->setParameter(effect, 12, 0.75f);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.0f);
    EXPECT_EQ(effect->getParameter(effect, -4), 0.0f);
    PresetRecord after = Chunk(effect);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
    for (int32_t opcode : {effGetParamLabel, effGetParamDisplay, effGetParamName}) {
        // Filled beforehand so that an empty string can only come from the effect writing one.
        char text[64] = "junk";
        Dispatch(effect, opcode, 0, 0, text);
        EXPECT_STREQ(text, "") << opcode;
    }
    EXPECT_EQ(Dispatch(effect, effGetVu), 0);
}

TEST_F(SpineTest, UnnamedOpcodesAnswerZeroAndNeverCrash) {
    AEffect* effect = NewEffect();
    // The sweep starts above the low opcodes because effClose is among them and would end the
    // effect in mid-test. The opcodes skipped below have answers of their own, checked in other
    // tests.
    for (int32_t opcode = 16; opcode < 80; ++opcode) {
        if (opcode == effEditIdle || opcode == effIdentify || opcode == effGetChunk || opcode == effSetChunk ||
            opcode == effGetVendorVersion)
            continue;
        EXPECT_EQ(Dispatch(effect, opcode, 0, 0, nullptr, 0.0f), 0) << opcode;  // the naming ones without a buffer too
    }
    for (int i = 0; i < 100; ++i) Dispatch(effect, effEditIdle);  // idle without an open editor
    EXPECT_EQ(Dispatch(effect, -7), 0);
    EXPECT_EQ(Dispatch(effect, 0x7fffffff), 0);
}

TEST_F(SpineTest, HostsGetOurNamesAndVersion) {
    AEffect* effect = NewEffect();
    const struct {
        int32_t opcode;
        const char* text;
    } cases[] = {
        {effGetEffectName, "Nimbo-V1"},
        {effGetVendorString, "Quarn Audio"},
        {effGetProductString, "Nimbo-V1 Stereo Reverb"},
    };
    for (const auto& c : cases) {
        char text[65];
        std::memset(text, '#', sizeof text);
        EXPECT_EQ(Dispatch(effect, c.opcode, 0, 0, text), 1) << c.opcode;
        EXPECT_STREQ(text, c.text) << c.opcode;
        // Strictly less, so that the text and its terminator fit in 32 bytes for the effect name
        // and 64 for the other two.
        EXPECT_LT(std::strlen(text), c.opcode == effGetEffectName ? 32u : 64u);
    }
    EXPECT_EQ(Dispatch(effect, effGetVendorVersion), 1000);
}

TEST_F(SpineTest, EditorRectangle) {
    AEffect* effect = NewEffect();
    ERect* rect = nullptr;
    intptr_t result = Dispatch(effect, effEditGetRect, 0, 0, &rect);
#if defined(_WIN32)
    ASSERT_EQ(result, 1);
    ASSERT_NE(rect, nullptr);
    // Width and height are taken as differences, so the test does not depend on where the
    // rectangle's origin lies.
    EXPECT_EQ(rect->right - rect->left, 549);
    EXPECT_EQ(rect->bottom - rect->top, 106);
#else
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Dispatch(effect, effEditOpen), 0);
#endif
    EXPECT_EQ(Dispatch(effect, effEditGetRect, 0, 0, nullptr), 0);
}

// Both inputs have the same shape at different levels, so swapped channels would show. The fill is
// what the outputs hold before the call: 7.0f reveals whether anything was written, and 0 gives
// the accumulating call a silent start.
struct Block {
    std::vector<float> inL, inR, outL, outR;
    explicit Block(int frames, float fill = 0.0f)
        : inL(TestSignal(frames, 700.0f)), inR(TestSignal(frames, 1300.0f)), outL(frames, fill), outR(frames, fill) {}
};

// The right buffers are passed separately so that a test can leave one out or let it share memory
// with the left. The frame count is free too, but a positive one must not exceed the block's
// length.
void RunBlock(AEffect* effect, Block& block, bool replacing, float* inR, float* outR, int frames) {
    float* inputs[2] = {block.inL.data(), inR};
    float* outputs[2] = {block.outL.data(), outR};
    (replacing ? effect->processReplacing : effect->process)(effect, inputs, outputs, frames);
}

void RunBlock(AEffect* effect, Block& block, bool replacing) {
    RunBlock(effect, block, replacing, block.inR.data(), block.outR.data(), static_cast<int>(block.inL.size()));
}

// The comparison is exact, which suits a fill value that must come back untouched. An empty vector
// counts as equal.
bool AllEqual(const std::vector<float>& values, float expected) {
    for (float v : values)
        if (v != expected) return false;
    return true;
}

TEST_F(SpineTest, LowSampleRateGatesProcessAndResume) {
    AEffect* effect = NewEffect();
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 8000.0f);
    Dispatch(effect, effMainsChanged, 0, 1);
    for (bool replacing : {false, true}) {
        Block block(256, 7.0f);
        RunBlock(effect, block, replacing);
        EXPECT_TRUE(AllEqual(block.outL, 7.0f));
        EXPECT_TRUE(AllEqual(block.outR, 7.0f));
    }
    // No resume follows this change, and the process call still writes nothing.
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 11000.0f);
    Block gated(64, 7.0f);
    RunBlock(effect, gated, true);
    EXPECT_TRUE(AllEqual(gated.outL, 7.0f));

    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effect, effMainsChanged, 0, 1);
    Block block(256, 7.0f);
    RunBlock(effect, block, true);
    EXPECT_FALSE(AllEqual(block.outL, 7.0f));
    EXPECT_FALSE(AllEqual(block.outR, 7.0f));
}

// A resume at 8000 Hz leaves the reverb's memory alone: back at the rate the
// lines were sized for, the tail goes on exactly as without the detour; a
// resume at that rate all but silences it.
TEST_F(SpineTest, ResumeAtALowRateKeepsTheReverbMemory) {
    // All three effects play the same first block, so they hold the same reverb memory when their
    // paths part.
    AEffect* detour = NewEffect();
    AEffect* reference = NewEffect();
    AEffect* resumed = NewEffect();
    Block detourBlock(2048), referenceBlock(2048), resumedBlock(2048);
    RunBlock(detour, detourBlock, true);
    RunBlock(reference, referenceBlock, true);
    RunBlock(resumed, resumedBlock, true);

    Dispatch(detour, effSetSampleRate, 0, 0, nullptr, 8000.0f);
    Dispatch(detour, effMainsChanged, 0, 0);
    Dispatch(detour, effMainsChanged, 0, 1);
    // The reference is never given a rate, so matching it sample for sample means going back to
    // the rate effects start with.
    Dispatch(detour, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(resumed, effMainsChanged, 0, 0);
    Dispatch(resumed, effMainsChanged, 0, 1);

    // With silent input, the second block holds only what the first one left in each effect.
    for (Block* block : {&detourBlock, &referenceBlock, &resumedBlock}) {
        std::fill(block->inL.begin(), block->inL.end(), 0.0f);
        std::fill(block->inR.begin(), block->inR.end(), 0.0f);
    }
    RunBlock(detour, detourBlock, true);
    RunBlock(reference, referenceBlock, true);
    RunBlock(resumed, resumedBlock, true);
    EXPECT_EQ(detourBlock.outL, referenceBlock.outL);
    EXPECT_EQ(detourBlock.outR, referenceBlock.outR);
    float tail = 0.0f, silenced = 0.0f;
    for (int j = 0; j < 2048; ++j) {
        tail = std::max(tail, std::fabs(referenceBlock.outL[j]));
        silenced = std::max(silenced, std::fabs(resumedBlock.outL[j]));
    }
    // What a resume leaves is the combs' loop-filter memory: far below the tail.
    EXPECT_GT(tail, 1e-3f);
    // The bound is relative: a tail peaking at 0.02 would allow at most 0.001 after the resume.
    // The check on the tail before it rules out comparing one silence with another.
    EXPECT_LT(silenced, tail / 20.0f);
}

TEST_F(SpineTest, AbsurdSampleRatesAndBlockSizesAreSurvived) {
    AEffect* effect = NewEffect();
    // 3e9 is beyond a signed 32-bit integer and 1e30 beyond a 64-bit one, and converting such a
    // float is undefined in C++, so the rate needs bounding first. Nothing is expected of the
    // samples; the test is that every rate is survived, with an ordinary one last.
    for (float rate : {-44100.0f, 0.0f, 1e30f, 3e9f, 4e6f, 11001.0f, 192000.0f, 44100.0f}) {
        Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
        Dispatch(effect, effMainsChanged, 0, 0);
        Dispatch(effect, effMainsChanged, 0, 1);
        Block block(64, 1.0f);
        RunBlock(effect, block, true);
        RunBlock(effect, block, false);
    }
    Dispatch(effect, effSetBlockSize, 0, -5);
    Dispatch(effect, effSetBlockSize, 0, 1 << 30);
}

TEST_F(SpineTest, SameBufferForBothOutputsRunsTheLeftChannelOnly) {
    AEffect* shared = NewEffect();
    AEffect* reference = NewEffect();
    Block sharedBlock(1024), referenceBlock(1024);
    // Accumulating: a right channel that ran into the same buffer would add to it.
    RunBlock(shared, sharedBlock, false, sharedBlock.inR.data(), sharedBlock.outL.data(), 1024);
    // The null right output gives the reference a left channel only, and both outputs start at
    // zero, so any right-channel sample added to the shared buffer would break the equality.
    RunBlock(reference, referenceBlock, false, referenceBlock.inR.data(), nullptr, 1024);
    EXPECT_EQ(sharedBlock.outL, referenceBlock.outL);
    EXPECT_FALSE(AllEqual(sharedBlock.outL, 0.0f));
}

TEST_F(SpineTest, MissingRightInputFeedsTheLeftInputToBothChannels) {
    AEffect* missing = NewEffect();
    AEffect* reference = NewEffect();
    Block missingBlock(1024), referenceBlock(1024);
    RunBlock(missing, missingBlock, true, nullptr, missingBlock.outR.data(), 1024);
    RunBlock(reference, referenceBlock, true, referenceBlock.inL.data(), referenceBlock.outR.data(), 1024);
    EXPECT_EQ(missingBlock.outL, referenceBlock.outL);
    EXPECT_EQ(missingBlock.outR, referenceBlock.outR);
    // The right output is checked for sound because that is the channel whose input was missing;
    // two silent outputs would be equal too.
    EXPECT_FALSE(AllEqual(missingBlock.outR, 0.0f));
}

TEST_F(SpineTest, NothingHappensWithoutFramesOrLeftBuffers) {
    AEffect* effect = NewEffect();
    Block block(64, 7.0f);
    for (bool replacing : {false, true}) {
        RunBlock(effect, block, replacing, block.inR.data(), block.outR.data(), 0);
        RunBlock(effect, block, replacing, block.inR.data(), block.outR.data(), -3);
        // The right buffers stay valid here, yet the right output must keep its fill as well: a
        // missing left buffer stops the whole call, not just one channel.
        float* noLeftInput[2] = {nullptr, block.inR.data()};
        float* outputs[2] = {block.outL.data(), block.outR.data()};
        (replacing ? effect->processReplacing : effect->process)(effect, noLeftInput, outputs, 64);
        float* inputs[2] = {block.inL.data(), block.inR.data()};
        float* noLeftOutput[2] = {nullptr, block.outR.data()};
        (replacing ? effect->processReplacing : effect->process)(effect, inputs, noLeftOutput, 64);
    }
    EXPECT_TRUE(AllEqual(block.outL, 7.0f));
    EXPECT_TRUE(AllEqual(block.outR, 7.0f));
}

#if defined(__i386__) || defined(__x86_64__)
// Whatever floating-point mode the host's thread is in, both process calls
// give it back as they found it: the vector unit's control and status
// register, and the x87 control word.
TEST_F(SpineTest, BothProcessCallsGiveTheHostItsFloatingPointModeBack) {
    AEffect* effect = NewEffect();
    ASSERT_NE(effect, nullptr);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effect, effMainsChanged, 0, 1);
    uint16_t threadX87;
    __asm__ volatile("fnstcw %0" : "=m"(threadX87));
    // The thread's own mode is saved so that it can be put back after every run, before any test
    // code does more work.
    const uint32_t threadCsr = _mm_getcsr();
    struct Mode {
        uint32_t csr;
        uint16_t x87;
    };
    // The first two modes keep the thread's x87 word and vary only the vector register; the last
    // two change both.
    const Mode modes[] = {{0x1f80, threadX87}, {0x9fc0, threadX87}, {0x7fa0, 0x0c7f}, {0x5f90, 0x047f}};
    Block block(256);
    for (const Mode& mode : modes)
        for (bool replacing : {true, false})
            for (int frames : {16, 256}) {
                __asm__ volatile("fldcw %0" : : "m"(mode.x87));
                _mm_setcsr(mode.csr);
                // Nothing but the block runs between setting the mode and reading it back, so a
                // difference can only come from the process call.
                RunBlock(effect, block, replacing, block.inR.data(), block.outR.data(), frames);
                const uint32_t csr = _mm_getcsr();
                uint16_t x87;
                __asm__ volatile("fnstcw %0" : "=m"(x87));
                // The thread gets its mode back before the expectations, so the test library never
                // runs with the altered rounding or exception settings.
                __asm__ volatile("fldcw %0" : : "m"(threadX87));
                _mm_setcsr(threadCsr);
                // The whole register is compared, including the status flags that arithmetic
                // raises, so restoring the control bits alone would not be enough.
                EXPECT_EQ(csr, mode.csr) << std::hex << mode.csr << (replacing ? " processReplacing" : " process");
                EXPECT_EQ(x87, mode.x87) << std::hex << mode.csr << (replacing ? " processReplacing" : " process");
            }
}
#endif

TEST_F(SpineTest, TwoInstancesAreIndependent) {
    AEffect* first = NewEffect();
    AEffect* second = NewEffect();
    ASSERT_NE(first, second);
    PresetRecord changed = Chunk(first);
    std::strcpy(changed.name, "Only the first");
    Dispatch(first, effSetChunk, 0, kPresetRecordSize, &changed);
    EXPECT_STREQ(Chunk(first).name, "Only the first");
    EXPECT_STREQ(Chunk(second).name, "R1 PLATE 1");
    EXPECT_EQ(Dispatch(first, effClose), 1);
    // The first effect is already closed; left in the list, it would be closed a second time by
    // TearDown.
    effects.erase(effects.begin());
    EXPECT_STREQ(Chunk(second).name, "R1 PLATE 1");
    // Made after another effect has been changed and closed, so a name carried over through shared
    // state would show here.
    AEffect* third = NewEffect();
    EXPECT_STREQ(Chunk(third).name, "R1 PLATE 1");
}

#if defined(_WIN32)
// The widget library lives from the first instance to the last: its control
// classes are there while any effect is.
TEST_F(SpineTest, SharedResourcesLastFromTheFirstInstanceToTheLast) {
    // Asks whether the control class is registered under the plug-in's own module, which is how
    // the test sees the widget library start and end from outside.
    auto widgetsRunning = [] {
        WNDCLASSA info;
        return GetClassInfoA(static_cast<HMODULE>(library.module), TQ2CTL_CLASS_I2P, &info) != 0;
    };
    // Holds only if every earlier test has closed its effects, as the library is shared by the
    // suite.
    ASSERT_FALSE(widgetsRunning());
    // Taken straight from entry because this test closes the effect itself.
    AEffect* first = library.entry(TestHostCallback);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(widgetsRunning());
    AEffect* second = library.entry(TestHostCallback);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Dispatch(first, effClose), 1);
    EXPECT_TRUE(widgetsRunning());
    EXPECT_EQ(Dispatch(second, effClose), 1);
    EXPECT_FALSE(widgetsRunning());
    // Shows that the resources can start again after a full end; TearDown closes this one.
    AEffect* third = NewEffect();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(widgetsRunning());
}

// Live GDI objects of the process (under Wine GetObjectType answers for
// every live handle value).
int GdiObjectCount() {
    int count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

// Hosts scan and build plug-ins on several threads: effects made and closed
// at once, the count of those alive passing through zero again and again,
// start the widget library and the editor's bitmaps once per stretch of
// effects alive and end them with its last, leaving nothing behind.
TEST_F(SpineTest, EffectsMadeAndClosedOnSeveralThreads) {
    auto widgetsRunning = [] {
        WNDCLASSA info;
        return GetClassInfoA(static_cast<HMODULE>(library.module), TQ2CTL_CLASS_I2P, &info) != 0;
    };
    // What the first start in the process makes once for good (the system's
    // own objects) is not counted.
    ASSERT_EQ(Dispatch(library.entry(TestHostCallback), effClose), 1);
    // Taken after one full start and end, with no effect alive, so the later count must match it
    // exactly.
    const int gdiBefore = GdiObjectCount();
    const int threads = 6, rounds = 10;
    std::atomic<int> ready{0}, made{0}, firstPreset{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t) {
        hosts.emplace_back([&, t] {
            // Each thread reports in and then waits for the other five, so the first creations
            // really overlap.
            ++ready;
            while (ready.load() < threads) std::this_thread::yield();
            for (int round = 0; round < rounds; ++round) {
                // NewEffect is not used here: its list has no lock, and the threads would append
                // to it at once.
                AEffect* effect = library.entry(TestHostCallback);
                // In each round two of the six threads hold a second effect: threads 0 and 3 in
                // round 0, threads 2 and 5 in round 1. It is closed after the first, so lifetimes
                // overlap differently from thread to thread.
                AEffect* second = (round + t) % 3 == 0 ? library.entry(TestHostCallback) : nullptr;
                if (effect) {
                    ++made;
                    if (std::strcmp(Chunk(effect).name, "R1 PLATE 1") == 0) ++firstPreset;
                    Dispatch(effect, effClose);
                }
                if (second) Dispatch(second, effClose);
            }
        });
    }
    // The threads use the counters by reference, and the checks below need every effect closed, so
    // all must have finished first.
    for (std::thread& host : hosts) host.join();
    // Only the first effect of each round is counted, which makes 6 * 10 = 60; the extra ones are
    // left out.
    EXPECT_EQ(made.load(), threads * rounds);
    EXPECT_EQ(firstPreset.load(), threads * rounds);
    EXPECT_FALSE(widgetsRunning());
    EXPECT_EQ(GdiObjectCount(), gdiBefore);
    // And a later effect starts them again.
    AEffect* later = NewEffect();
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(widgetsRunning());
}
#endif

}  // namespace
