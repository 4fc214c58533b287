// The library's user settings: five binary values under
// "Quarn_Audio\TQ2CTL\" followed by the client name.
#include <cstdio>
#include <cstring>
#include "platform/kvstore.h"
#include "widgets/module_state.h"

namespace {

const char SETTINGS_ROOT[] = "Quarn_Audio\\TQ2CTL\\";

void KeyPath(const char* clientName, char* out, int outSize) {
    std::snprintf(out, static_cast<size_t>(outSize), "%s%s", SETTINGS_ROOT, clientName);
}

// The values in the order they are written.
struct SettingValue {
    const char* name;
    void* data;
    int size;
};

int SettingValues(Tq2ctlSettings* settings, SettingValue* values) {
    values[0] = {"Rot_Mode", &settings->rotMode, 4};
    values[1] = {"S_capture", &settings->sCapture, 4};
    values[2] = {"S_settopos", &settings->sSetToPos, 4};
    values[3] = {"A_imode", &settings->aIMode, 4};
    values[4] = {"Dial_tCtx", &settings->dialTCtx, static_cast<int>(sizeof(TimeContext))};
    return 5;
}

int32_t AsFlag(int32_t value) { return value != 0 ? 1 : 0; }

}  // namespace

void SettingsDefaults(Tq2ctlSettings* settings) {
    settings->rotMode = 1;
    settings->sCapture = 1;
    settings->sSetToPos = 0;
    settings->aIMode = 0;
    TimeContextDefaults(&settings->dialTCtx);
}

// A value replaces its default only when it is binary and not larger than
// expected; a missing, larger or differently typed value leaves the default.
// A shorter value replaces the first bytes and the default keeps the rest.
// Rot_Mode is taken as stored, the switches as 0 or 1, and every field of
// Dial_tCtx is checked (TimeContextValidate).
void ReadSettings(const char* clientName, Tq2ctlSettings* settings) {
    char key[sizeof SETTINGS_ROOT + TQ2CTL_CLIENT_NAME_SIZE];
    KeyPath(clientName, key, sizeof key);
    SettingValue values[5];
    int count = SettingValues(settings, values);
    for (int i = 0; i < count; ++i) {
        unsigned char stored[sizeof(TimeContext)];  // the largest value
        int got = 0;
        if (KvReadBinaryUpTo(key, values[i].name, stored, values[i].size, &got) && got > 0)
            std::memcpy(values[i].data, stored, static_cast<size_t>(got));
    }
    settings->sCapture = AsFlag(settings->sCapture);
    settings->sSetToPos = AsFlag(settings->sSetToPos);
    settings->aIMode = AsFlag(settings->aIMode);
    TimeContextValidate(&settings->dialTCtx);  // whatever the registry held, safe to compute with
}

int WriteSettings(const char* clientName, const Tq2ctlSettings* settings) {
    char key[sizeof SETTINGS_ROOT + TQ2CTL_CLIENT_NAME_SIZE];
    KeyPath(clientName, key, sizeof key);
    Tq2ctlSettings copy = *settings;
    SettingValue values[5];
    int count = SettingValues(&copy, values);
    int written = 0;
    for (int i = 0; i < count; ++i) written = KvWriteBinary(key, values[i].name, values[i].data, values[i].size);
    return written;
}
