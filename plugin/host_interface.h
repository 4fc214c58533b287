// The VST 1.0 host interface as this plug-in speaks it: the plug-in record a
// host receives from main, the host callback, and the dispatcher opcodes.
// Pointer-sized fields grow on 64-bit hosts; the integer fields stay 32-bit.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Host and plug-in must agree on who clears the stack, which matters in 32-bit Windows builds.
#define NIMBO_CALLBACK __cdecl
#else
#define NIMBO_CALLBACK
#endif

struct AEffect;

// Calls from the plug-in into the host. The effect may be null while no record exists yet, as in
// the version query of CreateEffectForHost.
typedef intptr_t(NIMBO_CALLBACK* HostCallback)(AEffect* effect, int32_t opcode, int32_t index,
                                                intptr_t value, void* ptr, float opt);
// Same signature as HostCallback, but called in the other direction, from the host into the
// plug-in.
typedef intptr_t(NIMBO_CALLBACK* DispatcherProc)(AEffect* effect, int32_t opcode, int32_t index,
                                                  intptr_t value, void* ptr, float opt);
// Both arrays hold one pointer per channel, each leading to a buffer of frames samples.
typedef void(NIMBO_CALLBACK* ProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                          int32_t frames);
typedef void(NIMBO_CALLBACK* SetParameterProc)(AEffect* effect, int32_t index, float value);
typedef float(NIMBO_CALLBACK* GetParameterProc)(AEffect* effect, int32_t index);

// Host and plug-in are built separately and share this layout byte for byte, so fields cannot be
// reordered, resized or removed.
struct AEffect {
    int32_t magic;                 // 'VstP'
    DispatcherProc dispatcher;
    ProcessProc process;           // accumulating
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    // A combination of EffectFlags bits.
    int32_t flags;
    intptr_t reserved1;
    intptr_t reserved2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;                  // the effect object behind the record
    void* user;                    // the host's own
    int32_t uniqueID;
    int32_t version;
    // Overwrites the outputs, whereas process adds to them; announced by effFlagsCanReplacing.
    ProcessProc processReplacing;
    char future[60];
};

#if defined(__i386__) || defined(_M_IX86)
// Twenty-one 4-byte fields take 84 bytes and the 60 reserved ones bring the total to 144.
static_assert(sizeof(AEffect) == 144, "32-bit plug-in record layout");
static_assert(offsetof(AEffect, numPrograms) == 20, "");
static_assert(offsetof(AEffect, object) == 64, "");
static_assert(offsetof(AEffect, processReplacing) == 80, "");
#elif defined(__x86_64__) || defined(_M_X64)
// Pointers align to 8 here: magic and 4 bytes of padding, then four pointers, put numPrograms at
// 40. The reserved bytes end at 188 and padding rounds that up to 192.
static_assert(sizeof(AEffect) == 192, "64-bit plug-in record layout");
static_assert(offsetof(AEffect, numPrograms) == 40, "");
// The flags end at 60, so 4 more bytes of padding come before this field.
static_assert(offsetof(AEffect, reserved1) == 64, "");
static_assert(offsetof(AEffect, object) == 96, "");
static_assert(offsetof(AEffect, processReplacing) == 120, "");
#endif

// Editor rectangle handed out by effEditGetRect.
struct ERect {
    // Edges are 16-bit: the width is right minus left, the height bottom minus top.
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// Puts the first character in the highest byte, so 'N', 'o', 'E', 'f' gives 0x4E6F4566. The
// unsigned char step stops a character above 0x7F from sign-extending over its neighbours.
constexpr int32_t FourChars(char a, char b, char c, char d) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

enum : int32_t {
    kEffectMagic = FourChars('V', 's', 't', 'P'),  // 0x56737450
    // The dispatcher's answer to effIdentify.
    kEffectIdentity = FourChars('N', 'v', 'E', 'f'),  // 0x4E764566
};

// Each value is a single bit, so they combine: 8, 16 and 32 together make 56.
enum EffectFlags : int32_t {
    effFlagsHasEditor = 1,
    effFlagsCanMono = 8,
    effFlagsCanReplacing = 16,
    effFlagsProgramChunks = 32,
};

enum HostOpcodes : int32_t {
    // Sent before an effect is built; an answer of 0 makes CreateEffectForHost return null.
    audioMasterVersion = 1,
};

enum EffectOpcodes : int32_t {
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    // Naming requests of later hosts: the text goes into the host's buffer.
    effGetEffectName = 45,     // at most 31 characters
    effGetVendorString = 47,   // at most 63 characters
    effGetProductString = 48,  // at most 63 characters
    effGetVendorVersion = 49,  // the answer is the version
};
