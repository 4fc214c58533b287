// The AVX2 code path of the channel process: the same body, built with
// -mavx2 (and, like every engine source, without fused multiply-adds). Run
// only when the processor check allows it (engine/block_path.cpp).
#include "engine/channel_process_body.h"

NIMBO_PATH_ENTRY
int ProcessChannelAvx2(ChannelState* channel, const float* oldValues, const float* in, float* out, int32_t count,
                       int accumulate) {
    return ProcessChannelBody(channel, oldValues, in, out, count, accumulate);
}

NIMBO_PATH_ENTRY
int ProcessPairAvx2(ChannelState* const* channel, const float* const* oldValues, const float* const* in,
                    float* const* out, int32_t count, int accumulate) {
    return ProcessPairBody(channel, oldValues, in, out, count, accumulate);
}
