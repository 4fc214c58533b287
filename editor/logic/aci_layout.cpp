#include "editor/logic/aci_layout.h"
#include "engine/param_index.h"

namespace {

// After the style word come minimum, maximum, default and step, in seconds: 0 to 1 in steps of
// 0.001, starting at 0.075. The longest menu preset, 0.3030303, lies well inside this range.
const AciKnobKind kDelayKnob = {0x012000A0u, 0.0f, 1.0f, 0.075f, 0.001f};
// Shared by the feedback and the frequency-response knobs, so a changed limit or step affects
// both.
const AciKnobKind kCoefKnob = {0x011000A0u, -0.99f, 0.99f, 0.0f, 0.005f};

// The left side's controls in creation order, which is also the Tab order
// after the link toggle: the reflection display, REF 1 to REF 3 (delay,
// feedback, Freq. Resp. each), the echo toggle, the range buttons, the decay
// display and the decay knobs. Display slots: 0 left and 1 right reflections,
// 2 left and 3 right decay; a knob's slot is 3k + field for REF k+1 and the
// field for the decay comb.
constexpr AciControl kLeftSide[] = {
    {kAciReflectionDisplay, kAciGroupDisplays, 0, 1, 45, 10, kAciNoField, 0},
    {kAciDelayKnob, kAciGroupRefKnobs, 0, 0, 55, 120, RefDelayParam(0), 0},
    {kAciCoefKnob, kAciGroupRefKnobs, 0, 1, 55, 160, RefFeedbackParam(0), 1},
    {kAciCoefKnob, kAciGroupRefKnobs, 0, 2, 55, 200, RefFreqRespParam(0), 2},
    {kAciDelayKnob, kAciGroupRefKnobs, 0, 10, 105, 120, RefDelayParam(1), 3},
    {kAciCoefKnob, kAciGroupRefKnobs, 0, 11, 105, 160, RefFeedbackParam(1), 4},
    {kAciCoefKnob, kAciGroupRefKnobs, 0, 12, 105, 200, RefFreqRespParam(1), 5},
    {kAciDelayKnob, kAciGroupRefKnobs, 0, 20, 155, 120, RefDelayParam(2), 6},
    {kAciCoefKnob, kAciGroupRefKnobs, 0, 21, 155, 160, RefFeedbackParam(2), 7},
    {kAciCoefKnob, kAciGroupRefKnobs, 0, 22, 155, 200, RefFreqRespParam(2), 8},
    {kAciEchoToggle, kAciGroupEcho, 0, 1, 215, 115, kAciNoField, 0},
    {kAciRangeButton, kAciGroupRange, 0, 0, 215, 135, kAciNoField, 0},
    {kAciRangeButton, kAciGroupRange, 0, 1, 215, 155, kAciNoField, 1},
    {kAciRangeButton, kAciGroupRange, 0, 2, 215, 175, kAciNoField, 2},
    {kAciRangeButton, kAciGroupRange, 0, 3, 215, 195, kAciNoField, 3},
    {kAciRangeButton, kAciGroupRange, 0, 4, 215, 215, kAciNoField, 4},
    {kAciDecayDisplay, kAciGroupDisplays, 0, 1, 45, 245, kAciNoField, 2},
    {kAciDelayKnob, kAciGroupDecayKnobs, 0, 1, 55, 350, kParamDecayDelay, 0},
    {kAciCoefKnob, kAciGroupDecayKnobs, 0, 2, 105, 350, kParamDecayFeedback, 1},
    {kAciCoefKnob, kAciGroupDecayKnobs, 0, 3, 155, 350, kParamDecayFreqResp, 2},
};
constexpr int kSideCount = static_cast<int>(sizeof kLeftSide / sizeof kLeftSide[0]);
static_assert(1 + 2 * kSideCount == kAciControlCount, "the link toggle and two sides");

// The right side sits 260 pixels further right. The echo toggles tell their
// sides apart by id (1 left, 2 right); the displays and the echo toggles
// take the next slot.
constexpr int kRightSideOffset = 260;

constexpr AciControl RightOf(AciControl control) {
    control.side = 1;
    control.x += kRightSideOffset;
    if (control.group == kAciGroupEcho) control.id += 1;
    if (control.group == kAciGroupDisplays || control.group == kAciGroupEcho) control.slot += 1;
    return control;
}

// The link toggle, then the left side, then the right side.
struct AciTable {
    AciControl rows[kAciControlCount];
    constexpr AciTable() : rows{{kAciLinkToggle, kAciGroupLink, 0, 0, 5, 5, kAciNoField, 0}} {
        for (int i = 0; i < kSideCount; ++i) {
            rows[1 + i] = kLeftSide[i];
            rows[1 + kSideCount + i] = RightOf(kLeftSide[i]);
        }
    }
};
constexpr AciTable kTable;

}  // namespace

const AciControl (&kAciControls)[kAciControlCount] = kTable.rows;

// N/330 seconds for N metres, as written to eight digits.
const AciDelayPreset kAciDelayPresets[kAciDelayPresetCount] = {
    {"delay 10 meters", 0.03030303f}, {"delay 20 meters", 0.06060606f}, {"delay 50 meters", 0.15151516f},
    {"delay 75 meters", 0.22727273f}, {"delay 100 meters", 0.3030303f},
};

// Indexed by a range button's id, so the order must match the buttons: id 2 selects 36.
const float kAciRanges[kAciRangeCount] = {20.0f, 24.0f, 36.0f, 40.0f, 48.0f};

const AciControl* FindAciControl(int group, int side, int id) {
    for (const AciControl& control : kAciControls)
        if (control.group == group && control.side == side && control.id == id) return &control;
    return nullptr;
}

// Every kind except kAciDelayKnob gets the coefficient model, so it is meaningful for knob rows
// only. The reference is to a constant that lives as long as the program.
const AciKnobKind& AciKnobKindOf(int kind) { return kind == kAciDelayKnob ? kDelayKnob : kCoefKnob; }

int AciKnobRedrawsDisplay(const AciControl& knob) {
    // The half-open range test relies on the frequency-response parameters of the reflection combs
    // having consecutive indices, kRefCombCount of them; the decay comb's parameter is tested
    // separately.
    const bool freqResp = (knob.param >= kParamRefFreqResp && knob.param < kParamRefFreqResp + kRefCombCount) ||
                          knob.param == kParamDecayFreqResp;
    return freqResp ? 0 : 1;
}

RecordChange AciKnobChange(const AciControl& knob, int link, float value) {
    return FieldChange(link == 1 ? kBothChannels : ChannelOfSide(knob.side), knob.param, value);
}
