// The real save and load dialogs under Windows (Wine): a helper thread finds
// each dialog, types the file name and presses OK, and reads and closes a
// failure message.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include "bank/bank_file.h"
#include "instance/bank_dialogs.h"
#include "bank/bank_model.h"
#include "instance/engine.h"
#include "instance/engine_memory.h"
#include "platform/kvstore.h"
#include "tests/bank/bank_test_env.h"

namespace {

enum { kOldStyleNameEdit = 0x480, kExplorerNameCombo = 0x47c };

// The next dialog (or message box) titled title that is not `other`.
HWND WaitForDialog(const char* title, HWND other = nullptr) {
    for (int tries = 0; tries < 600; ++tries) {
        HWND window = FindWindowA("#32770", title);
        if (window && window != other && IsWindowVisible(window)) return window;
        Sleep(50);
    }
    return nullptr;
}

HWND NameField(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, kOldStyleNameEdit)) return edit;
    if (HWND combo = GetDlgItem(dialog, kExplorerNameCombo)) {
        HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
        return edit ? edit : combo;
    }
    return nullptr;
}

// Types name into the dialog's name field once the dialog has settled: its
// own start-up may still write the field (slowly on a loaded machine), so the
// text is read back after a round trip through the dialog's thread.
bool TypeName(HWND dialog, const std::string& name) {
    for (int tries = 0; tries < 100; ++tries) {
        if (HWND field = NameField(dialog)) {
            SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
            Sleep(100);
            DWORD_PTR ignored = 0;
            SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
            char text[MAX_PATH] = "";
            SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            if (name == text) return true;
        }
        Sleep(100);
    }
    return false;
}

// What the helper saw: the dialog was found, and the text of the failure
// message if one came (the message box is closed either way, so a failure
// ends the call under test instead of leaving it waiting).
struct Driver {
    std::thread thread;
    std::atomic<bool> foundDialog{false};
    std::atomic<bool> callReturned{false};
    std::string message;

    // name empty: cancel the dialog. The failure message of a save is titled
    // "Save bank", of a load like the dialog.
    void Start(const char* title, std::string name) {
        std::string failureTitle = std::strcmp(title, "Save a bank") == 0 ? "Save bank" : title;
        thread = std::thread([this, title, name, failureTitle] {
            HWND dialog = WaitForDialog(title);
            if (!dialog) return;
            foundDialog = true;
            if (name.empty()) {
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            } else {
                TypeName(dialog, name);
                HWND field = NameField(dialog);
                PostMessageA(field, WM_KEYDOWN, VK_RETURN, 0);  // Enter in the name field...
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));  // ...which is OK
            }
            // Until the call under test returns, close a failure message.
            while (!callReturned) {
                HWND box = FindWindowA("#32770", failureTitle.c_str());
                if (box && box != dialog && IsWindowVisible(box)) {
                    char text[256] = "";
                    for (int id : {0xFFFF, 100})
                        if (GetDlgItemTextA(box, id, text, sizeof text)) break;
                    message = text;
                    PostMessageA(box, WM_COMMAND, IDOK, 0);
                    return;
                }
                Sleep(50);
            }
        });
    }
    // After the call under test has returned.
    void Join() {
        callReturned = true;
        if (thread.joinable()) thread.join();
    }
};

std::string CurrentDir() {
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof dir, dir);
    return dir;
}

std::string Stored(const char* value) {
    char text[kBankPathSize];
    KvReadString(NIMBO_ENGINE_KEY, value, text, sizeof text);
    return text;
}

struct BankDialogTest : ::testing::Test {
    Engine* engine = nullptr;
    void SetUp() override {
        ForgetRememberedFiles();
        engine = CreateEngine();
        ASSERT_TRUE(engine);
    }
    void TearDown() override {
        DestroyEngine(&engine);
        ForgetRememberedFiles();
    }
};

}  // namespace

TEST_F(BankDialogTest, SaveAndLoadThroughTheDialogs) {
    std::string before = CurrentDir();
    std::string typed = TestPath("dialog_bank");  // no extension: ".bnk" is added
    Driver save;
    save.Start("Save a bank", typed);
    int saved = SaveBank(nullptr, engine, 1);
    save.Join();
    ASSERT_TRUE(save.foundDialog);
    EXPECT_EQ(save.message, "");
    ASSERT_EQ(saved, 1);
    std::string path = typed + ".bnk";
    EXPECT_EQ(ReadBytes(path).size(), 42900u);
    EXPECT_EQ(Stored("B0"), path);
    EXPECT_STREQ(engine->saveBankPath, path.c_str());
    EXPECT_EQ(CurrentDir(), before);

    Driver load;
    load.Start("Load bank", path);
    int loaded = LoadBank(nullptr, engine, 2);
    load.Join();
    ASSERT_TRUE(load.foundDialog);
    EXPECT_EQ(load.message, "");
    ASSERT_EQ(loaded, 1);
    EXPECT_EQ(Stored("B1"), path);
    EXPECT_EQ(GetProtected(engine->banks, 2), 0);
    for (int p = 1; p <= 73; ++p)
        EXPECT_EQ(std::memcmp(GetWorking(engine->banks, 2, p), GetWorking(engine->banks, 1, p), 584), 0) << p;
    EXPECT_EQ(CurrentDir(), before);

    // Another extension is kept as typed.
    std::string other = TestPath("dialog_bank.dat");
    Driver again;
    again.Start("Save a bank", other);
    EXPECT_EQ(SaveBank(nullptr, engine, 2), 1);
    again.Join();
    EXPECT_EQ(again.message, "");
    EXPECT_EQ(ReadBytes(other).size(), 42900u);
}

TEST_F(BankDialogTest, CancelAndFailure) {
    std::string before = CurrentDir();
    Driver cancel;
    cancel.Start("Load bank", "");
    EXPECT_EQ(LoadBank(nullptr, engine, 1), 0);
    cancel.Join();
    EXPECT_TRUE(cancel.foundDialog);
    EXPECT_EQ(CurrentDir(), before);
    EXPECT_STREQ(GetBankName(engine->banks, 1), "Derozavuz Ivovar 1");

    std::string bad = TestPath("bad.bnk");
    WriteBytes(bad, std::vector<unsigned char>(300, 0x41));
    Driver failing;
    failing.Start("Load bank", bad);
    EXPECT_EQ(LoadBank(nullptr, engine, 1), 0);
    failing.Join();
    EXPECT_EQ(failing.message, "Failed to load bank...\n");
    EXPECT_STREQ(GetBankName(engine->banks, 1), "Derozavuz Ivovar 1");  // a foreign file leaves the slot
    EXPECT_EQ(Stored("B0"), "");
    EXPECT_EQ(CurrentDir(), before);
}

// A failed save of a protected bank: the flag is back before the message
// shows, so nothing touches the Engine once the message's loop has run (the
// host may delete the effect meanwhile).
TEST_F(BankDialogTest, AFailedSaveTouchesNothingAfterItsMessage) {
    ASSERT_EQ(GetProtected(engine->banks, 1), 1);
    std::atomic<int> protectedDuringMessage{-1};
    std::string message;
    std::thread answer([&] {
        HWND box = WaitForDialog("Save bank");
        if (!box) return;
        protectedDuringMessage = GetProtected(engine->banks, 1);
        char text[256] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        message = text;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    std::string unwritable = TestPath("no such folder\\bank.bnk");
    EXPECT_EQ(SaveBankToPath(nullptr, engine, 1, unwritable.c_str()), 0);
    answer.join();
    EXPECT_EQ(message, SaveBankMessage(kFileNoFolder));
    EXPECT_EQ(protectedDuringMessage, 1);
    EXPECT_EQ(GetProtected(engine->banks, 1), 1);
}
