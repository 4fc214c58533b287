/*
 * Turns the plain function calls a host makes on an AEffect record into virtual calls on the C++
 * object behind it. The constructor fills the record embedded in each AudioEffect with the
 * callbacks below and a pointer back to the object, which each callback follows. Opcodes then fan
 * out from the dispatcher to program, parameter, chunk, rate and editor operations, many of them
 * empty until a subclass overrides them. Setters describing the effect write straight into the
 * record the host reads. Closing through the record destroys object and record together.
 */
#include "plugin/audio_effect.h"
#include <cstdio>
#include <cstring>

namespace {

// A null record or a null object field gives null, and the callbacks then do nothing or return 0.
AudioEffect* EffectOf(AEffect* record) {
    return record ? static_cast<AudioEffect*>(record->object) : nullptr;
}

intptr_t NIMBO_CALLBACK DispatchEffect(AEffect* record, int32_t opcode, int32_t index, intptr_t value,
                                       void* ptr, float opt) {
    AudioEffect* effect = EffectOf(record);
    if (!effect) return 0;
    // The effect handles the close opcode first and is deleted afterwards. The record is a member
    // of that object, so the host's pointer is dead from here on and neither may be used again.
    if (opcode == effClose) {
        effect->dispatcher(opcode, index, value, ptr, opt);
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void NIMBO_CALLBACK ProcessEffect(AEffect* record, float** inputs, float** outputs, int32_t frames) {
    if (AudioEffect* effect = EffectOf(record)) effect->process(inputs, outputs, frames);
}

void NIMBO_CALLBACK ProcessReplacingEffect(AEffect* record, float** inputs, float** outputs, int32_t frames) {
    if (AudioEffect* effect = EffectOf(record)) effect->processReplacing(inputs, outputs, frames);
}

void NIMBO_CALLBACK SetEffectParameter(AEffect* record, int32_t index, float value) {
    if (AudioEffect* effect = EffectOf(record)) effect->setParameter(index, value);
}

float NIMBO_CALLBACK GetEffectParameter(AEffect* record, int32_t index) {
    AudioEffect* effect = EffectOf(record);
    return effect ? effect->getParameter(index) : 0.0f;
}

}  // namespace

// ---- AEffEditor ----------------------------------------------------------------

AEffEditor::AEffEditor(AudioEffect* owner) : effect(owner), systemWindow(nullptr), updateFlag(0) {}
AEffEditor::~AEffEditor() {}
// The default has no rectangle to offer, so it clears the host's pointer instead of leaving it
// unset.
int32_t AEffEditor::getRect(ERect** rect) {
    if (rect) *rect = nullptr;
    return 0;
}
int32_t AEffEditor::open(void* parentWindow) {
    systemWindow = parentWindow;
    return 0;
}
void AEffEditor::close() { systemWindow = nullptr; }
// The flag is cleared before update runs, so a postUpdate made inside update is kept for the next
// idle call. Several requests between two idle calls lead to a single update.
void AEffEditor::idle() {
    if (updateFlag) {
        updateFlag = 0;
        update();
    }
}
void AEffEditor::update() {}
void AEffEditor::postUpdate() { updateFlag = 1; }

// ---- AudioEffect ---------------------------------------------------------------

AudioEffect::AudioEffect(HostCallback hostCallback, int32_t programs, int32_t params)
    : sampleRate(44100.0f), editor(nullptr), host(hostCallback), numPrograms(programs),
      numParams(params), curProgram(0), blockSize(1024) {
    // Leaves the flags, qualities, delay and reserved fields at 0, so only the others need setting
    // below.
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = DispatchEffect;
    cEffect.process = ProcessEffect;
    cEffect.processReplacing = ProcessReplacingEffect;
    cEffect.setParameter = SetEffectParameter;
    cEffect.getParameter = GetEffectParameter;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    // Starting channel counts; a subclass changes them through setNumInputs and setNumOutputs, as
    // ReverbEffect does with 2 and 2.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // Lets the callbacks find the object again. A copied effect would carry a record still leading
    // to the original, so effects must stay where they were built.
    cEffect.object = this;
    cEffect.uniqueID = FourChars('N', 'o', 'E', 'f');
    cEffect.version = 1;
}

// The subclass part is already gone here, so virtual calls that an editor's destructor makes on
// the effect reach only the versions in this class.
AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(int32_t flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

// Receives every host request except audio and parameter values. The meaning of index, value, ptr
// and opt changes with the opcode, and unknown opcodes give 0. Text requests with a null ptr are
// dropped here, so the base text methods can write without checking.
intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effOpen: open(); return 0;
    case effClose: close(); return 0;
    case effSetProgram:
        if (value < numPrograms) setProgram(static_cast<int32_t>(value));
        return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName:
        if (text) setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text) getProgramName(text);
        return 0;
    case effGetParamLabel:
        if (text) getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text) getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text) getParameterName(index, text);
        return 0;
    // Scales a level to a 16-bit range and drops the fraction: 0.5 becomes 16383.
    case effGetVu: return static_cast<intptr_t>(getVu() * 32767.0f);
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
    // Any nonzero value switches the effect on, zero switches it off.
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    // Here ptr is where the rectangle's address goes, while for opening it is the parent window
    // itself. Without an editor both answer 0.
    case effEditGetRect: return editor ? editor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen: return editor ? editor->open(ptr) : 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
        return 0;
    case effIdentify: return kEffectIdentity;
    // A nonzero index asks for a single preset. The chunk's address comes back through ptr and its
    // size as the result; for effSetChunk, value carries the size.
    case effGetChunk: return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk: return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    default: return 0;
    }
}

void AudioEffect::setParameter(int32_t, float) {}
float AudioEffect::getParameter(int32_t) { return 0.0f; }
// Goes through the virtual setParameter, so a subclass's override takes effect here too.
void AudioEffect::setParameterAutomated(int32_t index, float value) { setParameter(index, value); }
void AudioEffect::process(float**, float**, int32_t) {}
void AudioEffect::processReplacing(float**, float**, int32_t) {}
void AudioEffect::open() {}
void AudioEffect::close() {}
int32_t AudioEffect::getProgram() { return curProgram; }
void AudioEffect::setProgram(int32_t program) { curProgram = program; }
void AudioEffect::setProgramName(char*) {}
// Writes an empty string so the host never reads an unset buffer; name must not be null.
void AudioEffect::getProgramName(char* name) { name[0] = '\0'; }
void AudioEffect::getParameterLabel(int32_t, char* label) { label[0] = '\0'; }
void AudioEffect::getParameterDisplay(int32_t, char* text) { text[0] = '\0'; }
void AudioEffect::getParameterName(int32_t, char* text) { text[0] = '\0'; }
float AudioEffect::getVu() { return 0.0f; }
int32_t AudioEffect::getChunk(void**, bool) { return 0; }
int32_t AudioEffect::setChunk(void*, int32_t, bool) { return 0; }
void AudioEffect::setSampleRate(float rate) { sampleRate = rate; }
void AudioEffect::setBlockSize(int32_t size) { blockSize = size; }
void AudioEffect::suspend() {}
void AudioEffect::resume() {}
void AudioEffect::setUniqueID(int32_t id) { cEffect.uniqueID = id; }
void AudioEffect::setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
void AudioEffect::setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
void AudioEffect::hasVu(bool) {}
void AudioEffect::hasClip(bool) {}
void AudioEffect::canMono(bool state) { setFlag(effFlagsCanMono, state); }
void AudioEffect::canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
void AudioEffect::programsAreChunks(bool state) { setFlag(effFlagsProgramChunks, state); }
void AudioEffect::setRealtimeQualities(int32_t qualities) { cEffect.realQualities = qualities; }
void AudioEffect::setOfflineQualities(int32_t qualities) { cEffect.offQualities = qualities; }
void AudioEffect::setInitialDelay(int32_t delay) { cEffect.initialDelay = delay; }
float AudioEffect::getSampleRate() { return sampleRate; }
int32_t AudioEffect::getBlockSize() { return blockSize; }
// Passes the record so the host can tell which effect is asking, and gives 0 when there is no
// callback.
int32_t AudioEffect::getMasterVersion() {
    return host ? static_cast<int32_t>(host(&cEffect, audioMasterVersion, 0, 0, nullptr, 0.0f)) : 0;
}
int32_t AudioEffect::getCurrentUniqueId() { return 0; }
void AudioEffect::masterIdle() {}
bool AudioEffect::isInputConnected(int32_t) { return true; }
bool AudioEffect::isOutputConnected(int32_t) { return true; }
// Like the other text helpers, writes at most seven characters and a terminator, so text needs
// room for 8 bytes.
void AudioEffect::dB2string(float value, char* text) { std::snprintf(text, 8, "%.2f", value); }
// Treats samples as a period: 100 samples at a rate of 44100 give "441". Zero or a negative period
// gives "0" rather than a division by zero.
void AudioEffect::Hz2string(float samples, char* text) {
    std::snprintf(text, 8, "%.0f", samples > 0.0f ? sampleRate / samples : 0.0f);
}
// Converts a length in samples: 441 at a rate of 44100 give "10".
void AudioEffect::ms2string(float samples, char* text) {
    std::snprintf(text, 8, "%.0f", sampleRate > 0.0f ? samples * 1000.0f / sampleRate : 0.0f);
}
void AudioEffect::float2string(float value, char* text) { std::snprintf(text, 8, "%.3f", value); }
void AudioEffect::long2string(int32_t value, char* text) { std::snprintf(text, 8, "%d", static_cast<int>(value)); }
// Null at this level; ReverbEffect overrides it to return its own Engine.
Engine* AudioEffect::getEngine() { return nullptr; }
