// The one path by which a panel control changes the record: copy the Engine's
// current record out, store the control's value into its field, mirror it
// into the other channel while the panel is linked, copy the record back in
// (which makes the next block recompute). User-interface thread; the copies
// take the Engine lock.
//
// A panel's control table names each control's field (engine/param_index.h)
// and channel; its handler finds the row by the control id and calls
// EditRecordField (see editor/logic/control_table.h).
#pragma once
#include "engine/preset_record.h"

struct Engine;

enum { kLeftChannel = 0, kRightChannel = 1 };

// A field of one channel: a ParamIndex and kLeftChannel or kRightChannel.
struct RecordField {
    int param;
    int channel;
};

// Stores value into the field, and into the same field of the other channel
// when linked is 1. A param out of range stores nothing.
void StoreRecordField(PresetRecord* record, RecordField field, int linked, float value);
// The field's value; 0 for a param out of range.
float RecordFieldValue(const PresetRecord* record, RecordField field);

// Copy out, store (and mirror when linked), copy in. `working`, when given, is
// the panel's working copy and receives the record as copied in. Returns 1,
// 0 without an Engine (nothing is stored then).
int EditRecordField(Engine* engine, PresetRecord* working, RecordField field, int linked, float value);
// The field's value in the Engine's current record; 0 without an Engine.
float CurrentRecordField(Engine* engine, RecordField field);
