#include "plugin/reverb_effect.h"
#include <cstring>
#include <new>
#include "instance/engine.h"
#include "instance/block_protocol.h"
#include "instance/reverb_state.h"
#include "platform/lock.h"
#include "plugin/shared_resources.h"

namespace {

const float kMinimumSampleRate = 11000.0f;  // at or below: the reverb does nothing
const int32_t kUniqueId = 0x54510004;        // 'T', 'Q', 0, 4
const int kChannelCount = 2;

// What hosts show in their plug-in lists.
const char kEffectName[] = "Nimbo-V1";
const char kVendorName[] = "Quarn Audio";
const char kProductName[] = "Nimbo-V1 Stereo Reverb";
const intptr_t kVendorVersion = 1000;  // 1.0.0
static_assert(sizeof kEffectName <= 32 && sizeof kVendorName <= 64 && sizeof kProductName <= 64, "host buffer sizes");

// The names are short enough for the smallest buffer hosts hand over (32
// characters for the effect name).
intptr_t AnswerText(void* ptr, const char* text) {
    if (!ptr) return 0;
    std::memcpy(ptr, text, std::strlen(text) + 1);
    return 1;
}

}  // namespace

int ReverbEffect::instanceCount = 0;

namespace {

// Hosts scan and build plug-ins on several threads at once. The instance
// count, the start and end of the shared resources, and the editor objects
// (the editor side keeps a process-wide list of them) change only under this
// lock, so a construction never finds the resources half started or being
// ended, and a last destruction never ends them under a new first instance.
// It is held for these steps alone, never while the Engine's lock is held.
PlatformLock instancesLock = {0};

}  // namespace

ReverbEffect::ReverbEffect(HostCallback hostCallback)
    : AudioEffect(hostCallback, 1, 1), engineSlot(nullptr), programNames(nullptr) {
    std::memset(&chunk, 0, sizeof chunk);
    LockEnter(&instancesLock);
    if (instanceCount == 0) StartSharedResources();
    ++instanceCount;
    LockLeave(&instancesLock);

    engineSlot = NewEngineSlot();
    if (engineSlot) *engineSlot = CreateEngine();
    if (Engine* engine = getEngine()) {
        Configure(engine, 44100.0f, kChannelCount);
        CopyOutRecord(engine, &chunk);
    }

    programNames = new (std::nothrow) char[1][kPresetNameSize];
    if (programNames) CopyFixedText(programNames[0], kPresetNameSize, "Program 1");

    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing();
    setUniqueID(kUniqueId);
    programsAreChunks();
    if (programNames) curProgram = 0;
    canMono();

    LockEnter(&instancesLock);
    CreateReverbEditor(this);
    LockLeave(&instancesLock);
}

ReverbEffect::~ReverbEffect() {
    // The editor's windows go while the Engine is still ours: no handler of a
    // panel (WM_CLOSE, WM_DESTROY, a control losing the focus) can reach an
    // Engine that is destroyed or handed over to the audio thread.
    if (AEffEditor* ownEditor = getEditor()) ownEditor->close();
    RequestEngineDestroy(engineSlot);  // takes over the slot cell
    engineSlot = nullptr;
    delete[] programNames;
    programNames = nullptr;
    LockEnter(&instancesLock);
    if (--instanceCount == 0) EndSharedResources();
    // The base class would delete the editor object after this; it goes here,
    // in the same order, while the lock is held.
    delete editor;
    editor = nullptr;
    LockLeave(&instancesLock);
}

Engine* ReverbEffect::getEngine() { return engineSlot ? *engineSlot : nullptr; }

intptr_t ReverbEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    switch (opcode) {
        case effGetEffectName: return AnswerText(ptr, kEffectName);
        case effGetVendorString: return AnswerText(ptr, kVendorName);
        case effGetProductString: return AnswerText(ptr, kProductName);
        case effGetVendorVersion: return kVendorVersion;
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void ReverbEffect::setParameter(int32_t, float) {}
float ReverbEffect::getParameter(int32_t) { return 0.0f; }
void ReverbEffect::open() {}
void ReverbEffect::close() {}
int32_t ReverbEffect::getProgram() { return curProgram; }

void ReverbEffect::setProgram(int32_t program) {
    if (program == 0) curProgram = program;
}

void ReverbEffect::setProgramName(char* name) {
    if (programNames && name) CopyFixedText(programNames[0], kPresetNameSize, name);
}

void ReverbEffect::getProgramName(char* name) {
    if (!name) return;
    if (programNames)
        CopyFixedText(name, kPresetNameSize, programNames[0]);
    else
        name[0] = '\0';
}

void ReverbEffect::getParameterLabel(int32_t, char* label) { label[0] = '\0'; }
void ReverbEffect::getParameterDisplay(int32_t, char* text) { text[0] = '\0'; }
void ReverbEffect::getParameterName(int32_t, char* text) { text[0] = '\0'; }
float ReverbEffect::getVu() { return 0.0f; }

int32_t ReverbEffect::getChunk(void** data, bool) {
    if (!data) return 0;
    if (Engine* engine = getEngine()) CopyOutRecord(engine, &chunk);
    *data = &chunk;
    return kPresetRecordSize;
}

int32_t ReverbEffect::setChunk(void* data, int32_t byteSize, bool) {
    if (byteSize != kPresetRecordSize || !data) return kPresetRecordSize;
    std::memcpy(&chunk, data, kPresetRecordSize);
    if (Engine* engine = getEngine()) CopyInRecord(engine, &chunk);
    if (editor) editor->update();
    return kPresetRecordSize;
}

// The audio thread reads the rate for its gate while the host sets it from its
// user-interface thread: both sides go through relaxed atomic accesses.
void ReverbEffect::setSampleRate(float rate) {
    __atomic_store(&sampleRate, &rate, __ATOMIC_RELAXED);
    if (rate > kMinimumSampleRate)
        if (Engine* engine = getEngine()) Configure(engine, rate, kChannelCount);
}

void ReverbEffect::setBlockSize(int32_t size) { blockSize = size; }
void ReverbEffect::suspend() {}

void ReverbEffect::resume() {
    if (sampleRate > kMinimumSampleRate)
        if (Engine* engine = getEngine()) Clear(engine);
}

void ReverbEffect::process(float** inputs, float** outputs, int32_t frames) {
    runBlock(inputs, outputs, frames, true);
}

void ReverbEffect::processReplacing(float** inputs, float** outputs, int32_t frames) {
    runBlock(inputs, outputs, frames, false);
}

// The host may delete this effect while the block process runs; everything the
// call needs is read before the block process starts, and nothing of the
// effect is touched after it.
void ReverbEffect::runBlock(float** inputs, float** outputs, int32_t frames, bool accumulate) {
    if (!inputs || !outputs) return;
    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    if (!inL || !outL || frames < 1) return;
    if (outR && outR != outL) {
        if (!inR) inR = inL;
    } else {
        outR = nullptr;
        inR = nullptr;
    }
    float rate;
    __atomic_load(&sampleRate, &rate, __ATOMIC_RELAXED);
    if (!(rate > kMinimumSampleRate)) return;
    Engine** slot = engineSlot;
    if (accumulate)
        ProcessAccumulate(slot, inL, inR, outL, outR, frames);
    else
        ProcessReplace(slot, inL, inR, outL, outR, frames);
}

AEffect* CreateEffectForHost(HostCallback host) {
    if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    ReverbEffect* effect = new (std::nothrow) ReverbEffect(host);
    return effect ? effect->getAeffect() : nullptr;
}
