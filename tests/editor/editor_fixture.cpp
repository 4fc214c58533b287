/*
 * Loads the plug-in once for the whole suite and lets each test open effects and host windows that
 * are closed again after it. NewEffect and NewHostWindow record what they create in two lists,
 * which TearDown empties. OpenEditor joins the two, and the window it returns is where ControlAt
 * finds the targets for Click. Chunk and SetChunk read and replace the effect's state through the
 * dispatcher.
 */
#include "tests/editor/editor_fixture.h"

namespace editor_test {

const char kMainClass[] = "T.Quarn\xA9NimboV1Q_HWND0004";
PluginLibrary EditorTest::library;

namespace {
const char kHostClass[] = "NimboEditorTestHost";
}

void EditorTest::SetUpTestSuite() {
    ASSERT_EQ(OpenPluginLibrary(DefaultPluginPath(), &library), 1) << DefaultPluginPath();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kHostClass;
    RegisterClassA(&windowClass);
}

void EditorTest::TearDownTestSuite() {
    UnregisterClassA(kHostClass, GetModuleHandleA(nullptr));
    ClosePluginLibrary(&library);
}

void EditorTest::TearDown() {
    // Effects go before hosts, since the editor windows are children of the hosts. The editor
    // close is sent even if no editor is open.
    for (AEffect* effect : effects) {
        Dispatch(effect, effEditClose);
        Dispatch(effect, effClose);
    }
    effects.clear();
    // A test may already have destroyed its host.
    for (HWND host : hosts)
        if (IsWindow(host)) DestroyWindow(host);
    hosts.clear();
    Pump();
}

AEffect* EditorTest::NewEffect() {
    hostVersionAnswer = 2400;
    AEffect* effect = library.entry(TestHostCallback);
    if (effect) {
        Dispatch(effect, effOpen);
        effects.push_back(effect);
    }
    return effect;
}

// Sends no effEditClose, so a test can close an effect with its editor still open. Dropping the
// pointer keeps TearDown from closing it twice.
void EditorTest::CloseEffect(AEffect* effect) {
    Dispatch(effect, effClose);
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i] == effect) effects.erase(effects.begin() + static_cast<long>(i));
}

HWND EditorTest::NewHostWindow() {
    RECT frame = {0, 0, 549, 106};
    // Grows the frame outwards, so left and top can turn negative: with 8-pixel borders, -8 to 557
    // gives a width of 565.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host = CreateWindowExA(0, kHostClass, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (host) hosts.push_back(host);
    return host;
}

HWND EditorTest::OpenEditor(AEffect* effect, HWND host) {
    if (Dispatch(effect, effEditOpen, 0, 0, host) != 1) return nullptr;
    Pump();
    return MainWindowIn(host);
}

HWND EditorTest::MainWindowIn(HWND host) { return FindWindowExA(host, nullptr, kMainClass, nullptr); }

std::vector<HWND> EditorTest::Children(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

HWND EditorTest::ControlAt(HWND mainWindow, ControlPlace place) {
    for (HWND child : Children(mainWindow)) {
        RECT rect;
        GetWindowRect(child, &rect);
        // Converts both corners from screen to client coordinates: with the client origin at (100,
        // 200), a control at (145, 206) becomes (45, 6).
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&rect), 2);
        if (rect.left == place.x && rect.top == place.y) return child;
    }
    return nullptr;
}

void EditorTest::Click(HWND control) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    Pump();
}

void EditorTest::Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

PresetRecord EditorTest::Chunk(AEffect* effect) {
    void* data = nullptr;
    PresetRecord record;
    // A failed fetch or wrong size therefore returns an all-zero record.
    std::memset(&record, 0, sizeof record);
    if (Dispatch(effect, effGetChunk, 0, 0, &data) == kPresetRecordSize && data) std::memcpy(&record, data, sizeof record);
    return record;
}

void EditorTest::SetChunk(AEffect* effect, const PresetRecord& record) {
    PresetRecord copy = record;
    Dispatch(effect, effSetChunk, 0, kPresetRecordSize, &copy);
}

int EditorTest::ClassRegistered() {
    WNDCLASSA info;
    return GetClassInfoA(PluginModule(), kMainClass, &info) ? 1 : 0;
}

}  // namespace editor_test
