/*
 * Converts the rate of a stereo stream on demand: the reader downstream asks for frames, and more
 * input is pulled from upstream only when the request cannot go on without it. PullResampled
 * drives this, with KnownLength telling how far it may go, Feed fetching a chunk and Convert
 * running it through libsamplerate into a buffer. Progress is kept in the ResampleStream, so
 * successive requests of different sizes continue one another. A stream is opened from a fresh
 * struct, pulled, then closed.
 */
#include "tools/render/resample.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const int64_t kChunkFrames = 4096;

// The stream's length as far as it is known: its final length once `final`
// is set, before that a length it will reach.
int64_t KnownLength(const ResampleStream& stream, bool* final) {
    // Until the end is known this length only grows, so frames given up to it never have to be
    // taken back.
    switch (stream.length) {
        case ResampledLength::kScaledUp:
            *final = stream.upstreamEnded;
            // 500 frames from 48000 to 44100 Hz make 459.375: 460 here, 459 in the kScaledNear
            // case.
            return static_cast<int64_t>(std::ceil(static_cast<double>(stream.consumed) * stream.outRate / stream.inRate));
        case ResampledLength::kScaledNear: {
            *final = stream.upstreamEnded;
            const double seconds = static_cast<double>(stream.consumed) / stream.inRate;
            return std::llround(seconds * stream.outRate);
        }
        case ResampledLength::kFileAndTail:
        default:
            *final = *stream.file.ended;
            // Both values are read afresh through pointers that must stay valid while the stream
            // is pulled. The tail counts only once the file has ended.
            return *stream.file.framesRead + (*final ? stream.file.tailFrames : 0);
    }
}

// Runs the converter over `frames` interleaved input frames (and, with
// `end`, to its end), keeping all it gives.
int Convert(ResampleStream* stream, const float* input, int64_t frames, bool end, std::string* error) {
    int64_t used = 0;
    for (;;) {
        // Room for everything this input can give, and the converter's end.
        const size_t room = static_cast<size_t>(std::ceil(static_cast<double>(frames - used + 64) * stream->ratio)) + 64;
        if (stream->convertedStart > 0 && stream->convertedStart == stream->convertedEnd)
            stream->convertedStart = stream->convertedEnd = 0;
        if (stream->convertedStart > 0 && stream->converted.size() / 2 < stream->convertedEnd + room) {
            // Frames not yet given move to the front before the buffer is allowed to grow, so it
            // does not lengthen with the stream. The two regions can overlap, hence memmove.
            std::memmove(stream->converted.data(), stream->converted.data() + 2 * stream->convertedStart,
                         2 * (stream->convertedEnd - stream->convertedStart) * sizeof(float));
            stream->convertedEnd -= stream->convertedStart;
            stream->convertedStart = 0;
        }
        if (stream->converted.size() / 2 < stream->convertedEnd + room) stream->converted.resize(2 * (stream->convertedEnd + room));
        SRC_DATA data{};
        // The pointers are taken after the resize above, which may have moved the buffer.
        data.data_in = input + 2 * used;
        data.input_frames = static_cast<long>(frames - used);
        data.data_out = stream->converted.data() + 2 * stream->convertedEnd;
        data.output_frames = static_cast<long>(stream->converted.size() / 2 - stream->convertedEnd);
        data.src_ratio = stream->ratio;
        data.end_of_input = end ? 1 : 0;
        const int status = src_process(stream->state, &data);
        if (status != 0) {
            *error = std::string("resampling failed: ") + src_strerror(status);
            return 0;
        }
        used += data.input_frames_used;
        stream->convertedEnd += static_cast<size_t>(data.output_frames_gen);
        // One call may use only part of the input; the rest is offered again with fresh room.
        if (used < frames) continue;
        if (!end) return 1;
        // With the end given, the converter is called until it yields nothing, which shows that
        // its filter is drained.
        if (data.output_frames_gen == 0) {
            stream->converterDone = true;
            return 1;
        }
    }
}

// Takes a chunk from upstream (or, after its end, the silence and the end of
// input) through the converter.
int Feed(ResampleStream* stream, std::string* error) {
    if (stream->endGiven) return Convert(stream, nullptr, 0, true, error);
    int64_t got = 0;
    if (!stream->upstreamEnded) {
        got = Pull(stream->upstream, stream->inLeft.data(), stream->inRight.data(), kChunkFrames, error);
        if (got < 0) return 0;
        stream->consumed += got;
        // A short pull means the end, so an upstream source must fill every request until then.
        // 10000 frames arrive as 4096, 4096 and 1808; 8192 frames need a third pull that gets 0,
        // and then silence alone is fed.
        if (got < kChunkFrames) stream->upstreamEnded = true;
    }
    int64_t frames = got;
    if (stream->upstreamEnded) {
        // The converter ends its output about where its input ends: a few
        // frames of silence let it give every frame the length asks for.
        frames += stream->padFrames;
        stream->endGiven = true;
    }
    if (stream->interleaved.size() < static_cast<size_t>(2 * frames)) stream->interleaved.resize(static_cast<size_t>(2 * frames));
    // The buffer is reused, so without this the padding would hold samples of an earlier chunk.
    std::fill(stream->interleaved.begin(), stream->interleaved.begin() + 2 * frames, 0.0f);
    for (int64_t i = 0; i < got; ++i) {
        stream->interleaved[static_cast<size_t>(2 * i)] = stream->inLeft[static_cast<size_t>(i)];
        stream->interleaved[static_cast<size_t>(2 * i + 1)] = stream->inRight[static_cast<size_t>(i)];
    }
    return Convert(stream, stream->interleaved.data(), frames, stream->endGiven, error);
}

// Gives fewer frames than asked only at the stream's final length, as Feed expects of a source,
// and -1 on failure.
int64_t PullResampled(void* context, float* left, float* right, int64_t frames, std::string* error) {
    ResampleStream* stream = static_cast<ResampleStream*>(context);
    int64_t done = 0;
    while (done < frames) {
        bool final = false;
        const int64_t length = KnownLength(*stream, &final);
        if (stream->delivered >= length) {
            // At the final length, surplus converted frames are left ungiven. At a provisional
            // one, more input is read first, even if converted frames are waiting.
            if (final) break;
            if (!Feed(stream, error)) return -1;
            continue;
        }
        const int64_t allowed = std::min(frames - done, length - stream->delivered);
        const int64_t available = static_cast<int64_t>(stream->convertedEnd - stream->convertedStart);
        if (available > 0) {
            const int64_t take = std::min(allowed, available);
            const float* from = stream->converted.data() + 2 * stream->convertedStart;
            for (int64_t i = 0; i < take; ++i) {
                left[done + i] = from[2 * i];
                right[done + i] = from[2 * i + 1];
            }
            stream->convertedStart += static_cast<size_t>(take);
            stream->delivered += take;
            done += take;
        } else if (stream->converterDone) {
            // Past the converter's last frame: silence up to the length.
            std::fill(left + done, left + done + allowed, 0.0f);
            std::fill(right + done, right + done + allowed, 0.0f);
            stream->delivered += allowed;
            done += allowed;
        } else if (!Feed(stream, error)) {
            return -1;
        }
    }
    return done;
}

}  // namespace

int RenderRateFor(int rate) {
    if (rate >= kLowestDirectRate && rate <= kHighestDirectRate) return rate;
    // 352800 Hz is 32 x 11025 and 3675 Hz a third of it, so both render at 44100; 8000 and 384000
    // Hz go to 48000.
    return rate % 11025 == 0 || 11025 % rate == 0 ? 44100 : 48000;
}

int OpenResampleStream(ResampleStream* stream, StereoSource upstream, int inRate, int outRate, ResampledLength length,
                       FileProgress file, std::string* error) {
    int status = 0;
    stream->state = src_new(SRC_SINC_BEST_QUALITY, 2, &status);
    if (!stream->state) {
        *error = std::string("resampling failed: ") + src_strerror(status);
        return 0;
    }
    stream->inRate = inRate;
    stream->outRate = outRate;
    stream->ratio = static_cast<double>(outRate) / inRate;
    stream->upstream = upstream;
    stream->length = length;
    stream->file = file;
    // One output frame spans 1 / ratio input frames, so the padding is that, rounded up, plus one:
    // 3 frames from 96000 to 48000 Hz, 2 from 8000 to 48000. It is not added to `consumed`, so it
    // does not lengthen the stream.
    stream->padFrames = static_cast<int64_t>(std::ceil(1.0 / stream->ratio)) + 1;
    stream->inLeft.assign(static_cast<size_t>(kChunkFrames), 0.0f);
    stream->inRight.assign(static_cast<size_t>(kChunkFrames), 0.0f);
    return 1;
}

void CloseResampleStream(ResampleStream* stream) {
    if (stream->state) src_delete(stream->state);
    // Clearing the pointer makes a second close harmless.
    stream->state = nullptr;
}

// The source keeps the stream's address, so the stream must neither move nor go away while it is
// in use.
StereoSource ResampledSource(ResampleStream* stream) { return StereoSource{PullResampled, stream}; }
