// The two base classes a VST 1.0 effect is built on: AudioEffect (owns the
// plug-in record the host holds, maps the host's calls to virtual operations)
// and AEffEditor (the editor object an effect may own). Virtual operations are
// declared in the slot order hosts of this generation were built against.
#pragma once
#include <cstdint>
#include "plugin/host_interface.h"

struct Engine;
class AudioEffect;

// Remembers the host's parent window and defers redraw requests to idle. The effect deletes its
// editor, so the editor must not delete the effect in turn.
class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect);
    virtual ~AEffEditor();
    // An override stores the address of a rectangle that has to stay valid after the call, since
    // the host reads it then.
    virtual int32_t getRect(ERect** rect);
    // Keeps the host's window without owning it; close only forgets it.
    virtual int32_t open(void* parentWindow);
    virtual void close();
    virtual void idle();            // calls update once after postUpdate
    virtual void update();
    virtual void postUpdate();

protected:
    AudioEffect* effect;
    void* systemWindow;
    // Nonzero from postUpdate until the next idle call.
    int32_t updateFlag;
};

// Inserting, removing or reordering a virtual operation shifts the slots after it, so a new one
// belongs at the end.
class AudioEffect {
public:
    // The counts go into both the members and the record. A null host is tolerated by
    // getMasterVersion, which then gives 0.
    AudioEffect(HostCallback host, int32_t programs, int32_t params);
    virtual ~AudioEffect();  // deletes the editor

    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    virtual void setParameterAutomated(int32_t index, float value);
    virtual void process(float** inputs, float** outputs, int32_t frames);
    virtual void processReplacing(float** inputs, float** outputs, int32_t frames);
    // Returns opcode-specific results; an override should pass what it does not handle to this
    // version, or the standard operations are lost.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    virtual void open();
    virtual void close();
    virtual int32_t getProgram();
    virtual void setProgram(int32_t program);
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);
    virtual float getVu();
    // Hands out an address the effect keeps owning and returns the byte count. ReverbEffect
    // returns its own member, so the host must not free it and the next call overwrites it.
    virtual int32_t getChunk(void** data, bool isPreset);
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset);
    virtual void setSampleRate(float rate);
    virtual void setBlockSize(int32_t size);
    // Reached when the host switches the effect off; resume is its counterpart, where ReverbEffect
    // clears its Engine.
    virtual void suspend();
    virtual void resume();
    virtual void setUniqueID(int32_t id);
    virtual void setNumInputs(int32_t inputs);
    virtual void setNumOutputs(int32_t outputs);
    virtual void hasVu(bool state = true);
    virtual void hasClip(bool state = true);
    // This and the next two setters change one flag bit each in the record and leave the others
    // alone.
    virtual void canMono(bool state = true);
    virtual void canProcessReplacing(bool state = true);
    virtual void programsAreChunks(bool state = true);
    virtual void setRealtimeQualities(int32_t qualities);
    virtual void setOfflineQualities(int32_t qualities);
    virtual void setInitialDelay(int32_t delay);
    virtual float getSampleRate();
    virtual int32_t getBlockSize();
    virtual int32_t getMasterVersion();
    virtual int32_t getCurrentUniqueId();
    virtual void masterIdle();
    virtual bool isInputConnected(int32_t input);
    virtual bool isOutputConnected(int32_t output);
    virtual void dB2string(float value, char* text);
    // Takes a period in samples, not a frequency, and depends on the current sample rate.
    virtual void Hz2string(float samples, char* text);
    virtual void ms2string(float samples, char* text);
    virtual void float2string(float value, char* text);
    virtual void long2string(int32_t value, char* text);
    virtual Engine* getEngine();

    // Points inside this object, so it is valid only until the effect is deleted, which effClose
    // brings about.
    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() { return editor; }
    void setEditor(AEffEditor* newEditor);  // also sets or clears the has-editor flag

protected:
    // Holds 44100 until the host sets a rate. ReverbEffect writes it on one thread and reads it on
    // another, hence its atomic accesses.
    float sampleRate;
    // Owned, and may be null; change it through setEditor so the record's flag stays in step.
    AEffEditor* editor;
    HostCallback host;
    // Kept beside the record's own count; the dispatcher checks requested programs against this
    // one.
    int32_t numPrograms;
    int32_t numParams;
    int32_t curProgram;
    int32_t blockSize;
    // Its object field leads back to this effect, which ties the lifetimes of the two together.
    AEffect cEffect;

private:
    void setFlag(int32_t flag, bool state);
};
