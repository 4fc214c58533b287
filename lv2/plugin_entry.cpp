// The LV2 plug-in: the descriptor a host finds through lv2_descriptor, and the
// life of an instance around the Engine and its block process.
#include <algorithm>
#include <cstring>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include "instance/engine.h"
#include "bank/factory_bank.h"
#include "instance/block_protocol.h"
#include "instance/reverb_state.h"
#include "lv2/instance.h"
#include "lv2/uris.h"
#include "platform/memory.h"

namespace {

const double kMinimumSampleRate = 11000.0;  // at or below it the reverb passes nothing
const double kMaximumSampleRate = 1536000.0;
const int kChannelCount = 2;

Lv2Instance* InstanceOf(LV2_Handle handle) { return static_cast<Lv2Instance*>(handle); }
Engine* EngineOf(const Lv2Instance* instance) { return *instance->engineSlot; }

// Non-audio thread. The Engine comes with the factory bank; its current record
// is made the first factory preset whatever bank file the Windows editor's
// settings name for bank 1, because the Preset port counts factory presets.
// A rate the reverb cannot run at, or memory that is short, gives none.
LV2_Handle Instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) {
    if (!(sampleRate > kMinimumSampleRate && sampleRate <= kMaximumSampleRate)) return nullptr;
    Lv2Instance* instance = static_cast<Lv2Instance*>(ZeroAlloc(sizeof(Lv2Instance)));
    if (!instance) return nullptr;
    instance->engineSlot = NewEngineSlot();
    if (!instance->engineSlot) {
        ZeroFree(instance);
        return nullptr;
    }
    *instance->engineSlot = CreateEngine();
    Engine* engine = EngineOf(instance);
    if (!engine || !Configure(engine, static_cast<float>(sampleRate), kChannelCount)) {
        RequestEngineDestroy(instance->engineSlot);
        ZeroFree(instance);
        return nullptr;
    }
    PresetRecord first;
    BuildFactoryRecord(FactoryEntry(1), &first);
    CopyInRecord(engine, &first);
    ControlMemoryInit(&instance->controls);
    instance->enabled = 1;
    BypassFadeInit(&instance->fade, sampleRate);
    MapStateUrids(instance, features);
    return instance;
}

}  // namespace

// The host may write a port while a save on another thread reads it: one
// relaxed atomic load each (a plain load on every target we build for).
void ReadControls(const Lv2Instance* instance, const ControlMemory* memory, float values[kControlPortCount]) {
    for (int slot = 0; slot < kControlPortCount; ++slot) {
        if (instance->control[slot]) {
            __atomic_load(instance->control[slot], &values[slot], __ATOMIC_RELAXED);
        } else {
            values[slot] = memory->seen[slot];
        }
    }
}

namespace {

void ConnectPort(LV2_Handle handle, uint32_t port, void* data) {
    Lv2Instance* instance = InstanceOf(handle);
    switch (port) {
        case kPortInputLeft: instance->audioIn[0] = static_cast<const float*>(data); break;
        case kPortInputRight: instance->audioIn[1] = static_cast<const float*>(data); break;
        case kPortOutputLeft: instance->audioOut[0] = static_cast<float*>(data); break;
        case kPortOutputRight: instance->audioOut[1] = static_cast<float*>(data); break;
        default:
            if (port < kPortCount) instance->control[port - kFirstControlPort] = static_cast<const float*>(data);
            break;
    }
}

// The next run starts the reverb afresh (as a VST host's resume does).
void Activate(LV2_Handle handle) { InstanceOf(handle)->fresh = 1; }

struct ControlApply {
    ControlMemory* memory;
    const float* values;
};

int ApplyToRecord(PresetRecord* record, void* context) {
    ControlApply* apply = static_cast<ControlApply*>(context);
    return ApplyControls(apply->memory, apply->values, record);
}

// Moved controls into the current record and the control memory, under one
// hold of the Engine lock (a state save on another thread sees both or
// neither).
void ApplyControlsToEngine(Lv2Instance* instance, const float values[kControlPortCount]) {
    if (!ControlsNeedApply(&instance->controls, values)) return;
    ControlApply apply = {&instance->controls, values};
    EditCurrentRecord(EngineOf(instance), ApplyToRecord, &apply);
}

// The first block after activation: the record the controls (or a restored
// state) made current is faded in on silence and the reverb memory cleared,
// so the sound starts clean with the record's own values, as a VST host's
// render that sets a chunk and resumes does.
void Settle(Lv2Instance* instance) {
    ProcessReplace(instance->engineSlot, instance->silence, instance->silence, instance->scratchLeft,
                   instance->scratchRight, kSettleFrames);
    Clear(EngineOf(instance));
    instance->fresh = 0;
}

// Audio thread. Per block: the controls (lv2/control_ports.h), then the
// block process over stretches of the scratch size, each fed from a copy of
// its input (the host may hand one buffer for input and output), then the
// bypass fade over the same stretch.
void Run(LV2_Handle handle, uint32_t frames) {
    Lv2Instance* instance = InstanceOf(handle);
    const float* inL = instance->audioIn[0];
    const float* inR = instance->audioIn[1];
    float* outL = instance->audioOut[0];
    float* outR = instance->audioOut[1];
    if (!inL || !inR || !outL || !outR || frames == 0) return;
    if (outR == outL) outR = nullptr;  // one buffer for both: the left channel alone, as the VST does

    float values[kControlPortCount];
    ReadControls(instance, &instance->controls, values);
    ApplyControlsToEngine(instance, values);
    const int enabled = ToggleOfPort(values[kPortEnabled - kFirstControlPort], instance->enabled);
    instance->enabled = enabled;
    if (instance->fresh) {
        Settle(instance);
        BypassFadeSet(&instance->fade, enabled);
    }

    for (uint32_t done = 0; done < frames;) {
        const int n = static_cast<int>(std::min<uint32_t>(frames - done, kScratchFrames));
        std::memcpy(instance->scratchLeft, inL + done, sizeof(float) * n);
        std::memcpy(instance->scratchRight, inR + done, sizeof(float) * n);
        float* stretchR = outR ? outR + done : nullptr;
        ProcessReplace(instance->engineSlot, instance->scratchLeft, outR ? instance->scratchRight : nullptr,
                       outL + done, stretchR, n);
        BypassFadeApply(&instance->fade, enabled, instance->scratchLeft, instance->scratchRight, outL + done,
                        stretchR, n);
        done += static_cast<uint32_t>(n);
    }
}

void Deactivate(LV2_Handle) {}

// Non-audio thread, never during run: the Engine goes at once.
void Cleanup(LV2_Handle handle) {
    Lv2Instance* instance = InstanceOf(handle);
    RequestEngineDestroy(instance->engineSlot);
    ZeroFree(instance);
}

const void* ExtensionData(const char* uri) {
    if (uri && std::strcmp(uri, LV2_STATE__interface) == 0) return StateInterface();
    return nullptr;
}

const LV2_Descriptor kDescriptor = {NIMBO_LV2_URI, Instantiate, ConnectPort, Activate, Run, Deactivate, Cleanup,
                                    ExtensionData};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
