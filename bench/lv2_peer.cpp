/*
 * Hosts LV2 plug-ins for the benchmark through lilv. The hosting holds the lilv world and the URID
 * table, and must stay in place while its peers exist, because they are handed pointers into it.
 * Opening a peer checks its required features, sorts its ports by kind, gives the non-audio ones
 * buffers, then instantiates, connects and activates it. The caller connects the audio buffers
 * before running blocks, and closes peers before the hosting.
 */
#include "bench/lv2_peer.h"
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <cmath>
#include <cstring>

namespace bench {

namespace {

// Atom buffers: room for the empty sequences a benchmark sends and for what
// a plug-in may write back.
const size_t kAtomBufferWords = 1024;

// A URID is the URI's position in the table plus one, since LV2 reserves 0 for no URID. The first
// URI mapped gets 1, and asking for it again finds the same entry and returns 1 again.
LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri) {
    auto* table = static_cast<Lv2UridTable*>(handle);
    for (size_t i = 0; i < table->uris.size(); ++i)
        if (table->uris[i] == uri) return static_cast<LV2_URID>(i + 1);
    table->uris.push_back(uri);
    return static_cast<LV2_URID>(table->uris.size());
}

const char* Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    auto* table = static_cast<Lv2UridTable*>(handle);
    // The lower bound rejects the reserved 0, which would otherwise index before the table.
    return urid >= 1 && urid <= table->uris.size() ? table->uris[urid - 1].c_str() : nullptr;
}

// The check on required features accepts exactly these URIs.
const char* const kOfferedFeatures[] = {LV2_URID__map, LV2_URID__unmap, LV2_OPTIONS__options,
                                        LV2_BUF_SIZE__boundedBlockLength, LV2_CORE__isLive, LV2_CORE__hardRTCapable};

int Offered(const char* uri) {
    for (const char* offered : kOfferedFeatures)
        if (!std::strcmp(uri, offered)) return 1;
    return 0;
}

// 1 when the world can instantiate the plug-in with the features offered.
int RequiredFeaturesOffered(const LilvPlugin* plugin, std::string* why) {
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    int ok = 1;
    // Goes through the whole list even after a miss, so the node list is freed on one path and
    // `why` names the last feature not offered.
    LILV_FOREACH(nodes, i, required) {
        const char* uri = lilv_node_as_uri(lilv_nodes_get(required, i));
        if (!Offered(uri)) {
            *why = std::string("it needs the feature ") + uri;
            ok = 0;
        }
    }
    lilv_nodes_free(required);
    return ok;
}

void ResetAtoms(Lv2Peer* peer) {
    for (size_t k = 0; k < peer->atomPorts.size(); ++k) {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(peer->atomBuffers[k].data());
        if (peer->atomIsInput[k]) {
            // An empty sequence still counts its body header (unit and pad) in the size, but not
            // the atom header itself.
            sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
            sequence->atom.type = peer->sequenceUrid;
            sequence->body.unit = 0;
            sequence->body.pad = 0;
        } else {  // the capacity, as an empty chunk
            // The size field excludes the atom header: 1024 words of 8 bytes less 8 leaves 8184
            // bytes for the plug-in to write. The plug-in replaces this header with its own
            // result, so it has to be set again before the next run.
            sequence->atom.size = static_cast<uint32_t>(kAtomBufferWords * sizeof(uint64_t) - sizeof(LV2_Atom));
            sequence->atom.type = peer->chunkUrid;
        }
    }
}

}  // namespace

void OpenLv2Hosting(Lv2Hosting* hosting, const char* bundle) {
    hosting->world = lilv_world_new();
    lilv_world_load_all(hosting->world);
    if (bundle && *bundle) {
        std::string uri = std::string("file://") + bundle;
        if (uri.back() != '/') uri += '/';
        LilvNode* node = lilv_new_uri(hosting->world, uri.c_str());
        lilv_world_load_bundle(hosting->world, node);
        lilv_node_free(node);
    }
    hosting->urids.uris.clear();
    // The handles point at this hosting's own table, so moving or copying the struct afterwards
    // would leave them aimed at the old one.
    hosting->urids.map = {&hosting->urids, Map};
    hosting->urids.unmap = {&hosting->urids, Unmap};
}

void CloseLv2Hosting(Lv2Hosting* hosting) {
    if (hosting->world) lilv_world_free(hosting->world);
    hosting->world = nullptr;
}

// The node serves only as the search key and is freed here; the plug-in returned belongs to the
// world and lasts no longer than it. Null means an invalid URI or a plug-in that is not installed.
static const LilvPlugin* FindPlugin(Lv2Hosting* hosting, const char* uri) {
    LilvNode* node = lilv_new_uri(hosting->world, uri);
    if (!node) return nullptr;
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(hosting->world), node);
    lilv_node_free(node);
    return plugin;
}

// Returns an empty string when the plug-in is not found, and the URI itself when it has no name.
std::string Lv2PluginName(Lv2Hosting* hosting, const char* uri) {
    const LilvPlugin* plugin = FindPlugin(hosting, uri);
    if (!plugin) return std::string();
    LilvNode* name = lilv_plugin_get_name(plugin);
    std::string text = name ? lilv_node_as_string(name) : uri;
    lilv_node_free(name);
    return text;
}

// Returns 1 with the peer active, or 0 with the reason in `why`. Both the options and the features
// point into `*peer`, so the peer must stay at its address from here until it is closed.
int OpenLv2Peer(Lv2Hosting* hosting, const char* uri, double rate, int maxFrames, Lv2Peer* peer, std::string* why) {
    *peer = Lv2Peer{};
    const LilvPlugin* plugin = FindPlugin(hosting, uri);
    if (!plugin) {
        *why = "not installed";
        return 0;
    }
    if (!RequiredFeaturesOffered(plugin, why)) return 0;
    LilvWorld* world = hosting->world;
    LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* cvClass = lilv_new_uri(world, LV2_CORE__CVPort);
    LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* optional = lilv_new_uri(world, LV2_CORE__connectionOptional);

    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> defaults(ports), minimum(ports);
    // lilv reports a missing default or minimum as NaN, which the control branch below relies on.
    lilv_plugin_get_port_ranges_float(plugin, minimum.data(), nullptr, defaults.data());
    // Sized for the full port count up front, so the buffers connected later do not move.
    peer->portBuffers.resize(ports);
    enum Kind { kUnused, kAudio, kControl, kBuffer, kAtom };
    std::vector<int> kinds(ports, kUnused);
    int ok = 1;
    for (uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        const bool input = lilv_port_is_a(plugin, port, inputClass);
        if (lilv_port_is_a(plugin, port, audioClass)) {
            (input ? peer->audioIn : peer->audioOut).push_back(p);
            kinds[p] = kAudio;
        } else if (lilv_port_is_a(plugin, port, controlClass)) {
            float value = defaults[p];
            // A control without a default starts at its minimum, or at 0 when that is missing too.
            // Output controls take the same path, which gives them a place to write.
            if (std::isnan(value)) value = std::isnan(minimum[p]) ? 0.0f : minimum[p];
            peer->portBuffers[p].assign(1, value);
            kinds[p] = kControl;
        } else if (lilv_port_is_a(plugin, port, cvClass)) {
            // One value per frame, so a run may not be longer than `maxFrames`.
            peer->portBuffers[p].assign(static_cast<size_t>(maxFrames), 0.0f);
            kinds[p] = kBuffer;
        } else if (lilv_port_is_a(plugin, port, atomClass)) {
            peer->atomPorts.push_back(p);
            peer->atomIsInput.push_back(input);
            peer->atomBuffers.emplace_back(kAtomBufferWords, 0);
            kinds[p] = kAtom;
        } else if (!lilv_port_has_property(plugin, port, optional)) {
            *why = "a port of a kind the benchmark does not know";
            ok = 0;
        }
    }
    // The port loop does not return early, so these nodes are freed whether or not the ports were
    // accepted.
    lilv_node_free(audioClass);
    lilv_node_free(controlClass);
    lilv_node_free(cvClass);
    lilv_node_free(atomClass);
    lilv_node_free(inputClass);
    lilv_node_free(optional);
    // ConnectLv2Peer indexes the port lists without checking and relies on these counts.
    if (ok && (peer->audioIn.empty() || peer->audioIn.size() > 2 || peer->audioOut.size() != 2)) {
        *why = "not one or two audio inputs and two outputs";
        ok = 0;
    }
    if (!ok) return 0;

    LV2_URID_Map* map = &hosting->urids.map;
    peer->sequenceUrid = map->map(map->handle, LV2_ATOM__Sequence);
    peer->chunkUrid = map->map(map->handle, LV2_ATOM__Chunk);
    // Any block from 1 to `maxFrames` frames is announced as possible, with the longest as the
    // usual one. The options below refer to these fields by address, so they are set in the peer
    // and not in locals.
    peer->maxBlock = maxFrames;
    peer->minBlock = 1;
    peer->nominalBlock = maxFrames;
    peer->sampleRate = static_cast<float>(rate);
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    // The entry with key 0 and a null value ends the list.
    peer->options = {
        {LV2_OPTIONS_INSTANCE, 0, map->map(map->handle, LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType,
         &peer->maxBlock},
        {LV2_OPTIONS_INSTANCE, 0, map->map(map->handle, LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), intType,
         &peer->minBlock},
        {LV2_OPTIONS_INSTANCE, 0, map->map(map->handle, LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), intType,
         &peer->nominalBlock},
        {LV2_OPTIONS_INSTANCE, 0, map->map(map->handle, LV2_PARAMETERS__sampleRate), sizeof(float), floatType,
         &peer->sampleRate},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    peer->mapFeature = {LV2_URID__map, &hosting->urids.map};
    peer->unmapFeature = {LV2_URID__unmap, &hosting->urids.unmap};
    peer->optionsFeature = {LV2_OPTIONS__options, peer->options.data()};
    peer->boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
    // The null pointer ends the array.
    const LV2_Feature* features[] = {&peer->mapFeature, &peer->unmapFeature, &peer->optionsFeature,
                                     &peer->boundedFeature, nullptr};
    peer->instance = lilv_plugin_instantiate(plugin, rate, features);
    if (!peer->instance) {
        *why = "the plug-in refused to instantiate";
        return 0;
    }

    // Every port its own buffer: controls, CV and the atom sequences here,
    // the audio ports before each block.
    for (uint32_t p = 0; p < ports; ++p)
        if (kinds[p] == kControl || kinds[p] == kBuffer)
            lilv_instance_connect_port(peer->instance, p, peer->portBuffers[p].data());
    // Connected after the port loop has finished adding atom buffers, and filled before activation
    // so that the plug-in finds valid headers.
    for (size_t k = 0; k < peer->atomPorts.size(); ++k)
        lilv_instance_connect_port(peer->instance, peer->atomPorts[k], peer->atomBuffers[k].data());
    ResetAtoms(peer);
    lilv_instance_activate(peer->instance);
    return 1;
}

// Needed before the first run and again whenever the buffers change. A mono-input peer hears the
// left channel only. The casts are there because lilv takes a non-const pointer for inputs as well
// as outputs.
void ConnectLv2Peer(Lv2Peer* peer, const float* inL, const float* inR, float* outL, float* outR) {
    LilvInstance* instance = peer->instance;
    lilv_instance_connect_port(instance, peer->audioIn[0], const_cast<float*>(inL));
    if (peer->audioIn.size() > 1) lilv_instance_connect_port(instance, peer->audioIn[1], const_cast<float*>(inR));
    lilv_instance_connect_port(instance, peer->audioOut[0], outL);
    lilv_instance_connect_port(instance, peer->audioOut[1], outR);
}

// `frames` must not exceed the `maxFrames` given at opening, which sized the CV buffers and was
// announced to the plug-in as the longest block.
void RunLv2Peer(Lv2Peer* peer, uint32_t frames) {
    if (!peer->atomPorts.empty()) ResetAtoms(peer);
    lilv_instance_run(peer->instance, frames);
}

// Takes a peer whose opening failed as well, which has no instance. The instance is freed before
// the peer is cleared, because it holds pointers to the port buffers and options released by that
// assignment.
void CloseLv2Peer(Lv2Peer* peer) {
    if (peer->instance) {
        lilv_instance_deactivate(peer->instance);
        lilv_instance_free(peer->instance);
    }
    *peer = Lv2Peer{};
}

}  // namespace bench
