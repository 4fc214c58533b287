#include "instance/record_change.h"
#include "engine/param_index.h"

int AddFieldWrite(RecordChange* change, int channel, int index, float value) {
    if (change->count < 0 || change->count >= kMaxFieldWrites) return 0;
    change->writes[change->count++] = {channel, index, value};
    return 1;
}

RecordChange FieldChange(int channel, int index, float value) {
    RecordChange change = {};
    AddFieldWrite(&change, channel, index, value);
    return change;
}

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
        if (write.channel != kRightChannel) SetChannelParam(&record->left, write.index, write.value);
        if (write.channel != kLeftChannel) SetChannelParam(&record->right, write.index, write.value);
        written = 1;
    }
    return written;
}
