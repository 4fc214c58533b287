// The editor object: the skinned 549 x 106 main window inside the host's window.
#pragma once
#include "plugin/audio_effect.h"

class ReverbEditor : public AEffEditor {
public:
    explicit ReverbEditor(AudioEffect* effect);
    ~ReverbEditor() override;
    int32_t getRect(ERect** rect) override;
    int32_t open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void update() override;
    void postUpdate() override;

private:
    ERect rect;
};
