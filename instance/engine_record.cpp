// Copy out, copy in and the per-field access of the current record. Every
// write clears coefficientsValid so the next block recomputes the coefficients.
#include "instance/engine.h"
#include "engine/param_index.h"

namespace {

enum { kLeftOnly = 1, kRightOnly = 2 };

}  // namespace

void SetChannelField(Engine* engine, int channel, int index, float value) {
    if (index < 0 || index >= kParamCount) return;
    LockEnter(&engine->lock);
    if (channel != kRightOnly) *ChannelParamField(&engine->currentRecord.left, index) = value;
    if (channel != kLeftOnly) *ChannelParamField(&engine->currentRecord.right, index) = value;
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

float GetChannelField(Engine* engine, int channel, int index) {
    LockEnter(&engine->lock);
    const ChannelParams* params = channel == kRightOnly ? &engine->currentRecord.right : &engine->currentRecord.left;
    float value = GetChannelParam(params, index);
    LockLeave(&engine->lock);
    return value;
}

void CopyOutRecord(Engine* engine, PresetRecord* out) {
    LockEnter(&engine->lock);
    *out = engine->currentRecord;
    LockLeave(&engine->lock);
}

void CopyInRecord(Engine* engine, const PresetRecord* record) {
    LockEnter(&engine->lock);
    engine->currentRecord = *record;
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

void SetPreDelay(Engine* engine, int channel, float value) { SetChannelField(engine, channel, kParamPreDelay, value); }
float GetPreDelay(Engine* engine, int channel) { return GetChannelField(engine, channel, kParamPreDelay); }
void SetDryLevel(Engine* engine, int channel, float value) { SetChannelField(engine, channel, kParamDryLevel, value); }
float GetDryLevel(Engine* engine, int channel) { return GetChannelField(engine, channel, kParamDryLevel); }
void SetWetLevel(Engine* engine, int channel, float value) { SetChannelField(engine, channel, kParamWetLevel, value); }
float GetWetLevel(Engine* engine, int channel) { return GetChannelField(engine, channel, kParamWetLevel); }
void SetColorDelay(Engine* engine, int channel, float value) { SetChannelField(engine, channel, kParamColorDelay, value); }
float GetColorDelay(Engine* engine, int channel) { return GetChannelField(engine, channel, kParamColorDelay); }
void SetColorCoef(Engine* engine, int channel, float value) { SetChannelField(engine, channel, kParamColorCoef, value); }
float GetColorCoef(Engine* engine, int channel) { return GetChannelField(engine, channel, kParamColorCoef); }

void SetOffSwitch(Engine* engine, int value) {
    LockEnter(&engine->lock);
    engine->offSwitch = value;
    LockLeave(&engine->lock);
}

int GetOffSwitch(const Engine* engine) { return engine->offSwitch; }
