/*
 * Translates between what the host's control ports hold and what the fields of a preset record
 * hold, with a constant table as the guide. A port's kind selects its unit, range and conversion,
 * while its side and control select the channel and the field. Showing runs from a field through
 * ShowField into the port's unit, and storing runs back through StoreOfPort, which tries the
 * knob's menu entries before it converts. Both directions share the same conversion helpers, and
 * the exact comparisons with menu entries rest on that. The one thing built at run time is the
 * range table, filled on first use and only read afterwards.
 */
#include "lv2/ports.h"
#include <cmath>
#include <initializer_list>
#include "bank/factory_bank.h"
#include "editor/logic/aci_layout.h"
#include "editor/logic/cpi_pads.h"
#include "editor/logic/pgi_layout.h"
#include "editor/logic/pgi_rules.h"
#include "engine/param_index.h"

// Functions here index this table by port number, so a row's place must equal its first column.
// The reflection controls run in threes: port 16 holds kControlRefDelay + 4, which is the second
// reflection (4 / 3 = 1) and its feedback (4 % 3 = 1).
const PortInfo kPorts[kPortCount] = {
    {0, kKindAudioIn, kNoSide, -1, "in_l", "In L"},
    {1, kKindAudioIn, kNoSide, -1, "in_r", "In R"},
    {2, kKindAudioOut, kNoSide, -1, "out_l", "Out L"},
    {3, kKindAudioOut, kNoSide, -1, "out_r", "Out R"},
    {4, kKindPreset, kNoSide, -1, "preset", "Preset"},
    {5, kKindDryLevel, kLeftSide, kControlDry, "dry", "Dry Level (L)"},
    {6, kKindWetLevel, kLeftSide, kControlWet, "wet", "Wet Level (L)"},
    {7, kKindPreDelay, kLeftSide, kControlPreDelay, "pre_delay", "Pre-Delay (L)"},
    {8, kKindEnabled, kNoSide, -1, "enabled", "Enabled"},
    {9, kKindLink, kNoSide, -1, "link", "Link"},
    {10, kKindColorDelay, kLeftSide, kControlColorDelay, "color_delay", "Color Delay (L)"},
    {11, kKindColorCoef, kLeftSide, kControlColorFeedback, "color_feedback", "Color Feedback (L)"},
    {12, kKindDelay, kLeftSide, kControlRefDelay + 0, "ref1_delay", "REF 1 Delay (L)"},
    {13, kKindCoef, kLeftSide, kControlRefDelay + 1, "ref1_feedback", "REF 1 Feedback (L)"},
    {14, kKindCoef, kLeftSide, kControlRefDelay + 2, "ref1_freq_resp", "REF 1 Freq. Resp. (L)"},
    {15, kKindDelay, kLeftSide, kControlRefDelay + 3, "ref2_delay", "REF 2 Delay (L)"},
    {16, kKindCoef, kLeftSide, kControlRefDelay + 4, "ref2_feedback", "REF 2 Feedback (L)"},
    {17, kKindCoef, kLeftSide, kControlRefDelay + 5, "ref2_freq_resp", "REF 2 Freq. Resp. (L)"},
    {18, kKindDelay, kLeftSide, kControlRefDelay + 6, "ref3_delay", "REF 3 Delay (L)"},
    {19, kKindCoef, kLeftSide, kControlRefDelay + 7, "ref3_feedback", "REF 3 Feedback (L)"},
    {20, kKindCoef, kLeftSide, kControlRefDelay + 8, "ref3_freq_resp", "REF 3 Freq. Resp. (L)"},
    {21, kKindDelay, kLeftSide, kControlDecayDelay, "decay_delay", "DECAY Delay (L)"},
    {22, kKindCoef, kLeftSide, kControlDecayFeedback, "decay_feedback", "DECAY Feedback (L)"},
    {23, kKindCoef, kLeftSide, kControlDecayFreqResp, "decay_freq_resp", "DECAY Freq. Resp. (L)"},
    {24, kKindPolarity, kLeftSide, kControlDryPolarity, "dry_polarity", "Dry Polarity (L)"},
    {25, kKindPolarity, kLeftSide, kControlWetPolarity, "wet_polarity", "Wet Polarity (L)"},
    {26, kKindPreDelay, kRightSide, kControlPreDelay, "pre_delay_r", "Pre-Delay (R)"},
    {27, kKindColorDelay, kRightSide, kControlColorDelay, "color_delay_r", "Color Delay (R)"},
    {28, kKindColorCoef, kRightSide, kControlColorFeedback, "color_feedback_r", "Color Feedback (R)"},
    {29, kKindDelay, kRightSide, kControlRefDelay + 0, "ref1_delay_r", "REF 1 Delay (R)"},
    {30, kKindCoef, kRightSide, kControlRefDelay + 1, "ref1_feedback_r", "REF 1 Feedback (R)"},
    {31, kKindCoef, kRightSide, kControlRefDelay + 2, "ref1_freq_resp_r", "REF 1 Freq. Resp. (R)"},
    {32, kKindDelay, kRightSide, kControlRefDelay + 3, "ref2_delay_r", "REF 2 Delay (R)"},
    {33, kKindCoef, kRightSide, kControlRefDelay + 4, "ref2_feedback_r", "REF 2 Feedback (R)"},
    {34, kKindCoef, kRightSide, kControlRefDelay + 5, "ref2_freq_resp_r", "REF 2 Freq. Resp. (R)"},
    {35, kKindDelay, kRightSide, kControlRefDelay + 6, "ref3_delay_r", "REF 3 Delay (R)"},
    {36, kKindCoef, kRightSide, kControlRefDelay + 7, "ref3_feedback_r", "REF 3 Feedback (R)"},
    {37, kKindCoef, kRightSide, kControlRefDelay + 8, "ref3_freq_resp_r", "REF 3 Freq. Resp. (R)"},
    {38, kKindDelay, kRightSide, kControlDecayDelay, "decay_delay_r", "DECAY Delay (R)"},
    {39, kKindCoef, kRightSide, kControlDecayFeedback, "decay_feedback_r", "DECAY Feedback (R)"},
    {40, kKindCoef, kRightSide, kControlDecayFreqResp, "decay_freq_resp_r", "DECAY Freq. Resp. (R)"},
    {41, kKindDryLevel, kRightSide, kControlDry, "dry_r", "Dry Level (R)"},
    {42, kKindPolarity, kRightSide, kControlDryPolarity, "dry_polarity_r", "Dry Polarity (R)"},
    {43, kKindWetLevel, kRightSide, kControlWet, "wet_r", "Wet Level (R)"},
    {44, kKindPolarity, kRightSide, kControlWetPolarity, "wet_polarity_r", "Wet Polarity (R)"},
};

namespace {

// The left group's ports by ChannelControl; the right group's are 26 + control.
const uint32_t kLeftPorts[kChannelControlCount] = {7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                   21, 22, 23, 5, 24, 6, 25};
// The sum works only while the right rows of kPorts stay in ChannelControl order: kControlDry is
// 15, and 26 + 15 = 41 is "dry_r". The left group needs its own list because its dry, wet and
// pre-delay ports sit apart at 5, 6 and 7.
const uint32_t kFirstRightPort = 26;

// A value that is not a number fails both comparisons and comes back unchanged, so callers deal
// with it before they clamp.
float Clamp(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// dB of a positive gain, in double so that every C library agrees.
double Decibels(float gain) { return 20.0 * std::log10(static_cast<double>(gain)); }
// The product is rounded to float once, at the end. Ranges, menu entries and shown fields all pass
// through here, so equal seconds give bit-equal milliseconds.
float Milliseconds(float seconds) { return static_cast<float>(static_cast<double>(seconds) * 1000.0); }
// Not an exact inverse of Milliseconds: the way there and back may change the last bit, which is
// why StoreOfPort looks up menu entries first.
float Seconds(float milliseconds) { return static_cast<float>(static_cast<double>(milliseconds) / 1000.0); }

// The top of the level ports: the knob's highest gain in dB (+6), to 0.01 dB.
float LevelPortTopDb() {
    // A highest gain of 2, for example, is 6.0206 dB, so 602.06 rounds to 602 and the top is 6.02.
    // The knob's own maximum can therefore lie slightly above the port's top.
    return static_cast<float>(std::round(Decibels(PgiKnobKindOf(kPgiGroupDry).maximum) * 100.0) / 100.0);
}

// The pads' range: the corners of every mode (each mode's values run
// straight between its edges).
ControlRange PadRange(int coefficient) {
    ControlRange range = {0.0f, 0.0f, 0.0f};
    // Makes the first corner set both ends; otherwise the starting zeros would count as values and
    // stretch a range that does not contain 0.
    int first = 1;
    // Modes count from 1, and each gives four corners. The range is the union over the modes, so a
    // value inside it need not be reachable in every mode.
    for (int mode = 1; mode <= kCpiModeCount; ++mode) {
        for (int x : {kCpiPadFirst, kCpiPadLast}) {
            for (int y : {kCpiPadFirst, kCpiPadLast}) {
                ColorPair pair = CpiPairAt(mode, x, y);
                float value = coefficient ? pair.coef : pair.delay;
                if (first || value < range.minimum) range.minimum = value;
                if (first || value > range.maximum) range.maximum = value;
                first = 0;
            }
        }
    }
    return range;
}

// Every kind but the dry level gets the wet knob, so call it for the two level kinds only.
const PgiKnobKind& LevelKnob(int kind) { return PgiKnobKindOf(kind == kKindDryLevel ? kPgiGroupDry : kPgiGroupWet); }

// A level magnitude in the port's dB, "off" at and below the bottom.
float LevelDb(float magnitude, int* exact) {
    const float bottom = kLevelPortOffDb, top = LevelPortTopDb();
    *exact = 1;
    // Has to come before the next test, which would also catch a value that is not a number but
    // report it as an exact "off".
    if (magnitude != magnitude) {
        *exact = 0;
        return bottom;
    }
    // Zero and negative input end here as an exact "off", before the logarithm. A caller with a
    // signed level must pass its magnitude.
    if (!(magnitude > 0.0f)) return bottom;
    double decibels = Decibels(magnitude);
    // A gain of 0.00001 is -100 dB, so it shows as -90 and still counts as exact.
    if (!(decibels > bottom)) return bottom;
    // An infinite magnitude also lands here: it shows as the top, marked as not exact.
    if (decibels > top) {
        *exact = 0;
        return top;
    }
    return Clamp(static_cast<float>(decibels), bottom, top);
}

// Gives a menu entry the same dB figure that ShowField gives a field of that gain, including the
// hold at the top.
float LevelDbOf(float magnitude) {
    int exact;
    return LevelDb(magnitude, &exact);
}

// A field in the port's unit: held to the range, exact when inside it.
float InRange(float value, ControlRange range, int* exact) {
    *exact = value >= range.minimum && value <= range.maximum;
    // The negated test also sends a value that is not a number to the minimum; *exact is already 0
    // for it, as both comparisons fail.
    if (!(value >= range.minimum)) return range.minimum;
    return Clamp(value, range.minimum, range.maximum);
}

}  // namespace

// The control must be below kChannelControlCount, as it is used as an index without a check.
// kControlDry gives port 5 on the left and 41 on the right.
uint32_t ChannelControlPort(int side, int control) {
    return side == kRightSide ? kFirstRightPort + static_cast<uint32_t>(control) : kLeftPorts[control];
}

// The nine reflection controls are worked out, not listed: kControlRefDelay + 7 gives comb 2 and
// remainder 1, the feedback of REF 3. This relies on delay, feedback and frequency response
// keeping that order within each three.
int ChannelControlParam(int control) {
    if (control >= kControlRefDelay && control < kControlDecayDelay) {
        const int comb = (control - kControlRefDelay) / 3;
        switch ((control - kControlRefDelay) % 3) {
            case 0: return RefDelayParam(comb);
            case 1: return RefFeedbackParam(comb);
            default: return RefFreqRespParam(comb);
        }
    }
    switch (control) {
        case kControlPreDelay: return kParamPreDelay;
        case kControlColorDelay: return kParamColorDelay;
        case kControlColorFeedback: return kParamColorCoef;
        case kControlDecayDelay: return kParamDecayDelay;
        case kControlDecayFeedback: return kParamDecayFeedback;
        case kControlDecayFreqResp: return kParamDecayFreqResp;
        // A level and its polarity are two controls on one field, its magnitude and its sign, so
        // whoever writes one must preserve the other.
        case kControlDry:
        case kControlDryPolarity: return kParamDryLevel;
        default: return kParamWetLevel;
    }
}

namespace {

// Time knobs are kept in seconds and converted here, step included; coefficients and pad values
// already have the port's unit.
ControlRange RangeOfKind(int kind) {
    switch (kind) {
        case kKindPreset: return {1.0f, static_cast<float>(kFactoryPresetCount), 1.0f};
        case kKindEnabled:
        case kKindLink:
        case kKindPolarity: return {0.0f, 1.0f, 1.0f};
        case kKindPreDelay: {
            const PgiKnobKind& knob = PgiKnobKindOf(kPgiGroupPreDelay);
            return {Milliseconds(knob.minimum), Milliseconds(knob.maximum), Milliseconds(knob.step)};
        }
        case kKindDelay: {
            const AciKnobKind& knob = AciKnobKindOf(kAciDelayKnob);
            return {Milliseconds(knob.minimum), Milliseconds(knob.maximum), Milliseconds(knob.step)};
        }
        case kKindCoef: {
            const AciKnobKind& knob = AciKnobKindOf(kAciCoefKnob);
            return {knob.minimum, knob.maximum, knob.step};
        }
        case kKindColorDelay: return PadRange(0);
        case kKindColorCoef: return PadRange(1);
        case kKindDryLevel:
        case kKindWetLevel: return {kLevelPortOffDb, LevelPortTopDb(), 0.0f};
        default: return {0.0f, 0.0f, 0.0f};
    }
}

// The struct lets the whole array be returned by value and initialise a static in one expression.
struct RangeTable {
    ControlRange range[kPortCount];
};

RangeTable MakeRangeTable() {
    RangeTable table;
    for (uint32_t port = 0; port < kPortCount; ++port) table.range[port] = RangeOfKind(kPorts[port].kind);
    return table;
}

}  // namespace

// Worked out once (the first call comes with the first instance), so that
// the audio thread reads a table.
ControlRange ControlPortRange(uint32_t port) {
    // The language runs this initialiser once even if threads arrive together; later calls only
    // read.
    static const RangeTable table = MakeRangeTable();
    if (port >= kPortCount) return {0.0f, 0.0f, 0.0f};
    return table.range[port];
}

// Returns how many entries were written; the rest of points is left untouched. A knob with more
// entries than kMaxPortPoints loses the last ones.
int ControlPortPoints(uint32_t port, PortPoint points[kMaxPortPoints]) {
    if (port >= kPortCount) return 0;
    int count = 0;
    switch (kPorts[port].kind) {
        case kKindPreDelay: {
            const PgiKnobKind& knob = PgiKnobKindOf(kPgiGroupPreDelay);
            for (int i = 0; i < knob.presetCount && count < kMaxPortPoints; ++i)
                points[count++] = {knob.presets[i].text, Milliseconds(knob.presets[i].value)};
            break;
        }
        case kKindDelay:
            for (int i = 0; i < kAciDelayPresetCount && count < kMaxPortPoints; ++i)
                points[count++] = {kAciDelayPresets[i].text, Milliseconds(kAciDelayPresets[i].seconds)};
            break;
        case kKindDryLevel:
        case kKindWetLevel: {
            const PgiKnobKind& knob = LevelKnob(kPorts[port].kind);
            // "off" takes the first place, which leaves five for the knob's own entries.
            points[count++] = {"off", kLevelPortOffDb};
            for (int i = 0; i < knob.presetCount && count < kMaxPortPoints; ++i)
                points[count++] = {knob.presets[i].text, LevelDbOf(knob.presets[i].value)};
            break;
        }
        default: break;
    }
    return count;
}

float ShowField(uint32_t port, const PresetRecord* record, int* exact) {
    int ignored;
    // From here on exact can be written without a test, whether or not the caller asked for it.
    if (!exact) exact = &ignored;
    *exact = 1;
    // Audio, Preset, Enabled and Link ports have no field: they show 0 and count as exact.
    if (port >= kPortCount || kPorts[port].side == kNoSide) return 0.0f;
    const PortInfo& info = kPorts[port];
    const ChannelParams* channel = info.side == kRightSide ? &record->right : &record->left;
    const float field = GetChannelParam(channel, ChannelControlParam(info.control));
    const ControlRange range = ControlPortRange(port);
    switch (info.kind) {
        case kKindPreDelay:
        case kKindDelay: return InRange(Milliseconds(field), range, exact);
        case kKindCoef:
        case kKindColorDelay:
        case kKindColorCoef: return InRange(field, range, exact);
        case kKindDryLevel:
        // The sign is left to the polarity port: a field of -0.5 shows as about -6.02 dB here, and
        // its polarity port shows the toggle.
        case kKindWetLevel: return LevelDb(std::fabs(field), exact);
        case kKindPolarity: return PgiShowLevel(GetChannelBits(channel, ChannelControlParam(info.control))).toggle;
        default: return 0.0f;
    }
}

// Builds the factory record anew on each call, so a caller that needs many ports does better with
// one record and PresetPortValue.
float ControlPortDefault(uint32_t port) {
    PresetRecord first;
    BuildFactoryRecord(FactoryEntry(1), &first);
    return PresetPortValue(port, 1, &first);
}

float PresetPortValue(uint32_t port, int number, const PresetRecord* record) {
    if (port >= kPortCount) return 0.0f;
    switch (kPorts[port].kind) {
        case kKindPreset: return static_cast<float>(number);
        case kKindEnabled: return 1.0f;
        case kKindLink: return 0.0f;
        default: return ShowField(port, record);
    }
}

int PresetNumberOfPort(float value) {
    // Must come first, because the negated test below would turn a value that is not a number into
    // preset 1.
    if (value != value) return 0;
    if (!(value >= 1.0f)) return 1;
    // Limiting before the rounding keeps huge and infinite values away from the integer
    // conversion.
    if (!(value <= static_cast<float>(kFactoryPresetCount))) return kFactoryPresetCount;
    // Halves round away from zero: 2.4 selects 2 and 2.5 selects 3.
    return static_cast<int>(std::lround(value));
}

int ToggleOfPort(float value, int previous) {
    // Without this test such a value would compare as 0, which on the Enabled port means bypassed.
    if (value != value) return previous;
    return value >= 0.5f;
}

float StoreOfPort(uint32_t port, float value) {
    if (port >= kPortCount) return 0.0f;
    const ControlRange range = ControlPortRange(port);
    switch (kPorts[port].kind) {
        case kKindPreDelay: {
            const PgiKnobKind& knob = PgiKnobKindOf(kPgiGroupPreDelay);
            // Exact float comparison is intended: a port set to a menu entry holds precisely what
            // Milliseconds made of it, and the entry's own seconds come back bit for bit. Other
            // values go on to the division.
            for (int i = 0; i < knob.presetCount; ++i)
                if (value == Milliseconds(knob.presets[i].value)) return knob.presets[i].value;
            // The test is in milliseconds, the result in seconds, hence knob.minimum and not
            // range.minimum. It also catches a value that is not a number.
            if (!(value >= range.minimum)) return knob.minimum;
            // The clamp follows the conversion, so a value that rounding carries past the knob's
            // limit is held as well.
            return Clamp(Seconds(value), knob.minimum, knob.maximum);
        }
        case kKindDelay: {
            const AciKnobKind& knob = AciKnobKindOf(kAciDelayKnob);
            for (int i = 0; i < kAciDelayPresetCount; ++i)
                if (value == Milliseconds(kAciDelayPresets[i].seconds)) return kAciDelayPresets[i].seconds;
            if (!(value >= range.minimum)) return knob.minimum;
            return Clamp(Seconds(value), knob.minimum, knob.maximum);
        }
        case kKindCoef:
        case kKindColorDelay:
        case kKindColorCoef:
            if (!(value >= range.minimum)) return range.minimum;
            return Clamp(value, range.minimum, range.maximum);
        case kKindDryLevel:
        case kKindWetLevel: {
            const PgiKnobKind& knob = LevelKnob(kPorts[port].kind);
            // An entry above the rounded top shows as the top and is found here by that figure. A
            // gain of 2 shown as 6.02 dB comes back as 2, where the power below would give about
            // 1.99986.
            for (int i = 0; i < knob.presetCount; ++i)
                if (value == LevelDbOf(knob.presets[i].value)) return knob.presets[i].value;
            // The whole "off" end, and a value that is not a number, store the knob's lowest gain,
            // not the gain that -90 dB would compute to.
            if (!(value > kLevelPortOffDb)) return knob.minimum;
            // Inverse of Decibels: -20 dB gives 10 to the power -1, a gain of 0.1. The polarity is
            // not applied here.
            float level = static_cast<float>(std::pow(10.0, static_cast<double>(value) * 0.05));
            return Clamp(level, knob.minimum, knob.maximum);
        }
        default: return 0.0f;
    }
}
