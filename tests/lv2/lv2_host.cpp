/*
 * Plays the part of an LV2 host for the tests: it finds the plug-in through lilv, opens instances
 * of it, moves their controls, applies presets, saves and restores state and renders audio in
 * blocks. A world is opened first and sessions are made from it; each session owns the control
 * values and audio buffers that its instance reads through connected pointers. State passes
 * through callbacks as a plain list of properties, which tests can inspect or build themselves.
 * The same signal can also be rendered by the VST library from a record, to be compared bit by
 * bit.
 */
#include "tests/lv2/lv2_host.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <lv2/atom/atom.h>
#include "bank/factory_bank.h"
#include "lv2/uris.h"
#include "host/plugin_host.h"

namespace {

LV2_URID MapCallback(LV2_URID_Map_Handle handle, const char* uri) { return MapUri(static_cast<UridMap*>(handle), uri); }

// Copies the bytes, so a property no longer depends on the plug-in's buffer once the call returns.
// A key stored twice is appended twice, and RetrieveCallback then finds the first.
LV2_State_Status StoreCallback(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                               uint32_t flags) {
    auto* properties = static_cast<std::vector<StateProperty>*>(handle);
    const auto* bytes = static_cast<const unsigned char*>(value);
    properties->push_back({key, type, flags, std::vector<unsigned char>(bytes, bytes + size)});
    return LV2_STATE_SUCCESS;
}

// Returns a pointer into the list itself, so the list must stay unchanged while the plug-in
// restores. For an unknown key it returns null and leaves size, type and flags untouched.
const void* RetrieveCallback(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
    const auto* properties = static_cast<const std::vector<StateProperty>*>(handle);
    for (const StateProperty& property : *properties) {
        if (property.key != key) continue;
        *size = property.value.size();
        *type = property.type;
        *flags = property.flags;
        return property.value.data();
    }
    return nullptr;
}

// Null when the plug-in does not offer the state interface; SaveState and RestoreState turn that
// into an error.
const LV2_State_Interface* StateOf(Lv2Session* session) {
    return static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(session->instance, LV2_STATE__interface));
}

}  // namespace

// The map is tied to its own address: the callback's handle points to it and the feature points to
// its member. Once initialised it must not be copied or moved, and it must outlive the instances
// opened with it.
void UridMapInit(UridMap* map) {
    map->uris.clear();
    map->map = {map, MapCallback};
    map->feature = {LV2_URID__map, &map->map};
}

// An id is the place in the list plus one, because 0 is no valid URID: the first URI gets 1.
// Entries are only appended, so an id stays the same until the map is initialised again.
LV2_URID MapUri(UridMap* map, const char* uri) {
    for (size_t i = 0; i < map->uris.size(); ++i)
        if (map->uris[i] == uri) return static_cast<LV2_URID>(i + 1);
    map->uris.push_back(uri);
    return static_cast<LV2_URID>(map->uris.size());
}

// Returns 0 when the bundle is not found on lilv's search path. The plug-in pointer belongs to the
// world and is good only until CloseLv2World.
int OpenLv2World(Lv2World* world) {
    world->world = lilv_world_new();
    lilv_world_load_all(world->world);
    LilvNode* uri = lilv_new_uri(world->world, NIMBO_LV2_URI);
    world->plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world->world), uri);
    lilv_node_free(uri);
    return world->plugin != nullptr;
}

void CloseLv2World(Lv2World* world) {
    lilv_world_free(world->world);
    world->world = nullptr;
    world->plugin = nullptr;
}

// The same samples at every call, because the noise starts from a fixed seed. At least one frame
// is needed for the impulse at the start. At 44100 Hz a burst is 2205 frames long and the first
// begins at frame 4410: a signal of 256 frames holds the impulse alone, one of 8192 frames a
// single burst as well.
Stereo TestSignal(size_t frames, double sampleRate) {
    Stereo signal;
    signal.left.assign(frames, 0.0f);
    signal.right.assign(frames, 0.0f);
    signal.left[0] = 1.0f;
    signal.right[0] = -0.5f;
    uint32_t noise = 12345;
    const size_t burst = static_cast<size_t>(sampleRate * 0.05);
    for (size_t start = static_cast<size_t>(sampleRate * 0.1); start + burst < frames; start += 3 * burst) {
        for (size_t j = 0; j < burst; ++j) {
            noise = noise * 1664525u + 1013904223u;
            float decay = 1.0f - static_cast<float>(j) / static_cast<float>(burst);
            // The top 24 bits, which a float holds exactly, are brought to the range from -1 up to
            // but not including 1, then scaled to 0.6 and by the burst's linear decay.
            float value = (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f) * 0.6f * decay;
            signal.left[start + j] = value;
            // The right channel is made unlike the left, so that channels swapped or mixed show up
            // in the output.
            signal.right[start + j] = j % 7 == 0 ? -value : 0.5f * value;
        }
    }
    return signal;
}

// Connects each control port to its place in the session, so the session must not move in memory
// while it is open. The audio ports are left to RenderLv2, which must connect them before the
// first run. Returns 0 with a null instance when the plug-in refuses to start; without withMap it
// is offered no features at all.
int OpenSession(Lv2Session* session, const Lv2World& world, UridMap* map, double sampleRate, int block, int withMap) {
    const LV2_Feature* features[] = {&map->feature, nullptr};
    session->instance = lilv_plugin_instantiate(world.plugin, sampleRate, withMap ? features : nullptr);
    if (!session->instance) return 0;
    session->block = block;
    session->in.left.assign(block, 0.0f);
    session->in.right.assign(block, 0.0f);
    session->out.left.assign(block, 0.0f);
    session->out.right.assign(block, 0.0f);
    float defaults[kPortCount];
    lilv_plugin_get_port_ranges_float(world.plugin, nullptr, nullptr, defaults);
    for (uint32_t port = kFirstControlPort; port < kPortCount; ++port) {
        session->controls[port - kFirstControlPort] = defaults[port];
        lilv_instance_connect_port(session->instance, port, &session->controls[port - kFirstControlPort]);
    }
    lilv_instance_activate(session->instance);
    return 1;
}

// Clearing the instance makes a second call do nothing.
void CloseSession(Lv2Session* session) {
    if (!session->instance) return;
    lilv_instance_deactivate(session->instance);
    lilv_instance_free(session->instance);
    session->instance = nullptr;
}

// Atomic, as a host that saves on another thread must write them.
void SetControl(Lv2Session* session, uint32_t port, float value) {
    // Nothing else tells the plug-in of the change: it reads this float through the pointer
    // connected in OpenSession.
    __atomic_store(&session->controls[port - kFirstControlPort], &value, __ATOMIC_RELAXED);
}

float ControlOf(const Lv2Session* session, uint32_t port) { return session->controls[port - kFirstControlPort]; }

// An unknown symbol gives kPortCount, one past the last port; SetBySymbol and GetBySymbol test for
// it.
uint32_t PortOfSymbol(const char* symbol) {
    for (uint32_t port = 0; port < kPortCount; ++port)
        if (std::strcmp(kPorts[port].symbol, symbol) == 0) return port;
    return kPortCount;
}

namespace {

// Ignores symbols that are not controls and values that are not the size of a float, leaving the
// control as it was.
void SetBySymbol(const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
    const uint32_t port = PortOfSymbol(symbol);
    if (size != sizeof(float) || port < kFirstControlPort || port >= kPortCount) return;
    std::memcpy(&static_cast<Lv2Session*>(user)->controls[port - kFirstControlPort], value, sizeof(float));
}

// lilv hands its callback a single user pointer, and GetBySymbol needs both the controls and the
// map.
struct PortValues {
    Lv2Session* session;
    UridMap* map;
};

const void* GetBySymbol(const char* symbol, void* user, uint32_t* size, uint32_t* type) {
    PortValues* values = static_cast<PortValues*>(user);
    const uint32_t port = PortOfSymbol(symbol);
    if (port < kFirstControlPort || port >= kPortCount) return nullptr;
    *size = sizeof(float);
    *type = MapUri(values->map, LV2_ATOM__Float);
    return &values->session->controls[port - kFirstControlPort];
}

}  // namespace

// Collects the plug-in's own properties and the control values into one lilv state, which the
// caller frees. The values struct can live on the stack because lilv uses it only during this
// call.
LilvState* LilvStateOf(Lv2Session* session, const Lv2World& world, UridMap* map) {
    MapUri(map, LV2_ATOM__Float);
    PortValues values = {session, map};
    return lilv_state_new_from_instance(world.plugin, session->instance, &map->map, nullptr, nullptr, nullptr,
                                        nullptr, GetBySymbol, &values, LV2_STATE_IS_POD, nullptr);
}

// Gives the plug-in its properties and also writes the saved port values into the session's
// controls, unlike RestoreState, which leaves the controls alone.
void RestoreLilvState(Lv2Session* session, const LilvState* state) {
    lilv_state_restore(state, session->instance, SetBySymbol, session, 0, nullptr);
}

// Moves only the session's controls; the plug-in meets the new values when it next reads them. The
// number is written with two digits, 7 as "07", to match the bundle's URIs, and the preset's data
// must be loaded before a state can be made from it. Returns 0 if there is none.
int ApplyBundlePreset(Lv2Session* session, const Lv2World& world, UridMap* map, int number) {
    char uri[128];
    std::snprintf(uri, sizeof uri, "%s%02d", NIMBO_LV2_PRESET_URI_PREFIX, number);
    LilvNode* node = lilv_new_uri(world.world, uri);
    lilv_world_load_resource(world.world, node);
    LilvState* state = lilv_state_new_from_world(world.world, &map->map, node);
    lilv_node_free(node);
    if (!state) return 0;
    lilv_state_emit_port_values(state, SetBySymbol, session);
    lilv_state_free(state);
    return 1;
}

// The last block may be shorter: 1000 frames in blocks of 256 run as three full blocks and one of
// 232. In place, the output overwrites the input buffer, which is filled afresh before every run.
// The right channel must be as long as the left, whose length drives the loop.
Stereo RenderLv2(Lv2Session* session, const Stereo& signal, int inPlace) {
    Stereo out;
    out.left.resize(signal.left.size());
    out.right.resize(signal.right.size());
    float* inL = session->in.left.data();
    float* inR = session->in.right.data();
    float* outL = inPlace ? inL : session->out.left.data();
    float* outR = inPlace ? inR : session->out.right.data();
    lilv_instance_connect_port(session->instance, kPortInputLeft, inL);
    lilv_instance_connect_port(session->instance, kPortInputRight, inR);
    lilv_instance_connect_port(session->instance, kPortOutputLeft, outL);
    lilv_instance_connect_port(session->instance, kPortOutputRight, outR);
    for (size_t at = 0; at < signal.left.size(); at += static_cast<size_t>(session->block)) {
        size_t n = std::min<size_t>(static_cast<size_t>(session->block), signal.left.size() - at);
        std::copy_n(signal.left.data() + at, n, inL);
        std::copy_n(signal.right.data() + at, n, inR);
        lilv_instance_run(session->instance, static_cast<uint32_t>(n));
        std::copy_n(outL, n, out.left.data() + at);
        std::copy_n(outR, n, out.right.data() + at);
    }
    return out;
}

LV2_State_Status SaveState(Lv2Session* session, std::vector<StateProperty>* properties) {
    const LV2_State_Interface* state = StateOf(session);
    if (!state) return LV2_STATE_ERR_UNKNOWN;
    properties->clear();
    return state->save(lilv_instance_get_handle(session->instance), StoreCallback, properties, LV2_STATE_IS_POD,
                       nullptr);
}

LV2_State_Status RestoreState(Lv2Session* session, const std::vector<StateProperty>& properties) {
    const LV2_State_Interface* state = StateOf(session);
    if (!state) return LV2_STATE_ERR_UNKNOWN;
    // The callback's handle is not const, but RetrieveCallback only reads the list.
    return state->restore(lilv_instance_get_handle(session->instance), RetrieveCallback,
                          const_cast<std::vector<StateProperty>*>(&properties), LV2_STATE_IS_POD, nullptr);
}

std::vector<StateProperty> RecordState(UridMap* map, const PresetRecord& record) {
    std::vector<StateProperty> state = {
        {MapUri(map, NIMBO_LV2_RECORD_KEY), MapUri(map, LV2_ATOM__Chunk), LV2_STATE_IS_POD, std::vector<unsigned char>(sizeof record)}};
    std::memcpy(state[0].value.data(), &record, sizeof record);
    return state;
}

// The result stays empty if the library or the effect cannot be opened, and FirstDifference then
// reports a difference from any rendered signal. A later record takes effect only if laterAt is
// the first frame of a block: with blocks of 256, 512 works and 600 is never met.
Stereo RenderVst(const PresetRecord& record, double sampleRate, int block, const Stereo& signal,
                 const PresetRecord* later, size_t laterAt) {
    Stereo out;
    PluginLibrary library;
    if (!OpenPluginLibrary(DefaultPluginPath(), &library)) return out;
    AEffect* effect = library.entry(TestHostCallback);
    if (effect) {
        StartEffectWithRecord(effect, static_cast<float>(sampleRate), block, record);
        PresetRecord chunk;
        out.left.assign(signal.left.size(), 0.0f);
        out.right.assign(signal.right.size(), 0.0f);
        std::vector<float> inL = signal.left, inR = signal.right;
        for (size_t at = 0; at < inL.size(); at += static_cast<size_t>(block)) {
            int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), inL.size() - at));
            if (later && at == laterAt) {
                chunk = *later;
                Dispatch(effect, effSetChunk, 0, kPresetRecordSize, &chunk);
            }
            float* inputs[2] = {inL.data() + at, inR.data() + at};
            float* outputs[2] = {out.left.data() + at, out.right.data() + at};
            effect->processReplacing(effect, inputs, outputs, n);
        }
        // The effect is switched off and closed while the library is still loaded, since its code
        // lives there.
        Dispatch(effect, effMainsChanged, 0, 0);
        Dispatch(effect, effClose);
    }
    ClosePluginLibrary(&library);
    return out;
}

PresetRecord FactoryRecord(int number) {
    PresetRecord record;
    BuildFactoryRecord(FactoryEntry(number), &record);
    return record;
}

// Compares bits, not values: 0 and -0 differ, and two identical not-a-number patterns are equal.
// Returns -1 when all samples match, and 0 for signals of different length.
long FirstDifference(const Stereo& a, const Stereo& b) {
    if (a.left.size() != b.left.size()) return 0;
    for (size_t i = 0; i < a.left.size(); ++i)
        if (std::memcmp(&a.left[i], &b.left[i], 4) != 0 || std::memcmp(&a.right[i], &b.right[i], 4) != 0)
            return static_cast<long>(i);
    return -1;
}
