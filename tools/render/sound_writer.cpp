/*
 * Writes blocks of stereo float samples as 16-bit, 24-bit or float sound, to a file or to a stream
 * that cannot seek, and measures their level on the way. OpenSoundWriter picks the route:
 * libsndfile on the descriptor itself for a file, or on the Sink callbacks for a stream, with a
 * WAV header made here when one is needed. WriteSoundFrames applies the gain, measures and
 * converts; CloseSoundWriter finishes the output and reports errors that show only then.
 * WriteSignalFile runs the whole sequence for a signal held in memory.
 */
#include "tools/render/sound_writer.h"
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include "tools/render/output_target.h"
#include "tools/render/sound_file_opens.h"

namespace {

// Triangular dither of one LSB peak: the sum of two independent uniform values.
float Uniform(uint32_t* state) {  // -0.5 .. 0.5
    *state = *state * 1664525u + 1013904223u;
    // The top 24 bits are used, which a float holds exactly; the result can be -0.5 but stays
    // below 0.5.
    return static_cast<float>(*state >> 8) / 16777216.0f - 0.5f;
}

int32_t Quantise(double scaled, double low, double high) {
    // Clamping comes before rounding, so the result fits the integer range whatever the dither
    // added.
    return static_cast<int32_t>(std::lround(std::min(high, std::max(low, scaled))));
}

// kAsInput would fall through to float here and in BytesPerSample, while WriteSoundFrames treats
// only kFloat as float: the format must be settled before a writer is opened.
int SampleSubtype(SampleFormat format) {
    return format == SampleFormat::kPcm16 ? SF_FORMAT_PCM_16 : format == SampleFormat::kPcm24 ? SF_FORMAT_PCM_24
                                                                                               : SF_FORMAT_FLOAT;
}

int BytesPerSample(SampleFormat format) {
    return format == SampleFormat::kPcm16 ? 2 : format == SampleFormat::kPcm24 ? 3 : 4;
}

// Every byte out, through interruptions and partial writes.
int WriteAll(int descriptor, const unsigned char* bytes, size_t size, int* error) {
    while (size > 0) {
        const ssize_t wrote = write(descriptor, bytes, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            *error = wrote < 0 ? errno : EIO;
            return 0;
        }
        bytes += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return 1;
}

// The stream's byte sink, as libsndfile's virtual file.
sf_count_t SinkLength(void* user) { return static_cast<StreamSink*>(user)->emitted; }
// Only moves the position; nothing reaches the descriptor until SinkWrite decides which bytes are
// new.
sf_count_t SinkSeek(sf_count_t offset, int whence, void* user) {
    StreamSink* sink = static_cast<StreamSink*>(user);
    const int64_t base = whence == SEEK_CUR ? sink->position : whence == SEEK_END ? sink->emitted : 0;
    if (base + offset < 0) return -1;
    sink->position = base + offset;
    return sink->position;
}
sf_count_t SinkRead(void*, sf_count_t, void*) { return 0; }
sf_count_t SinkTell(void* user) { return static_cast<StreamSink*>(user)->position; }
sf_count_t SinkWrite(const void* data, sf_count_t count, void* user) {
    StreamSink* sink = static_cast<StreamSink*>(user);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Bytes already sent cannot be changed, so the part of a write that falls on them is dropped
    // but reported as written. With 100 bytes emitted, 40 bytes at position 90 skip 10 and send
    // 30, and 40 bytes at position 0 send nothing.
    int64_t skip = std::min<int64_t>(count, std::max<int64_t>(0, sink->emitted - sink->position));
    if (sink->position > sink->emitted) {  // a hole ahead of the stream cannot be made
        sink->error = ESPIPE;
        return 0;
    }
    // The cause is kept in the sink, since libsndfile sees only a short count; the error messages
    // prefer it to libsndfile's own text.
    if (count > skip && !WriteAll(sink->descriptor, bytes + skip, static_cast<size_t>(count - skip), &sink->error)) return 0;
    sink->position += count;
    sink->emitted = std::max(sink->emitted, sink->position);
    return count;
}

void PutLittle(unsigned char* at, uint32_t value, int bytes) {
    // Shifting makes the byte order independent of the machine: 0x1234 in two bytes is 34 12.
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A WAV header as a stream's first bytes. Without a known length, the sizes
// are the ones pipe writers use for "read to the end". Float samples get
// the extended format chunk and the fact chunk their format asks for.
std::vector<unsigned char> MakeWavHeader(SampleFormat format, int sampleRate, int64_t knownFrames) {
    const bool isFloat = format == SampleFormat::kFloat;
    const uint32_t blockAlign = 2u * static_cast<uint32_t>(BytesPerSample(format));
    const uint32_t headerAfterRiff = isFloat ? 4 + 26 + 12 + 8 : 4 + 24 + 8;  // WAVE, fmt, fact, data
    const int64_t dataBytes = knownFrames >= 0 ? knownFrames * blockAlign : -1;
    // The RIFF size is the data size plus the header's remainder, so the limit leaves room for
    // both in 32 bits. 1000 frames of 16-bit stereo give 4000 data bytes and a RIFF size of 4036.
    const uint32_t dataSize = dataBytes >= 0 && dataBytes <= 0xFFFFFFFFll - headerAfterRiff
                                  ? static_cast<uint32_t>(dataBytes)
                                  : 0x7FFFF000u;
    std::vector<unsigned char> header(8 + headerAfterRiff);
    unsigned char* at = header.data();
    std::memcpy(at, "RIFF", 4);
    PutLittle(at + 4, dataSize + headerAfterRiff, 4);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    PutLittle(at + 16, isFloat ? 18 : 16, 4);
    PutLittle(at + 20, isFloat ? 3 : 1, 2);  // IEEE float or PCM
    PutLittle(at + 22, 2, 2);
    PutLittle(at + 24, static_cast<uint32_t>(sampleRate), 4);
    PutLittle(at + 28, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    PutLittle(at + 32, blockAlign, 2);
    PutLittle(at + 34, 8u * static_cast<uint32_t>(BytesPerSample(format)), 2);
    // The common part of the format chunk ends at byte 36; the float fields add 14 more, so the
    // whole header is 44 bytes for PCM and 58 for float.
    at += 36;
    if (isFloat) {
        PutLittle(at, 0, 2);  // no extension bytes
        std::memcpy(at + 2, "fact", 4);
        PutLittle(at + 6, 4, 4);
        // The fact chunk counts frames, not bytes: 8000 bytes of float stereo are 1000.
        PutLittle(at + 10, dataSize / blockAlign, 4);
        at += 14;
    }
    std::memcpy(at, "data", 4);
    PutLittle(at + 4, dataSize, 4);
    return header;
}

}  // namespace

const char* FormatName(SampleFormat format) {
    switch (format) {
        case SampleFormat::kPcm16: return "16-bit PCM";
        case SampleFormat::kPcm24: return "24-bit PCM";
        case SampleFormat::kFloat: return "32-bit float";
        default: return "the input's format";
    }
}

int OutputTypeHolds(const std::string& name, int type, SampleFormat format, bool stream, std::string* error) {
    const char* typeName = type == SF_FORMAT_FLAC ? "FLAC" : type == SF_FORMAT_AIFF ? "AIFF" : "WAV";
    if (stream && type == SF_FORMAT_AIFF) {
        *error = "--output: " + name + " is a stream, and an AIFF file cannot be written to one (WAV or FLAC can)";
        return 0;
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    // The rate is a placeholder, as only the pairing of file type and sample format is in
    // question; FLAC with float samples is refused here.
    info.samplerate = 44100;
    info.channels = 2;
    info.format = type | SampleSubtype(format);
    if (sf_format_check(&info)) return 1;
    *error = name + ": a " + typeName + " file cannot hold " + FormatName(format) +
             " samples (--format pcm16 or pcm24 can, or a .wav name)";
    return 0;
}

// The peak, the counts and the dither state are not reset here, so they go on from whatever the
// writer already holds.
int OpenSoundWriter(SoundWriter* writer, const std::string& name, int descriptor, bool stream, int type,
                    SampleFormat format, int sampleRate, int64_t knownFrames, float gain, std::string* error) {
    writer->name = name;
    writer->format = format;
    writer->gain = gain;
    writer->stream = stream;
    writer->sound = nullptr;
    // Without a sound handle WriteSoundFrames still applies the gain and updates the peak and
    // counts, and CloseSoundWriter has nothing to do.
    if (descriptor < 0) return 1;  // measuring only
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = type | SampleSubtype(format);
    // Locking is deferred so that the header write below, which can block on a slow pipe, does not
    // hold up opens on other threads.
    std::unique_lock<std::mutex> opening(SoundFileOpens(), std::defer_lock);
    if (!stream) {
        opening.lock();
        writer->sound = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
    } else {
        writer->sink = StreamSink();
        writer->sink.descriptor = descriptor;
        if (type == SF_FORMAT_WAV) {
            // libsndfile writes no WAV to a stream: our header, then its raw samples.
            const std::vector<unsigned char> header = MakeWavHeader(format, sampleRate, knownFrames);
            // The header goes straight to the descriptor and is not counted in the sink, whose
            // position 0 is therefore the first sample byte.
            if (!WriteAll(descriptor, header.data(), header.size(), &writer->sink.error)) {
                *error = name + ": writing failed (" + std::strerror(writer->sink.error) + ")";
                if (descriptor != STDOUT_FILENO) close(descriptor);
                return 0;
            }
            // The samples must match the header just sent, and WAV data is little-endian.
            info.format = SF_FORMAT_RAW | SampleSubtype(format) | SF_ENDIAN_LITTLE;
        }
        // libsndfile takes the callbacks by position: length, seek, read, write, tell.
        static SF_VIRTUAL_IO io = {SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
        opening.lock();
        // The sink's address stays with libsndfile until the close, so the writer must not move
        // while it is open.
        writer->sound = sf_open_virtual(&io, SFM_WRITE, &info, &writer->sink);
    }
    if (!writer->sound) {
        *error = name + ": cannot write a " + (type == SF_FORMAT_FLAC ? "FLAC" : type == SF_FORMAT_AIFF ? "AIFF" : "WAV") +
                 " file (" + sf_strerror(nullptr) + ")";
        // Released only after sf_strerror(nullptr) has read the process-wide error, which another
        // thread's open could otherwise replace.
        opening.unlock();
        if (stream) {
            if (descriptor != STDOUT_FILENO) close(descriptor);
        } else {
            close(descriptor);
        }
        return 0;
    }
    opening.unlock();
    return 1;
}

int WriteSoundFrames(SoundWriter* writer, const float* left, const float* right, int64_t frames, std::string* error) {
    const size_t count = static_cast<size_t>(frames);
    float peak = writer->peak;
    int64_t above = 0;
    if (writer->floats.size() < 2 * count) writer->floats.resize(2 * count);
    float* interleaved = writer->floats.data();
    for (size_t i = 0; i < count; ++i) {
        const float l = writer->gain == 1.0f ? left[i] : left[i] * writer->gain;
        const float r = writer->gain == 1.0f ? right[i] : right[i] * writer->gain;
        interleaved[2 * i] = l;
        interleaved[2 * i + 1] = r;
        const float ml = std::fabs(l), mr = std::fabs(r);
        peak = std::max(peak, std::max(ml, mr));
        // Counts samples, not frames, after the gain and before dither: a frame with both channels
        // over adds 2, and a sample at exactly 1.0 adds none.
        above += (ml > 1.0f) + (mr > 1.0f);
    }
    writer->peak = peak;
    writer->aboveFullScale += above;
    writer->framesWritten += frames;
    if (!writer->sound) return 1;
    sf_count_t written;
    if (writer->format == SampleFormat::kFloat) {
        written = sf_writef_float(writer->sound, interleaved, frames);
    } else {
        // Integers at the file's resolution, clipped at full scale, written
        // as 32-bit words with the sample in the top bits.
        const bool sixteen = writer->format == SampleFormat::kPcm16;
        // Full scale is 2 to the power of bits - 1, and the highest positive code is one less: in
        // 16 bits -1.0 can reach -32768, but 1.0 is clipped to 32767.
        const double scale = sixteen ? 32768.0 : 8388608.0;
        const int shift = sixteen ? 16 : 8;
        if (writer->words.size() < 2 * count) writer->words.resize(2 * count);
        int* words = writer->words.data();
        for (size_t i = 0; i < 2 * count; ++i) {
            double x = interleaved[i] * scale;
            if (sixteen) {
                // The generator's state lives in the writer, so the dither runs on across blocks
                // and does not depend on how the signal is split. 24-bit output gets none.
                const float first = Uniform(&writer->ditherState);
                x += first + Uniform(&writer->ditherState);
            }
            // The shift is done unsigned because the value may be negative. Without dither, 0.5 in
            // 16 bits would be 16384, stored as 0x40000000.
            words[i] = static_cast<int>(static_cast<uint32_t>(Quantise(x, -scale, scale - 1.0)) << shift);
        }
        written = sf_writef_int(writer->sound, words, frames);
    }
    if (written != frames) {
        *error = writer->name + ": writing failed (" +
                 (writer->sink.error ? std::strerror(writer->sink.error) : sf_strerror(writer->sound)) + ")";
        return 0;
    }
    return 1;
}

int CloseSoundWriter(SoundWriter* writer, std::string* error) {
    if (!writer->sound) return 1;
    // Closing can still write buffered data, so the sink's error is looked at only afterwards. For
    // a file this also closes the descriptor, which was handed over at the open.
    const int closed = sf_close(writer->sound);
    writer->sound = nullptr;
    int ok = closed == 0 && writer->sink.error == 0;
    // A stream's descriptor is not libsndfile's to close, so it is closed here, except for
    // standard output. A failed close counts as a failed write.
    if (writer->stream && writer->sink.descriptor >= 0 && writer->sink.descriptor != STDOUT_FILENO &&
        close(writer->sink.descriptor) != 0)
        ok = 0;
    if (!ok)
        *error = writer->name + ": writing failed (" +
                 (writer->sink.error ? std::strerror(writer->sink.error) : sf_error_number(closed)) + ")";
    return ok;
}

int WriteSignalFile(const std::string& path, const StereoSignal& signal, SampleFormat format, SoundWriter* writer,
                    std::string* error) {
    OutputTarget target;
    int code;
    if (!CheckOutputTarget(path, {}, &target, error, &code) || !OpenOutputTarget(&target, error)) return 0;
    if (!OpenSoundWriter(writer, path, target.descriptor, target.stream, target.type, format, signal.sampleRate,
                         static_cast<int64_t>(signal.left.size()), 1.0f, error)) {
        AbortOutputTarget(&target);
        return 0;
    }
    const int ok = WriteSoundFrames(writer, signal.left.data(), signal.right.data(),
                                    static_cast<int64_t>(signal.left.size()), error);
    std::string closeError;
    // The writer is closed even after a failed write, to release its handle, and the separate
    // string keeps the first error from being overwritten.
    if (!CloseSoundWriter(writer, &closeError) || !ok) {
        if (ok) *error = closeError;
        AbortOutputTarget(&target);
        return 0;
    }
    // The commit comes after the close because libsndfile completes the file, header included,
    // only then.
    return CommitOutputTarget(&target, error);
}
