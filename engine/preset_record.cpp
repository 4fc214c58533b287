#include "engine/preset_record.h"
#include <cstring>

float GetChannelParam(const ChannelParams* params, int index) {
    float value = 0.0f;
    if (index >= 0 && index < kChannelParamCount)
        std::memcpy(&value, reinterpret_cast<const unsigned char*>(params) + 4 * index, 4);
    return value;
}

void SetChannelParam(ChannelParams* params, int index, float value) {
    if (index >= 0 && index < kChannelParamCount)
        std::memcpy(reinterpret_cast<unsigned char*>(params) + 4 * index, &value, 4);
}

void CopyFixedText(char* field, size_t fieldSize, const char* text) {
    if (!field || fieldSize == 0) return;
    size_t length = 0;
    if (text)
        while (length + 1 < fieldSize && text[length] != '\0') ++length;
    if (length) std::memcpy(field, text, length);
    field[length] = '\0';
}
