// The monkey: the plug-in's editor and all its panels, opened through the test
// host, driven by a long seeded stream of random input: clicks, drags,
// double-clicks, right-clicks, middle and modified clicks at random points of
// every window of ours, keys, the wheel, panels closed, host chunks (valid,
// hostile and of the wrong size), the editor closed and reopened, the host's
// window destroyed under it, the effect deleted and made anew. Every menu,
// dialog and message box that opens runs its own loop; a timer inside those
// loops answers them: menu items picked or the menu cancelled, text typed,
// clicks and keys inside dialogs, OK or Cancel, and now and then the host
// closing the editor or deleting the effect from inside the loop.
//
// After every event: the program is alive, the record holds only values the
// controls can produce or values a record brought in (the factory presets and
// every chunk the host set), a chunk the host set reads back as set, and the
// output of a block is finite; and when the current preset changed (a step,
// a pick in a list), every field a keep flag holds carries the bytes it had
// before, a signalling NaN's included. After every close of the editor: no
// window, timer or GDI object is left and the editor's window class is gone;
// after the effect's deletion the widget classes are gone too. The whole
// stream runs twice and must end with the same 584 bytes.
//
// The menus never pick "See TQ's Web Pages...", "&Load Bank" or "&Save Bank",
// nor an item of the host window's system menu, so no browser and no file
// dialog opens (a file dialog that opens anyway is cancelled and counted);
// every file stays where it is. The program clears
// the plug-in's settings in the Wine prefix's registry and the prefix's
// clipboard before each stream, so both streams start alike, and puts the
// settings back at the end.
//
// The test command runs a short stream. The long run is made by hand, for
// example with 100000 events and seed 7 (NIMBO_MONKEY_EVENTS and
// NIMBO_MONKEY_SEED; the command-line flags --monkey-events=N and
// --monkey-seed=S do the same):
//
//   ctest --preset win32 -R wine_start
//   export NIMBO_MONKEY_EVENTS=100000 NIMBO_MONKEY_SEED=7
//   tests/wine/wine-run.sh build/win32/wine-env.sh build/win32/bin/editor_monkey_test.exe
//   ctest --preset win32 -R wine_stop
//
// It prints the counts of every kind of event and the time taken.
// NIMBO_MONKEY_REPEAT=0 leaves out the second stream (the repeat), and
// NIMBO_MONKEY_TRACE=1 prints every message sent and every answer given in a
// loop, with the code addresses on the stack at an access violation.
#include <windows.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "instance/engine.h"
#include "plugin/audio_effect.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/panel_test_support.h"
#include "widgets/class_names.h"

namespace editor_test {
namespace {

// ---- Settings ---------------------------------------------------------------

const int kDefaultEvents = 1000;
const uint32_t kDefaultSeed = 20210;

long SettingFrom(const char* flag, const char* variable, long fallback) {
    const char* line = GetCommandLineA();
    if (const char* at = std::strstr(line, flag)) return std::strtol(at + std::strlen(flag), nullptr, 10);
    if (const char* text = std::getenv(variable))
        if (*text) return std::strtol(text, nullptr, 10);
    return fallback;
}

// ---- Random numbers (xorshift64*, seeded through splitmix64) ----------------

struct Random {
    uint64_t state;
};

void Seed(Random* random, uint64_t seed) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    random->state = (z ^ (z >> 31)) | 1;
}

uint32_t Next(Random* random) {
    random->state ^= random->state >> 12;
    random->state ^= random->state << 25;
    random->state ^= random->state >> 27;
    return static_cast<uint32_t>((random->state * 0x2545F4914F6CDD1Dull) >> 32);
}

int Below(Random* random, int n) { return n > 0 ? static_cast<int>(Next(random) % static_cast<uint32_t>(n)) : 0; }
int Chance(Random* random, int percent) { return Below(random, 100) < percent; }

// ---- What the controls can produce --------------------------------------------

// The range a control gives a field of ChannelParams (by its index), both
// channels alike. Levels carry their polarity as the sign: the range is then
// that of the magnitude.
struct FieldRange {
    int first, last;  // indices
    float minimum, maximum;
    int signedLevel;
};
const FieldRange kControlRanges[] = {
    {0, 0, 0.0f, 1.0f, 0},               // pre-delay knobs
    {1, 1, 1.0f, 1000.0f, 0},            // colour pads: delay
    {2, 2, -0.980001f, 0.980001f, 0},    // colour pads: coefficient
    {3, 5, 0.0f, 1.0f, 0},               // REF 1-3 delay knobs
    {13, 15, -0.99f, 0.99f, 0},          // REF 1-3 feedback knobs
    {23, 25, -0.99f, 0.99f, 0},          // REF 1-3 frequency-response knobs
    {33, 33, 0.0f, 1.0f, 0},             // decay delay knob
    {34, 35, -0.99f, 0.99f, 0},          // decay feedback and frequency response
    {48, 49, 2.5118e-26f, 1.9952624f, 1},  // dry and wet level knobs, -512 to +6 dB
};

// Values a record brought in, per field index: the factory presets and every
// chunk the host set. Presets keep what they were given, kept fields move
// between presets and a polarity switch flips a level's sign, so any of them
// may show up again.
struct KnownValues {
    std::set<uint32_t> bits[kChannelParamCount];
    std::set<int32_t> versionMarks;
};

uint32_t BitsOf(float value) { return Bits(value); }

void Learn(KnownValues* known, const PresetRecord& record) {
    for (int channel = 0; channel < 2; ++channel) {
        const float* fields = reinterpret_cast<const float*>(channel ? &record.right : &record.left);
        for (int index = 0; index < kChannelParamCount; ++index) {
            uint32_t bits = BitsOf(fields[index]);
            known->bits[index].insert(bits);
            known->bits[index].insert(bits ^ 0x80000000u);
        }
    }
    known->versionMarks.insert(record.versionMark);
}

// Empty when the record is one the controls and the records seen can make;
// else names the first field that is not.
std::string Unexplained(const KnownValues& known, const PresetRecord& record) {
    char text[160];
    for (int channel = 0; channel < 2; ++channel) {
        const float* fields = reinterpret_cast<const float*>(channel ? &record.right : &record.left);
        for (int index = 0; index < kChannelParamCount; ++index) {
            const float value = fields[index];
            if (known.bits[index].count(BitsOf(value))) continue;
            int produced = 0;
            for (const FieldRange& range : kControlRanges)
                if (index >= range.first && index <= range.last) {
                    const float shown = range.signedLevel ? std::fabs(value) : value;
                    produced = shown >= range.minimum && shown <= range.maximum;
                }
            if (produced) continue;
            std::snprintf(text, sizeof text, "%s field %d holds %.9g (bits %08x)", channel ? "right" : "left", index,
                          static_cast<double>(value), static_cast<unsigned>(BitsOf(value)));
            return text;
        }
    }
    if (!known.versionMarks.count(record.versionMark)) {
        std::snprintf(text, sizeof text, "version mark %d", static_cast<int>(record.versionMark));
        return text;
    }
    return std::string();
}

// ---- Kept fields ------------------------------------------------------------------

// The keep flags and the fields they hold: left and right, by field index
// (k = 0, 1, 2 for REF 1 to REF 3).
struct KeptField {
    int flag;
    int right;  // 0 left, 1 right
    int index;
};
const KeptField kKeptFields[] = {
    {0, 0, 0},   {1, 1, 0},   {2, 0, 1},   {3, 1, 1},   {4, 0, 2},   {5, 1, 2},
    {6, 0, 3},   {7, 0, 4},   {8, 0, 5},   {16, 1, 3},  {17, 1, 4},  {18, 1, 5},
    {26, 0, 13}, {27, 0, 14}, {28, 0, 15}, {36, 1, 13}, {37, 1, 14}, {38, 1, 15},
    {46, 0, 23}, {47, 0, 24}, {48, 0, 25}, {56, 1, 23}, {57, 1, 24}, {58, 1, 25},
    {66, 0, 33}, {67, 0, 34}, {68, 0, 35}, {69, 1, 33}, {70, 1, 34}, {71, 1, 35},
    {96, 0, 48}, {97, 1, 48}, {98, 0, 49}, {99, 1, 49},
};

uint32_t FieldBytes(const PresetRecord& record, int right, int index) {
    uint32_t bits;
    std::memcpy(&bits, reinterpret_cast<const unsigned char*>(right ? &record.right : &record.left) + 4 * index,
                sizeof bits);
    return bits;
}

// What the stream last saw of its effect's Engine (read in place: the test
// runs on the thread of every call): which preset was current, its record and
// the keep flags.
struct StepBase {
    const Engine* engine;
    int bank, preset;
    PresetRecord record;
    int32_t keepMask[kKeepFlags];
};

// ---- Counting ---------------------------------------------------------------------

enum EventKind {
    kClick, kDoubleClick, kRightClick, kMiddleClick, kShiftClick, kControlClick, kDrag, kHover, kKey,
    kWheel, kPanelButton, kClosePanel, kValidChunk, kHostileChunk, kWrongSizeChunk, kCloseEditor,
    kDestroyHostWindow, kNewEffect, kClipboardBlock,
    // inside the loops of menus, dialogs and message boxes
    kMenuPick, kMenuCancel, kDialogOk, kDialogCancel, kDialogClose, kDialogType, kDialogClick, kDialogKey,
    kMessageBoxOk, kMessageBoxCancel, kFileDialogCancelled, kLoopChunk, kLoopCloseEditor, kLoopDeleteEffect,
    kKindCount
};
const char* const kKindNames[kKindCount] = {
    "clicks", "double-clicks", "right-clicks", "middle clicks", "shift-clicks", "ctrl-clicks", "drags",
    "hovers", "keys", "wheel turns", "panel buttons", "panels closed", "valid chunks", "hostile chunks",
    "wrong-size chunks", "editor closes", "host windows destroyed", "effects renewed",
    "clipboard blocks from elsewhere",
    "menu picks", "menus cancelled", "dialogs OK", "dialogs cancelled", "dialogs closed", "texts typed",
    "clicks in dialogs", "keys in dialogs", "message boxes OK", "message boxes cancelled",
    "file dialogs cancelled", "chunks inside loops", "editor closes inside loops",
    "effects deleted inside loops"};

// ---- The run's state --------------------------------------------------------------

const char* const kPanelTitles[] = {"ACI (Algorithm Control Interface)", "PGi (Pre-delay & Gain Interface)",
                                     "CPi (Color Panel Interface)", "PRESET & BANK Interface"};
const ControlPlace kPanelButtons[] = {{105, 76}, {45, 76}, {75, 76}, {45, 6}};
const char* const kForbiddenItems[] = {"See TQ's Web Pages", "&Load Bank", "&Save Bank"};
const char* const kWidgetClasses[] = {TQ2CTL_CLASS_ROTATIF, TQ2CTL_CLASS_I2P, TQ2CTL_CLASS_FREE,
                                      TQ2CTL_CLASS_SLIDE, TQ2CTL_CLASS_3DLIST, TQ2CTL_CLASS_VGRID,
                                      TQ2CTL_CLASS_2DLIST};

struct Monkey {
    Random random;
    AEffect* effect;
    HWND host;
    bool editorOpen;
    HWND lastTarget;  // the window that got the last input: a menu it opens is its own
    KnownValues known;
    std::vector<PresetRecord> factory;
    long counts[kKindCount];
    std::vector<std::string> faults;
    std::set<HWND> windowsClosed;  // the thread's windows before the editor opened
    bool checkGdi;       // off in the warm-up stream
    std::map<DWORD, int> gdiClosed;  // GDI objects by type after the stream's first close
    int cacheGrowth;                 // the most device contexts or regions above that
    std::map<HWND, int> dialogActions;
    DWORD idleSince;     // the loop timer's first tick without anything to answer, 0 none
    float input[2][64], output[2][64];
    int blocks;
    int event;           // the stream's current event
    bool closedInLoop;   // the host closed the editor from inside a loop: check what is left
    std::map<std::string, long> picks;  // menu items picked, by their text
    StepBase stepBase;
    long keptChecks;     // kept fields compared after a change of the current preset
};

Monkey* monkey;  // the running stream, for the loop timer and the hook
UINT_PTR loopTimer;
HHOOK creationHook;
uint64_t creationCount;
std::map<HWND, uint64_t> creationOrder;

void Fault(const std::string& what) {
    if (monkey->faults.size() < 20) monkey->faults.push_back("event " + std::to_string(monkey->event) + ": " + what);
}

LRESULT CALLBACK NoteCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) creationOrder[reinterpret_cast<HWND>(wParam)] = ++creationCount;
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

void CALLBACK LoopTick(HWND, UINT, UINT_PTR, DWORD);

// The loop timer is a thread timer: no window, and its own id (Wine does not
// hand the procedure's address to the message).
bool IsLoopTick(const MSG& message) {
    return message.message == WM_TIMER && !message.hwnd && loopTimer && message.wParam == loopTimer;
}

// Runs every queued message except the loop timer's ticks: those only count
// inside a loop that is not ours.
void PumpOurs() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (IsLoopTick(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TitleOf(HWND window) {
    char title[128] = "";
    GetWindowTextA(window, title, sizeof title);
    return title;
}

bool IsPanel(HWND window) {
    const std::string title = TitleOf(window);
    for (const char* panel : kPanelTitles)
        if (title == panel) return true;
    return false;
}

// ---- The host's side ----------------------------------------------------------------

PresetRecord ChunkOf(AEffect* effect) {
    void* data = nullptr;
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    if (Dispatch(effect, effGetChunk, 0, 0, &data) == kPresetRecordSize && data)
        std::memcpy(&record, data, sizeof record);
    return record;
}

void CheckRecord(const char* after) {
    if (!monkey->effect) return;
    const std::string what = Unexplained(monkey->known, ChunkOf(monkey->effect));
    if (!what.empty()) Fault(std::string("after ") + after + ": " + what);
}

const Engine* EngineOf(AEffect* effect) {
    return effect && effect->object ? static_cast<AudioEffect*>(effect->object)->getEngine() : nullptr;
}

void NoteStepBase() {
    StepBase* base = &monkey->stepBase;
    base->engine = EngineOf(monkey->effect);
    if (!base->engine) return;
    base->bank = base->engine->currentBank;
    base->preset = base->engine->currentPreset;
    std::memcpy(&base->record, &base->engine->currentRecord, sizeof base->record);
    std::memcpy(base->keepMask, base->engine->keepMask, sizeof base->keepMask);
}

// When the current preset changed since the last look, every field whose
// keep flag was set then and still is holds the bytes it held before.
void CheckKeptFields(const char* after) {
    const StepBase& base = monkey->stepBase;
    const Engine* engine = EngineOf(monkey->effect);
    if (engine && engine == base.engine && (engine->currentBank != base.bank || engine->currentPreset != base.preset)) {
        for (const KeptField& field : kKeptFields) {
            if (base.keepMask[field.flag] != 1 || engine->keepMask[field.flag] != 1) continue;
            ++monkey->keptChecks;
            const uint32_t before = FieldBytes(base.record, field.right, field.index);
            const uint32_t now = FieldBytes(engine->currentRecord, field.right, field.index);
            if (before == now) continue;
            char text[200];
            std::snprintf(text, sizeof text,
                          "after %s: preset %d.%d -> %d.%d, the kept %s field %d (flag %d) went from %08x to %08x",
                          after, base.bank, base.preset, engine->currentBank, engine->currentPreset,
                          field.right ? "right" : "left", field.index, field.flag, static_cast<unsigned>(before),
                          static_cast<unsigned>(now));
            Fault(text);
        }
    }
    NoteStepBase();
}

// One block through the reverb, as the audio thread would run it between two
// user actions; every output sample must be a finite number.
void ProcessBlock() {
    if (!monkey->effect) return;
    float* inputs[2] = {monkey->input[0], monkey->input[1]};
    float* outputs[2] = {monkey->output[0], monkey->output[1]};
    for (int i = 0; i < 64; ++i) {
        const float noise = static_cast<float>(static_cast<int>(Next(&monkey->random) & 0xFFFF) - 0x8000) / 32768.0f;
        monkey->input[0][i] = noise * 0.5f;
        monkey->input[1][i] = (monkey->blocks % 50 == 0 && i == 0) ? 1.0f : -noise * 0.25f;
    }
    ++monkey->blocks;
    monkey->effect->processReplacing(monkey->effect, inputs, outputs, 64);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            if (!std::isfinite(monkey->output[channel][i])) {
                Fault("an output sample is not finite");
                return;
            }
}

AEffect* StartEffect(PluginLibrary* library) {
    hostVersionAnswer = 2400;
    AEffect* effect = library->entry(TestHostCallback);
    if (!effect) return nullptr;
    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(effect, effSetBlockSize, 0, 64);
    Dispatch(effect, effMainsChanged, 0, 1);
    return effect;
}

const float kHostileValues[] = {NAN, -NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 1e-40f, -1e-40f, -1.0f,
                                0.0f, -0.0f, 1e6f, 4096.0f, -4096.0f, 3.4e38f, 2.0f, -2.0f, 1e-30f};

PresetRecord HostileRecord(Random* random, const PresetRecord& from) {
    PresetRecord record = from;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
    switch (Below(random, 5)) {
        case 0:  // every byte random
            for (size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<unsigned char>(Next(random));
            break;
        case 1:  // a name without its terminator, a strange version mark
            std::memset(record.name, 'M', sizeof record.name);
            record.versionMark = static_cast<int32_t>(Next(random));
            break;
        default: {  // a few fields set to values no control gives
            float* fields = reinterpret_cast<float*>(&record.left);
            const int hostileCount = static_cast<int>(sizeof kHostileValues / sizeof kHostileValues[0]);
            for (int n = 1 + Below(random, 8); n > 0; --n) {
                float value = kHostileValues[Below(random, hostileCount)];
                if (Chance(random, 15)) {
                    const uint32_t bits = Next(random);
                    std::memcpy(&value, &bits, sizeof value);
                }
                fields[Below(random, 2 * kChannelParamCount)] = value;
            }
        }
    }
    return record;
}

void HostSetsChunk(int kind, const char* where) {
    Random* random = &monkey->random;
    PresetRecord record = monkey->factory[static_cast<size_t>(Below(random, static_cast<int>(monkey->factory.size())))];
    if (kind == kHostileChunk) record = HostileRecord(random, record);
    if (kind == kWrongSizeChunk) {
        static unsigned char buffer[4 * kPresetRecordSize];
        for (unsigned char& byte : buffer) byte = static_cast<unsigned char>(Next(random));
        const intptr_t sizes[] = {0, 1, kPresetRecordSize - 1, kPresetRecordSize + 1, 2 * kPresetRecordSize, -1};
        const PresetRecord before = ChunkOf(monkey->effect);
        Dispatch(monkey->effect, effSetChunk, 0, sizes[Below(random, 6)], buffer);
        if (!SameBytes(ChunkOf(monkey->effect), before)) Fault(std::string(where) + ": a chunk of the wrong size changed the record");
        return;
    }
    Learn(&monkey->known, record);
    PresetRecord copy = record;
    CheckKeptFields(where);  // what came before the chunk
    Dispatch(monkey->effect, effSetChunk, 0, kPresetRecordSize, &copy);
    if (!SameBytes(ChunkOf(monkey->effect), record)) Fault(std::string(where) + ": the chunk set does not read back");
    NoteStepBase();
}

BOOL CALLBACK AddWindow(HWND window, LPARAM data) {
    reinterpret_cast<std::set<HWND>*>(data)->insert(window);
    return TRUE;
}

BOOL CALLBACK AddWindowAndChildren(HWND window, LPARAM data) {
    AddWindow(window, data);
    EnumChildWindows(window, AddWindow, data);
    return TRUE;
}

// Every window of the thread, the hidden ones included.
std::set<HWND> ThreadWindows() {
    std::set<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), AddWindowAndChildren, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The host's window for the editor, 549 x 106 client pixels (the fixture
// registers its class).
void MakeHostWindow() {
    if (monkey->host && IsWindow(monkey->host)) return;
    RECT frame = {0, 0, 549, 106};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    monkey->host = CreateWindowExA(0, "NimboEditorTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    PumpOurs();
}

HWND ControlAt(HWND mainWindow, ControlPlace place) {
    for (HWND child = mainWindow ? GetWindow(mainWindow, GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&rect), 2);
        if (rect.left == place.x && rect.top == place.y) return child;
    }
    return nullptr;
}

// Another program's block in the plug-in's clipboard format: a copied preset
// with fields no control gives, cut short, with a broken signature, or noise.
void ForeignClipboardBlock(Random* random) {
    const UINT format = RegisterClipboardFormatA("Nimbo-V1 Preset Block");
    if (!OpenClipboard(nullptr)) return;
    std::vector<unsigned char> block;
    if (HANDLE data = GetClipboardData(format)) {
        const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(data));
        if (bytes) block.assign(bytes, bytes + GlobalSize(data));
        GlobalUnlock(data);
    }
    const size_t recordAt = 64, fullSize = 64 + kPresetRecordSize + 1;
    if (block.size() >= fullSize && Chance(random, 70)) {
        PresetRecord record;
        std::memcpy(&record, block.data() + recordAt, sizeof record);
        switch (Below(random, 3)) {
            case 0:
                record = HostileRecord(random, record);
                Learn(&monkey->known, record);
                std::memcpy(block.data() + recordAt, &record, sizeof record);
                break;
            case 1: block.resize(static_cast<size_t>(Below(random, static_cast<int>(fullSize)))); break;
            default: std::memset(block.data(), 'S', 64); break;
        }
    } else {
        block.resize(static_cast<size_t>(Below(random, 2000)));
        for (unsigned char& byte : block) byte = static_cast<unsigned char>(Next(random));
    }
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size() ? block.size() : 1)) {
        if (void* bytes = GlobalLock(memory)) {
            if (!block.empty()) std::memcpy(bytes, block.data(), block.size());
            GlobalUnlock(memory);
        }
        if (!SetClipboardData(format, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

bool OpenEditorWindow() {
    MakeHostWindow();
    monkey->windowsClosed = ThreadWindows();
    monkey->editorOpen = Dispatch(monkey->effect, effEditOpen, 0, 0, monkey->host) == 1;
    PumpOurs();
    if (!monkey->editorOpen) Fault("the editor did not open");
    return monkey->editorOpen;
}

// The live GDI objects by type (OBJ_PEN 1, OBJ_BRUSH 2, OBJ_DC 3, OBJ_FONT 6,
// OBJ_BITMAP 7, OBJ_REGION 8, OBJ_MEMDC 10...), every handle value 1..0xFFFF.
std::map<DWORD, int> GdiObjectsByType() {
    std::map<DWORD, int> objects;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++objects[type];
    return objects;
}

// Wine keeps the device contexts of its window cache, with their clip
// regions, from one paint to the next, as many as were ever in use at once:
// a bounded number of them may come and go. Every other object must be gone.
const int kWineCacheObjects = 48;

// Empty when `now` holds no more objects than `before`; else says which.
std::string GdiObjectsLeft(std::map<DWORD, int> before, const std::map<DWORD, int>& now, int* cacheGrowth) {
    std::string left;
    for (const auto& type : now) {
        const int more = type.second - before[type.first];
        const bool cached = type.first == OBJ_DC || type.first == OBJ_REGION;
        if (cached && more > *cacheGrowth) *cacheGrowth = more;
        if (more > (cached ? kWineCacheObjects : 0))
            left += std::to_string(more) + " GDI objects of type " + std::to_string(type.first) + " left; ";
    }
    return left;
}

// No window, timer or GDI object of the editor is left, and its class is gone.
void CheckNothingLeft(HMODULE module, const char* after) {
    PumpOurs();
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        // A tick queued for a window that has gone since is only a message.
        if (message.hwnd ? !IsWindow(message.hwnd) : IsLoopTick(message)) continue;
        Fault(std::string(after) + ": a timer is still running (" +
              (message.hwnd ? "window class " + ClassOf(message.hwnd) : std::string("a thread timer")) + ", id " +
              std::to_string(message.wParam) + ")");
    }
    for (HWND window : ThreadWindows())
        if (!monkey->windowsClosed.count(window))
            Fault(std::string(after) + ": a window of class " + ClassOf(window) + " titled \"" + TitleOf(window) +
                  "\" is left");
    WNDCLASSA info;
    if (GetClassInfoA(module, kMainClass, &info)) Fault(std::string(after) + ": the editor's class is still registered");
    const std::map<DWORD, int> objects = GdiObjectsByType();
    if (!monkey->checkGdi || monkey->gdiClosed.empty()) {
        monkey->gdiClosed = objects;
        return;
    }
    const std::string left = GdiObjectsLeft(monkey->gdiClosed, objects, &monkey->cacheGrowth);
    if (!left.empty()) Fault(std::string(after) + ": " + left);
}

void CloseEditorNow(HMODULE module, bool destroyHost) {
    if (destroyHost) {
        DestroyWindow(monkey->host);  // the host's window goes first; the host then closes the editor
        monkey->host = nullptr;
    }
    Dispatch(monkey->effect, effEditClose);
    monkey->editorOpen = false;
    CheckNothingLeft(module, destroyHost ? "the host window was destroyed" : "the editor closed");
}

// ---- Finding windows ------------------------------------------------------------------

struct TopLevel {
    uint64_t order;
    HWND window;
};

BOOL CALLBACK AddTopLevel(HWND window, LPARAM data) {
    if (IsWindowVisible(window) && ClassOf(window) != "#32768") {
        auto found = creationOrder.find(window);
        reinterpret_cast<std::vector<TopLevel>*>(data)->push_back(
            {found == creationOrder.end() ? 0 : found->second, window});
    }
    return TRUE;
}

std::vector<TopLevel> VisibleTopLevels() {
    std::vector<TopLevel> windows;
    EnumThreadWindows(GetCurrentThreadId(), AddTopLevel, reinterpret_cast<LPARAM>(&windows));
    // In the order of creation, not of the screen: activation is not ours to decide.
    for (size_t i = 1; i < windows.size(); ++i)
        for (size_t j = i; j > 0 && windows[j].order < windows[j - 1].order; --j) std::swap(windows[j], windows[j - 1]);
    return windows;
}

BOOL CALLBACK AddChild(HWND window, LPARAM data) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

void AddWithChildren(HWND window, std::vector<HWND>* into) {
    into->push_back(window);
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(into));
}

// Every window of ours that a user can reach, by the window it belongs to:
// the editor's main window and its controls, each panel and its controls,
// each open adjust dialog. A stream picks the group first, so that a panel
// of few controls gets as much input as one of many.
std::vector<std::vector<HWND>> TargetGroups() {
    std::vector<std::vector<HWND>> groups;
    for (const TopLevel& top : VisibleTopLevels()) {
        std::vector<HWND> group;
        if (top.window == monkey->host) {
            if (HWND main = FindWindowExA(monkey->host, nullptr, kMainClass, nullptr)) AddWithChildren(main, &group);
        } else if (IsWindowEnabled(top.window)) {
            AddWithChildren(top.window, &group);
        }
        if (!group.empty()) groups.push_back(group);
    }
    return groups;
}

// The innermost modal dialog: the newest enabled dialog whose owner its loop
// disabled (or that has none), not a panel.
HWND ModalDialog() {
    HWND newest = nullptr;
    uint64_t newestOrder = 0;
    for (const TopLevel& top : VisibleTopLevels()) {
        if (ClassOf(top.window) != "#32770" || !IsWindowEnabled(top.window) || IsPanel(top.window)) continue;
        HWND owner = GetWindow(top.window, GW_OWNER);
        if (owner && IsWindowEnabled(owner)) continue;
        if (!newest || top.order >= newestOrder) {
            newest = top.window;
            newestOrder = top.order;
        }
    }
    return newest;
}

bool IsMessageBox(HWND dialog) {
    // A message box is a dialog of buttons and static texts only.
    std::vector<HWND> children;
    EnumChildWindows(dialog, AddChild, reinterpret_cast<LPARAM>(&children));
    if (children.empty()) return false;
    for (HWND child : children) {
        const std::string name = ClassOf(child);
        if (_stricmp(name.c_str(), "Button") != 0 && _stricmp(name.c_str(), "Static") != 0) return false;
    }
    return GetDlgItem(dialog, IDOK) || GetDlgItem(dialog, IDCANCEL);
}

bool IsFileDialog(HWND dialog) {
    const std::string title = TitleOf(dialog);
    return GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480) || GetDlgItem(dialog, 0x460) ||
           title.find("Open") != std::string::npos || title.find("Save") != std::string::npos ||
           title.find("Load") != std::string::npos;
}

// ---- Input --------------------------------------------------------------------------------

// The modifier keys as GetKeyState reports them to the window procedures.
void HoldKeys(bool shift, bool control) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
}

POINT RandomPoint(Random* random, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // Now and then a little outside: a drag leaves a control, a click hits its edge.
    const int margin = Chance(random, 10) ? 12 : 0;
    POINT point = {Below(random, client.right + 2 * margin + 1) - margin,
                   Below(random, client.bottom + 2 * margin + 1) - margin};
    return point;
}

LPARAM At(POINT point) { return MAKELPARAM(static_cast<short>(point.x), static_cast<short>(point.y)); }

// NIMBO_MONKEY_TRACE=1 prints every message the stream sends, to find the
// way to a fault.
bool tracing = false;

// With tracing, an access violation prints the code addresses found on the
// stack, each with its module, for the map of the plug-in's symbols.
LONG CALLBACK PrintCrash(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
    std::fprintf(stderr, "access violation at %p\n", exception->ExceptionRecord->ExceptionAddress);
#if defined(_WIN64)
    const uintptr_t* stack = reinterpret_cast<const uintptr_t*>(exception->ContextRecord->Rsp);
#else
    const uintptr_t* stack = reinterpret_cast<const uintptr_t*>(exception->ContextRecord->Esp);
#endif
    for (int i = 0; i < 6000; ++i) {
        HMODULE module = nullptr;
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCSTR>(stack[i]), &module) || !module)
            continue;
        char name[MAX_PATH] = "";
        GetModuleFileNameA(module, name, sizeof name);
        std::fprintf(stderr, "  %p %s\n", reinterpret_cast<void*>(stack[i]), name);
    }
    std::fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
}

void Trace(const char* what, const std::string& detail) {
    if (tracing) std::fprintf(stderr, "[%d] %s %s\n", monkey->event, what, detail.c_str());
}

void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return;
    if (tracing)
        std::fprintf(stderr, "[%d] %04x to %s \"%s\" id %d: %08lx %08lx\n", monkey->event, message,
                     ClassOf(window).c_str(), TitleOf(window).c_str(), GetDlgCtrlID(window),
                     static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
    monkey->lastTarget = window;
    SendMessageA(window, message, wParam, lParam);
}

void ClickAt(HWND window, POINT point, UINT down, UINT up, WPARAM keys) {
    Send(window, down, keys, At(point));
    Send(window, up, keys & ~static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON | MK_MBUTTON), At(point));
}

void DoubleClickAt(HWND window, POINT point) {
    const bool classic = IsWindow(window) && (GetClassLongPtrA(window, GCL_STYLE) & CS_DBLCLKS);
    ClickAt(window, point, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
    ClickAt(window, point, classic ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
}

void Drag(Random* random, HWND window) {
    POINT point = RandomPoint(random, window);
    Send(window, WM_LBUTTONDOWN, MK_LBUTTON, At(point));
    for (int moves = 1 + Below(random, 8); moves > 0; --moves) {
        point.x += Below(random, 41) - 20;
        point.y += Below(random, 41) - 20;
        Send(window, WM_MOUSEMOVE, MK_LBUTTON, At(point));
    }
    Send(window, WM_LBUTTONUP, 0, At(point));
}

const UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_TAB,
                      VK_RETURN, VK_SPACE, VK_ESCAPE, VK_BACK, VK_DELETE, VK_INSERT, 'C', 'V', 'X', 'A',
                      '0', '5', VK_F2, VK_ADD, VK_SUBTRACT};

void PressKey(Random* random, HWND window) {
    const UINT key = kKeys[Below(random, static_cast<int>(sizeof kKeys / sizeof kKeys[0]))];
    const bool control = Chance(random, 20), shift = Chance(random, 10);
    HoldKeys(shift, control);
    Send(window, WM_KEYDOWN, key, 1);
    if (key == VK_SPACE || key == VK_RETURN || (key >= '0' && key <= 'Z')) {
        const bool letter = key >= 'A' && key <= 'Z';
        const WPARAM character = letter && control ? key - 'A' + 1 : letter && !shift ? key + 32 : key;
        Send(window, WM_CHAR, character, 1);
    }
    Send(window, WM_KEYUP, key, 0xC0000001);
    HoldKeys(false, false);
}

void TurnWheel(Random* random, HWND window) {
    const int deltas[] = {120, -120, 240, -240, 40, -40, 1200};
    POINT point = RandomPoint(random, window);
    ClientToScreen(window, &point);
    Send(window, WM_MOUSEWHEEL, MAKEWPARAM(0, deltas[Below(random, 7)]), At(point));
}

const char* const kTypedTexts[] = {"50 m", "0", "-3", "1e9", "-1e9", "nan", "inf", "-inf", "", "abc", "0.5",
                                   "1,5", "999999999999999999999", "-0", "12:34", "3 s", "250 ms", "+6",
                                   "-600", "0.0000001", "1e-40", "  7  ", "\xA9\xFF", "%s%n%x", "-", "."};

// A text put into an edit field as a user could type it: never wider than
// the field (Wine's edit control faults on a key when a text put in by
// WM_SETTEXT runs past the end of a field that does not scroll).
void TypeInto(Random* random, HWND edit) {
    std::string text;
    if (Chance(random, 20)) {
        for (int n = Below(random, 300); n > 0; --n) text += static_cast<char>(' ' + Below(random, 95));
    } else {
        text = kTypedTexts[Below(random, static_cast<int>(sizeof kTypedTexts / sizeof kTypedTexts[0]))];
    }
    RECT field;
    GetClientRect(edit, &field);
    const size_t fits = field.right > 24 ? static_cast<size_t>(field.right - 8) / 10 : 1;
    if (text.size() > fits) text.resize(fits);
    monkey->lastTarget = edit;
    Trace("typed", "\"" + text + "\"");
    SetWindowTextA(edit, text.c_str());
}

// ---- Inside the loops of menus, dialogs and message boxes ---------------------------------

void AfterLoopAction(const char* what) {
    if (!monkey->effect) return;
    CheckRecord(what);
    CheckKeptFields(what);
    ProcessBlock();
}

// The host acts from inside a loop: sets a chunk, closes the editor or
// deletes the effect. 1 when it did.
bool HostActsInLoop(Random* random) {
    const int roll = Below(random, 1000);
    if (roll < 25) Trace("host inside a loop:", std::to_string(roll));
    if (roll < 15) {
        HostSetsChunk(Chance(random, 50) ? kValidChunk : kHostileChunk, "a chunk set inside a loop");
        ++monkey->counts[kLoopChunk];
        return true;
    }
    if (roll < 22) {
        Dispatch(monkey->effect, effEditClose);
        monkey->editorOpen = false;
        monkey->closedInLoop = true;
        ++monkey->counts[kLoopCloseEditor];
        return true;
    }
    if (roll < 25) {
        Dispatch(monkey->effect, effEditClose);
        Dispatch(monkey->effect, effClose);
        monkey->effect = nullptr;
        monkey->editorOpen = false;
        monkey->closedInLoop = true;
        ++monkey->counts[kLoopDeleteEffect];
        return true;
    }
    return false;
}

void AnswerMenu(Random* random, HWND menuWindow) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
    std::vector<UINT> items;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP)) continue;
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        bool forbidden = false;
        for (const char* item : kForbiddenItems) forbidden = forbidden || std::strstr(text, item) != nullptr;
        // A system menu (a right-click that reached the host window's
        // caption) is the host's, not ours: it is only cancelled.
        const UINT id = GetMenuItemID(menu, i);
        if (!forbidden && id < 0xF000) items.push_back(id);
    }
    HWND owner = monkey->lastTarget;
    if (items.empty() || Chance(random, 20)) {
        Trace("menu cancelled", "");
        ++monkey->counts[kMenuCancel];
        EndMenu();
        return;
    }
    // As the menu does on a pick: the loop ends, the owner hears the command.
    ++monkey->counts[kMenuPick];
    const UINT item = items[static_cast<size_t>(Below(random, static_cast<int>(items.size())))];
    char text[128] = "";
    GetMenuStringA(menu, item, text, sizeof text, MF_BYCOMMAND);
    ++monkey->picks[text];
    Trace("menu pick", text);
    EndMenu();
    PostMessageA(owner, WM_COMMAND, item, 0);
}

void AnswerDialog(Random* random, HWND dialog) {
    if (IsMessageBox(dialog)) {
        const bool ok = Chance(random, 50) && GetDlgItem(dialog, IDOK);
        ++monkey->counts[ok ? kMessageBoxOk : kMessageBoxCancel];
        Trace("message box", TitleOf(dialog) + (ok ? " OK" : " Cancel"));
        PostMessageA(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        return;
    }
    if (IsFileDialog(dialog)) {
        ++monkey->counts[kFileDialogCancelled];
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    int& actions = monkey->dialogActions[dialog];
    const int roll = Below(random, 100);
    if (roll < 22 || ++actions > 12) {
        const int answer = Below(random, 4);
        ++monkey->counts[answer == 0 ? kDialogOk : answer == 1 ? kDialogCancel : kDialogClose];
        Trace("dialog answer", TitleOf(dialog) + " " + std::to_string(answer));
        if (answer == 0)
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        else if (answer == 1)
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        else if (answer == 2)
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        else
            Send(dialog, WM_KEYDOWN, Chance(random, 50) ? VK_ESCAPE : VK_RETURN, 1);
        monkey->dialogActions.erase(dialog);
        return;
    }
    std::vector<HWND> windows;
    AddWithChildren(dialog, &windows);
    std::vector<HWND> edits;
    for (HWND window : windows)
        if (_stricmp(ClassOf(window).c_str(), "Edit") == 0 && IsWindowEnabled(window)) edits.push_back(window);
    HWND target = windows[static_cast<size_t>(Below(random, static_cast<int>(windows.size())))];
    if (roll < 55 && !edits.empty()) {
        ++monkey->counts[kDialogType];
        TypeInto(random, edits[static_cast<size_t>(Below(random, static_cast<int>(edits.size())))]);
    } else if (roll < 85) {
        ++monkey->counts[kDialogClick];
        const POINT point = RandomPoint(random, target);
        switch (Below(random, 4)) {
            case 0: DoubleClickAt(target, point); break;
            case 1: Drag(random, target); break;
            default: ClickAt(target, point, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON); break;
        }
    } else {
        ++monkey->counts[kDialogKey];
        if (Chance(random, 70))
            PressKey(random, target);
        else
            TurnWheel(random, target);
    }
}

// The timer inside every loop that is not ours: one answer per tick.
void CALLBACK LoopTick(HWND, UINT, UINT_PTR, DWORD) {
    // An answer may open a loop of its own (a click in a dialog that asks a
    // question): its ticks answer it from inside ours.
    static int depth = 0;
    if (!monkey || depth > 8) return;
    ++depth;
    Random* random = &monkey->random;
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (menuWindow && !IsWindowVisible(menuWindow)) menuWindow = nullptr;
    HWND dialog = menuWindow ? nullptr : ModalDialog();
    if (!menuWindow && !dialog) {
        // A loop that shows nothing to answer would hang the program.
        if (!monkey->idleSince) monkey->idleSince = GetTickCount();
        if (GetTickCount() - monkey->idleSince > 5000) {
            Fault("a loop ran for five seconds with nothing to answer");
            EndMenu();
            for (const TopLevel& top : VisibleTopLevels())
                if (ClassOf(top.window) == "#32770" && !IsPanel(top.window)) PostMessageA(top.window, WM_CLOSE, 0, 0);
            monkey->idleSince = 0;
        }
        --depth;
        return;
    }
    monkey->idleSince = 0;
    if (monkey->effect && HostActsInLoop(random)) {
        AfterLoopAction("the host's move inside a loop");
        --depth;
        return;
    }
    if (menuWindow)
        AnswerMenu(random, menuWindow);
    else
        AnswerDialog(random, dialog);
    AfterLoopAction(menuWindow ? "a menu answer" : "a dialog answer");
    --depth;
}

// ---- One event of the stream ------------------------------------------------------------

void Event(HMODULE module) {
    Random* random = &monkey->random;
    const int roll = Below(random, 1000);
    const char* what = "";
    if (tracing) std::fprintf(stderr, "[%d] roll %d\n", monkey->event, roll);
    if (roll < 20) {
        what = "a valid chunk";
        ++monkey->counts[kValidChunk];
        HostSetsChunk(kValidChunk, what);
    } else if (roll < 40) {
        what = "a hostile chunk";
        ++monkey->counts[kHostileChunk];
        HostSetsChunk(kHostileChunk, what);
    } else if (roll < 48) {
        what = "a chunk of the wrong size";
        ++monkey->counts[kWrongSizeChunk];
        HostSetsChunk(kWrongSizeChunk, what);
    } else if (roll < 53) {
        what = "an editor close";
        ++monkey->counts[kCloseEditor];
        CloseEditorNow(module, false);
    } else if (roll < 55) {
        what = "the host window's destruction";
        ++monkey->counts[kDestroyHostWindow];
        CloseEditorNow(module, true);
    } else if (roll < 56) {
        what = "a new effect";
        ++monkey->counts[kNewEffect];
        CloseEditorNow(module, false);
        Dispatch(monkey->effect, effClose);
        monkey->effect = nullptr;
    } else if (roll < 90) {
        what = "a panel button";
        ++monkey->counts[kPanelButton];
        const ControlPlace place = kPanelButtons[Below(random, 4)];
        HWND main = FindWindowExA(monkey->host, nullptr, kMainClass, nullptr);
        HWND button = main ? ControlAt(main, place) : nullptr;
        ClickAt(button, POINT{1, 1}, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
    } else if (roll < 96) {
        what = "a panel close";
        ++monkey->counts[kClosePanel];
        std::vector<HWND> closable;
        for (const TopLevel& top : VisibleTopLevels())
            if (top.window != monkey->host && IsWindowEnabled(top.window)) closable.push_back(top.window);
        if (!closable.empty())
            Send(closable[static_cast<size_t>(Below(random, static_cast<int>(closable.size())))], WM_SYSCOMMAND,
                 SC_CLOSE, 0);
    } else if (roll < 106) {
        what = "a clipboard block from elsewhere";
        ++monkey->counts[kClipboardBlock];
        ForeignClipboardBlock(random);
    } else {
        const std::vector<std::vector<HWND>> groups = TargetGroups();
        if (groups.empty()) return;
        const std::vector<HWND>& group = groups[static_cast<size_t>(Below(random, static_cast<int>(groups.size())))];
        HWND target = group[static_cast<size_t>(Below(random, static_cast<int>(group.size())))];
        const POINT point = RandomPoint(random, target);
        const int pick = roll - 106;  // 0..893
        if (pick < 250) {
            what = "a click";
            ++monkey->counts[kClick];
            ClickAt(target, point, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
        } else if (pick < 330) {
            what = "a double-click";
            ++monkey->counts[kDoubleClick];
            DoubleClickAt(target, point);
        } else if (pick < 400) {
            what = "a right-click";
            ++monkey->counts[kRightClick];
            ClickAt(target, point, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
        } else if (pick < 430) {
            what = "a middle click";
            ++monkey->counts[kMiddleClick];
            ClickAt(target, point, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
        } else if (pick < 470) {
            what = "a shift-click";
            ++monkey->counts[kShiftClick];
            HoldKeys(true, false);
            ClickAt(target, point, Chance(random, 70) ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                    WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT);
            HoldKeys(false, false);
        } else if (pick < 500) {
            what = "a ctrl-click";
            ++monkey->counts[kControlClick];
            HoldKeys(false, true);
            ClickAt(target, point, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_CONTROL);
            HoldKeys(false, false);
        } else if (pick < 680) {
            what = "a drag";
            ++monkey->counts[kDrag];
            Drag(random, target);
        } else if (pick < 710) {
            what = "a hover";
            ++monkey->counts[kHover];
            Send(target, WM_MOUSEMOVE, 0, At(point));
        } else if (pick < 840) {
            what = "a key";
            ++monkey->counts[kKey];
            PressKey(random, target);
        } else {
            what = "a wheel turn";
            ++monkey->counts[kWheel];
            TurnWheel(random, target);
        }
    }
    PumpOurs();
    if (monkey->effect && monkey->editorOpen) Dispatch(monkey->effect, effEditIdle);
    if (monkey->effect) {
        CheckRecord(what);
        CheckKeptFields(what);
        ProcessBlock();
    }
}

// ---- A whole stream ----------------------------------------------------------------------

// The plug-in's settings in the registry (knob modes, dialog contexts, bank
// files to load): kept aside at the start of the program, cleared before each
// stream so that both start alike, put back at the end.
struct SavedValue {
    std::string key, name;
    DWORD type;
    std::vector<BYTE> data;
};
const char kSettingsRoot[] = "Quarn_Audio";

void SaveKey(const std::string& path, std::vector<SavedValue>* into) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    into->push_back({path, std::string(), REG_NONE, {}});  // the key itself
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name, type = 0, size = 0;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        SavedValue value = {path, name, type, std::vector<BYTE>(size)};
        nameSize = sizeof name;
        RegEnumValueA(key, i, name, &nameSize, nullptr, &type, value.data.data(), &size);
        into->push_back(value);
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.push_back(name);
    }
    RegCloseKey(key);
    for (const std::string& subkey : subkeys) SaveKey(path + "\\" + subkey, into);
}

void RestoreKeys(const std::vector<SavedValue>& saved) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsRoot);
    for (const SavedValue& value : saved) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, value.key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr))
            continue;
        if (value.type != REG_NONE || !value.name.empty())
            RegSetValueExA(key, value.name.c_str(), 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
        RegCloseKey(key);
    }
}

void ClearClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

struct StreamResult {
    PresetRecord record;
    long counts[kKindCount];
    std::vector<std::string> faults;
    std::map<std::string, long> picks;
    int cacheGrowth;
    double seconds;
    int events;
    long keptChecks;
};

// The factory presets, read through the main window's next-preset button.
std::vector<PresetRecord> FactoryRecords(PluginLibrary* library) {
    std::vector<PresetRecord> records;
    AEffect* effect = StartEffect(library);
    if (!effect) return records;
    HWND host = monkey->host;
    if (Dispatch(effect, effEditOpen, 0, 0, host) == 1) {
        PumpOurs();
        HWND next = ControlAt(FindWindowExA(host, nullptr, kMainClass, nullptr), kNextPreset);
        records.push_back(ChunkOf(effect));
        for (int step = 0; step < 300 && next; ++step) {
            SendMessageA(next, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
            SendMessageA(next, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
            PresetRecord record = ChunkOf(effect);
            if (SameBytes(record, records.back())) break;
            records.push_back(record);
        }
        Dispatch(effect, effEditClose);
    }
    Dispatch(effect, effClose);
    PumpOurs();
    return records;
}

// A new effect, the first of the process's plug-in module: the widget
// library makes its shared masks and scratch bitmap at the first paint of a
// knob and keeps them until the module ends. So the ACI panel opens once
// before the editor's first close, which every later close is compared with.
bool BeginEffect(PluginLibrary* library) {
    HMODULE module = static_cast<HMODULE>(library->module);
    monkey->effect = StartEffect(library);
    if (!monkey->effect) {
        Fault("the effect could not be made");
        return false;
    }
    Learn(&monkey->known, ChunkOf(monkey->effect));
    if (!OpenEditorWindow()) return false;
    HWND main = FindWindowExA(monkey->host, nullptr, kMainClass, nullptr);
    ClickAt(ControlAt(main, kPanelButtons[0]), POINT{1, 1}, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
    PumpOurs();
    Dispatch(monkey->effect, effEditClose);
    monkey->editorOpen = false;
    monkey->gdiClosed.clear();
    CheckNothingLeft(module, "the first close of a new effect's editor");
    return true;
}

StreamResult RunStream(uint32_t seed, int events, bool checkGdi) {
    StreamResult result = {};
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsRoot);
    ClearClipboard();
    PluginLibrary library = {};
    if (!OpenPluginLibrary(DefaultPluginPath(), &library)) {
        result.faults.push_back("the plug-in did not load");
        return result;
    }
    HMODULE module = static_cast<HMODULE>(library.module);
    Monkey state = {};
    monkey = &state;
    Seed(&state.random, seed);
    state.checkGdi = checkGdi;
    MakeHostWindow();
    state.factory = FactoryRecords(&library);
    if (state.factory.size() < 2) Fault("the factory presets could not be read");
    for (const PresetRecord& record : state.factory) Learn(&state.known, record);

    const auto start = std::chrono::steady_clock::now();
    loopTimer = SetTimer(nullptr, 0, 1, LoopTick);
    for (state.event = 0; state.event < events && state.faults.empty(); ++state.event) {
        if (!state.effect && !BeginEffect(&library)) break;
        if (state.closedInLoop) CheckNothingLeft(module, "an editor close inside a loop");
        state.closedInLoop = false;
        if (!state.editorOpen && !OpenEditorWindow()) break;
        NoteStepBase();
        Event(module);
    }
    KillTimer(nullptr, loopTimer);
    loopTimer = 0;
    result.record = state.effect ? ChunkOf(state.effect) : PresetRecord{};
    if (state.effect) {
        if (state.editorOpen) CloseEditorNow(module, false);
        Dispatch(state.effect, effClose);
        state.effect = nullptr;
    }
    PumpOurs();
    for (const char* name : kWidgetClasses) {
        WNDCLASSA info;
        if (GetClassInfoA(module, name, &info)) Fault(std::string("the widget class ") + name + " is still registered");
    }
    if (state.host) DestroyWindow(state.host);
    PumpOurs();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.events = state.event;  // the events run: fewer when a fault stopped the stream
    std::memcpy(result.counts, state.counts, sizeof result.counts);
    result.faults = state.faults;
    result.picks = state.picks;
    result.cacheGrowth = state.cacheGrowth;
    result.keptChecks = state.keptChecks;
    monkey = nullptr;
    ClosePluginLibrary(&library);
    return result;
}

void Report(uint32_t seed, const StreamResult& result) {
    std::printf("monkey, seed %u: %d events in %.1f s; at most %d cached device contexts or regions more\n",
                static_cast<unsigned>(seed), result.events, result.seconds, result.cacheGrowth);
    for (int kind = 0; kind < kKindCount; ++kind)
        std::printf("  %-32s %ld\n", kKindNames[kind], result.counts[kind]);
    std::printf("  %-32s %ld\n", "kept fields compared", result.keptChecks);
    std::printf("  menu items picked:\n");
    for (const auto& pick : result.picks) std::printf("    %-44s %ld\n", pick.first.c_str(), pick.second);
    std::fflush(stdout);
}

// What Wine makes once per process and keeps (the icons of message boxes,
// the check marks and the bold font of menus, the arrows of scroll bars and
// list boxes), made before anything is counted.
void CALLBACK EndWhatRuns(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
    if (HWND box = FindWindowA("#32770", "monkey")) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
}

void WakeWine(HWND window) {
    for (UINT icon : {MB_ICONQUESTION, MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION}) {
        SetTimer(nullptr, 0, 20, EndWhatRuns);
        MessageBoxA(window, "", "monkey", MB_TASKMODAL | MB_OKCANCEL | icon);
    }
    const char* const classes[] = {"LISTBOX", "COMBOBOX", "EDIT", "SCROLLBAR", "BUTTON", "STATIC"};
    const DWORD styles[] = {WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, CBS_DROPDOWN | WS_VSCROLL, ES_AUTOHSCROLL,
                            SBS_VERT, BS_AUTOCHECKBOX, SS_LEFT};
    for (int i = 0; i < 6; ++i) {
        HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, classes[i], "x", WS_CHILD | WS_VISIBLE | styles[i], 0, 0, 120, 80,
                                     window, nullptr, GetModuleHandleA(nullptr), nullptr);
        for (int item = 0; item < 30; ++item) {
            SendMessageA(child, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
            if (i == 1) SendMessageA(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        }
        UpdateWindow(child);
        PumpOurs();
        DestroyWindow(child);
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 1, "checked");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED | MF_MENUBARBREAK, 2, "grey");
    SetMenuDefaultItem(menu, 1, FALSE);
    SetTimer(nullptr, 0, 20, EndWhatRuns);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, 100, 100, 0, window, nullptr);
    DestroyMenu(menu);
    PumpOurs();
}

class MonkeyTest : public EditorTest {};

TEST_F(MonkeyTest, ARandomStreamBreaksNothingLeavesNothingAndRepeatsItself) {
    const int events = static_cast<int>(SettingFrom("--monkey-events=", "NIMBO_MONKEY_EVENTS", kDefaultEvents));
    const uint32_t seed = static_cast<uint32_t>(SettingFrom("--monkey-seed=", "NIMBO_MONKEY_SEED", kDefaultSeed));
    tracing = SettingFrom("--monkey-trace=", "NIMBO_MONKEY_TRACE", 0) != 0;
    if (tracing) AddVectoredExceptionHandler(1, PrintCrash);
    std::vector<SavedValue> settings;
    SaveKey(kSettingsRoot, &settings);
    creationHook = SetWindowsHookExA(WH_CBT, NoteCreation, nullptr, GetCurrentThreadId());
    // The library is loaded and freed by each stream itself.
    ClosePluginLibrary(&library);
    HWND window = CreateWindowExA(0, "NimboEditorTestHost", "wake", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    WakeWine(window);
    DestroyWindow(window);

    // A short stream first wakes what Wine makes once per process (menu
    // bitmaps, dialog fonts, its own hidden windows), so that the counts after
    // it are the program's own.
    StreamResult warmUp = RunStream(seed ^ 0x5EEDu, events < 300 ? events : 300, false);
    for (const std::string& fault : warmUp.faults) ADD_FAILURE() << "warm-up stream: " << fault;
    const int windows = ThreadWindowCount();
    const std::map<DWORD, int> objects = GdiObjectsByType();
    int cacheGrowth = 0;

    StreamResult first = RunStream(seed, events, true);
    Report(seed, first);
    for (const std::string& fault : first.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(ThreadWindowCount(), windows);
    EXPECT_EQ(GdiObjectsLeft(objects, GdiObjectsByType(), &cacheGrowth), "");

    // A long run by hand may skip the repeat (NIMBO_MONKEY_REPEAT=0): the
    // short stream of the test command checks it every time.
    if (!SettingFrom("--monkey-repeat=", "NIMBO_MONKEY_REPEAT", 1)) {
        UnhookWindowsHookEx(creationHook);
        RestoreKeys(settings);
        return;
    }
    StreamResult second = RunStream(seed, events, true);
    for (const std::string& fault : second.faults) ADD_FAILURE() << "second stream: " << fault;
    EXPECT_TRUE(SameBytes(first.record, second.record)) << "the same seed ended with another record";
    for (int kind = 0; kind < kKindCount; ++kind)
        EXPECT_EQ(first.counts[kind], second.counts[kind]) << kKindNames[kind];
    EXPECT_EQ(ThreadWindowCount(), windows);
    EXPECT_EQ(GdiObjectsLeft(objects, GdiObjectsByType(), &cacheGrowth), "");

    UnhookWindowsHookEx(creationHook);
    RestoreKeys(settings);
}

}  // namespace
}  // namespace editor_test
