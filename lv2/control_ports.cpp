/*
 * Writes a set of control-port values into a preset record and remembers what was applied.
 * ApplyControls settles the preset first, then the link, then the channel controls, so the
 * controls win over a factory record it has just loaded. A new or restored memory is marked
 * pending, which makes ControlsNeedApply ask for an apply even if no value moved.
 */
#include "lv2/control_ports.h"
#include <cstring>
#include <initializer_list>
#include "bank/factory_bank.h"
#include "editor/logic/pgi_rules.h"

namespace {

int Slot(uint32_t port) { return static_cast<int>(port - kFirstControlPort); }

int IsPolarity(int control) { return control == kControlDryPolarity || control == kControlWetPolarity; }

// One channel control into its field of record, from the value of `source`
// (the port itself, or the left one while linked).
void ApplyChannelControl(uint32_t port, float value, PresetRecord* record) {
    if (value != value) return;  // not a number: the field keeps what it holds
    const PortInfo& info = kPorts[port];
    ChannelParams* channel = info.side == kRightSide ? &record->right : &record->left;
    const int param = ChannelControlParam(info.control);
    const FieldBits stored = GetChannelBits(channel, param);
    if (info.kind == kKindPolarity) {
        const float toggle = ToggleOfPort(value, 0) ? 1.0f : 0.0f;
        float sign;
        // Written only when the toggle differs, so an agreeing level keeps its bits.
        if (PgiShowLevel(stored).toggle != toggle) SetChannelBits(channel, param, PgiToggledLevel(stored, toggle, &sign));
        return;
    }
    int exact;
    if (ShowField(port, record, &exact) == value && exact) return;
    float field = StoreOfPort(port, value);
    // The port's value carries no polarity, so the stored sign is put back; otherwise moving a
    // level would undo its polarity toggle.
    if (info.kind == kKindDryLevel || info.kind == kKindWetLevel) field *= PgiShowLevel(stored).sign;
    SetChannelParam(channel, param, field);
}

}  // namespace

void ControlMemoryInit(ControlMemory* memory) {
    for (uint32_t port = kFirstControlPort; port < kPortCount; ++port) memory->seen[Slot(port)] = ControlPortDefault(port);
    memory->presetNumber = 1;
    memory->linked = 0;
    memory->pending = 1;
    memory->adoptPreset = 0;
}

int ControlsNeedApply(const ControlMemory* memory, const float values[kControlPortCount]) {
    // Comparing bytes lets an unchanged NaN count as equal; a float comparison would ask for an
    // apply on every block.
    return memory->pending || std::memcmp(memory->seen, values, sizeof memory->seen) != 0;
}

int ApplyControls(ControlMemory* memory, const float values[kControlPortCount], PresetRecord* record) {
    const PresetRecord before = *record;
    const int number = PresetNumberOfPort(values[Slot(kPortPreset)]);
    // After a restore that named no preset, the number is only noted, so no factory record
    // overwrites the restored fields. Otherwise a move from 3 to 5 loads record 5.
    if (memory->adoptPreset) {
        if (number != 0) memory->presetNumber = number;
        memory->adoptPreset = 0;
    } else if (number != 0 && number != memory->presetNumber) {
        BuildFactoryRecord(FactoryEntry(number), record);
        memory->presetNumber = number;
    }
    memory->linked = ToggleOfPort(values[Slot(kPortLink)], memory->linked);
    for (int side : {kLeftSide, kRightSide}) {
        for (int control = 0; control < kChannelControlCount; ++control) {
            const uint32_t port = ChannelControlPort(side, control);
            const int fromLeft = side == kRightSide && memory->linked && !IsPolarity(control);
            // Only the source of the value changes; the field written is still the right channel's
            // own.
            const uint32_t source = fromLeft ? ChannelControlPort(kLeftSide, control) : port;
            ApplyChannelControl(port, values[Slot(source)], record);
        }
    }
    // Right-hand values are remembered even while the link leaves them unread. When the link goes
    // off, its own port has changed, and that triggers the apply that reads them.
    std::memcpy(memory->seen, values, sizeof memory->seen);
    memory->pending = 0;
    return std::memcmp(&before, record, sizeof before) != 0;
}

void TakeRestoredState(ControlMemory* memory, int presetNumber) {
    // A number such as 0 names no preset, so the remembered one stays and the next apply adopts
    // the port's value.
    const int named = presetNumber >= 1 && presetNumber <= kFactoryPresetCount;
    if (named) memory->presetNumber = presetNumber;
    memory->adoptPreset = !named;
    memory->pending = 1;
}
