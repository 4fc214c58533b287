#include "lv2/control_ports.h"
#include <cstring>
#include <initializer_list>
#include "bank/factory_bank.h"
#include "editor/logic/pgi_rules.h"

namespace {

int Slot(uint32_t port) { return static_cast<int>(port - kFirstControlPort); }

// Bit for bit, so that a value that is not a number counts as unmoved when it
// stays the same.
int Moved(const ControlMemory* memory, const float values[kControlPortCount], uint32_t port) {
    return std::memcmp(&memory->seen[Slot(port)], &values[Slot(port)], sizeof(float)) != 0;
}

// A level port: both channels, each with its own polarity (the PGi panel's
// linked knob turned to the magnitude).
void WriteLevel(PresetRecord* record, uint32_t port, float decibels) {
    float* left = port == kPortDry ? &record->left.dryLevel : &record->left.wetLevel;
    float* right = port == kPortDry ? &record->right.dryLevel : &record->right.wetLevel;
    const float signs[2] = {PgiShowLevel(*left).sign, PgiShowLevel(*right).sign};
    PgiLevelChange change = PgiLevelKnobChange(1, PGI_LEFT, LevelOfPortDb(decibels), signs);
    if (change.writeLeft) *left = change.left;
    if (change.writeRight) *right = change.right;
}

}  // namespace

void ControlMemoryInit(ControlMemory* memory) {
    PresetRecord first;
    BuildFactoryRecord(FactoryEntry(1), &first);
    for (uint32_t port = kFirstControlPort; port < kPortCount; ++port)
        memory->seen[Slot(port)] = port == kPortPreset ? 1.0f : PortValueOfRecord(port, &first);
    memory->presetNumber = 1;
}

int ControlsMoved(const ControlMemory* memory, const float values[kControlPortCount]) {
    return std::memcmp(memory->seen, values, sizeof memory->seen) != 0;
}

int ApplyControls(ControlMemory* memory, const float values[kControlPortCount], PresetRecord* record) {
    int changed = 0;
    if (Moved(memory, values, kPortPreset)) {
        int number = PresetNumberOfPort(values[Slot(kPortPreset)]);
        if (number != 0 && number != memory->presetNumber) {
            BuildFactoryRecord(FactoryEntry(number), record);
            memory->presetNumber = number;
            changed = 1;
        }
    }
    for (uint32_t port : {kPortDry, kPortWet, kPortPreDelay}) {
        float value = values[Slot(port)];
        if (!Moved(memory, values, port) || value != value) continue;  // not a number: nothing
        if (value == PortValueOfRecord(port, record)) continue;
        if (port == kPortPreDelay) {
            record->left.preDelay = record->right.preDelay = PreDelayOfPortMs(value);
        } else {
            WriteLevel(record, port, value);
        }
        changed = 1;
    }
    AdoptControls(memory, values);
    return changed;
}

void AdoptControls(ControlMemory* memory, const float values[kControlPortCount]) {
    std::memcpy(memory->seen, values, sizeof memory->seen);
    int number = PresetNumberOfPort(values[Slot(kPortPreset)]);
    if (number != 0) memory->presetNumber = number;
}
