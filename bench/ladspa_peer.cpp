/*
 * Loads one LADSPA plug-in as a benchmark peer and drives it through the calls a host makes.
 * Opening finds the plug-in by label, checks its audio ports, creates the instance and connects
 * its controls to values derived from their range hints. The audio ports are connected separately,
 * which must happen before the first run. Closing undoes whatever opening reached, so the failure
 * paths use it too.
 */
#include "bench/ladspa_peer.h"
#include <cmath>
#include <cstring>
#include <dlfcn.h>

namespace bench {

namespace {

// The default a host gives a control port from its range hint.
float DefaultControl(const LADSPA_PortRangeHint& range, unsigned long rate) {
    const LADSPA_PortRangeHintDescriptor hint = range.HintDescriptor;
    float low = range.LowerBound, high = range.UpperBound;
    // Bounds with this hint are fractions of the sample rate: an upper bound of 0.5 at 44100 Hz
    // becomes 22050. Scaling comes first because the defaults below are taken from the scaled
    // bounds.
    if (LADSPA_IS_HINT_SAMPLE_RATE(hint)) {
        low *= static_cast<float>(rate);
        high *= static_cast<float>(rate);
    }
    // Interpolation in logarithms needs both bounds above zero, otherwise it is linear. For 20 to
    // 20000, the low default is about 112 on the logarithmic scale and 5015 on the linear one.
    const bool log = LADSPA_IS_HINT_LOGARITHMIC(hint) && low > 0.0f && high > 0.0f;
    auto between = [&](float w) {
        return log ? std::exp(std::log(low) * (1.0f - w) + std::log(high) * w) : low * (1.0f - w) + high * w;
    };
    if (LADSPA_IS_HINT_DEFAULT_MINIMUM(hint)) return low;
    if (LADSPA_IS_HINT_DEFAULT_LOW(hint)) return between(0.25f);
    if (LADSPA_IS_HINT_DEFAULT_MIDDLE(hint)) return between(0.5f);
    if (LADSPA_IS_HINT_DEFAULT_HIGH(hint)) return between(0.75f);
    if (LADSPA_IS_HINT_DEFAULT_MAXIMUM(hint)) return high;
    if (LADSPA_IS_HINT_DEFAULT_1(hint)) return 1.0f;
    if (LADSPA_IS_HINT_DEFAULT_100(hint)) return 100.0f;
    if (LADSPA_IS_HINT_DEFAULT_440(hint)) return 440.0f;
    return 0.0f;
}

int CountAudio(const LADSPA_Descriptor& d, bool input) {
    int n = 0;
    for (unsigned long p = 0; p < d.PortCount; ++p) {
        const LADSPA_PortDescriptor port = d.PortDescriptors[p];
        if (LADSPA_IS_PORT_AUDIO(port) && (input ? LADSPA_IS_PORT_INPUT(port) : LADSPA_IS_PORT_OUTPUT(port))) ++n;
    }
    return n;
}

}  // namespace

int OpenLadspaPeer(const char* path, const char* label, unsigned long rate, LadspaPeer* peer) {
    *peer = LadspaPeer{};
    peer->library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!peer->library) return 0;
    auto list = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(peer->library, "ladspa_descriptor"));
    // The descriptor function returns null past its last plug-in. If the symbol is not found, the
    // loop is skipped and the check below fails the opening.
    for (unsigned long i = 0; list && !peer->descriptor; ++i) {
        const LADSPA_Descriptor* d = list(i);
        if (!d) break;
        if (d->Label && !std::strcmp(d->Label, label)) peer->descriptor = d;
    }
    const LADSPA_Descriptor* d = peer->descriptor;
    const int inputs = d ? CountAudio(*d, true) : 0;
    // These limits also keep ConnectLadspaPeer within its two-element arrays.
    if (!d || inputs < 1 || inputs > 2 || CountAudio(*d, false) != 2) {
        CloseLadspaPeer(peer);
        return 0;
    }
    peer->inputs = inputs;
    peer->instance = d->instantiate(d, rate);
    if (!peer->instance) {
        CloseLadspaPeer(peer);
        return 0;
    }
    // Sized once before connecting, since the instance keeps pointers into this vector; resizing
    // it later would leave them dangling.
    peer->controls.assign(d->PortCount, 0.0f);
    for (unsigned long p = 0; p < d->PortCount; ++p) {
        if (!LADSPA_IS_PORT_CONTROL(d->PortDescriptors[p])) continue;
        peer->controls[p] = DefaultControl(d->PortRangeHints[p], rate);
        d->connect_port(peer->instance, p, &peer->controls[p]);  // output controls get a place to write
    }
    if (d->activate) d->activate(peer->instance);
    return 1;
}

void ConnectLadspaPeer(LadspaPeer* peer, float* inL, float* inR, float* outL, float* outR) {
    const LADSPA_Descriptor* d = peer->descriptor;
    float* in[2] = {inL, inR};
    float* out[2] = {outL, outR};
    int ins = 0, outs = 0;
    for (unsigned long p = 0; p < d->PortCount; ++p) {
        const LADSPA_PortDescriptor port = d->PortDescriptors[p];
        if (!LADSPA_IS_PORT_AUDIO(port)) continue;
        d->connect_port(peer->instance, p, LADSPA_IS_PORT_INPUT(port) ? in[ins++] : out[outs++]);
    }
}

// Also takes a half-opened peer. The library goes last because the descriptor and its functions
// live in it.
void CloseLadspaPeer(LadspaPeer* peer) {
    const LADSPA_Descriptor* d = peer->descriptor;
    if (d && peer->instance) {
        if (d->deactivate) d->deactivate(peer->instance);
        d->cleanup(peer->instance);
    }
    if (peer->library) dlclose(peer->library);
    *peer = LadspaPeer{};
}

}  // namespace bench
