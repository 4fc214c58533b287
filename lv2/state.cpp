// The plug-in's state: the whole 584-byte record as one property, an
// atom:Chunk holding the record's little-endian image (the same bytes as the
// VST chunk and a bank entry), and beside it the number of the factory preset
// the record's fields without a control came from, an atom:Int. A restored
// record is taken as the chunk path takes a host chunk: exactly 584 bytes or
// nothing. Of a taken record the fields without a control play as they came
// (any bytes: the coefficient update holds the derived values safe), the
// others as the controls show.
#include <cstring>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include "instance/engine.h"
#include "lv2/instance.h"
#include "lv2/uris.h"

namespace {

Lv2Instance* InstanceOf(LV2_Handle handle) { return static_cast<Lv2Instance*>(handle); }

struct Snapshot {
    const ControlMemory* from;
    ControlMemory memory;
    PresetRecord record;
};

int TakeSnapshot(PresetRecord* record, void* context) {
    Snapshot* snapshot = static_cast<Snapshot*>(context);
    snapshot->record = *record;
    snapshot->memory = *snapshot->from;
    return 0;
}

struct Restored {
    const PresetRecord* record;
    int presetNumber;
    ControlMemory* memory;
};

int TakeRestored(PresetRecord* record, void* context) {
    Restored* restored = static_cast<Restored*>(context);
    *record = *restored->record;
    TakeRestoredState(restored->memory, restored->presetNumber);
    return 1;
}

// The factory preset a state names, as stored (TakeRestoredState takes 1..73
// only); 0 when it names none.
int RestoredPresetNumber(const Lv2Instance* instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state) {
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* value = retrieve(state, instance->presetKey, &size, &type, &flags);
    if (!value || type != instance->intType || size != sizeof(int32_t)) return 0;
    int32_t number;
    std::memcpy(&number, value, sizeof number);
    return number;
}

// Any thread, also during run. The record and the control memory are copied
// out under one hold of the Engine lock, then the controls as the ports hold
// them now are applied to the copy: the state is what the next block plays,
// every control move included, whether or not a block has run since.
LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const* features) {
    Lv2Instance* instance = InstanceOf(handle);
    if (!MapStateUrids(instance, features)) return LV2_STATE_ERR_NO_FEATURE;
    Snapshot snapshot;
    snapshot.from = &instance->controls;
    EditCurrentRecord(*instance->engineSlot, TakeSnapshot, &snapshot);
    float values[kControlPortCount];
    ReadControls(instance, &snapshot.memory, values);
    ApplyControls(&snapshot.memory, values, &snapshot.record);
    LV2_State_Status status = store(state, instance->recordKey, &snapshot.record, sizeof snapshot.record,
                                    instance->chunkType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    if (status != LV2_STATE_SUCCESS) return status;
    const int32_t number = snapshot.memory.presetNumber;
    return store(state, instance->presetKey, &number, sizeof number, instance->intType,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// Non-audio thread, never during run. A record of another type or size is
// refused and the record stays (a preset number that is missing or odd is
// only not taken). A taken record gives the fields that have no
// control; the next block (or save) brings the others to what the controls
// show (lv2/control_ports.h), the Preset value taken as it stands.
LV2_State_Status Restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const* features) {
    Lv2Instance* instance = InstanceOf(handle);
    if (!MapStateUrids(instance, features)) return LV2_STATE_ERR_NO_FEATURE;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* value = retrieve(state, instance->recordKey, &size, &type, &flags);
    if (!value) return LV2_STATE_ERR_NO_PROPERTY;
    if (type != instance->chunkType) return LV2_STATE_ERR_BAD_TYPE;
    if (static_cast<uint64_t>(size) != kPresetRecordSize) return LV2_STATE_ERR_UNKNOWN;
    PresetRecord record;
    std::memcpy(&record, value, sizeof record);
    Restored restored = {&record, RestoredPresetNumber(instance, retrieve, state), &instance->controls};
    EditCurrentRecord(*instance->engineSlot, TakeRestored, &restored);
    return LV2_STATE_SUCCESS;
}

const LV2_State_Interface kStateInterface = {Save, Restore};

}  // namespace

const void* StateInterface() { return &kStateInterface; }

int MapStateUrids(Lv2Instance* instance, const LV2_Feature* const* features) {
    if (instance->map) return 1;
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, LV2_URID__map) != 0 || !features[i]->data) continue;
        LV2_URID_Map* map = static_cast<LV2_URID_Map*>(features[i]->data);
        instance->recordKey = map->map(map->handle, NIMBO_LV2_RECORD_KEY);
        instance->chunkType = map->map(map->handle, LV2_ATOM__Chunk);
        instance->presetKey = map->map(map->handle, NIMBO_LV2_PRESET_KEY);
        instance->intType = map->map(map->handle, LV2_ATOM__Int);
        instance->map = map;
        return 1;
    }
    return 0;
}
