// A small LV2 host for the tests, on lilv: finds the plug-in from LV2_PATH as
// a host does, instantiates it with a URID map, connects every port and runs
// it in blocks; saves and restores its state through the plug-in's state
// interface. Beside it, the same render through the VST library and the test
// host of tests/host, in the order the renderer uses (chunk, a short run on
// silence, resume), so the two can be compared bit for bit.
#pragma once
#include <lilv/lilv.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <cstdint>
#include <string>
#include <vector>
#include "engine/preset_record.h"
#include "lv2/ports.h"

struct UridMap {
    std::vector<std::string> uris;  // URID n is uris[n - 1]
    LV2_URID_Map map;
    LV2_Feature feature;
};
void UridMapInit(UridMap* map);
LV2_URID MapUri(UridMap* map, const char* uri);

// The world from LV2_PATH and our plug-in in it (none when it is missing).
struct Lv2World {
    LilvWorld* world;
    const LilvPlugin* plugin;
};
int OpenLv2World(Lv2World* world);  // 1 when the plug-in was found
void CloseLv2World(Lv2World* world);

struct Stereo {
    std::vector<float> left, right;
};
Stereo TestSignal(size_t frames, double sampleRate);  // an impulse, then bursts with sharp attacks

struct Lv2Session {
    LilvInstance* instance;
    float controls[kControlPortCount];  // what the control ports read; the declared defaults at first
    int block;
    Stereo in, out;                     // one block each
};
// withMap 0 instantiates without any feature (as lv2apply does).
int OpenSession(Lv2Session* session, const Lv2World& world, UridMap* map, double sampleRate, int block,
                int withMap = 1);
void CloseSession(Lv2Session* session);
void SetControl(Lv2Session* session, uint32_t port, float value);
float ControlOf(const Lv2Session* session, uint32_t port);
// A preset of the bundle applied as a host applies it: lilv reads it from the
// bundle and sets the controls it names (1 when found).
int ApplyBundlePreset(Lv2Session* session, const Lv2World& world, UridMap* map, int number);
// The port of a symbol, or kPortCount.
uint32_t PortOfSymbol(const char* symbol);
// Renders the signal in blocks; inPlace hands the same buffer for input and output.
Stereo RenderLv2(Lv2Session* session, const Stereo& signal, int inPlace = 0);

struct StateProperty {
    uint32_t key, type, flags;
    std::vector<unsigned char> value;
};
LV2_State_Status SaveState(Lv2Session* session, std::vector<StateProperty>* properties);
LV2_State_Status RestoreState(Lv2Session* session, const std::vector<StateProperty>& properties);
// lilv's own state of the instance, as hosts keep it: the plug-in's state and
// the control values; and its restore, which sets both.
LilvState* LilvStateOf(Lv2Session* session, const Lv2World& world, UridMap* map);
void RestoreLilvState(Lv2Session* session, const LilvState* state);
// A state of one record, as the plug-in saves it.
std::vector<StateProperty> RecordState(UridMap* map, const PresetRecord& record);

// The VST library's render of the record: rate, chunk, 64 silent frames,
// resume, then the signal in blocks; with a later record, that one is set as
// the chunk before the block that starts at frame laterAt (a block boundary).
Stereo RenderVst(const PresetRecord& record, double sampleRate, int block, const Stereo& signal,
                 const PresetRecord* later = nullptr, size_t laterAt = 0);

PresetRecord FactoryRecord(int number);

// Index of the first frame where the two renders differ to the bit, -1 when
// none does (0 when their lengths differ).
long FirstDifference(const Stereo& a, const Stereo& b);
