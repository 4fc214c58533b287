// The baseline code path of the channel process: SSE2, which every x86-64
// processor has and the 32-bit build requires.
#include "engine/channel_process_body.h"

NIMBO_PATH_ENTRY
int ProcessChannelBaseline(ChannelState* channel, const float* oldValues, const float* in, float* out,
                           int32_t count, int accumulate) {
    return ProcessChannelBody(channel, oldValues, in, out, count, accumulate);
}

NIMBO_PATH_ENTRY
int ProcessPairBaseline(ChannelState* const* channel, const float* const* oldValues, const float* const* in,
                        float* const* out, int32_t count, int accumulate) {
    return ProcessPairBody(channel, oldValues, in, out, count, accumulate);
}
