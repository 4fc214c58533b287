// The plug-in's state: the whole 584-byte record as one property, an
// atom:Chunk holding the record's little-endian image (the same bytes as the
// VST chunk and a bank entry). A restored value is taken as the chunk path
// takes a host chunk: exactly 584 bytes or nothing; any bytes of that size
// are played, the coefficient update holding the derived values safe.
#include <cstring>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include "instance/engine.h"
#include "lv2/instance.h"
#include "lv2/uris.h"

namespace {

Lv2Instance* InstanceOf(LV2_Handle handle) { return static_cast<Lv2Instance*>(handle); }

// Any thread, also during run: one locked copy of the record.
LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const* features) {
    Lv2Instance* instance = InstanceOf(handle);
    if (!MapStateUrids(instance, features)) return LV2_STATE_ERR_NO_FEATURE;
    PresetRecord record;
    CopyOutRecord(*instance->engineSlot, &record);
    return store(state, instance->recordKey, &record, sizeof record, instance->chunkType,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// Non-audio thread, never during run. A value of another type or size is
// refused and the record stays; a taken record wins over the controls until
// one of them moves.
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
    CopyInRecord(*instance->engineSlot, &record);
    instance->adoptControls = 1;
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
        instance->map = map;
        return 1;
    }
    return 0;
}
