// The renderer as a user runs it: its answers to bad arguments and files,
// renders at rates the plug-in cannot run at, the user's bank files, the
// output formats with their dither and clipping, the automatic tail.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sndfile.h>
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "bank/bank_file.h"
#include "bank/bank_model.h"
#include "bank/bank_signature.h"
#include "bank/factory_bank.h"
#include "tools/render/decay_plot.h"
#include "tools/rt60/impulse_decay.h"

extern char** environ;

namespace {

// Finds the folder of the running test binary through Linux's /proc, because the renderer and the
// plug-in are looked up beside it rather than in the current folder. A binary at /build/bin/tests
// gives "/build/bin"; if the link cannot be read, the current folder "." stands in.
std::string ProgramFolder() {
    char path[4096];
    // readlink writes no terminator, so one byte of the buffer is held back for the one added
    // below.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    path[length] = '\0';
    std::string full = path;
    return full.substr(0, full.rfind('/'));
}

struct Result {
    int exitCode;
    std::string out, err;
};

// Returns the whole file byte for byte, so it serves for sound files as well as text. A file that
// cannot be opened gives an empty string, which a caller comparing two files has to rule out
// separately.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A scratch folder for one test, removed afterwards.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal. The fatal assertion below keeps the test body from
        // running without a folder.
        char folder[] = "/tmp/nimbo-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
    }
    void TearDown() override {
        // The single quotes suffice because the path comes from the fixed template above, which
        // holds no quote character. Write-protected files inside go too, since deleting needs
        // write permission on the folder and not on the file.
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    // Starts nimbo-render with the arguments; stdout and stderr go to the
    // descriptors given, or into files when they are -1.
    pid_t Start(const std::vector<std::string>& args, int out = -1, int err = -1) {
        std::string program = ProgramFolder() + "/nimbo-render";
        std::vector<char*> argv;
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, so that vector has to be complete before
        // the first one is taken: a later insertion could move the strings and leave argv pointing
        // at freed memory.
        for (std::string& a : all) argv.push_back(&a[0]);
        // The argument array carries no count; the null pointer is what ends it.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions are carried out in the child before the program starts, so the test's own
        // stdout and stderr stay as they are. O_TRUNC empties the text left by the previous run.
        if (out >= 0)
            posix_spawn_file_actions_adddup2(&actions, out, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, Path("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            posix_spawn_file_actions_adddup2(&actions, err, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, Path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        // posix_spawn reports failure through its return value and does not promise what pid then
        // holds. Setting it to -1 lets Finish recognise a run that never started.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Waits for it; the exit code (-1 when a signal ended it), its outputs
    // and, when asked, what it used.
    Result Finish(pid_t pid, struct rusage* usage = nullptr) {
        // The exit code starts at -1, so a run that did not start or could not be waited for fails
        // any comparison with an expected code, just as one ended by a signal does.
        Result result{-1, "", ""};
        struct rusage ignored;
        int status = 0;
        // The pid is tested first because wait4 with -1 would wait for any child at all. The call
        // blocks, so a run that writes to a pipe has to be drained before it gets here.
        if (pid > 0 && wait4(pid, &status, 0, usage ? usage : &ignored) == pid)
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Both files are read whatever Start was given. When a stream went to a descriptor
        // instead, its file was not rewritten by this run, so only the text of a stream left at -1
        // belongs to it.
        result.out = ReadText(Path("stdout.txt"));
        result.err = ReadText(Path("stderr.txt"));
        return result;
    }

    Result Run(const std::vector<std::string>& args) { return Finish(Start(args)); }

    // Runs it with a terminal as stderr and reads what the terminal shows
    // while it runs, so that it never waits on us. The exit status as
    // waitpid gives it.
    int RunOnTerminal(const std::vector<std::string>& args, std::string* shown, struct rusage* usage) {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process. The -1 returned on a failed set-up does not satisfy WIFEXITED, so callers that
        // test the status this way fail instead of taking it for a clean exit.
        const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return -1;
        const int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
        if (side < 0) return -1;
        // Only stderr is the terminal; stdout still goes to its file, so what is collected here is
        // the progress line and the messages.
        pid_t pid = Start(args, -1, side);
        // The child has its own copy by now. Once that closes too, reading the other end reports
        // an error instead of more data, which also ends the inner loop.
        close(side);
        // Without O_NONBLOCK the read below would sleep whenever the renderer is silent, and the
        // loop would not get round to asking whether it has ended.
        fcntl(terminal, F_SETFL, O_NONBLOCK);
        int status = 0;
        for (;;) {
            char buffer[4096];
            ssize_t got;
            while ((got = read(terminal, buffer, sizeof buffer)) > 0) shown->append(buffer, static_cast<size_t>(got));
            // WNOHANG returns 0 while the child runs, so the loop sleeps 20 ms and reads again.
            // The pid comes back once, when the child is reaped, and that is also when `usage`
            // receives its final figures.
            if (wait4(pid, &status, WNOHANG, usage) == pid) break;
            usleep(20000);
        }
        close(terminal);
        return status;
    }

    // The names in the scratch folder, the runs' own files left out.
    std::vector<std::string> Listing() {
        std::vector<std::string> names;
        if (DIR* folder = opendir(dir.c_str())) {
            while (dirent* entry = readdir(folder)) {
                std::string name = entry->d_name;
                if (name != "." && name != ".." && name != "stdout.txt" && name != "stderr.txt") names.push_back(name);
            }
            closedir(folder);
        }
        // readdir promises no order; sorting lets tests compare the result with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

// Tests fill this by position, as in Sound{44100, 2, SF_FORMAT_PCM_16, samples}, so the order of
// the fields matters. `format` is the sample encoding alone, without the container, and `type`
// stands last so that a sound to be written can leave it out.
struct Sound {
    int rate = 0, channels = 0, format = 0;
    std::vector<float> samples;  // interleaved
    int type = 0;                // as read: SF_FORMAT_WAV, SF_FORMAT_FLAC, ...
    // A frame is one sample of every channel. The test for zero channels covers the empty Sound
    // that ReadSound returns for an unreadable file, where the division would otherwise be by
    // zero.
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Writes the samples in the encoding of `sound.format`, with the container taken from the path:
// FLAC for a name ending in ".flac", WAV for everything else, even "c.data". `sound.type` is not
// consulted. The return type is void because ASSERT_NE needs that.
void WriteSound(const std::string& path, const Sound& sound) {
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    // The length is tested first because for a shorter name `path.size() - 5` would wrap round,
    // and compare throws on a position beyond the end.
    const bool flac = path.size() > 5 && path.compare(path.size() - 5, 5, ".flac") == 0;
    info.format = (flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | sound.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.Frames()));
    sf_close(file);
}

// Decodes any file libsndfile can open to interleaved floats. On failure it returns a Sound with
// rate 0 and no samples instead of failing the test, so tests that compare samples also check that
// there are some.
Sound ReadSound(const std::string& path) {
    Sound sound;
    // libsndfile expects the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return sound;
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    sound.format = info.format & SF_FORMAT_SUBMASK;
    sound.type = info.format & SF_FORMAT_TYPEMASK;
    // Read to the end: a stream's header may not know its length.
    std::vector<float> block(4096 * static_cast<size_t>(info.channels));
    // sf_readf_float counts in frames, while the vector holds samples: 100 stereo frames append
    // 200 values. The last block is usually short, so only the part that was filled is copied.
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;)
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(file);
    return sound;
}

// A unit impulse on every channel, then silence.
Sound Impulse(int rate, int channels, double seconds, int format) {
    Sound sound{rate, channels, format, {}};
    // The cast drops any fraction of a frame before the channels are multiplied in, so the buffer
    // holds whole frames: 0.2 s at 44100 Hz with six channels is 8820 frames, 52920 samples.
    sound.samples.assign(static_cast<size_t>(rate * seconds) * channels, 0.0f);
    // The first `channels` samples are the first frame. The height is 0.5, about -6 dBFS, and the
    // test of the default tail builds its floor on that value. The sound needs at least one frame,
    // or this would write past the end.
    for (int c = 0; c < channels; ++c) sound.samples[c] = 0.5f;
    return sound;
}

std::vector<float> Channel(const Sound& sound, int channel) {
    std::vector<float> out(sound.Frames());
    // Sample i of a channel sits at i times the channel count plus the channel: frame 3 of the
    // right side of a stereo sound is element 7.
    for (size_t i = 0; i < out.size(); ++i) out[i] = sound.samples[i * sound.channels + channel];
    return out;
}

// Replaces the contents of an existing file but leaves its permissions alone, which is why tests
// that care about the mode set it after this call.
void WriteBytes(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// stat follows links, so a symbolic link that points to nothing counts as absent here; tests that
// ask about the link itself use lstat.
bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Factory presets 5, 20 and 60 with their dry path off, in a bank file saved
// by the plug-in's own bank code.
std::vector<PresetRecord> WriteThreePresetBank(const std::string& path) {
    std::vector<PresetRecord> records;
    BankSet* set = NewBankSet(1, NIMBO_BANK_SIGNATURE);
    InitBank(set, 1, 3, kPresetRecordSize, "three", "tests", "Nimbo", 0);
    for (int n : {5, 20, 60}) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(n), &record);
        // The returned records carry the same change as the stored ones, so a chunk written from
        // records[n - 1] is the counterpart of preset n of the bank.
        record.left.dryLevel = record.right.dryLevel = 0.0f;
        records.push_back(record);
        // Positions in the bank start at 1, and the record has just been appended, so the vector's
        // size is its position: factory preset 5 goes to 1, 20 to 2 and 60 to 3.
        PutWorking(set, 1, static_cast<int>(records.size()), &record);
    }
    // The bank has to be saved before the set is freed. The check is an EXPECT because a function
    // that returns a value cannot use the ASSERT forms.
    EXPECT_EQ(SaveBankFile(set, path.c_str(), 1), 1);
    FreeBankSet(set);
    return records;
}

TEST_F(Render, AnswersEveryInvocationWithItsExitCodeAndAMessageThatSaysWhy) {
    Sound six = Impulse(44100, 6, 0.2, SF_FORMAT_PCM_16);
    WriteSound(Path("six.wav"), six);
    WriteSound(Path("low.wav"), Impulse(8000, 2, 0.2, SF_FORMAT_FLOAT));
    WriteSound(Path("slow.wav"), Impulse(500, 1, 0.5, SF_FORMAT_FLOAT));
    WriteThreePresetBank(Path("three.bnk"));
    std::vector<unsigned char> shortChunk(100, 0);
    WriteBytes(Path("short.chunk"), shortChunk.data(), shortChunk.size());
    // A bank file whose header claims a million presets but ends after one.
    std::vector<unsigned char> hostile(268 + 584, 0xA5);
    // Only the signature is valid and every byte after it is 0xA5, so the refusal has to come from
    // what follows the signature and not from an unknown kind of file.
    std::memcpy(hostile.data(), NIMBO_BANK_SIGNATURE, sizeof NIMBO_BANK_SIGNATURE);
    WriteBytes(Path("hostile.bnk"), hostile.data(), hostile.size());
    WriteBytes(Path("not-a-bank.bnk"), "RIFF....WAVE", 12);
    // A record whose name is escape bytes with no terminator.
    PresetRecord escapes;
    BuildFactoryRecord(FactoryEntry(1), &escapes);
    // The case that uses this chunk expects 23 question marks: printing has to stop without a
    // terminator in the name, and no escape byte may reach the user's terminal.
    std::memset(escapes.name, 0x1b, sizeof escapes.name);
    WriteBytes(Path("escapes.chunk"), &escapes, sizeof escapes);
    // A FLAC file cut in the middle: its header still declares every frame.
    Sound noise{44100, 2, SF_FORMAT_PCM_16, std::vector<float>(2 * 44100)};
    // The phase grows with the square of i, so neighbouring samples have little in common (about
    // 0.11, 0.30, -0.06 for i = 1, 2, 3). FLAC therefore cannot pack the sound into a few bytes,
    // and half of the file holds far fewer frames than are declared.
    for (size_t i = 0; i < noise.samples.size(); ++i) noise.samples[i] = 0.3f * std::sin(0.37f * i * i);
    WriteSound(Path("cut.flac"), noise);
    struct stat whole;
    ASSERT_EQ(stat(Path("cut.flac").c_str(), &whole), 0);
    ASSERT_EQ(truncate(Path("cut.flac").c_str(), whole.st_size / 2), 0);
    // A WAV and an AIFF file cut 5000 frames short of the 8820 their headers declare.
    for (const char* name : {"cut.wav", "cut.aif"}) {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = (name[5] == 'w' ? SF_FORMAT_WAV : SF_FORMAT_AIFF) | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(Path(name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        sf_writef_float(file, noise.samples.data(), 8820);
        sf_close(file);
        ASSERT_EQ(stat(Path(name).c_str(), &whole), 0);
        // A frame is 4 bytes, two channels of 16 bits, so 20000 bytes come off the end and 8820 -
        // 5000 = 3820 frames remain, the number the expected messages name.
        ASSERT_EQ(truncate(Path(name).c_str(), whole.st_size - 4 * 5000), 0);
    }
    WriteSound(Path("mono.wav"), Impulse(44100, 1, 0.2, SF_FORMAT_PCM_16));
    // An Ogg Vorbis file cut short: its decoder cannot know the length, and
    // renders what there is.
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* file = sf_open(Path("cut.ogg").c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        // The one-second noise goes in five times, 220500 frames in all, so that half of the
        // compressed file still holds sound to decode.
        for (int repeat = 0; repeat < 5; ++repeat) sf_writef_float(file, noise.samples.data(), 44100);
        sf_close(file);
        ASSERT_EQ(stat(Path("cut.ogg").c_str(), &whole), 0);
        ASSERT_EQ(truncate(Path("cut.ogg").c_str(), whole.st_size / 2), 0);
    }
    // The two folders hold inputs of the same base name, which would both become x.wav under a
    // single --output-dir.
    ASSERT_EQ(mkdir(Path("a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Path("b").c_str(), 0755), 0);
    WriteSound(Path("a/x.wav"), Impulse(44100, 2, 0.1, SF_FORMAT_PCM_16));
    WriteSound(Path("b/x.wav"), Impulse(44100, 2, 0.1, SF_FORMAT_PCM_16));

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;  // in stderr, or in stdout for exit code 0 when it starts with "out:"
        std::string noFile;   // an output that must not exist afterwards
    };
    // Every case that renders may write to this one name, so it is deleted at the end of each
    // pass.
    const std::string out = Path("out.wav");
    // The expected texts are fragments, which lets them stop before parts that vary, such as the
    // loader's own reason after "missing.so (". Many of the bad values are given without any
    // --input: the complaint about the value has to appear all the same. Where `noFile` names a
    // folder or an output, a refused command must not have created it.
    const Case cases[] = {
        {{"--preset", "abc"}, 2, "--preset: 'abc' is not a preset number (1 to 73", ""},
        {{"--preset", "0"}, 2, "--preset: '0'", ""},
        {{"--preset", "0", "--bank", Path("three.bnk")}, 2,
         "--preset: '0' is not a preset number (1 up to the number of presets in the --bank file)", ""},
        {{"--wet", "7"}, 2, "--wet: '7' is not a level (-512 to +6 dB)", ""},
        {{"--dry=-600"}, 2, "--dry: '-600' is not a level (-512 to +6 dB)", ""},
        {{"--gain", "loud"}, 2, "--gain: 'loud' is not a gain (-100 to +40 dB)", ""},
        {{"--normalize=3"}, 2, "--normalize: '3' is not a peak level (-100 to 0 dBFS)", ""},
        {{"--gain", "3", "--normalize"}, 2, "--gain and --normalize: give one of them", ""},
        {{"--quiet=yes"}, 2, "--quiet takes no value", ""},
        {{"--input", "", "--output", out}, 2, "--input: the file name is empty", out},
        {{"--input", Path("six.wav"), Path("low.wav"), "--output", out}, 2, "--input: 2 files need --output-dir DIR",
         out},
        {{"--input", Path("a/x.wav"), Path("b/x.wav"), "--output-dir", Path("both")}, 2,
         "--output-dir: two inputs would both be rendered to " + Path("both/x.wav"), Path("both/x.wav")},
        {{"--preset", "74"}, 2, "--preset: 74 is not a factory preset (1 to 73)", ""},
        {{"--bogus"}, 2, "unknown option '--bogus'", ""},
        {{"song.wav"}, 2, "'song.wav' is not an option: files go after --input, --output", ""},
        {{"--format", "mp3"}, 2, "--format: 'mp3' is not a format (pcm16, pcm24 or float)", ""},
        {{"--tail", "-1"}, 2, "--tail: '-1' is not a tail (0 to 600 seconds, or auto)", ""},
        {{"--tail", "soon"}, 2, "--tail: 'soon'", ""},
        {{"--block", "0"}, 2, "--block: '0' is not a block size (1 to 1048576 frames)", ""},
        {{"--jobs", "0"}, 2, "--jobs: '0' is not a number of jobs (1 to 128)", ""},
        {{"--jobs=129"}, 2, "--jobs: '129' is not a number of jobs", ""},
        {{"--jobs", "all", "--input", Path("a/x.wav"), Path("b/x.wav"), "--output-dir", Path("jobs")}, 2,
         "--jobs: 'all' is not a number of jobs", Path("jobs")},
        {{"--jobs"}, 2, "--jobs needs a value", ""},
        {{"--input"}, 2, "--input needs a value", ""},
        {{"--chunk", "a.chunk", "--bank", "b.bnk"}, 2, "--chunk and --bank: give one of them", ""},
        {{"--gallery", "g", "--input", "x.wav"}, 2, "--gallery renders the factory presets on its own", ""},
        {{"--input", Path("missing.wav"), "--output", out}, 1, "missing.wav: cannot open it as a sound file", out},
        {{"--input", Path("slow.wav"), "--output", out}, 1, "500 Hz is outside what the renderer takes", out},
        {{"--chunk", Path("short.chunk"), "--input", Path("six.wav"), "--output", out}, 1,
         "a chunk file holds exactly 584 bytes (this one 100)", out},
        {{"--bank", Path("hostile.bnk"), "--input", Path("six.wav"), "--output", out}, 1,
         "hostile.bnk: not a bank file the plug-in can load", out},
        {{"--bank", Path("not-a-bank.bnk"), "--list-presets"}, 1, "not-a-bank.bnk: not a bank file", ""},
        {{"--bank", Path("three.bnk"), "--preset", "4", "--input", Path("six.wav"), "--output", out}, 2,
         "--preset: 4 is not in", out},
        {{"--input", Path("cut.wav"), "--output", out}, 1,
         "cut.wav: the header declares 8820 frames but the file holds 3820 (the file is damaged or cut short)", out},
        {{"--input", Path("cut.aif"), "--output", out}, 1,
         "cut.aif: the header declares 8820 frames but the file holds 3820", out},
        {{"--input", Path("six.wav"), "--bank", Path("missing.bnk"), "--output", out}, 1,
         "missing.bnk: cannot open the bank file (No such file or directory)", out},
        {{"--input", Path("six.wav"), "--plugin", Path("missing.so"), "--output", out}, 1,
         "cannot load the plug-in " + Path("missing.so") + " (", out},
        {{"--input", Path("cut.flac"), "--output", out}, 1,
         "of the 44100 frames it declares could be read (the file is damaged or cut short)", out},
        {{"--input", Path("six.wav"), "--output", Path("six.wav")}, 2,
         "--output: " + Path("six.wav") + " is the --input file", ""},
        {{"--input", Path("six.wav"), "--strict-channels", "--output", out}, 2,
         "six.wav has 6 channels and --strict-channels takes at most two", out},
        {{"--input", Path("six.wav"), "--output", Path("out.flac"), "--format", "float"}, 2,
         "out.flac: a FLAC file cannot hold 32-bit float samples", Path("out.flac")},
        {{"--input", Path("six.wav"), "--output", out, "--tail", "0.1"}, 0,
         "rendering channels 1 and 2 as left and right, leaving out channels 3 to 6", ""},
        {{"--input", Path("low.wav"), "--output", out, "--tail", "0.1"}, 0,
         "low.wav is at 8000 Hz, where the plug-in passes nothing (it needs more than 11000 Hz): resampled to 48000 "
         "Hz for the render and back to 8000 Hz",
         ""},
        {{"--chunk", Path("escapes.chunk"), "--input", Path("six.wav"), "--output", out, "--tail", "0"}, 0,
         "out:preset \"" + std::string(23, '?') + "\")", ""},
        {{"--input", Path("cut.ogg"), "--output", out, "--tail", "0"}, 0, "cut.ogg holds Vorbis samples", ""},
        {{"--input", Path("mono.wav"), "--output", out, "--tail", "0"}, 0,
         "mono.wav is mono: it feeds both inputs of the plug-in", ""},
        {{"--list-presets"}, 0, "out:73  R1 Cavern 1", ""},
        {{"--version"}, 0, "out:nimbo-render 1.0.0 (libsndfile-", ""},
        {{"--list-presets", "--bank", Path("three.bnk")}, 0, "out:  2  R1 Large Room 2 lake", ""},
        {{"--help"}, 0, "out:exit codes: 0 done, 1 a file failed, 2 a bad argument", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Result result = Run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // This is the largest signed 64-bit number, which a length not known in advance can take.
        // It is looked for in every case, since no message should show it to a user.
        EXPECT_EQ(result.err.find("9223372036854775807"), std::string::npos) << result.err;  // an unknown length
        // rfind with start position 0 can match only at the very beginning, so this is a test for
        // a prefix; substr(4) then drops the "out:" marker itself.
        if (c.message.rfind("out:", 0) == 0) {
            EXPECT_NE(result.out.find(c.message.substr(4)), std::string::npos) << result.out;
        } else {
            // This branch also serves cases with exit code 0: notes about a successful render go
            // to stderr under the same program name as errors do.
            EXPECT_EQ(result.err.rfind("nimbo-render: ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        }
        if (!c.noFile.empty()) {
            EXPECT_FALSE(Exists(c.noFile));
        }
        // A render left over from a successful case would make a later case fail its check that no
        // output exists.
        std::remove(out.c_str());
    }
    EXPECT_EQ(ReadSound(Path("six.wav")).channels, 6);  // the input is never rendered over
}

TEST_F(Render, RatesThePlugInCannotRunAtAreRenderedAtTheInputsRateWithTheRightDecay) {
    // The reverb alone (dry path off), preset 25, at 44100 Hz as the reference.
    PresetRecord record;
    BuildFactoryRecord(FactoryEntry(25), &record);
    record.left.dryLevel = record.right.dryLevel = 0.0f;
    WriteBytes(Path("wet.chunk"), &record, sizeof record);
    double reference[2] = {0, 0};
    // 44100 has to come first: its pass stores the decay times that the other two are compared
    // with. In another order they would meet a reference of 0 with a tolerance of 0.
    for (int rate : {44100, 8000, 22050}) {
        SCOPED_TRACE(rate);
        WriteSound(Path("in.wav"), Impulse(rate, 2, 0.5, SF_FORMAT_FLOAT));
        Result result = Run({"--input", Path("in.wav"), "--output", Path("out.wav"), "--chunk", Path("wet.chunk"),
                             "--tail", "8"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Sound out = ReadSound(Path("out.wav"));
        EXPECT_EQ(out.rate, rate);
        EXPECT_EQ(out.channels, 2);
        // Input and tail are each cut to whole frames at the file's own rate, not the render's:
        // 4000 + 64000 frames at 8000 Hz, 11025 + 176400 at 22050 Hz.
        EXPECT_EQ(out.Frames(), static_cast<size_t>(rate * 0.5) + static_cast<size_t>(rate * 8));
        EXPECT_EQ(out.format, SF_FORMAT_FLOAT);
        for (int side = 0; side < 2; ++side) {
            double rt60 = AnalyseDecay(Channel(out, side), rate).rt60;
            if (rate == 44100) {
                reference[side] = rt60;
                // A reference near zero would leave the relative comparison below without meaning,
                // so it has to be a real decay first.
                EXPECT_GT(rt60, 1.0);
            } else {
                // The margin is 15 % because the renders cannot decay identically: a file at 8000
                // Hz holds nothing above 4000 Hz, and the reference includes that range.
                EXPECT_NEAR(rt60, reference[side], 0.15 * reference[side]) << "side " << side;
            }
        }
    }
    // A file shorter than one frame at the render rate still sounds.
    Sound one{384000, 2, SF_FORMAT_FLOAT, {0.5f, 0.5f}};
    // One frame at 384000 Hz is a fraction of a frame at any lower rate. Rounding its length down
    // there would leave nothing to render, and the peak check at the end would find silence.
    WriteSound(Path("one.wav"), one);
    ASSERT_EQ(Run({"--input", Path("one.wav"), "--output", Path("out.wav"), "--tail", "0.2"}).exitCode, 0);
    Sound out = ReadSound(Path("out.wav"));
    EXPECT_EQ(out.rate, 384000);
    // The one input frame plus 0.2 s of tail, 0.2 x 384000 = 76800 frames.
    EXPECT_EQ(out.Frames(), 1u + 76800u);
    float peak = 0.0f;
    for (float x : out.samples) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.01f);
}

// The decay time the renderer reads from a render (the demo line, the
// gallery) is nimbo-rt60's for the same record: one measurement, the reverb
// alone, with the impulse after the record's gains have ramped in.
TEST_F(Render, ARendersDecayTimeIsTheOneNimboRt60Measures) {
    WriteSound(Path("in.wav"), Impulse(44100, 2, 0.1, SF_FORMAT_FLOAT));
    for (int preset : {55, 73}) {  // "R1 Large Hall 2", "R1 Cavern 1": long, and not one straight slope
        SCOPED_TRACE(preset);
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(preset), &record);
        record.left.dryLevel = record.right.dryLevel = 0.0f;
        WriteBytes(Path("wet.chunk"), &record, sizeof record);
        ASSERT_EQ(Run({"--input", Path("in.wav"), "--output", Path("out.wav"), "--chunk", Path("wet.chunk"), "--tail",
                       "20"})
                      .exitCode,
                  0);
        Sound out = ReadSound(Path("out.wav"));
        // The same record is run through the engine inside the test process for 20 s, the same
        // length as the --tail given to the renderer, so both measurements see equally long
        // decays.
        ImpulseResponse engine = RenderImpulse(record, 44100.0f, 44100 * 20);
        for (int side = 0; side < 2; ++side) {
            double measured = DecayTime(side ? engine.right : engine.left, 44100.0f);
            // Makes sure the preset really is a long one, so that the 2 % margin below is a usable
            // span: at least 0.1 s.
            EXPECT_GT(measured, 5.0);
            EXPECT_NEAR(AnalyseDecay(Channel(out, side), 44100).rt60, measured, 0.02 * measured) << "side " << side;
        }
    }
}

TEST_F(Render, ABankPresetRendersAsTheSamePresetFromItsChunk) {
    std::vector<PresetRecord> records = WriteThreePresetBank(Path("three.bnk"));
    WriteSound(Path("in.wav"), Impulse(44100, 2, 0.3, SF_FORMAT_PCM_16));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // The vector counts from 0 and --preset from 1, so preset n of the bank is records[n - 1].
        WriteBytes(Path("preset.chunk"), &records[n - 1], sizeof records[n - 1]);
        ASSERT_EQ(Run({"--input", Path("in.wav"), "--output", Path("bank.wav"), "--bank", Path("three.bnk"), "--preset",
                       std::to_string(n), "--tail", "1"})
                      .exitCode,
                  0);
        ASSERT_EQ(Run({"--input", Path("in.wav"), "--output", Path("chunk.wav"), "--chunk", Path("preset.chunk"),
                       "--tail", "1"})
                      .exitCode,
                  0);
        // The files are compared whole. The input has 16 bits and the output follows it, so this
        // also requires the dither to be the same in every run. A float WAV would not do here,
        // because its header carries the time of writing.
        std::string fromBank = ReadText(Path("bank.wav")), fromChunk = ReadText(Path("chunk.wav"));
        // Two missing files would compare equal as empty strings. A proper render has 1.3 s x
        // 44100 frames x 4 bytes, about 229000 bytes.
        EXPECT_GT(fromBank.size(), 100000u);
        // EXPECT_TRUE around the comparison keeps a failure from printing both binary files.
        EXPECT_TRUE(fromBank == fromChunk);
    }
    // The three presets differ from one another.
    WriteBytes(Path("preset.chunk"), &records[0], sizeof records[0]);
    ASSERT_EQ(Run({"--input", Path("in.wav"), "--output", Path("first.wav"), "--chunk", Path("preset.chunk"), "--tail",
                   "1"})
                  .exitCode,
              0);
    // bank.wav still holds the last pass of the loop, preset 3, so this compares presets 1 and 3.
    // If the renderer ignored the choice of preset, the loop above could pass but this would not.
    EXPECT_FALSE(ReadText(Path("first.wav")) == ReadText(Path("bank.wav")));
}

TEST_F(Render, KeepsTheInputsFormatDithersSixteenBitsAndClipsWithoutWrapping) {
    // Silence through a silent effect: what comes out is the output's own
    // quantisation: TPDF dither at 16 bits, exact zeros at 24 and in float.
    PresetRecord silent;
    BuildFactoryRecord(FactoryEntry(1), &silent);
    silent.left.dryLevel = silent.right.dryLevel = 0.0f;
    silent.left.wetLevel = silent.right.wetLevel = 0.0f;
    WriteBytes(Path("silent.chunk"), &silent, sizeof silent);
    // A null `flag` means that no --format is given and the output has to keep the input's
    // encoding.
    struct Case {
        int inFormat;
        const char* flag;
        int outFormat;
        double lowDb, highDb;  // the noise floor's RMS
    };
    // Triangular dither and rounding together have an RMS of half a step at 16 bits: 0.5 / 32768
    // is -96.3 dB, inside -99 to -94, while undithered silence would read -1000. The other range
    // admits only zeros in practice: a single 24-bit step among the 88200 samples would already
    // give about -188 dB.
    const Case cases[] = {
        {SF_FORMAT_PCM_16, nullptr, SF_FORMAT_PCM_16, -99.0, -94.0},
        {SF_FORMAT_PCM_24, nullptr, SF_FORMAT_PCM_24, -1000.0, -200.0},
        {SF_FORMAT_FLOAT, nullptr, SF_FORMAT_FLOAT, -1000.0, -200.0},
        {SF_FORMAT_FLOAT, "pcm16", SF_FORMAT_PCM_16, -99.0, -94.0},
        {SF_FORMAT_PCM_16, "pcm24", SF_FORMAT_PCM_24, -1000.0, -200.0},
        {SF_FORMAT_PCM_24, "float", SF_FORMAT_FLOAT, -1000.0, -200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inFormat << " " << (c.flag ? c.flag : "as input"));
        WriteSound(Path("in.wav"), Impulse(44100, 2, 1.0, c.inFormat));
        std::vector<std::string> args = {"--input", Path("in.wav"), "--output", Path("out.wav"), "--chunk",
                                         Path("silent.chunk"), "--tail", "0"};
        if (c.flag) args.insert(args.end(), {"--format", c.flag});
        Result result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Sound out = ReadSound(Path("out.wav"));
        EXPECT_EQ(out.format, c.outFormat);
        double sum = 0.0, energy = 0.0;
        for (float x : out.samples) {
            sum += x;
            energy += static_cast<double>(x) * x;
        }
        double rms = std::sqrt(energy / out.samples.size());
        // The logarithm of zero is minus infinity; -1000 takes its place and is the lower bound of
        // the cases that expect exact silence.
        double db = rms > 0 ? 20.0 * std::log10(rms) : -1000.0;
        EXPECT_GE(db, c.lowDb);
        EXPECT_LE(db, c.highDb);
        // A 16-bit step is about 3.1e-5, so rounding down instead of to the nearest would shift
        // the mean by about 1.5e-5 and fail. The dither's own mean over 88200 samples is far
        // smaller, around 5e-8.
        EXPECT_LT(std::fabs(sum / out.samples.size()), 2e-6);  // no offset
    }

    // The file type follows the output's name; FLAC keeps 24 bits.
    WriteSound(Path("in.flac"), Impulse(44100, 2, 0.5, SF_FORMAT_PCM_24));
    // Neither a type nor an encoding is asked for, so FLAC has to come from the output's name and
    // the 24 bits from the input. Half a second of input and half of tail make the 44100 frames
    // expected below.
    Result flac = Run({"--input", Path("in.flac"), "--output", Path("out.flac"), "--tail", "0.5"});
    ASSERT_EQ(flac.exitCode, 0) << flac.err;
    Sound flacOut = ReadSound(Path("out.flac"));
    EXPECT_EQ(flacOut.type, SF_FORMAT_FLAC);
    EXPECT_EQ(flacOut.format, SF_FORMAT_PCM_24);
    EXPECT_EQ(flacOut.Frames(), 44100u);

    // A dry path at +6 dB (the level knobs' top) on a 0.9 input: above full
    // scale, reported and held at full scale, never folded over to the other
    // sign.
    PresetRecord loud = silent;
    // The copy starts from the silent record, so the wet path stays off and the output is the
    // input times 1.9952623. That gives 0.9 x 1.9952623 = 1.796, or +5.1 dBFS, the peak the
    // message has to report.
    loud.left.dryLevel = loud.right.dryLevel = 1.9952623f;
    WriteBytes(Path("loud.chunk"), &loud, sizeof loud);
    Sound in{44100, 2, SF_FORMAT_PCM_16, std::vector<float>(2 * 4410, 0.9f)};
    // Odd samples are the right channel, so the left side runs into the positive limit and the
    // right side into the negative one. All 2 x 4410 = 8820 samples are too loud, which is the
    // count in the message.
    for (size_t i = 1; i < in.samples.size(); i += 2) in.samples[i] = -0.9f;
    WriteSound(Path("in.wav"), in);
    Result result = Run({"--input", Path("in.wav"), "--output", Path("out.wav"), "--chunk", Path("loud.chunk"), "--tail",
                         "0"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("8820 samples above full scale (peak +5.1 dBFS), clipped at full scale"),
              std::string::npos)
        << result.err;
    Sound out = ReadSound(Path("out.wav"));
    ASSERT_EQ(out.Frames(), 4410u);
    for (size_t i = 0; i < out.Frames(); ++i) {
        // The bound lies two steps below the highest 16-bit value, 32767, to leave room for the
        // dither. A sample that wrapped round would have the opposite sign and fail at once.
        ASSERT_GE(out.samples[2 * i], 32765.0f / 32768.0f) << i;
        ASSERT_LE(out.samples[2 * i + 1], -32765.0f / 32768.0f) << i;
    }
}

// The default tail: until the output has stayed 90 dB below the input's peak
// for a second, then cut one second after the last louder frame. Every
// factory preset ends in silence this way, well before the 60 s cap.
TEST_F(Render, TheDefaultTailEndsOneQuietSecondAfterTheSoundHasDiedOnEveryFactoryPreset) {
    WriteSound(Path("in.wav"), Impulse(44100, 2, 0.5, SF_FORMAT_FLOAT));
    // The input's peak is 0.5, so 90 dB below it is 0.5 x 10^-4.5, about 1.58e-5.
    const float floor = 0.5f * std::pow(10.0f, -90.0f / 20.0f);
    size_t longest = 0;
    for (int preset = 1; preset <= kFactoryPresetCount; ++preset) {
        SCOPED_TRACE(preset);
        Result result = Run({"--input", Path("in.wav"), "--output", Path("out.wav"), "--preset", std::to_string(preset)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("automatic tail ends"), std::string::npos) << result.err;
        Sound out = ReadSound(Path("out.wav"));
        ASSERT_GE(out.Frames(), static_cast<size_t>(0.5 * 44100));  // never shorter than the input
        ASSERT_LT(out.Frames(), static_cast<size_t>(30 * 44100));
        longest = std::max(longest, out.Frames());
        // The last second stays below the floor; the 10 ms before it do not.
        const size_t end = out.samples.size(), second = 2 * 44100, window = 2 * 441;
        float lastSecond = 0.0f, before = 0.0f;
        for (size_t i = end - second; i < end; ++i) lastSecond = std::max(lastSecond, std::fabs(out.samples[i]));
        for (size_t i = end - second - window; i < end - second; ++i) before = std::max(before, std::fabs(out.samples[i]));
        EXPECT_LT(lastSecond, floor);
        // Together with the check above this pins the cut from both sides: a tail cut too early
        // leaves sound in the last second, and one cut too late has only quiet in these 10 ms.
        EXPECT_GE(before, floor);
    }
    // Shows that the tails really adapt: a renderer that ended every preset after a short fixed
    // time would not reach 6 s.
    EXPECT_GT(longest, static_cast<size_t>(6 * 44100));  // the long halls ring for seconds
}

std::string Bytes(const std::string& path) { return ReadText(path); }

// Keeps the permission bits with setuid, setgid and sticky, and strips the file type. It returns 0
// for a path that cannot be examined, and it follows links.
mode_t ModeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every byte from a descriptor until its writer closes it.
std::string Drain(int descriptor) {
    std::string bytes;
    char buffer[65536];
    // read returns 0 only when every copy of the writing end is closed, so a caller holding one
    // has to close it before calling. An interrupted read is tried again; any other error ends the
    // loop with what has arrived so far.
    for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

// The output may be any path: only a regular file (or a new name) is ever
// replaced, a link's file rather than the link, and never a file the render
// reads; no temporary file outlives a run.
TEST_F(Render, NeverReplacesOrChangesAFileOtherThanTheRegularOutput) {
    WriteSound(Path("in.wav"), Impulse(44100, 2, 0.2, SF_FORMAT_PCM_16));
    WriteThreePresetBank(Path("three.bnk"));
    PresetRecord record;
    BuildFactoryRecord(FactoryEntry(2), &record);
    WriteBytes(Path("p.chunk"), &record, sizeof record);
    // The test works on a copy of the plug-in in the scratch folder, because one case names it as
    // the output and the built file must not be at stake.
    const std::string plugin = Bytes(ProgramFolder() + "/Nimbo-V1.so");
    WriteBytes(Path("plugin.so"), plugin.data(), plugin.size());
    Sound noise{44100, 2, SF_FORMAT_PCM_16, std::vector<float>(2 * 44100)};
    for (size_t i = 0; i < noise.samples.size(); ++i) noise.samples[i] = 0.3f * std::sin(0.37f * i * i);
    WriteSound(Path("cut.flac"), noise);
    struct stat whole;
    ASSERT_EQ(stat(Path("cut.flac").c_str(), &whole), 0);
    ASSERT_EQ(truncate(Path("cut.flac").c_str(), whole.st_size / 2), 0);
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    // Rendered with the same input and tail as the cases that succeed, so their samples can be
    // compared with it directly.
    ASSERT_EQ(Run({"--input", Path("in.wav"), "--output", Path("reference.wav"), "--tail", "0.5"}).exitCode, 0);
    const Sound reference = ReadSound(Path("reference.wav"));
    ASSERT_GT(reference.Frames(), 0u);

    struct Case {
        const char* what;
        std::vector<std::string> args;  // besides --tail 0.5
        int exitCode;
        std::string message;
        std::string untouched;  // a file whose bytes and mode stay as they were
        std::string rendered;   // a file that holds the render afterwards
    };
    // Wherever the output turns out to be a file the render reads, exit code 2 is expected, as for
    // any bad argument. For the hard and symbolic links the file to watch is in.wav, because that
    // is what a write through either would change.
    const Case cases[] = {
        {"a link to a file: the file is replaced, the link kept", {"--input", Path("in.wav"), "--output", Path("link.wav")},
         0, "", "", Path("target.wav")},
        {"a write-protected file", {"--input", Path("in.wav"), "--output", Path("protected.wav")}, 1,
         "protected.wav: the file is write-protected (mode 0444), so it was not replaced", Path("protected.wav"), ""},
        {"the input through a hard link", {"--input", Path("in.wav"), "--output", Path("hard.wav")}, 2,
         "is the --input file", Path("in.wav"), ""},
        {"the input through a symbolic link", {"--input", Path("in.wav"), "--output", Path("soft.wav")}, 2,
         "is the --input file", Path("in.wav"), ""},
        {"the bank", {"--input", Path("in.wav"), "--bank", Path("three.bnk"), "--output", Path("three.bnk")}, 2,
         "is the --bank file", Path("three.bnk"), ""},
        {"the chunk", {"--input", Path("in.wav"), "--chunk", Path("p.chunk"), "--output", Path("p.chunk")}, 2,
         "is the --chunk file", Path("p.chunk"), ""},
        {"the plug-in", {"--input", Path("in.wav"), "--plugin", Path("plugin.so"), "--output", Path("plugin.so")}, 2,
         "is the --plugin file", Path("plugin.so"), ""},
        {"a link to nothing", {"--input", Path("in.wav"), "--output", Path("dangling.wav")}, 2,
         "dangling.wav is a link to nothing", "", ""},
        {"a folder", {"--input", Path("in.wav"), "--output", Path("folder")}, 2, "folder is a folder", "", ""},
        {"a render that fails part-way", {"--input", Path("cut.flac"), "--output", Path("new.wav")}, 1,
         "frames it declares could be read", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh fixtures for each case.
        for (const char* name : {"link.wav", "target.wav", "protected.wav", "hard.wav", "soft.wav", "dangling.wav"})
            std::remove(Path(name).c_str());
        // The old names have to be gone by now: symlink and link fail on a name that exists, and
        // an ordinary user cannot reopen the 0444 file for writing. Removing a link deletes the
        // link and leaves its target.
        WriteBytes(Path("target.wav"), "old", 3);
        // 0640 is not what a newly created file would usually get, so finding it after the render
        // shows that the mode was carried over from the replaced file.
        ASSERT_EQ(chmod(Path("target.wav").c_str(), 0640), 0);
        ASSERT_EQ(symlink(Path("target.wav").c_str(), Path("link.wav").c_str()), 0);
        WriteBytes(Path("protected.wav"), "keep", 4);
        ASSERT_EQ(chmod(Path("protected.wav").c_str(), 0444), 0);
        ASSERT_EQ(link(Path("in.wav").c_str(), Path("hard.wav").c_str()), 0);
        ASSERT_EQ(symlink(Path("in.wav").c_str(), Path("soft.wav").c_str()), 0);
        // gone.wav is never created here; if it exists after a run, the renderer has written
        // through the dangling link.
        ASSERT_EQ(symlink(Path("gone.wav").c_str(), Path("dangling.wav").c_str()), 0);
        // Taken before the run and compared afterwards. An empty name means that the case has no
        // file to watch.
        const std::string before = c.untouched.empty() ? "" : Bytes(c.untouched);
        const mode_t modeBefore = c.untouched.empty() ? 0 : ModeOf(c.untouched);

        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--tail", "0.5"});
        Result result = Run(args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        if (!c.untouched.empty()) {
            EXPECT_TRUE(Bytes(c.untouched) == before);
            EXPECT_EQ(ModeOf(c.untouched), modeBefore);
        }
        if (!c.rendered.empty()) {
            EXPECT_EQ(ReadSound(c.rendered).samples, reference.samples);
            EXPECT_EQ(ModeOf(c.rendered), 0640u);  // the replaced file's mode
            // lstat describes the link itself where stat would describe its target, so this
            // catches a render that replaced the link by a regular file.
            struct stat link;
            ASSERT_EQ(lstat(Path("link.wav").c_str(), &link), 0);
            EXPECT_TRUE(S_ISLNK(link.st_mode));
        }
        EXPECT_FALSE(Exists(Path("gone.wav")));
        // This is the output of the case whose input breaks off: the run fails after it has
        // started, and no partial result may appear under the final name.
        EXPECT_FALSE(Exists(Path("new.wav")));
        for (const std::string& name : Listing()) EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
    }
}

// "-", a FIFO and a character device are written in place as a stream; what a
// reader gets from the pipe holds the same samples as the file would.
TEST_F(Render, WritesWavAndFlacToAPipeWithTheSamplesOfAFile) {
    WriteSound(Path("in.wav"), Impulse(44100, 2, 0.3, SF_FORMAT_PCM_24));
    struct Case {
        const char* output;  // "-" or the name of a FIFO
        const char* fileName;
        std::vector<std::string> args;
    };
    // The expected samples come from an ordinary file rendered with the same arguments; `fileName`
    // has the extension that makes that file the same type as the stream.
    const Case cases[] = {
        {"-", "file.wav", {"--tail", "0.5", "--format", "pcm16"}},  // the length known in advance
        {"-", "file.wav", {"--format", "float"}},                    // the automatic tail: not known
        {"fifo", "file.wav", {"--tail", "1"}},
        {"fifo.flac", "file.flac", {"--tail", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output << " " << c.args[1]);
        std::vector<std::string> args = {"--input", Path("in.wav"), "--output", Path(c.fileName)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(Run(args).exitCode, 0);
        const Sound file = ReadSound(Path(c.fileName));

        // Element 3 is the value after --output. Only that changes between the two runs, so any
        // difference in the samples comes from streaming.
        args[3] = std::string(c.output) == "-" ? "-" : Path(c.output);
        std::string streamed;
        pid_t pid;
        if (std::string(c.output) == "-") {
            int ends[2];
            ASSERT_EQ(pipe(ends), 0);
            pid = Start(args, ends[1]);
            // As long as the test holds its own copy of the writing end, the pipe never reports
            // its end and Drain would wait for ever.
            close(ends[1]);
            // The pipe has to be emptied before the wait: it holds a limited number of bytes, and
            // once it is full the renderer blocks in write and would not exit.
            streamed = Drain(ends[0]);
            close(ends[0]);
        } else {
            std::remove(Path(c.output).c_str());
            ASSERT_EQ(mkfifo(Path(c.output).c_str(), 0644), 0);
            // The renderer is started first because opening a FIFO for reading blocks until
            // someone opens it for writing. In the other order the open below would not return.
            pid = Start(args);
            const int reader = open(Path(c.output).c_str(), O_RDONLY);
            ASSERT_GE(reader, 0);
            streamed = Drain(reader);
            close(reader);
        }
        Result result = Finish(pid);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The samples occupy stdout here, so the closing message has to arrive on stderr.
        if (std::string(c.output) == "-") {
            EXPECT_NE(result.err.find("wrote the standard output"), std::string::npos) << result.err;
        } else {
            struct stat info;
            ASSERT_EQ(lstat(Path(c.output).c_str(), &info), 0);
            EXPECT_TRUE(S_ISFIFO(info.st_mode));  // still the pipe, nothing renamed over it
        }
        // Element 5 is the first letter after the dot: 'w' in "file.wav", 'f' in "file.flac".
        const std::string copy = Path(std::string("streamed") + (c.fileName[5] == 'f' ? ".flac" : ".wav"));
        WriteBytes(copy, streamed.data(), streamed.size());
        const Sound got = ReadSound(copy);
        EXPECT_EQ(got.type, file.type);
        EXPECT_EQ(got.format, file.format);
        EXPECT_EQ(got.rate, 44100);
        // The input is 0.3 s, 13230 frames, so more than 22050 shows that the tail was rendered.
        // It also keeps the next comparison from passing on two empty sounds.
        EXPECT_GT(file.Frames(), 44100u / 2);
        // Samples are compared and not bytes, because the header of a stream may lack the length
        // that a file's header has.
        EXPECT_EQ(got.samples, file.samples);
    }
    // A device, too, is written to rather than replaced.
    Result toNull = Run({"--input", Path("in.wav"), "--output", "/dev/null", "--tail", "0"});
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    struct stat null;
    ASSERT_EQ(stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// The names in a folder.
std::vector<std::string> Names(const std::string& folder) {
    // Unlike Listing this leaves nothing out but the two dot entries. A folder that cannot be
    // opened gives an empty list.
    std::vector<std::string> names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Stopped in the middle of a render, the renderer leaves no file behind:
// neither of one render nor of the renders of a batch writing at once.
TEST_F(Render, RemovesItsTemporaryFileWhenStopped) {
    // Ten minutes at 8000 Hz: resampled both ways, a render of many seconds.
    Sound phone{8000, 1, SF_FORMAT_PCM_16, std::vector<float>(8000 * 600)};
    for (size_t i = 0; i < phone.samples.size(); ++i) phone.samples[i] = 0.3f * std::sin(0.01f * i);
    WriteSound(Path("phone.wav"), phone);
    WriteSound(Path("phone2.wav"), phone);
    ASSERT_EQ(mkdir(Path("wet").c_str(), 0755), 0);
    struct Case {
        int signalNumber;
        std::vector<std::string> args;
        std::string folder;
        size_t writing;  // temporary files to wait for
    };
    const Case cases[] = {
        {SIGTERM, {"--input", Path("phone.wav"), "--output", Path("out.wav")}, dir, 1},
        {SIGINT, {"--input", Path("phone.wav"), "--output", Path("out.wav")}, dir, 1},
        {SIGTERM, {"--input", Path("phone.wav"), Path("phone2.wav"), "--output-dir", Path("wet"), "--jobs", "2"},
         Path("wet"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        pid_t pid = Start(c.args);
        size_t writing = 0;
        // Looks every 5 ms, for up to about 10 s, until the expected number of temporary files
        // exists. A signal sent before that would find nothing to clean up and the test would
        // prove nothing.
        for (int wait = 0; wait < 2000 && writing < c.writing; ++wait) {
            // The count starts again on each pass, so a file seen twice is not taken for two.
            writing = 0;
            for (const std::string& name : Names(c.folder)) writing += name.find(".wav.partial-") != std::string::npos;
            if (writing < c.writing) usleep(5000);
        }
        ASSERT_EQ(writing, c.writing);
        kill(pid, c.signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The renderer has to end by the signal itself and not with an exit code of its own, so
        // that whoever started it can tell that it was stopped.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber);
        // The same three names hold for every case: neither the finished output nor a temporary
        // file may be there. The second check looks inside the batch's folder, which this list
        // shows only by name.
        EXPECT_EQ(Listing(), std::vector<std::string>({"phone.wav", "phone2.wav", "wet"}));
        EXPECT_EQ(Names(Path("wet")), std::vector<std::string>());
    }
}

// --wet and --dry set the record's levels as the editor's knobs would (the
// magnitude from the dB, the sign kept); --gain and --normalize scale what
// the render gives.
TEST_F(Render, LevelFlagsActAsTheRecordsOwnLevelsAndScaleTheOutput) {
    Sound in{44100, 2, SF_FORMAT_FLOAT, std::vector<float>(2 * 8820)};
    // i counts interleaved samples, so the tone fills the first 4000 of them, 2000 frames, and the
    // rest of the input is silent.
    for (size_t i = 0; i < in.samples.size(); ++i) in.samples[i] = 0.4f * std::sin(0.05f * i) * (i < 4000 ? 1.0f : 0.0f);
    WriteSound(Path("in.wav"), in);
    PresetRecord base;
    BuildFactoryRecord(FactoryEntry(20), &base);
    // With a negative level to start from, the cases below can tell whether --wet keeps the sign
    // or overwrites it.
    base.left.wetLevel = base.right.wetLevel = -0.5f;  // polarity switched
    WriteBytes(Path("base.chunk"), &base, sizeof base);
    // Renders with the given chunk and flags and returns the samples at once, because every call
    // writes to the same out.wav. The input is float and so is the output; no dither blurs the
    // exact comparisons that follow.
    auto render = [&](const std::string& chunk, std::vector<std::string> flags) {
        std::vector<std::string> args = {"--input", Path("in.wav"), "--output", Path("out.wav"), "--chunk", chunk,
                                         "--tail", "1"};
        args.insert(args.end(), flags.begin(), flags.end());
        Result result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return ReadSound(Path("out.wav")).samples;
    };
    const std::vector<float> unity = render(Path("base.chunk"), {});

    struct LevelCase {
        std::vector<std::string> flags;
        float wet, dry;  // what the record then holds
    };
    // The magnitude is 10^(dB / 20): -3 gives 0.708, -6 gives 0.501, 6 gives 1.995, and -512 gives
    // 2.5e-26, tiny but not zero. The wet value takes the minus sign of the base record, and a
    // level without a flag keeps the value it had.
    const LevelCase levels[] = {
        {{"--wet", "-3"}, -0.70794576f, 0.70794576f},
        {{"--dry=-6"}, -0.5f, 0.50118723f},
        {{"--wet", "6", "--dry", "-512"}, -1.9952623f, 2.5118864e-26f},
    };
    for (const LevelCase& c : levels) {
        SCOPED_TRACE(c.flags[0]);
        PresetRecord expected = base;
        expected.left.wetLevel = expected.right.wetLevel = c.wet;
        expected.left.dryLevel = expected.right.dryLevel = c.dry;
        WriteBytes(Path("expected.chunk"), &expected, sizeof expected);
        const std::vector<float> flagged = render(Path("base.chunk"), c.flags);
        EXPECT_EQ(flagged, render(Path("expected.chunk"), {}));
        // Without this a renderer that ignored both the flags and the record's levels would pass
        // the comparison above.
        EXPECT_NE(flagged, unity);
    }

    float unityPeak = 0.0f;
    for (float x : unity) unityPeak = std::max(unityPeak, std::fabs(x));
    struct GainCase {
        std::vector<std::string> flags;
        float gain;
    };
    // --normalize divides its target by the peak of the unscaled render: with a peak of 0.5 and
    // the default of -1 dBFS the gain would be 0.891 / 0.5 = 1.78.
    const GainCase gains[] = {
        {{"--gain", "6"}, static_cast<float>(std::pow(10.0, 6.0 / 20.0))},
        {{"--gain=-20.5"}, static_cast<float>(std::pow(10.0, -20.5 / 20.0))},
        {{"--normalize"}, static_cast<float>(std::pow(10.0, -1.0 / 20.0) / unityPeak)},
        {{"--normalize", "-6"}, static_cast<float>(std::pow(10.0, -6.0 / 20.0) / unityPeak)},
    };
    for (const GainCase& c : gains) {
        SCOPED_TRACE(c.flags[0]);
        const std::vector<float> scaled = render(Path("base.chunk"), c.flags);
        ASSERT_EQ(scaled.size(), unity.size());
        // The equality is exact, so the gain has to be rounded to float once and multiplied once
        // into the finished samples. Scaling the input or the levels instead could differ in the
        // last bits.
        for (size_t i = 0; i < unity.size(); ++i) ASSERT_EQ(scaled[i], unity[i] * c.gain) << i;
    }
    const std::vector<float> normalized = render(Path("base.chunk"), {"--normalize"});
    float peak = 0.0f;
    for (float x : normalized) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(20.0 * std::log10(peak), -1.0, 1e-5);
}

// Several inputs in one command: one output each under --output-dir, named
// from its input, the same as rendering it alone; a file that fails does not
// stop the others.
TEST_F(Render, RendersEachInputOfABatchUnderItsOwnName) {
    WriteSound(Path("a.wav"), Impulse(44100, 2, 0.2, SF_FORMAT_PCM_16));
    WriteSound(Path("b.flac"), Impulse(22050, 1, 0.3, SF_FORMAT_PCM_24));
    // WriteSound gives this name a WAV container, so the renderer has to recognise the file by its
    // contents, and the output gets the extension .wav.
    WriteSound(Path("c.data"), Impulse(48000, 2, 0.1, SF_FORMAT_FLOAT));
    Result result = Run({"--input", Path("a.wav"), Path("missing.wav"), Path("b.flac"), Path("c.data"),
                         "--output-dir", Path("wet"), "--preset", "30", "--tail", "0.5"});
    // The missing file stands second, so finding the outputs of the last two shows that the batch
    // went on after the failure; the exit code still reports it.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("missing.wav: cannot open it as a sound file (No such file or directory)"),
              std::string::npos)
        << result.err;
    for (const char* name : {"a.wav", "b.flac", "c.data"}) {
        SCOPED_TRACE(name);
        const std::string output = Path("wet/") + (std::string(name) == "c.data" ? "c.wav" : name);
        Sound batch = ReadSound(output);
        // The single render keeps the extension of the batch's output (alone.wav or alone.flac),
        // because the type follows the name.
        ASSERT_EQ(Run({"--input", Path(name), "--output", Path("alone.") + output.substr(output.rfind('.') + 1),
                       "--preset", "30", "--tail", "0.5"})
                      .exitCode,
                  0);
        Sound alone = ReadSound(Path("alone.") + output.substr(output.rfind('.') + 1));
        EXPECT_GT(batch.Frames(), 0u);
        // For the 16-bit file this also means that the dither does not depend on the file's place
        // in a batch.
        EXPECT_EQ(batch.samples, alone.samples);
        EXPECT_EQ(batch.rate, alone.rate);
    }
    EXPECT_FALSE(Exists(Path("wet/missing.wav")));
}

// A sound file's bytes, but for the time libsndfile stamps into a float
// WAV file's PEAK chunk (the second it was written).
std::string SoundBytes(const std::string& path) {
    std::string bytes = ReadText(path);
    const size_t peak = bytes.find("PEAK");
    // The time is the third field after the four-letter name: size and version take 4 bytes each,
    // so it starts at offset 12. Looking only in the first 256 bytes keeps samples that happen to
    // spell PEAK from being altered, and the last condition keeps the write inside the file.
    if (peak != std::string::npos && peak < 256 && peak + 16 <= bytes.size()) bytes.replace(peak + 12, 4, 4, '\0');
    return bytes;
}

// A batch rendered side by side: whatever the number of jobs, the same
// bytes in every output, the same messages in the inputs' order, and the
// exit code of the first file that failed in that order (here a usage
// failure, while a file further on fails at once with 1).
TEST_F(Render, RendersABatchSideBySideAsOneJobDoes) {
    // The first input is the longest, 3 s, so with several jobs later files are likely to finish
    // before it. Messages printed as files finish would then come out in the wrong order.
    Sound noise{44100, 2, SF_FORMAT_PCM_16, std::vector<float>(2 * 44100 * 3)};
    for (size_t i = 0; i < noise.samples.size(); ++i) noise.samples[i] = 0.3f * std::sin(0.37f * i * i);
    WriteSound(Path("a.wav"), noise);
    WriteSound(Path("six.wav"), Impulse(44100, 6, 0.3, SF_FORMAT_PCM_16));
    WriteSound(Path("b.flac"), Impulse(22050, 1, 0.5, SF_FORMAT_PCM_24));
    WriteSound(Path("c.wav"), Impulse(8000, 1, 0.5, SF_FORMAT_PCM_16));
    WriteSound(Path("d.wav"), Impulse(48000, 2, 0.2, SF_FORMAT_FLOAT));
    // six.wav is refused under --strict-channels with code 2, and missing.wav, which follows it,
    // fails with 1. The expected exit code is therefore 2.
    const std::vector<std::string> inputs = {Path("a.wav"), Path("six.wav"), Path("missing.wav"), Path("b.flac"),
                                             Path("c.wav"), Path("d.wav")};
    struct Case {
        const char* folder;
        std::vector<std::string> jobs;
    };
    // The single job has to come first: its messages and its folder "one" are what the other two
    // are compared with. The last case gives no --jobs and so tests the default.
    const Case cases[] = {{"one", {"--jobs", "1"}}, {"three", {"--jobs=3"}}, {"cores", {}}};
    std::string firstOut, firstErr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::vector<std::string> args = {"--input"};
        args.insert(args.end(), inputs.begin(), inputs.end());
        for (const std::string& extra : {std::string("--output-dir"), Path(c.folder), std::string("--strict-channels"),
                                         std::string("--tail"), std::string("auto"), std::string("--normalize")})
            args.push_back(extra);
        args.insert(args.end(), c.jobs.begin(), c.jobs.end());
        Result result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        // The messages name the folder; apart from it they are the same.
        for (std::string* text : {&result.out, &result.err})
            for (size_t at; (at = text->find(Path(c.folder))) != std::string::npos;)
                text->replace(at, Path(c.folder).size(), "OUT");
        // The first pass stores its text and checks the order of the messages in it; later passes
        // only need to be equal to it.
        if (firstOut.empty()) {
            firstOut = result.out;
            firstErr = result.err;
            EXPECT_NE(firstErr.find("six.wav has 6 channels"), std::string::npos) << firstErr;
            EXPECT_LT(firstErr.find("six.wav has 6 channels"), firstErr.find("missing.wav: cannot open it"));
            EXPECT_LT(firstOut.find("OUT/a.wav"), firstOut.find("OUT/d.wav"));
        } else {
            EXPECT_EQ(result.out, firstOut);
            EXPECT_EQ(result.err, firstErr);
        }
        // The exact list shows two things: the failed inputs left no output, and no temporary file
        // remained.
        EXPECT_EQ(Names(Path(c.folder)), std::vector<std::string>({"a.wav", "b.flac", "c.wav", "d.wav"}));
        for (const char* name : {"a.wav", "b.flac", "c.wav", "d.wav"}) {
            const std::string bytes = SoundBytes(Path(c.folder) + "/" + name);
            EXPECT_GT(bytes.size(), 1000u) << name;
            EXPECT_TRUE(bytes == SoundBytes(Path("one/") + name)) << name;
        }
    }
}

// A long file is streamed: the renderer's peak memory stays a few MB
// whatever the length (holding this one whole, at the render rate, would
// take hundreds), and a terminal gets a progress line unless --quiet.
TEST_F(Render, StreamsALongFileInBoundedMemoryWithAProgressLineOnATerminal) {
    Sound phone{8000, 1, SF_FORMAT_PCM_16, std::vector<float>(8000 * 120)};
    for (size_t i = 0; i < phone.samples.size(); ++i) phone.samples[i] = 0.3f * std::sin(0.02f * i);
    WriteSound(Path("long.wav"), phone);
    struct Case {
        bool quiet;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.quiet ? "quiet" : "progress");
        std::vector<std::string> args = {"--input", Path("long.wav"), "--output", Path("out.wav"), "--tail", "0"};
        if (c.quiet) args.push_back("--quiet");
        std::string shown;
        struct rusage usage;
        const int status = RunOnTerminal(args, &shown, &usage);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        // With --tail 0 the output has as many frames as the input, after resampling to the render
        // rate and back.
        EXPECT_EQ(ReadSound(Path("out.wav")).Frames(), phone.samples.size());
        // Linux gives ru_maxrss in KB, so the limit is 50 MB for the whole life of the process.
        EXPECT_LT(usage.ru_maxrss, 50 * 1024) << "KB";
        if (c.quiet) {
            EXPECT_EQ(shown.find("long.wav:"), std::string::npos) << shown;
        } else {
            // Carriage return and ESC [ K go back to the start of the line and erase it, so each
            // update overwrites the one before. The total of 2:00 checked next is the 120 s of
            // input.
            EXPECT_NE(shown.find("\r\033[Knimbo-render: long.wav: "), std::string::npos) << shown;
            EXPECT_NE(shown.find(" of 2:00 ("), std::string::npos) << shown;
        }
    }
    // A batch shows one line for all its files, none of its own for each
    // (three files of a minute, each a render of more than a second).
    phone.samples.resize(8000 * 60);
    for (const char* name : {"one.wav", "two.wav", "three.wav"}) WriteSound(Path(name), phone);
    std::string shown;
    struct rusage usage;
    const int status = RunOnTerminal({"--input", Path("one.wav"), Path("two.wav"), Path("three.wav"),
                                      "--output-dir", Path("wet"), "--tail", "0", "--jobs", "3"},
                                     &shown, &usage);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    // The overall line starts with the program name and counts files; a line like those of a
    // single render would contain "one.wav:" or "two.wav:", which the checks below rule out.
    EXPECT_NE(shown.find("\r\033[Knimbo-render: "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" of 3 files done, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" of audio rendered"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("one.wav:"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("two.wav:"), std::string::npos) << shown;
    // Three renders run at once, so the batch is allowed three times the limit of a single one.
    EXPECT_LT(usage.ru_maxrss, 3 * 50 * 1024) << "KB";
}

}  // namespace
