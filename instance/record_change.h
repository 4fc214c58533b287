// A change of the current record as one unit: the fields it writes, each for
// the left channel, the right one or both, applied together by
// ApplyRecordChange (instance/engine.h) under one hold of the Engine lock, so
// a block sees all of a change or none of it. Every writer of single fields
// (the panels, the per-field setters) builds one of these. Any thread.
#pragma once
#include "engine/preset_record.h"

// How every caller names a record's channels: 1 the left, 2 the right; a
// write given any other value (kBothChannels) goes to both. A read of any
// value but kRightChannel reads the left.
enum { kBothChannels = 0, kLeftChannel = 1, kRightChannel = 2 };

// The channel of a window pair's side 0 (left) or 1 (right).
inline int ChannelOfSide(int side) { return side ? kRightChannel : kLeftChannel; }

enum { kMaxFieldWrites = 4 };

// A write carries the field's four bytes (engine/field_bits.h), so a value
// read from a record goes back into one unchanged.
struct FieldWrite {
    int channel;  // kLeftChannel, kRightChannel, anything else both
    int index;    // ParamIndex (engine/param_index.h)
    FieldBits bits;
};

struct RecordChange {
    int count;  // writes in use, applied in order
    FieldWrite writes[kMaxFieldWrites];
};

// Appends a write of a value (a control's) or of a field's bytes; 0 when the
// change is full (nothing is added then).
int AddFieldWrite(RecordChange* change, int channel, int index, float value);
int AddFieldBitsWrite(RecordChange* change, int channel, int index, FieldBits bits);
// A change of one write.
RecordChange FieldChange(int channel, int index, float value);
RecordChange FieldBitsChange(int channel, int index, FieldBits bits);

// The record's half for a channel: the right one for kRightChannel, the left
// for any other.
ChannelParams* ChannelOfRecord(PresetRecord* record, int channel);
const ChannelParams* ChannelOfRecord(const PresetRecord* record, int channel);

// Writes the change into the record. A write whose index is outside 0..68
// writes nothing; a count outside 0..kMaxFieldWrites is taken as none.
// Returns 1 when any field was written.
int WriteRecordChange(PresetRecord* record, const RecordChange* change);
