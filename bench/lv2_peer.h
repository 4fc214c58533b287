// An LV2 plug-in loaded through lilv and run beside the block process in the
// peer benchmark, as a host runs it: its controls at their declared defaults,
// a buffer of its own for every port, a URID map, the block-length options.
// For the benchmark only; nothing ships with it.
#pragma once
#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The URIs the LV2 hosts of the benchmark map, shared by every instance.
struct Lv2UridTable {
    std::vector<std::string> uris;  // URID n is uris[n - 1]
    LV2_URID_Map map;
    LV2_URID_Unmap unmap;
};

// One lilv world for the run: the installed plug-ins (LV2_PATH or lilv's
// default folders) and, when given, one more bundle folder.
struct Lv2Hosting {
    LilvWorld* world;
    Lv2UridTable urids;
};
// bundle: an absolute path of a bundle folder, or null.
void OpenLv2Hosting(Lv2Hosting* hosting, const char* bundle);
void CloseLv2Hosting(Lv2Hosting* hosting);
// The plug-in's name, or an empty text when no plug-in has this URI.
std::string Lv2PluginName(Lv2Hosting* hosting, const char* uri);

struct Lv2Peer {
    LilvInstance* instance;
    std::vector<uint32_t> audioIn, audioOut;  // port indices, in the plug-in's order
    std::vector<std::vector<float>> portBuffers;  // by port: a control's value, a CV port's samples
    std::vector<std::vector<uint64_t>> atomBuffers;
    std::vector<uint32_t> atomPorts;
    std::vector<int> atomIsInput;
    uint32_t sequenceUrid, chunkUrid;
    // The features offered: URID map and unmap, options, bounded block length.
    int32_t maxBlock, minBlock, nominalBlock;
    float sampleRate;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature, unmapFeature, optionsFeature, boundedFeature;
};

// Instantiates and activates the plug-in at `rate` for blocks of at most
// `maxFrames` frames; it needs one or two audio inputs and two audio outputs.
// 1 on success; on failure nothing stays instantiated and `why` says why.
int OpenLv2Peer(Lv2Hosting* hosting, const char* uri, double rate, int maxFrames, Lv2Peer* peer, std::string* why);

// Points the audio ports at these buffers (inR unused by a mono-input peer),
// as a host does before each block.
void ConnectLv2Peer(Lv2Peer* peer, const float* inL, const float* inR, float* outL, float* outR);

// Runs `frames` frames; the atom ports are reset first, as a host does.
void RunLv2Peer(Lv2Peer* peer, uint32_t frames);

void CloseLv2Peer(Lv2Peer* peer);

}  // namespace bench
