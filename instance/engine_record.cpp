// Copy out, copy in, the record-edit path and the per-field access built on
// it. Every write clears coefficientsValid so the next block recomputes the
// coefficients.
#include "instance/engine.h"
#include "engine/param_index.h"

// Returns 1 once the arguments pass, even when no field was written; a caller that needs to know
// the outcome looks at after.
int ApplyRecordChange(Engine* engine, const RecordChange* change, PresetRecord* after) {
    if (!engine || !change) return 0;
    LockEnter(&engine->lock);
    // The flag is cleared under the same hold of the lock as the write, so no one who takes the
    // lock finds new fields beside a flag that still calls the coefficients valid.
    if (WriteRecordChange(&engine->currentRecord, change)) engine->coefficientsValid = 0;
    // Copied before the lock is let go, so after shows the record as this change left it and not
    // as a later writer did.
    if (after) *after = engine->currentRecord;
    LockLeave(&engine->lock);
    return 1;
}

// The callback works on the record in place while the lock is held, so it delays everyone waiting
// for the lock. Its return value alone decides whether the coefficients are recomputed: an edit
// that changes a field must return nonzero.
int EditCurrentRecord(Engine* engine, int (*edit)(PresetRecord* record, void* context), void* context) {
    if (!engine || !edit) return 0;
    LockEnter(&engine->lock);
    const int changed = edit(&engine->currentRecord, context);
    if (changed) engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
    return changed;
}

// An index outside the parameter range is dropped by WriteRecordChange, and a null engine by
// ApplyRecordChange. The getters below have no such check on engine.
void SetChannelField(Engine* engine, int channel, int index, float value) {
    const RecordChange change = FieldChange(channel, index, value);
    ApplyRecordChange(engine, &change, nullptr);
}

float GetChannelField(Engine* engine, int channel, int index) {
    LockEnter(&engine->lock);
    float value = GetChannelParam(ChannelOfRecord(&engine->currentRecord, channel), index);
    LockLeave(&engine->lock);
    return value;
}

FieldBits GetChannelFieldBits(Engine* engine, int channel, int index) {
    LockEnter(&engine->lock);
    const FieldBits bits = GetChannelBits(ChannelOfRecord(&engine->currentRecord, channel), index);
    LockLeave(&engine->lock);
    return bits;
}

void CopyOutRecord(Engine* engine, PresetRecord* out) {
    LockEnter(&engine->lock);
    *out = engine->currentRecord;
    LockLeave(&engine->lock);
}

// Replaces the whole record, name and version mark included; compareCopy and the bank's working
// copy stay as they are.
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

// The switch lies outside the record, so the coefficients stay valid.
void SetOffSwitch(Engine* engine, int value) {
    LockEnter(&engine->lock);
    engine->offSwitch = value;
    LockLeave(&engine->lock);
}

int GetOffSwitch(const Engine* engine) { return engine->offSwitch; }
