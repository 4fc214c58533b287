/*
 * Collects a few field writes into one change and carries them out on a preset record. Float
 * values become bits at the start, so both kinds of write share one path. Nothing here takes a
 * lock; ApplyRecordChange holds it around WriteRecordChange.
 */
#include "instance/record_change.h"
#include "engine/param_index.h"

int AddFieldBitsWrite(RecordChange* change, int channel, int index, FieldBits bits) {
    if (change->count < 0 || change->count >= kMaxFieldWrites) return 0;
    change->writes[change->count++] = {channel, index, bits};
    return 1;
}

int AddFieldWrite(RecordChange* change, int channel, int index, float value) {
    return AddFieldBitsWrite(change, channel, index, FieldBitsOf(value));
}

RecordChange FieldBitsChange(int channel, int index, FieldBits bits) {
    RecordChange change = {};
    AddFieldBitsWrite(&change, channel, index, bits);
    return change;
}

RecordChange FieldChange(int channel, int index, float value) { return FieldBitsChange(channel, index, FieldBitsOf(value)); }

ChannelParams* ChannelOfRecord(PresetRecord* record, int channel) {
    return channel == kRightChannel ? &record->right : &record->left;
}

const ChannelParams* ChannelOfRecord(const PresetRecord* record, int channel) {
    return channel == kRightChannel ? &record->right : &record->left;
}

int WriteRecordChange(PresetRecord* record, const RecordChange* change) {
    if (change->count < 0 || change->count > kMaxFieldWrites) return 0;
    int written = 0;
    for (int i = 0; i < change->count; ++i) {
        const FieldWrite& write = change->writes[i];
        if (write.index < 0 || write.index >= kParamCount) continue;
        // Two separate tests: channel 1 passes only the first, 2 only the second, and any other
        // value, such as 0, passes both.
        if (write.channel != kRightChannel) SetChannelBits(&record->left, write.index, write.bits);
        if (write.channel != kLeftChannel) SetChannelBits(&record->right, write.index, write.bits);
        // Set for any valid index, even when the field already held these bits.
        written = 1;
    }
    return written;
}
