// The effect object a host drives: a thin shell over the Engine. It hands the
// current record out and takes it back as the host chunk, passes audio to the
// block process and owns the editor.
#pragma once
#include "engine/preset_record.h"
#include "plugin/audio_effect.h"

class ReverbEffect : public AudioEffect {
public:
    explicit ReverbEffect(HostCallback host);
    ~ReverbEffect() override;

    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void process(float** inputs, float** outputs, int32_t frames) override;             // audio thread
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;    // audio thread
    void open() override;
    void close() override;
    int32_t getProgram() override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    float getVu() override;
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t size) override;
    void suspend() override;
    void resume() override;
    Engine* getEngine() override;
    // The naming requests (effect name, vendor, product, vendor version);
    // everything else as the base class answers it.
    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // Effects alive in the process; changed under the process-wide lock of
    // construction and destruction (any thread, several at once).
    static int instanceCount;

private:
    void runBlock(float** inputs, float** outputs, int32_t frames, bool accumulate);

    Engine** engineSlot;  // heap cell holding the Engine pointer (see instance/engine.h)
    PresetRecord chunk;   // the memory getChunk hands to the host
    char (*programNames)[kPresetNameSize];
};

// Builds an effect for a host, or none when the host reports no VST version.
AEffect* CreateEffectForHost(HostCallback host);
