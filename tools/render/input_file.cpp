/*
 * Opens a sound file through libsndfile, checks its header against what the decoder finds, and
 * hands its sound out as left and right floats. OpenInputFile fills the InputFile that
 * ReadInputFrames then advances and CloseInputFile releases, so a successful open comes before any
 * read. DeclaredFrames parses the raw header bytes apart from libsndfile, which gives the open a
 * second count to compare with the decoder's. Where it has nothing to compare it yields -1, and
 * the check is skipped.
 */
#include "tools/render/input_file.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "tools/render/sound_file_opens.h"

namespace {

// The sample formats the renderer keeps as they are; anything else becomes float.
SampleFormat OwnFormat(int sndfileFormat) {
    // The mask drops the container and byte-order bits, so 24-bit WAV and 24-bit AIFF both give
    // kPcm24.
    switch (sndfileFormat & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_16: return SampleFormat::kPcm16;
        case SF_FORMAT_PCM_24: return SampleFormat::kPcm24;
        default: return SampleFormat::kFloat;
    }
}

std::string SubtypeName(int sndfileFormat) {
    SF_FORMAT_INFO info;
    std::memset(&info, 0, sizeof info);
    info.format = sndfileFormat & SF_FORMAT_SUBMASK;
    // The null handle is allowed because this asks the library about a format, not about an open
    // file; 0 means success here.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name) return info.name;
    return "unknown samples";
}

// Building the value by shifts gives the same result on any host and needs no alignment of p. The
// casts come before the shifts so that a top byte of 0x80 or more does not overflow a signed int.
uint32_t Little32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint64_t Little64(const unsigned char* p) { return Little32(p) | static_cast<uint64_t>(Little32(p + 4)) << 32; }
uint32_t Big32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}
unsigned Little16(const unsigned char* p) { return p[0] | p[1] << 8u; }

// Chunks of a RIFF/RF64 or an AIFF/AIFC file, walked in the first bytes read.
int64_t WavDeclaredFrames(const unsigned char* bytes, size_t size) {
    const bool rf64 = std::memcmp(bytes, "RF64", 4) == 0;
    uint64_t dataSize = 0, ds64DataSize = 0;
    unsigned blockAlign = 0;
    bool haveData = false;
    // Starts past the 12 bytes of RIFF id, size and WAVE. A chunk longer than the buffer carries
    // `at` beyond `size`, which ends the walk without a data chunk and so gives -1.
    for (size_t at = 12; at + 8 <= size;) {
        const unsigned char* chunk = bytes + at;
        const uint64_t length = Little32(chunk + 4);
        // Skips the chunk header and then the 64-bit RIFF size; the 64-bit data size follows it.
        if (std::memcmp(chunk, "ds64", 4) == 0 && at + 8 + 16 <= size) ds64DataSize = Little64(chunk + 8 + 8);
        // Block align sits after the format tag (2 bytes), channels (2), sample rate (4) and byte
        // rate (4), hence offset 12.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 8 + 14 <= size) blockAlign = Little16(chunk + 8 + 12);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // An RF64 file marks its 32-bit size with all ones and keeps the real one in ds64. If
            // no ds64 was seen the size stays 0 and the result is -1.
            dataSize = rf64 && length == 0xFFFFFFFFu ? ds64DataSize : length;
            haveData = true;
            break;
        }
        // Chunks are padded to even length: one of 5 bytes at 36 puts the next at 36 + 8 + 5 + 1 =
        // 50.
        at += 8 + length + (length & 1);
    }
    // 0 and the all-ones and sox sizes are what a writer to a pipe leaves
    // when it cannot know the length.
    if (!haveData || blockAlign == 0 || dataSize == 0 || dataSize == 0xFFFFFFFFu || dataSize == 0x7FFFF000u) return -1;
    // For 16-bit stereo the block align is 4, so 176400 bytes are 44100 frames.
    return static_cast<int64_t>(dataSize / blockAlign);
}

int64_t AiffDeclaredFrames(const unsigned char* bytes, size_t size) {
    for (size_t at = 12; at + 8 <= size;) {
        const unsigned char* chunk = bytes + at;
        const uint64_t length = Big32(chunk + 4);
        // The common chunk holds a 2-byte channel count and then the frame count, so no division
        // is needed.
        if (std::memcmp(chunk, "COMM", 4) == 0 && at + 8 + 6 <= size) return Big32(chunk + 8 + 2);
        at += 8 + length + (length & 1);
    }
    return -1;
}

}  // namespace

int64_t DeclaredFrames(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    // The header chunks come first; a long metadata chunk before them is
    // rare, and only means the file is not checked.
    unsigned char bytes[65536];
    const size_t size = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    // The type tests below read bytes 0 to 11, which must have been filled.
    if (size < 12) return -1;
    if ((std::memcmp(bytes, "RIFF", 4) == 0 || std::memcmp(bytes, "RF64", 4) == 0) && std::memcmp(bytes + 8, "WAVE", 4) == 0)
        return WavDeclaredFrames(bytes, size);
    if (std::memcmp(bytes, "FORM", 4) == 0 && (std::memcmp(bytes + 8, "AIFF", 4) == 0 || std::memcmp(bytes + 8, "AIFC", 4) == 0))
        return AiffDeclaredFrames(bytes, size);
    return -1;
}

int OpenInputFile(const std::string& path, InputFile* file, std::string* error) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* sound;
    {
        // The lock is held through the error lookup as well: without a handle, libsndfile keeps
        // the reason in state shared by all opens, and another thread's open could replace it.
        std::lock_guard<std::mutex> opening(SoundFileOpens());
        errno = 0;
        sound = sf_open(path.c_str(), SFM_READ, &info);
        if (!sound) {
            // Copied at once, since building the message may change errno.
            const int reason = errno;
            *error = path + ": cannot open it as a sound file (" +
                     (reason != 0 && sf_error(nullptr) == SF_ERR_SYSTEM ? std::strerror(reason) : sf_strerror(nullptr)) +
                     ")";
            return 0;
        }
    }
    if (info.channels < 1 || info.channels > 1024) {
        sf_close(sound);
        *error = path + ": " + std::to_string(info.channels) + " channels is more than the renderer takes (1024)";
        return 0;
    }
    // The decoder counts what the file holds; the header says what it should.
    const int64_t declared = DeclaredFrames(path);
    // Only a header that promises more than the decoder found is refused: 48000 declared against
    // 47000 held fails, the reverse passes.
    if (declared >= 0 && declared > info.frames) {
        sf_close(sound);
        *error = path + ": the header declares " + std::to_string(declared) + " frames but the file holds " +
                 std::to_string(info.frames) + " (the file is damaged or cut short); nothing was rendered";
        return 0;
    }
    // The InputFile is filled only after every check, so a failed open leaves it untouched and its
    // caller has nothing to close.
    file->sound = sound;
    file->path = path;
    file->channels = info.channels;
    file->sampleRate = info.samplerate;
    // libsndfile gives the largest count there is when it cannot know.
    file->frames = info.frames >= 0 && info.frames < SF_COUNT_MAX ? info.frames : -1;
    file->framesRead = 0;
    file->format = OwnFormat(info.format);
    file->formatName = SubtypeName(info.format);
    return 1;
}

int64_t ReadInputFrames(InputFile* file, float* left, float* right, int64_t frames, std::string* error) {
    const size_t stride = static_cast<size_t>(file->channels);
    const int64_t kChunk = 4096;
    // The buffer grows on the first call and is reused by later ones.
    if (file->interleaved.size() < static_cast<size_t>(kChunk) * stride)
        file->interleaved.resize(static_cast<size_t>(kChunk) * stride);
    int64_t done = 0;
    while (done < frames) {
        const int64_t want = std::min(kChunk, frames - done);
        const sf_count_t got = sf_readf_float(file->sound, file->interleaved.data(), want);
        if (got < 0) break;
        const float* in = file->interleaved.data();
        // For mono this is 0, so both sides read the same sample. With 6 channels, frame 2 takes
        // in[12] and in[13].
        const size_t second = stride > 1 ? 1 : 0;
        for (sf_count_t i = 0; i < got; ++i) {
            left[done + i] = in[static_cast<size_t>(i) * stride];
            right[done + i] = in[static_cast<size_t>(i) * stride + second];
        }
        done += got;
        // A short read is either the end or a failure; the checks after the loop tell which.
        if (got < want) break;
    }
    // The total runs across calls. With 10000 frames read 4096 at a time, the third call gets 1808
    // and brings it to 10000, so its short count passes as the normal end.
    file->framesRead += done;
    if (done < frames && file->frames >= 0 && file->framesRead < file->frames) {
        // A damaged or cut-short file declares more than it holds: rendering
        // the part that reads would drop the rest without a word.
        *error = file->path + ": only " + std::to_string(file->framesRead) + " of the " + std::to_string(file->frames) +
                 " frames it declares could be read (the file is damaged or cut short)";
        return -1;
    }
    // Catches a failure that the count cannot show, as when the file's length is unknown (-1).
    if (done < frames && sf_error(file->sound) != SF_ERR_NO_ERROR) {
        *error = file->path + ": reading failed after " + std::to_string(file->framesRead) + " frames (" +
                 sf_strerror(file->sound) + "); the file is damaged";
        return -1;
    }
    return done;
}

void CloseInputFile(InputFile* file) {
    if (file->sound) sf_close(file->sound);
    // Cleared so that a second close does nothing.
    file->sound = nullptr;
}
