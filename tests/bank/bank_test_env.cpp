/*
 * Gives the bank tests a per-process folder, byte-level file access and a helper that dismisses
 * message boxes. The folder is made on the first TestFolder() call, which on POSIX also redirects
 * the configuration and runtime folders. MessageCloser shares a heap State with its thread, and
 * Text() joins that thread before reading the result.
 */
#include "tests/bank/bank_test_env.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include "instance/engine_memory.h"
#include "platform/kvstore.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

const std::string& TestFolder() {
    static const std::string folder = [] {
#ifdef _WIN32
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        std::string path = std::string(base) + "nimbo-bank-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
        return path + "\\";
#else
        char pattern[] = "/tmp/nimbo-bank-XXXXXX";
        // mkdtemp fills in the X's in place, so pattern must be a writable array.
        std::string path = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (path + "/runtime").c_str(), 1);
        return path + "/";
#endif
    }();
    return folder;
}

std::string TestPath(const std::string& name) { return TestFolder() + name; }

void ForgetRememberedFiles() {
    // Called for its side effect: on POSIX the environment must point into the test folder before
    // the store is written.
    TestFolder();
    for (const char* name : {"B0", "B1", "B2", "B3", NIMBO_LOAD_PATH_VALUE, NIMBO_SAVE_PATH_VALUE})
        KvWriteString(NIMBO_ENGINE_KEY, name, "");
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        // An int keeps the byte 0xFF distinct from EOF.
        int c;
        while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(file);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

struct MessageCloser::State {
    std::thread thread;
    std::string text;
};

MessageCloser::MessageCloser(const char* title) : state(new State) {
#ifdef _WIN32
    State* s = state;
    std::string wanted = title;
    s->thread = std::thread([s, wanted] {
        // 600 tries 50 ms apart give about 30 s.
        for (int tries = 0; tries < 600; ++tries) {
            HWND box = FindWindowA("#32770", wanted.c_str());
            if (box && IsWindowVisible(box)) {
                char text[256] = "";
                for (int id : {0xFFFF, 100})
                    if (GetDlgItemTextA(box, id, text, sizeof text)) break;
                // Stored before OK is posted; Text() reads it only after the join.
                s->text = text;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(50);
        }
    });
#else
    (void)title;
#endif
}

std::string MessageCloser::Text() {
    if (state->thread.joinable()) state->thread.join();
    return state->text;
}

MessageCloser::~MessageCloser() {
    // Joins first, since the thread still uses state and destroying a joinable std::thread
    // terminates the program.
    Text();
    delete state;
}
