/*
 * Reads and changes record fields through a local copy, so an edit puts back the whole record and
 * a read leaves the Engine's untouched.
 */
#include "editor/logic/record_edit.h"
#include "instance/engine.h"
#include "engine/param_index.h"

void StoreRecordField(PresetRecord* record, RecordField field, int linked, float value) {
    SetChannelParam(RecordChannel(record, field.channel), field.param, value);
    // The negation swaps channels 0 and 1; a linked value other than 1 does not mirror.
    if (linked == 1) SetChannelParam(RecordChannel(record, !field.channel), field.param, value);
}

float RecordFieldValue(const PresetRecord* record, RecordField field) {
    return GetChannelParam(RecordChannel(record, field.channel), field.param);
}

int EditRecordField(Engine* engine, PresetRecord* working, RecordField field, int linked, float value) {
    if (!engine) return 0;
    PresetRecord record;
    CopyOutRecord(engine, &record);
    StoreRecordField(&record, field, linked, value);
    CopyInRecord(engine, &record);
    // The whole record is assigned, so values held only in working give way to the Engine's.
    if (working) *working = record;
    return 1;
}

float CurrentRecordField(Engine* engine, RecordField field) {
    if (!engine) return 0.0f;
    PresetRecord record;
    CopyOutRecord(engine, &record);
    return RecordFieldValue(&record, field);
}
