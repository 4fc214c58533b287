// A save that fails at any step leaves the file saved last time: bank files
// (SaveBankFile and the Engine's save with its message and its memory of the
// file) and, on POSIX, the settings files of the key-value store. Faults come
// from the file layer's hook; on Linux also from a real full file system, a
// real file size limit and a real folder the user may not write to; under
// Wine from a read-only file and a file held open.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "bank/bank_file.h"
#include "bank/bank_model.h"
#include "bank/bank_scramble.h"
#include "bank/bank_signature.h"
#include "bank/factory_bank.h"
#include "instance/bank_dialogs.h"
#include "instance/engine.h"
#include "instance/engine_memory.h"
#include "platform/file_faults.h"
#include "platform/kvstore.h"
#include "tests/bank/bank_test_env.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

// The names in a folder, without "." and "..", sorted.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
#else
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
#endif
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeFolder(const std::string& name) {
    std::string folder = TestPath(name);
#ifdef _WIN32
    CreateDirectoryA(folder.c_str(), nullptr);
#else
    mkdir(folder.c_str(), 0755);
#endif
    return folder;
}

// The fault to inject: the nth call (from 1) of step fails with failure; a
// failing write first writes bytesBefore bytes of its piece.
struct Fault {
    FileSaveStep step;
    int nth;
    FileFailure failure;
    uint64_t bytesBefore;
    int seen;
};

FileFailure Inject(void* context, FileSaveStep step, uint64_t* size) {
    Fault* fault = static_cast<Fault*>(context);
    if (step != fault->step || ++fault->seen != fault->nth) return kFileSaved;
    if (size) *size = fault->bytesBefore;
    return fault->failure;
}

struct Injection {
    explicit Injection(Fault* fault) {
        fault->seen = 0;
        SetFileFaultHook(Inject, fault);
    }
    ~Injection() { SetFileFaultHook(nullptr, nullptr); }
};

struct BankSaveFaults : ::testing::Test {
    BankSet* set = nullptr;
    void SetUp() override {
        ForgetRememberedFiles();
        set = NewBankSet(4, NIMBO_BANK_SIGNATURE);
        ASSERT_TRUE(set);
        ASSERT_EQ(BuildFactoryBank(set, 1), 1);
        // The bank saved last time: three presets of the factory bank.
        ASSERT_EQ(InitBank(set, 2, 3, 584, "saved last time", "me", "us", 0), 1);
        for (int p = 1; p <= 3; ++p) PutWorking(set, 2, p, GetWorking(set, 1, p + 20));
    }
    void TearDown() override {
        SetFileFaultHook(nullptr, nullptr);
        FreeBankSet(set);
        ForgetRememberedFiles();
    }
    // A folder of its own holding the old bank file; its path into *path.
    std::vector<unsigned char> OldFile(const std::string& folderName, std::string* path) {
        std::string folder = MakeFolder(folderName);
        *path = folder + kSeparator + "my.bnk";
        EXPECT_EQ(SaveBankFile(set, path->c_str(), 2), 1);
        std::vector<unsigned char> bytes = ReadBytes(*path);
        EXPECT_EQ(bytes.size(), 268u + 3 * 584);
        return bytes;
    }
    std::vector<unsigned char> SlotImage(int bank) {
        const Bank& slot = set->slots[bank - 1];
        const unsigned char* header = reinterpret_cast<const unsigned char*>(&slot);
        std::vector<unsigned char> image(header, header + kBankHeaderSize);
        image.insert(image.end(), slot.records, slot.records + uint64_t(slot.presetCount) * 584 * 2);
        return image;
    }
    std::string Stored(const char* value) {
        char text[kBankPathSize];
        KvReadString(NIMBO_ENGINE_KEY, value, text, sizeof text);
        return text;
    }
};

struct FaultCase {
    const char* what;
    Fault fault;
};

// Every step of a save, failing as the disk, the drive or the folder would.
const FaultCase kFaults[] = {
    {"the folder may not be written (the new file cannot be made)", {kFileStepCreate, 1, kFileDenied, 0, 0}},
    {"the header's write fails half-way", {kFileStepWrite, 1, kFileNotWritten, 100, 0}},
    {"the disk fills up inside the presets", {kFileStepWrite, 2, kFileNoRoom, 1000, 0}},
    {"the flush fails (a drive gone)", {kFileStepFlush, 1, kFileNotWritten, 0, 0}},
    {"the rename fails", {kFileStepReplace, 1, kFileNotReplaced, 0, 0}},
    {"the rename finds the file in use", {kFileStepReplace, 1, kFileInUse, 0, 0}},
};

}  // namespace

// A successful save puts the file in place whole, with the bytes the format
// gives, and leaves nothing beside it.
TEST_F(BankSaveFaults, ASaveReplacesTheFileWholeAndLeavesNothingBeside) {
    std::string path;
    OldFile("replaced", &path);
    FileFailure failure = kFileNotWritten;
    ASSERT_EQ(SaveBankFile(set, path.c_str(), 1, &failure), 1);
    EXPECT_EQ(failure, kFileSaved);
    std::vector<unsigned char> expected(reinterpret_cast<const unsigned char*>(&set->slots[0]),
                                        reinterpret_cast<const unsigned char*>(&set->slots[0]) + kBankHeaderSize);
    ScrambleRun(expected.data() + 64, kBankHeaderSize - 64, NIMBO_BANK_SIGNATURE);
    std::vector<unsigned char> presets(GetWorking(set, 1, 1), GetWorking(set, 1, 1) + 73 * 584);
    ScrambleRun(presets.data(), presets.size(), NIMBO_BANK_SIGNATURE);
    expected.insert(expected.end(), presets.begin(), presets.end());
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(FolderNames(TestPath("replaced")), std::vector<std::string>{"my.bnk"});
}

// The table: each fault against the bank file itself, the Engine's save (its
// message and the file it remembers for the bank) and, on POSIX, a settings
// value. In every case the old file keeps its bytes and nothing is left beside it.
TEST_F(BankSaveFaults, EveryFailingStepLeavesTheOldFile) {
    Engine* engine = CreateEngine();
    ASSERT_TRUE(engine);
    int row = 0;
    for (FaultCase c : kFaults) {
        SCOPED_TRACE(c.what);
        std::string folderName = "fault-" + std::to_string(row++), path;
        std::vector<unsigned char> old = OldFile(folderName, &path);
        std::vector<unsigned char> slot = SlotImage(1);
        {
            Injection injected(&c.fault);
            FileFailure failure = kFileSaved;
            EXPECT_EQ(SaveBankFile(set, path.c_str(), 1, &failure), 0);
            EXPECT_EQ(failure, c.fault.failure);
            EXPECT_EQ(c.fault.seen, c.fault.nth) << "the step was reached";
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(FolderNames(TestPath(folderName)), std::vector<std::string>{"my.bnk"});
        EXPECT_EQ(SlotImage(1), slot) << "the bank in memory is unscrambled again";

        // The Engine: the file it remembers for the bank stays, the message says why.
        KvWriteString(NIMBO_ENGINE_KEY, "B0", path.c_str());
        {
            MessageCloser message("Save bank");
            Injection injected(&c.fault);
            EXPECT_EQ(SaveBankToPath(nullptr, engine, 1, path.c_str()), 0);
#ifdef _WIN32
            EXPECT_EQ(message.Text(), SaveBankMessage(c.fault.failure));
#endif
        }
        EXPECT_EQ(Stored("B0"), path);
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(FolderNames(TestPath(folderName)), std::vector<std::string>{"my.bnk"});
        EXPECT_EQ(GetProtected(engine->banks, 1), 1);

#ifndef _WIN32
        // A settings value (the remembered file itself on POSIX).
        ASSERT_EQ(KvWriteString(NIMBO_ENGINE_KEY, "B1", "the old value"), 1);
        std::string keyFolder = TestFolder() + "config/Quarn_Audio/Nimbo-V1";
        std::vector<std::string> before = FolderNames(keyFolder);
        if (c.fault.step != kFileStepWrite || c.fault.nth == 1) {
            Injection injected(&c.fault);
            EXPECT_EQ(KvWriteString(NIMBO_ENGINE_KEY, "B1", "a new value that is longer"), 0);
        }
        EXPECT_EQ(Stored("B1"), "the old value");
        EXPECT_EQ(FolderNames(keyFolder), before);
#endif
    }
    DestroyEngine(&engine);
}

// The message keeps the fixed text first and adds the reason on its own line.
TEST(BankSaveMessage, FixedTextThenTheReason) {
    for (FileFailure failure : {kFileNoRoom, kFileDenied, kFileNoFolder, kFileInUse, kFileNotWritten, kFileNotReplaced}) {
        std::string text = SaveBankMessage(failure);
        EXPECT_EQ(text.rfind("Failed to save bank...\n", 0), 0u) << text;
        EXPECT_GT(text.size(), std::strlen("Failed to save bank...\n"));
        EXPECT_EQ(text.back(), '\n');
    }
    EXPECT_STREQ(SaveBankMessage(kFileNoRoom),
                 "Failed to save bank...\nThe disk is full.\nNo file on the disk was changed.\n");
}

#ifdef _WIN32

// Files the system itself refuses to replace: read-only, or held open by
// another program (no sharing). The old bytes stay, nothing is left beside.
TEST_F(BankSaveFaults, ReadOnlyAndHeldOpenFilesStay) {
    std::string path;
    std::vector<unsigned char> old = OldFile("read-only", &path);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    FileFailure failure = kFileSaved;
    EXPECT_EQ(SaveBankFile(set, path.c_str(), 1, &failure), 0);
    EXPECT_EQ(failure, kFileDenied);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FolderNames(TestPath("read-only")), std::vector<std::string>{"my.bnk"});

    old = OldFile("held-open", &path);
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SaveBankFile(set, path.c_str(), 1, &failure), 0);
    EXPECT_EQ(failure, kFileInUse);
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FolderNames(TestPath("held-open")), std::vector<std::string>{"my.bnk"});

    // A hidden file is replaced and stays hidden.
    old = OldFile("hidden", &path);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(SaveBankFile(set, path.c_str(), 1, &failure), 1);
    EXPECT_EQ(ReadBytes(path).size(), 42900u);
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

#else

namespace {

enum { kChildSkipped = 77 };

// Runs body in a child process (its own mounts, limits and user stay
// there); its exit status, or -1 when it did not exit.
template <typename Body>
int InChild(Body body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// 0 when the failed save left exactly the old file: its bytes, nothing beside;
// otherwise the number of the first check that failed.
int CheckFailedSave(BankSet* set, const std::string& folder, const std::string& path, FileFailure expected) {
    std::vector<unsigned char> old = ReadBytes(path);
    if (old.empty()) return 10;
    FileFailure failure = kFileSaved;
    if (SaveBankFile(set, path.c_str(), 1, &failure) != 0) return 11;
    if (failure != expected) return 20 + failure;
    if (ReadBytes(path) != old) return 12;
    if (FolderNames(folder) != std::vector<std::string>{"my.bnk"}) return 13;
    return 0;
}

int WriteText(const char* file, const std::string& text) {
    int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    int ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// Mounts of this process's own, unseen by the rest of the machine: a new
// mount namespace (as root) or a user namespace with one (as anyone, where the
// system allows it), and no mount event travelling back.
int PrivateMounts() {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 0;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return 0;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

// A real full disk: a 64 KB file system holding the old bank of 73 presets
// (42900 bytes) has no room for a second one. Skipped where no private mount
// can be made.
TEST_F(BankSaveFaults, ARealFullDiskLeavesTheOldFile) {
    std::string folder = MakeFolder("small-disk");
    BankSet* banks = set;
    int result = InChild([&] {
        if (!PrivateMounts() || mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            return int(kChildSkipped);
        std::string path = folder + "/my.bnk";
        if (SaveBankFile(banks, path.c_str(), 1) != 1) return 1;
        PresetRecord edited;
        std::memcpy(&edited, GetWorking(banks, 1, 7), sizeof edited);
        edited.left.wetTrim = 0.0625f;  // the new bank differs from the saved one
        PutWorking(banks, 1, 7, &edited);
        return CheckFailedSave(banks, folder, path, kFileNoRoom);
    });
    if (result == kChildSkipped) GTEST_SKIP() << "no private mount of a small file system here";
    EXPECT_EQ(result, 0);
}

// A real failing write: a file size limit (RLIMIT_FSIZE) below the bank's
// size stops the write in the presets with EFBIG.
TEST_F(BankSaveFaults, ARealFailingWriteLeavesTheOldFile) {
    std::string path;
    OldFile("size-limit", &path);
    std::string folder = TestPath("size-limit");
    BankSet* banks = set;
    int result = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {10000, 10000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return int(kChildSkipped);
        return CheckFailedSave(banks, folder, path, kFileNotWritten);
    });
    if (result == kChildSkipped) GTEST_SKIP() << "no file size limit";
    EXPECT_EQ(result, 0);
}

// A real folder the user may not write to (0555, holding a file the user may
// write: the save cannot make its new file beside it), and a real
// write-protected file (0444, in a folder the user may write: refused as an
// open for writing refuses it). Root writes anywhere, so as root the saves
// run as the user "nobody" (uid 65534) in a child; skipped where that cannot be.
TEST_F(BankSaveFaults, ARealWriteProtectedFolderOrFileStays) {
    struct Case {
        const char* what;
        mode_t folderMode, fileMode;
    } cases[] = {
        {"a folder the user may not write to", 0555, 0666},
        {"a file the user may not write", 0755, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char pattern[] = "/tmp/nimbo-locked-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        std::string folder = pattern;
        std::string path = folder + "/my.bnk";
        ASSERT_EQ(SaveBankFile(set, path.c_str(), 2), 1);
        chmod(path.c_str(), c.fileMode);
        chmod(folder.c_str(), c.folderMode);
        BankSet* banks = set;
        int result = InChild([&] {
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                return int(kChildSkipped);
            return CheckFailedSave(banks, folder, path, kFileDenied);
        });
        chmod(folder.c_str(), 0755);
        unlink(path.c_str());
        rmdir(folder.c_str());
        if (result == kChildSkipped) GTEST_SKIP() << "cannot run as another user";
        EXPECT_EQ(result, 0);
    }
}

// A document save follows a link (the file it leads to is replaced, the link
// stays) and keeps the replaced file's mode.
TEST_F(BankSaveFaults, ALinkIsFollowedAndTheModeKept) {
    std::string path;
    OldFile("link", &path);
    std::string link = TestPath("link") + "/link.bnk";
    ASSERT_EQ(symlink("my.bnk", link.c_str()), 0);
    chmod(path.c_str(), 0640);
    ASSERT_EQ(SaveBankFile(set, link.c_str(), 1), 1);
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(path).size(), 42900u);
    EXPECT_EQ(FolderNames(TestPath("link")), (std::vector<std::string>{"link.bnk", "my.bnk"}));
}

#endif
