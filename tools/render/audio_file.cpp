/*
 * Reads sound files into a left and a right float signal and writes such a signal back as WAV,
 * AIFF or FLAC, all through libsndfile. ReadInputFile accepts a file when every declared frame
 * arrives, and notes which sample format the writer could use for it. WriteOutputFile measures the
 * peak, converts the samples into a temporary file and renames that into place. OutputTypeHolds
 * and the writer both take the file type from TypeForName, so the check and the writing agree.
 * Each of the three returns 1, or 0 with a message in error.
 */
#include "tools/render/audio_file.h"
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The sample formats the renderer keeps as they are; anything else becomes float.
SampleFormat OwnFormat(int sndfileFormat) {
    // The mask drops the container type and leaves the sample encoding. 8-bit or 32-bit integer
    // input therefore ends up as float.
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
    // The query concerns the library's format table, not an open file, so the handle is null. A
    // result of 0 means success.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name) return info.name;
    return "unknown samples";
}

// Triangular dither of one LSB peak: the sum of two independent uniform values.
struct Dither {
    uint32_t state;
    float Uniform() {  // -0.5 .. 0.5
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits: the low bits of this kind of generator repeat quickly, and 24
        // bits fit a float exactly. 16777216 is 2^24, so the result runs from -0.5 to just under
        // 0.5.
        return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    float Next() { return Uniform() + Uniform(); }
};

int32_t Quantise(double scaled, double low, double high) {
    // Clamping comes before rounding, so lround gets a value within the target range and the cast
    // can't overflow.
    return static_cast<int32_t>(std::lround(std::min(high, std::max(low, scaled))));
}

// The file type of an output name, by its extension.
int TypeForName(const std::string& path, const char** typeName) {
    std::string lower;
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot counts when it follows the last slash: "takes.v2/mix" has no extension and becomes
    // WAV. Letters are lowered by hand, for ASCII alone and whatever the locale.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        for (char c : path.substr(dot)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".flac") {
        *typeName = "FLAC";
        return SF_FORMAT_FLAC;
    }
    if (lower == ".aif" || lower == ".aiff") {
        *typeName = "AIFF";
        return SF_FORMAT_AIFF;
    }
    *typeName = "WAV";
    // Unknown extensions and names without one end up here.
    return SF_FORMAT_WAV;
}

// Any value other than the two PCM formats gives float.
int SampleSubtype(SampleFormat format) {
    return format == SampleFormat::kPcm16 ? SF_FORMAT_PCM_16 : format == SampleFormat::kPcm24 ? SF_FORMAT_PCM_24
                                                                                               : SF_FORMAT_FLOAT;
}

}  // namespace

int OutputTypeHolds(const std::string& path, SampleFormat format, std::string* error) {
    const char* typeName;
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    // sf_format_check looks at the whole SF_INFO, so the rate and the channel count must be valid
    // too, though the question is about the format. Float with a .flac name fails here because
    // FLAC stores integers.
    info.samplerate = 44100;
    info.channels = 2;
    info.format = TypeForName(path, &typeName) | SampleSubtype(format);
    if (sf_format_check(&info)) return 1;
    *error = path + ": a " + typeName + " file cannot hold " + FormatName(format) +
             " samples (--format pcm16 or pcm24 can, or a .wav name)";
    return 0;
}

const char* FormatName(SampleFormat format) {
    switch (format) {
        case SampleFormat::kPcm16: return "16-bit PCM";
        case SampleFormat::kPcm24: return "24-bit PCM";
        case SampleFormat::kFloat: return "32-bit float";
        default: return "the input's format";
    }
}

int ReadInputFile(const std::string& path, InputFile* file, std::string* error) {
    SF_INFO info;
    // libsndfile wants the format field to be zero before it opens a file for reading.
    std::memset(&info, 0, sizeof info);
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
    if (!sound) {
        *error = path + ": cannot open it as a sound file (" + sf_strerror(nullptr) + ")";
        return 0;
    }
    const int64_t kMostSamples = int64_t(1) << 31;
    // The channel count is tested first, so the division can't be by zero. Dividing the limit, not
    // multiplying frames by channels, avoids overflow: a stereo file may have up to 2^30 frames.
    if (info.channels < 1 || info.channels > 1024 || info.frames < 0 || info.frames > kMostSamples / info.channels) {
        sf_close(sound);
        *error = path + ": " + std::to_string(info.channels) + " channels of " + std::to_string(info.frames) +
                 " frames is more than the renderer takes (2^31 samples)";
        return 0;
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // libsndfile scales integer samples to floats between -1 and 1 here, so one path serves all
    // encodings.
    sf_count_t got = sf_readf_float(sound, interleaved.data(), info.frames);
    sf_close(sound);
    if (got != info.frames) {
        // A damaged or cut-short file declares more than it holds: rendering
        // the part that reads would drop the rest without a word.
        *error = path + ": only " + std::to_string(got < 0 ? 0 : got) + " of the " + std::to_string(info.frames) +
                 " frames it declares could be read (the file is damaged or cut short); nothing was rendered";
        return 0;
    }
    // The result is filled in after the last check, so a failed read leaves *file as it was.
    file->channels = info.channels;
    file->format = OwnFormat(info.format);
    file->formatName = SubtypeName(info.format);
    file->signal.sampleRate = info.samplerate;
    file->signal.left.resize(static_cast<size_t>(got));
    file->signal.right.resize(static_cast<size_t>(got));
    const size_t stride = static_cast<size_t>(info.channels);
    for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
        file->signal.left[i] = interleaved[i * stride];
        // Mono input goes to both sides. From files with more than two channels the first two are
        // taken, while file->channels keeps the real count.
        file->signal.right[i] = interleaved[i * stride + (stride > 1 ? 1 : 0)];
    }
    return 1;
}

int WriteOutputFile(const std::string& path, const StereoSignal& signal, SampleFormat format, WriteReport* report,
                    std::string* error) {
    // The left side sets the length, and right is indexed up to it, so right must be at least as
    // long.
    const size_t frames = signal.left.size();
    report->aboveFullScale = 0;
    double peak = 0.0;
    for (const std::vector<float>* side : {&signal.left, &signal.right})
        for (float x : *side) {
            double magnitude = std::fabs(static_cast<double>(x));
            peak = std::max(peak, magnitude);
            // Counts samples, not frames, so a frame with both sides too loud adds two. Exactly
            // 1.0 doesn't count.
            if (magnitude > 1.0) ++report->aboveFullScale;
        }
    // Silence has no logarithm, so it gets a very low figure instead. A peak of 0.5 gives about
    // -6.02 dB.
    report->peakDb = peak > 0.0 ? 20.0 * std::log10(peak) : -1e9;

    // Written beside the final name, renamed once complete.
    std::string temporary = path + ".partial-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        *error = path + ": cannot create the output file there";
        return 0;
    }
    temporary = name.data();
    // umask can't be read without setting it, so the old value is put back at once. A mask of 022
    // gives the file mode 0644.
    const mode_t mask = umask(0);  // mkstemp makes the file private; give it the usual mode
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = signal.sampleRate;
    info.channels = 2;
    const char* typeName;
    info.format = TypeForName(path, &typeName) | SampleSubtype(format);
    // SF_TRUE hands the descriptor over to libsndfile, so sf_close below closes it as well.
    SNDFILE* sound = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
    if (!sound) {
        close(descriptor);
        unlink(temporary.c_str());
        *error = path + ": cannot write a " + typeName + " file (" + sf_strerror(nullptr) + ")";
        return 0;
    }
    sf_count_t written = 0;
    // Float output is neither clipped nor dithered: samples above full scale are kept as they are.
    if (format == SampleFormat::kFloat) {
        std::vector<float> interleaved(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            interleaved[2 * i] = signal.left[i];
            interleaved[2 * i + 1] = signal.right[i];
        }
        written = sf_writef_float(sound, interleaved.data(), static_cast<sf_count_t>(frames));
    } else {
        // Integers at the file's resolution, clipped at full scale, written
        // as 32-bit words with the sample in the top bits.
        const bool sixteen = format == SampleFormat::kPcm16;
        const double scale = sixteen ? 32768.0 : 8388608.0;
        const int shift = sixteen ? 16 : 8;
        // The fixed seed makes repeated renders of one signal identical. Both sides draw from the
        // same sequence in turn, so they get different noise.
        Dither dither{0x2545F491u};
        std::vector<int> interleaved(frames * 2);
        for (size_t i = 0; i < frames; ++i)
            for (int side = 0; side < 2; ++side) {
                double x = (side ? signal.right[i] : signal.left[i]) * scale;
                // Just the 16-bit output is dithered, before the clamp, so the noise can't push a
                // loud sample out of range.
                if (sixteen) x += dither.Next();
                // The positive limit is one step lower than the negative: at 16 bits 1.0 scales to
                // 32768 and is clipped to 32767, while -1.0 becomes -32768 exactly.
                int32_t value = Quantise(x, -scale, scale - 1.0);
                // Shifting as unsigned keeps negative samples well defined. At 16 bits 0.5 becomes
                // 16384, and shifted by 16 it is 1073741824, half of the 32-bit range.
                interleaved[2 * i + side] = static_cast<int>(static_cast<uint32_t>(value) << shift);
            }
        written = sf_writef_int(sound, interleaved.data(), static_cast<sf_count_t>(frames));
    }
    // Closing completes the header and flushes the data, so it must happen before the rename, and
    // its result counts as part of the write.
    int closed = sf_close(sound);
    // The tests stop at the first failure, so a short write or a failed close never reaches the
    // rename, and a file already at path survives. The temporary name is in the same folder, so
    // the rename stays within one file system.
    if (written != static_cast<sf_count_t>(frames) || closed != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        *error = path + ": writing the output failed";
        return 0;
    }
    return 1;
}
