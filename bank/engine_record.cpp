// Copy out, copy in and the per-field access of the current record. Every
// write clears coefficientsValid so the next block recomputes the coefficients.
#include "bank/engine.h"
#include <cstddef>

namespace {

enum { kLeftOnly = 1, kRightOnly = 2 };

// Channel 1 writes the left value only, 2 the right only, and any other number, such as 0, writes
// both. The offset counts bytes from the start of ChannelParams and must be that of a float
// member, since the address is used as a float pointer.
void SetField(Engine* engine, int channel, size_t offset, float value) {
    LockEnter(&engine->lock);
    unsigned char* left = reinterpret_cast<unsigned char*>(&engine->currentRecord.left);
    unsigned char* right = reinterpret_cast<unsigned char*>(&engine->currentRecord.right);
    if (channel != kRightOnly) *reinterpret_cast<float*>(left + offset) = value;
    if (channel != kLeftOnly) *reinterpret_cast<float*>(right + offset) = value;
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

// Returns one side only: channel 2 reads the right, any other number the left. After a write with
// channel 0 both sides are equal, so reading the left is enough.
float GetField(Engine* engine, int channel, size_t offset) {
    LockEnter(&engine->lock);
    const ChannelParams& params = channel == kRightOnly ? engine->currentRecord.right : engine->currentRecord.left;
    float value = *reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(&params) + offset);
    LockLeave(&engine->lock);
    return value;
}

}  // namespace

void CopyOutRecord(Engine* engine, PresetRecord* out) {
    LockEnter(&engine->lock);
    *out = engine->currentRecord;
    LockLeave(&engine->lock);
}

// The whole record and the cleared flag change under one hold of the lock, so CopyOutRecord never
// returns a mix of old and new fields.
void CopyInRecord(Engine* engine, const PresetRecord* record) {
    LockEnter(&engine->lock);
    engine->currentRecord = *record;
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

// NIMBO_FIELD_ACCESS(PreDelay, preDelay) defines SetPreDelay and GetPreDelay. An array member
// would need an index as well.
#define NIMBO_FIELD_ACCESS(Name, field)                                                         \
    void Set##Name(Engine* engine, int channel, float value) {                                  \
        SetField(engine, channel, offsetof(ChannelParams, field), value);                       \
    }                                                                                           \
    float Get##Name(Engine* engine, int channel) {                                              \
        return GetField(engine, channel, offsetof(ChannelParams, field));                       \
    }

NIMBO_FIELD_ACCESS(PreDelay, preDelay)
NIMBO_FIELD_ACCESS(DryLevel, dryLevel)
NIMBO_FIELD_ACCESS(WetLevel, wetLevel)
NIMBO_FIELD_ACCESS(ColorDelay, colorDelay)
NIMBO_FIELD_ACCESS(ColorCoef, colorCoef)

#undef NIMBO_FIELD_ACCESS

void SetOffSwitch(Engine* engine, int value) {
    // coefficientsValid stays as it is here, as the switch lies outside currentRecord.
    LockEnter(&engine->lock);
    engine->offSwitch = value;
    LockLeave(&engine->lock);
}

int GetOffSwitch(const Engine* engine) { return engine->offSwitch; }
