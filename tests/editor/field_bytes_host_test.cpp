// The record's fields through the built plug-in, as a host and a user reach
// them: a chunk brings values no control gives (signalling and quiet NaNs,
// infinities, denormals, the largest finite numbers), then the preset arrows
// with every keep flag set, the compare button, the PGi panel's polarity
// switches and its linked level knob. The fields must keep their four bytes
// (the polarity switch changes the sign bit alone), and one table of expected
// bytes serves both DLLs, so the 32-bit and the 64-bit build give the host
// the same chunks.
#include <cstring>
#include <utility>
#include "tests/editor/editor_fixture.h"
#include "tests/editor/panel_test_support.h"

namespace editor_test {
namespace {

const ControlPlace kAciButton = {105, 76}, kPgiButton = {45, 76}, kCpiButton = {75, 76};
const char kAciTitle[] = "ACI (Algorithm Control Interface)";
const char kPgiTitle[] = "PGi (Pre-delay & Gain Interface)";
const char kCpiTitle[] = "CPi (Color Panel Interface)";
const ControlPlace kDry[2] = {{150, 15}, {150, 60}};
const ControlPlace kDryPolarity[2] = {{195, 5}, {195, 50}};
const ControlPlace kWetPolarity[2] = {{310, 5}, {310, 50}};

// A source value, the level the polarity switch stores when turned on and
// off, and whether the switch shows on for it (a number below zero).
struct SourceValue {
    const char* name;
    uint32_t bits;
    uint32_t switchedOn, switchedOff;
    bool shownOn;
};
const SourceValue kSources[] = {
    {"signalling NaN, seed 7's dry level", 0x7fb0b8fau, 0xffb0b8fau, 0x7fb0b8fau, false},
    {"signalling NaN, seed 11's pre-delay", 0x7f818ad7u, 0xff818ad7u, 0x7f818ad7u, false},
    {"signalling NaN, sign set", 0xff812345u, 0xff812345u, 0x7f812345u, false},
    {"quiet NaN", 0x7fc12345u, 0xffc12345u, 0x7fc12345u, false},
    {"plus infinity", 0x7f800000u, 0xff800000u, 0x7f800000u, false},
    {"minus infinity", 0xff800000u, 0xff800000u, 0x7f800000u, true},
    {"least denormal", 0x00000001u, 0x80000001u, 0x00000001u, false},
    {"largest negative denormal", 0x807fffffu, 0x807fffffu, 0x007fffffu, true},
    {"largest finite", 0x7f7fffffu, 0xff7fffffu, 0x7f7fffffu, false},
    {"most negative finite", 0xff7fffffu, 0xff7fffffu, 0x7f7fffffu, true},
};

// The fields the panels' keep flags hold, by index in ChannelParams, in both
// channels: pre-delay, the colour pair, REF 1-3 delay, feedback and
// frequency response, the decay comb's three, the dry and wet levels.
const int kKeptIndices[] = {0, 1, 2, 3, 4, 5, 13, 14, 15, 23, 24, 25, 33, 34, 35, 48, 49};

uint32_t FieldAt(const PresetRecord& record, int right, int index) {
    uint32_t bits;
    std::memcpy(&bits, reinterpret_cast<const char*>(right ? &record.right : &record.left) + 4 * index, sizeof bits);
    return bits;
}

void PutField(PresetRecord* record, int right, int index, uint32_t bits) {
    std::memcpy(reinterpret_cast<char*>(right ? &record->right : &record->left) + 4 * index, &bits, sizeof bits);
}

class FieldBytesTest : public EditorTest {
protected:
    HWND OpenPanel(ControlPlace button, const char* title) {
        Click(ControlAt(main, button));
        return FindPanel(host, title);
    }
    void Open(AEffect* effect) {
        host = NewHostWindow();
        main = OpenEditor(effect, host);
    }
    HWND host = nullptr;
    HWND main = nullptr;
};

// Every keep flag set through the three panels' "Keep All Parameters": the
// next- and previous-preset arrows carry every kept field's bytes, and the
// compare button swaps whole records byte for byte.
TEST_F(FieldBytesTest, PresetArrowsAndCompareCarryEveryKeptFieldsBytes) {
    AEffect* effect = NewEffect();
    Open(effect);
    ASSERT_NE(main, nullptr);
    for (auto panel : {std::make_pair(kAciButton, kAciTitle), std::make_pair(kPgiButton, kPgiTitle),
                       std::make_pair(kCpiButton, kCpiTitle)}) {
        HWND window = OpenPanel(panel.first, panel.second);
        ASSERT_NE(window, nullptr) << panel.second;
        SendMessageA(window, WM_COMMAND, 100, 0);  // "Keep All Parameters"
    }
    Click(ControlAt(main, kNextPreset));  // away from preset 1, so both arrows step
    for (const SourceValue& source : kSources) {
        SCOPED_TRACE(source.name);
        PresetRecord record = Chunk(effect);
        for (int right = 0; right < 2; ++right)
            for (int index : kKeptIndices) PutField(&record, right, index, source.bits);
        SetChunk(effect, record);
        for (ControlPlace arrow : {kNextPreset, kPreviousPreset}) {
            const PresetRecord before = Chunk(effect);
            Click(ControlAt(main, arrow));
            const PresetRecord after = Chunk(effect);
            EXPECT_NE(std::memcmp(after.name, before.name, sizeof after.name), 0) << "the arrow stepped";
            for (int right = 0; right < 2; ++right)
                for (int index : kKeptIndices)
                    EXPECT_EQ(FieldAt(after, right, index), source.bits) << (right ? "right " : "left ") << index;
        }

        // Every field of both channels holds the value; compare shows the
        // preset as selected, and again the record as it was.
        const PresetRecord selected = Chunk(effect);
        PresetRecord everywhere = selected;
        for (int right = 0; right < 2; ++right)
            for (int index = 0; index < kChannelParamCount; ++index) PutField(&everywhere, right, index, source.bits);
        SetChunk(effect, everywhere);
        Click(ControlAt(main, kCompare));
        EXPECT_TRUE(SameBytes(Chunk(effect), selected));
        Click(ControlAt(main, kCompare));
        EXPECT_TRUE(SameBytes(Chunk(effect), everywhere));
    }
}

// The polarity switches change the sign bit alone, on and off, and show on
// only for a number below zero; with the link on, a level knob writes the
// other channel with the sign shown for it, never one taken from a NaN.
TEST_F(FieldBytesTest, PolaritySwitchesMoveOnlyTheSignBitAndTheLinkTakesNoSignFromANaN) {
    AEffect* effect = NewEffect();
    Open(effect);
    ASSERT_NE(main, nullptr);
    HWND panel = OpenPanel(kPgiButton, kPgiTitle);
    ASSERT_NE(panel, nullptr);
    const struct {
        const ControlPlace* toggles;
        int index;
    } levels[] = {{kDryPolarity, 48}, {kWetPolarity, 49}};
    for (const SourceValue& source : kSources) {
        SCOPED_TRACE(source.name);
        for (const auto& level : levels)
            for (int right = 0; right < 2; ++right) {
                SCOPED_TRACE(level.index * 10 + right);
                PresetRecord record = Chunk(effect);
                PutField(&record, right, level.index, source.bits);
                SetChunk(effect, record);
                HWND toggle = ControlAt(panel, level.toggles[right]);
                EXPECT_EQ(ControlValue(toggle), source.shownOn ? 1.0f : 0.0f);
                Click(toggle);
                PresetRecord expected = record;
                PutField(&expected, right, level.index, source.shownOn ? source.switchedOff : source.switchedOn);
                EXPECT_TRUE(SameBytes(Chunk(effect), expected)) << std::hex << FieldAt(Chunk(effect), right, level.index);
                Click(toggle);
                PutField(&expected, right, level.index, source.shownOn ? source.switchedOn : source.switchedOff);
                EXPECT_TRUE(SameBytes(Chunk(effect), expected)) << std::hex << FieldAt(Chunk(effect), right, level.index);
            }

        // Link on (as the panel opens): the right dry level holds the value,
        // the left dry knob is turned up from 0.5.
        PresetRecord record = Chunk(effect);
        record.left.dryLevel = 0.5f;
        PutField(&record, 1, 48, source.bits);
        SetChunk(effect, record);
        SendMessageA(ControlAt(panel, kDry[0]), WM_KEYDOWN, VK_UP, 1);
        const PresetRecord after = Chunk(effect);
        const uint32_t magnitude = Bits(after.left.dryLevel);
        EXPECT_EQ(magnitude >> 31, 0u);
        EXPECT_EQ(FieldAt(after, 1, 48), source.shownOn ? magnitude | 0x80000000u : magnitude);
    }
}

}  // namespace
}  // namespace editor_test
