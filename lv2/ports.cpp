#include "lv2/ports.h"
#include <cmath>
#include "bank/factory_bank.h"
#include "editor/logic/pgi_layout.h"

const PortInfo kPorts[kPortCount] = {
    {kPortInputLeft, kAudioInput, "in_l", "In L"},
    {kPortInputRight, kAudioInput, "in_r", "In R"},
    {kPortOutputLeft, kAudioOutput, "out_l", "Out L"},
    {kPortOutputRight, kAudioOutput, "out_r", "Out R"},
    {kPortPreset, kControlInput, "preset", "Preset"},
    {kPortDry, kControlInput, "dry", "Dry"},
    {kPortWet, kControlInput, "wet", "Wet"},
    {kPortPreDelay, kControlInput, "pre_delay", "Pre-delay"},
    {kPortEnabled, kControlInput, "enabled", "Enabled"},
};

namespace {

float Clamp(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// dB of a positive gain, in double so that every C library agrees.
double Decibels(float gain) { return 20.0 * std::log10(static_cast<double>(gain)); }

// The top of the level ports: the knob's highest gain in dB (+6), to 0.01 dB.
float LevelPortTopDb() {
    return static_cast<float>(std::round(Decibels(PgiKnobKindOf(kPgiGroupDry).maximum) * 100.0) / 100.0);
}

}  // namespace

ControlRange ControlPortRange(uint32_t port) {
    switch (port) {
        case kPortPreset: return {1.0f, static_cast<float>(kFactoryPresetCount)};
        case kPortDry:
        case kPortWet: return {kLevelPortOffDb, LevelPortTopDb()};
        case kPortPreDelay: {
            const PgiKnobKind& knob = PgiKnobKindOf(kPgiGroupPreDelay);
            return {knob.minimum * 1000.0f, knob.maximum * 1000.0f};
        }
        case kPortEnabled: return {0.0f, 1.0f};
        default: return {0.0f, 0.0f};
    }
}

float PortValueOfRecord(uint32_t port, const PresetRecord* record) {
    ControlRange range = ControlPortRange(port);
    switch (port) {
        case kPortDry:
        case kPortWet: {
            float level = std::fabs(port == kPortDry ? record->left.dryLevel : record->left.wetLevel);
            if (!(level > 0.0f)) return range.minimum;
            double decibels = Decibels(level);
            if (!(decibels > range.minimum)) return range.minimum;  // not a number included
            return Clamp(static_cast<float>(decibels), range.minimum, range.maximum);
        }
        case kPortPreDelay: {
            float milliseconds = static_cast<float>(static_cast<double>(record->left.preDelay) * 1000.0);
            if (!(milliseconds >= range.minimum)) return range.minimum;
            return Clamp(milliseconds, range.minimum, range.maximum);
        }
        case kPortEnabled: return 1.0f;
        default: return 0.0f;
    }
}

int PresetNumberOfPort(float value) {
    if (!(value >= 0.5f && value < kFactoryPresetCount + 0.5f)) return 0;
    return static_cast<int>(std::lround(value));
}

// The dry and the wet knobs share one range.
float LevelOfPortDb(float decibels) {
    const PgiKnobKind& knob = PgiKnobKindOf(kPgiGroupDry);
    if (!(decibels > kLevelPortOffDb)) return knob.minimum;
    float level = static_cast<float>(std::pow(10.0, static_cast<double>(decibels) * 0.05));
    return Clamp(level, knob.minimum, knob.maximum);
}

float PreDelayOfPortMs(float milliseconds) {
    const PgiKnobKind& knob = PgiKnobKindOf(kPgiGroupPreDelay);
    if (!(milliseconds >= 0.0f)) return knob.minimum;
    float seconds = static_cast<float>(static_cast<double>(milliseconds) / 1000.0);
    return Clamp(seconds, knob.minimum, knob.maximum);
}
