// The module's start and end by reference count, its settings, classes,
// shared drawing objects and round masks.
#include <cstring>
#include <vector>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

// The classes are registered for the program's own instance, so the lookups have to use the same
// one.
HINSTANCE Self() { return GetModuleHandleA(nullptr); }

int ClassRegistered(const char* name) {
    WNDCLASSA info;
    return GetClassInfoA(Self(), name, &info) ? 1 : 0;
}

// A raw value under a test client's settings key.
void StoreValue(const char* client, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    // Opens the key if it exists already. A failed ASSERT leaves only this helper, not the test
    // that called it.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey(client).c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Reads a value: its type and bytes; false when it is missing.
bool LoadValue(const char* client, const char* name, DWORD* type, std::vector<unsigned char>* bytes) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey(client).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // Goes in as the room in the buffer and comes back as the size of the stored value, to which
    // the vector is then cut. A value of more than 256 bytes makes the result false.
    DWORD size = 256;
    bytes->assign(size, 0);
    LONG result = RegQueryValueExA(key, name, nullptr, type, bytes->data(), &size);
    // Closed before the result is looked at, so a missing value does not leave the key open.
    RegCloseKey(key);
    bytes->resize(size);
    return result == ERROR_SUCCESS;
}

// Opening for reading does not create a key, so the check leaves the registry as it was.
bool KeyExists(const char* client) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey(client).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Compared byte for byte with the settings in memory and with the stored value. A change of layout
// or field order therefore fails here, and would also misread blocks that were stored before.
const unsigned char DEFAULT_TIME_CONTEXT[44] = {
    2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,  // notes, unused
    1, 0, 0, 0,                                                  // replace
    0x00, 0x00, 0xF0, 0x42,                                      // tempo 120.0
    10, 0, 0, 0,                                                 // focus
    0x44, 0xAC, 0, 0,                                            // rate 44100
    96, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0,                         // tics, signature
    0x00, 0x00, 0xC8, 0x41};                                     // fps 25.0

}  // namespace

// Runs first in this program: nothing has started the module yet.
TEST(ModuleLifecycle, ReportsNotInitializedBeforeTheFirstStart) {
    // Before the first start the error code is already 1, not 0, so a caller can tell an unused
    // module from a working one.
    EXPECT_EQ(TQ2CTL_GetLastError(), 1u);
    EXPECT_STREQ(TQ2CTL_ErrorMessage(TQ2CTL_GetLastError()), "[TQ2CTL] Module not initialized !");
    EXPECT_EQ(TQ2CTL_IsAlive(), 0);
    EXPECT_EQ(TQ2CTL_EndModule(), 0);  // an end without a start changes nothing
    // The count does not drop below 0; otherwise the next start would not count as the first.
    EXPECT_EQ(TQ2CTL_StartCount(), 0);
}

TEST(ModuleLifecycle, OnlyTheFirstStartAndTheLastEndWork) {
    const char* client = "Nimbo-V1&Q";
    // Values left from an earlier run would replace the defaults expected below.
    DeleteSettingsKey(client);
    ASSERT_EQ(TQ2CTL_InitModule(Self(), client), 1);
    EXPECT_EQ(TQ2CTL_GetLastError(), 0u);
    EXPECT_EQ(TQ2CTL_IsAlive(), 1);
    // Kept as a witness: if the second start made the drawing objects again, the handle would
    // differ.
    HFONT font = TQ2CTL_GetFont(0);
    // Changed in memory only. The registry gets a 3 next, so a start that reads again would be
    // noticed.
    TQ2CTL_Settings()->rotMode = 2;

    // The second start registers nothing and reads nothing.
    StoreValue(client, "Rot_Mode", REG_BINARY, "\x03\0\0\0", 4);
    EXPECT_EQ(TQ2CTL_InitModule(Self(), "Other"), 1);
    EXPECT_EQ(TQ2CTL_GetFont(0), font);
    EXPECT_EQ(TQ2CTL_Settings()->rotMode, 2);
    // The client name is that of the first start too, so the settings go back to the key they came
    // from.
    EXPECT_STREQ(TQ2CTL_ClientName(), client);

    // Ending it leaves one start and writes nothing.
    DeleteSettingsKey(client);
    EXPECT_EQ(TQ2CTL_EndModule(), 1);
    // The key was deleted just before, so its absence proves that this end stored nothing.
    EXPECT_FALSE(KeyExists(client));
    EXPECT_EQ(TQ2CTL_IsAlive(), 1);
    EXPECT_EQ(ClassRegistered(TQ2CTL_CLASS_I2P), 1);

    // The last end writes all five values.
    EXPECT_EQ(TQ2CTL_EndModule(), 1);
    EXPECT_EQ(TQ2CTL_IsAlive(), 0);
    EXPECT_EQ(ClassRegistered(TQ2CTL_CLASS_I2P), 0);
    EXPECT_EQ(TQ2CTL_GetFont(0), nullptr);
    // The mode is 2, the value in memory, and not the 3 that was stored during the run. The other
    // four are the defaults.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } expected[] = {{"Rot_Mode", {2, 0, 0, 0}},
                    {"S_capture", {1, 0, 0, 0}},
                    {"S_settopos", {0, 0, 0, 0}},
                    {"A_imode", {0, 0, 0, 0}},
                    {"Dial_tCtx", std::vector<unsigned char>(DEFAULT_TIME_CONTEXT, DEFAULT_TIME_CONTEXT + 44)}};
    for (const auto& value : expected) {
        DWORD type = 0;
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(LoadValue(client, value.name, &type, &bytes)) << value.name;
        // The type matters as much as the bytes, because a value that is not binary is ignored
        // when it is read.
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY)) << value.name;
        EXPECT_EQ(bytes, value.bytes) << value.name;
    }
    DeleteSettingsKey(client);
}

TEST(ModuleSettings, DefaultsWithoutAKey) {
    DeleteSettingsKey("NoKey");
    ASSERT_EQ(TQ2CTL_InitModule(Self(), "NoKey"), 1);
    const Tq2ctlSettings* settings = TQ2CTL_Settings();
    EXPECT_EQ(settings->rotMode, 1);
    EXPECT_EQ(settings->sCapture, 1);
    EXPECT_EQ(settings->sSetToPos, 0);
    EXPECT_EQ(settings->aIMode, 0);
    // Compares all 44 bytes, the unused ones included.
    EXPECT_EQ(std::memcmp(&settings->dialTCtx, DEFAULT_TIME_CONTEXT, 44), 0);
    EXPECT_FALSE(KeyExists("NoKey"));  // reading never creates the key
    TQ2CTL_EndModule();
    DeleteSettingsKey("NoKey");
}

// One stored value per case; the field it lands in after the start.
TEST(ModuleSettings, StoredValuesFollowTheReadingRules) {
    // A value counts only if it is binary and not larger than its field. A shorter one replaces
    // the first bytes: the single byte 0 turns the default 1 of S_capture into 0. The switches
    // become 0 or 1 whatever number is stored: the bytes 0, 1, 0, 0 make 256 and give 1. Rot_Mode
    // keeps its number.
    const struct {
        const char* name;
        DWORD type;
        std::vector<unsigned char> bytes;
        // A pointer to a member lets one loop check a different field in each case.
        int32_t Tq2ctlSettings::*field;
        int32_t expected;
    } cases[] = {
        {"S_capture", REG_BINARY, {5, 0, 0, 0}, &Tq2ctlSettings::sCapture, 1},
        {"S_capture", REG_BINARY, {0, 0, 0, 0}, &Tq2ctlSettings::sCapture, 0},
        {"Rot_Mode", REG_BINARY, {3, 0, 0, 0}, &Tq2ctlSettings::rotMode, 3},
        {"Rot_Mode", REG_BINARY, {0, 0, 0, 0}, &Tq2ctlSettings::rotMode, 0},
        {"Rot_Mode", REG_BINARY, {3, 0, 0, 0, 0, 0, 0, 0}, &Tq2ctlSettings::rotMode, 1},  // too large
        {"Rot_Mode", REG_DWORD, {3, 0, 0, 0}, &Tq2ctlSettings::rotMode, 1},               // not binary
        {"Rot_Mode", REG_BINARY, {3, 0}, &Tq2ctlSettings::rotMode, 3},                     // shorter
        {"S_capture", REG_BINARY, {0}, &Tq2ctlSettings::sCapture, 0},                       // shorter
        {"S_capture", REG_BINARY, {}, &Tq2ctlSettings::sCapture, 1},                        // empty
        {"S_settopos", REG_BINARY, {0, 1, 0, 0}, &Tq2ctlSettings::sSetToPos, 1},
        {"A_imode", REG_BINARY, {0xFF, 0xFF, 0xFF, 0xFF}, &Tq2ctlSettings::aIMode, 1},
        {"A_imode", REG_SZ, {'1', 0, 0, 0}, &Tq2ctlSettings::aIMode, 0},
    };
    const char* client = "ReadRules";
    for (const auto& c : cases) {
        // Needed in each round, because the end of the previous one wrote all five values back.
        DeleteSettingsKey(client);
        StoreValue(client, c.name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        ASSERT_EQ(TQ2CTL_InitModule(Self(), client), 1);
        EXPECT_EQ(TQ2CTL_Settings()->*c.field, c.expected) << c.name << " type " << c.type << " size "
                                                            << c.bytes.size();
        TQ2CTL_EndModule();
    }
    DeleteSettingsKey(client);
}

TEST(ModuleSettings, ATimeContextSurvivesAnEndAndAStart) {
    const char* client = "TimeContext";
    DeleteSettingsKey(client);
    ASSERT_EQ(TQ2CTL_InitModule(Self(), client), 1);
    TimeContext* context = &TQ2CTL_Settings()->dialTCtx;
    context->tempo = 93.5f;
    context->notes[1] = 7;
    context->numerator = 7;
    context->denominator = 8;
    // A copy, because the pointer leads into the module's own settings, which the next start fills
    // anew.
    TimeContext changed = *context;
    EXPECT_EQ(TQ2CTL_EndModule(), 1);

    ASSERT_EQ(TQ2CTL_InitModule(Self(), client), 1);
    EXPECT_EQ(std::memcmp(&TQ2CTL_Settings()->dialTCtx, &changed, sizeof changed), 0);
    TQ2CTL_EndModule();

    // A shorter block gives its bytes first; the rest keeps the defaults.
    DeleteSettingsKey(client);
    StoreValue(client, "Dial_tCtx", REG_BINARY, "\x05\x00\x07\x00", 4);
    ASSERT_EQ(TQ2CTL_InitModule(Self(), client), 1);
    unsigned char expected[44];
    std::memcpy(expected, DEFAULT_TIME_CONTEXT, sizeof expected);
    // Byte 1 is 0 in the defaults and in the stored block, so it needs no change here. Byte 3 goes
    // from 0xFF to 0, and from byte 4 on the defaults remain.
    expected[0] = 5;
    expected[2] = 7;
    expected[3] = 0;
    EXPECT_EQ(std::memcmp(&TQ2CTL_Settings()->dialTCtx, expected, sizeof expected), 0);
    TQ2CTL_EndModule();
    DeleteSettingsKey(client);
}

TEST(ModuleClasses, AreRegisteredUnderTheirExactNames) {
    // The names are written out a second time so that a change of the header's constants is
    // noticed. The escape \xA9 ends before the T, which is no hexadecimal digit.
    const struct {
        const char* name;
        const char* header;
        UINT styles;
    } classes[] = {
        {"C_TQ2CTL_Rotatif_00\xA9TQuarn", TQ2CTL_CLASS_ROTATIF, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS},
        {"C_TQ2CTL_I2p_00\xA9TQuarn", TQ2CTL_CLASS_I2P, CS_VREDRAW | CS_HREDRAW},
        {"C_TQ2CTL_Free_00\xA9TQuarn", TQ2CTL_CLASS_FREE, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS},
        {"C_TQ2CTL_Slide_00\xA9TQuarn", TQ2CTL_CLASS_SLIDE, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS},
        {"C_TQ2CTL_3DList_00\xA9TQuarn", TQ2CTL_CLASS_3DLIST, CS_VREDRAW | CS_HREDRAW},
        {"C_TQ2CTL_Vgrid_00\xA9TQuarn", TQ2CTL_CLASS_VGRID, CS_VREDRAW | CS_HREDRAW},
        {"C_TQ2CTL_2DList_00\xA9TQuarn", TQ2CTL_CLASS_2DLIST, CS_VREDRAW | CS_HREDRAW},
    };
    DeleteSettingsKey("Classes");
    ASSERT_EQ(TQ2CTL_InitModule(Self(), "Classes"), 1);
    HWND parent = SharedWindow(0);
    for (const auto& c : classes) {
        EXPECT_STREQ(c.header, c.name);
        // char may be signed, in which case the byte would compare as a negative number without
        // the cast.
        EXPECT_EQ(static_cast<unsigned char>(std::strstr(c.name, "_00")[3]), 0xA9u) << c.name;
        WNDCLASSA info = {};
        ASSERT_TRUE(GetClassInfoA(Self(), c.name, &info)) << c.name;
        // Compared for equality, so an extra style fails as well. Only the classes with CS_DBLCLKS
        // receive double click messages.
        EXPECT_EQ(info.style, c.styles) << c.name;
        EXPECT_EQ(info.cbClsExtra, 0) << c.name;
        // Room for one pointer in each window.
        EXPECT_EQ(info.cbWndExtra, static_cast<int>(sizeof(LONG_PTR))) << c.name;
        EXPECT_EQ(info.hbrBackground, nullptr) << c.name;
        // A window made without a builder: the controls built on a creation
        // record (I2p, Rotatif, Slide, the lists, the Vgrid) refuse it, every
        // other class makes one that survives some input.
        HWND window = CreateWindowExA(0, c.name, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, nullptr,
                                      Self(), nullptr);
        const char* needRecord[] = {TQ2CTL_CLASS_I2P,    TQ2CTL_CLASS_ROTATIF, TQ2CTL_CLASS_SLIDE,
                                    TQ2CTL_CLASS_3DLIST, TQ2CTL_CLASS_2DLIST,  TQ2CTL_CLASS_VGRID};
        bool refuses = false;
        for (const char* name : needRecord) refuses = refuses || std::strcmp(c.name, name) == 0;
        // Six of the seven classes refuse, so the input below reaches only the Free class.
        if (refuses) {
            EXPECT_EQ(window, nullptr);
            continue;
        }
        EXPECT_NE(window, nullptr) << c.name;
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(window, WM_COMMAND, TQ2CTL_CMD_GET_VALUE, 0);
        UpdateWindow(window);
        DestroyWindow(window);
    }
    TQ2CTL_EndModule();
    // The last end removes all seven classes, which a later start in the same process relies on to
    // register them again.
    for (const auto& c : classes) EXPECT_EQ(ClassRegistered(c.name), 0) << c.name;
    DeleteSettingsKey("Classes");
}

TEST(ModuleClasses, AFailedRegistrationStopsTheStartWithItsCode) {
    // The slide class already exists for this instance: the fourth registration fails.
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = Self();
    taken.lpszClassName = TQ2CTL_CLASS_SLIDE;
    // Registered for the same instance and under the same name, so the module's own attempt is
    // bound to fail.
    ASSERT_TRUE(RegisterClassA(&taken));
    DeleteSettingsKey("Taken");

    EXPECT_EQ(TQ2CTL_InitModule(Self(), "Taken"), 0);
    EXPECT_EQ(TQ2CTL_GetLastError(), 5u);
    EXPECT_STREQ(TQ2CTL_ErrorMessage(5), "[TQ2CTL] Failed to register slide class");
    // A failed start counts all the same, so the caller has to balance it with an end.
    EXPECT_EQ(TQ2CTL_StartCount(), 1);
    // Classes are registered in a fixed order that stops at the failure: Free comes before the
    // slide class and exists, the 3D list comes after it and does not.
    EXPECT_EQ(ClassRegistered(TQ2CTL_CLASS_FREE), 1);
    EXPECT_EQ(ClassRegistered(TQ2CTL_CLASS_3DLIST), 0);
    // The drawing objects exist although the start failed, so the end has something to release.
    EXPECT_NE(TQ2CTL_GetPen(3), nullptr);

    // The end still releases everything and writes the settings.
    EXPECT_EQ(TQ2CTL_EndModule(), 1);
    EXPECT_EQ(ClassRegistered(TQ2CTL_CLASS_FREE), 0);
    EXPECT_EQ(TQ2CTL_GetPen(3), nullptr);
    EXPECT_TRUE(KeyExists("Taken"));
    // The test gives back the name it took, or the following starts would fail in the same way.
    UnregisterClassA(TQ2CTL_CLASS_SLIDE, Self());
    DeleteSettingsKey("Taken");
}

TEST(ModuleErrors, MessageTable) {
    const char* const messages[] = {
        "[TQ2CTL] No error",
        "[TQ2CTL] Module not initialized !",
        "[TQ2CTL] Failed to register rotatif class",
        "[TQ2CTL] Failed to register I2P class",
        "[TQ2CTL] Failed to register FREE class",
        "[TQ2CTL] Failed to register slide class",
        "[TQ2CTL] Failed to register 3Dlist class",
        "[TQ2CTL] Failed to register Vgrid class",
        "[TQ2CTL] Failed to register 2Dgrid class"};
    for (unsigned code = 0; code < 9; ++code) EXPECT_STREQ(TQ2CTL_ErrorMessage(code), messages[code]);
    // A code past the table gives an empty string and not a null pointer, so the result can be
    // printed as it is.
    EXPECT_STREQ(TQ2CTL_ErrorMessage(9), "");
}

class ModuleObjects : public WidgetTest {};

TEST_F(ModuleObjects, PaletteBrushesPensAndFontsFollowTheTables) {
    const COLORREF table[16] = {RGB(0, 0, 0),       RGB(204, 40, 20),   RGB(252, 60, 30),
                                RGB(240, 235, 54),  RGB(6, 28, 157),    RGB(15, 95, 226),
                                RGB(140, 147, 228), RGB(3, 107, 122),   RGB(36, 167, 49),
                                RGB(64, 64, 64),    RGB(84, 84, 84),    RGB(110, 110, 110),
                                RGB(130, 130, 130), RGB(180, 180, 180), RGB(230, 230, 230),
                                RGB(255, 255, 255)};
    // Read together with the weights: font 5, for example, is 14 high with weight 700. Up to index
    // 11 each height comes as a normal and a bold font.
    const int heights[16] = {10, 10, 12, 12, 14, 14, 16, 16, 18, 18, 20, 20, 26, 26, 38, 38};
    const int weights[16] = {400, 700, 400, 700, 400, 700, 400, 700,
                             400, 700, 400, 700, 800, 800, 400, 800};
    HDC screen = GetDC(nullptr);
    for (unsigned i = 0; i < 16; ++i) {
        // The screen may not be able to show each table colour, so the expected value goes through
        // the same matching. Brushes and pens are then compared with the matched colour.
        EXPECT_EQ(TQ2CTL_GetColor(i), GetNearestColor(screen, table[i])) << i;
        LOGBRUSH brush = {};
        ASSERT_TRUE(GetObjectA(TQ2CTL_GetBrush(i), sizeof brush, &brush)) << i;
        EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(brush.lbColor, TQ2CTL_GetColor(i));
        LOGPEN pen = {};
        ASSERT_TRUE(GetObjectA(TQ2CTL_GetPen(i), sizeof pen, &pen)) << i;
        EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
        // A cosmetic pen: width 0 draws one pixel wide under any scaling.
        EXPECT_EQ(pen.lopnWidth.x, 0);
        EXPECT_EQ(pen.lopnColor, TQ2CTL_GetColor(i));
        LOGFONTA font = {};
        ASSERT_TRUE(GetObjectA(TQ2CTL_GetFont(i), sizeof font, &font)) << i;
        // A positive height is that of the whole character cell; a negative one would mean the
        // characters alone.
        EXPECT_EQ(font.lfHeight, heights[i]) << i;
        EXPECT_EQ(font.lfWeight, weights[i]) << i;
        EXPECT_STREQ(font.lfFaceName, "Arial");
        // Joined by or, so a single bit set in one of the four fields fails the check.
        EXPECT_EQ(font.lfItalic | font.lfUnderline | font.lfStrikeOut | font.lfCharSet, 0);
    }
    ReleaseDC(nullptr, screen);
    EXPECT_NE(TQ2CTL_GetFont(12), TQ2CTL_GetFont(13));  // two fonts of one size
    LOGPEN outline = {};
    ASSERT_TRUE(GetObjectA(TQ2CTL_GetOutlinePen(), sizeof outline, &outline));
    EXPECT_EQ(outline.lopnStyle, static_cast<UINT>(PS_DASHDOT));
    EXPECT_EQ(outline.lopnColor, TQ2CTL_GetColor(0));
}

TEST_F(ModuleObjects, IndexesOutsideTheTablesGiveNothing) {
    EXPECT_EQ(TQ2CTL_GetBitmap(13), nullptr);
    EXPECT_EQ(TQ2CTL_GetBrush(16), nullptr);
    // Cut to 16 bits this is 65535, still outside the table.
    EXPECT_EQ(TQ2CTL_GetPen(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(TQ2CTL_GetFont(16), nullptr);
    // The result 0 is also the value of black at index 0, so it cannot serve to detect a bad
    // index.
    EXPECT_EQ(TQ2CTL_GetColor(16), 0u);
    // 0x10003 loses its upper half and becomes 3.
    EXPECT_EQ(TQ2CTL_GetPen(0x10003u), TQ2CTL_GetPen(3));  // taken as 16 bits
}

// This program has no bitmap resources: the module starts and the controls
// draw nothing where a picture would be.
TEST_F(ModuleObjects, MissingStockBitmapsDoNotStopTheModule) {
    for (unsigned i = 0; i < 13; ++i) EXPECT_EQ(TQ2CTL_GetBitmap(i), nullptr);
    HWND lamp = TQ2CTL_CreateLampButton(owner, 5, 0, 0, 0);
    ASSERT_NE(lamp, nullptr);
    UpdateWindow(lamp);
    // The press has to work without a picture as well, and not only the painting.
    SendMessageA(lamp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    DestroyWindow(lamp);
}

TEST_F(ModuleObjects, RoundMasksAreCachedUpToThirtyOneSizes) {
    HBITMAP first = TQ2CTL_GetRoundMask(owner, 32);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(TQ2CTL_GetScratchBitmap(), nullptr);
    int width, height;
    TQ2CTL_BitmapSize(TQ2CTL_GetScratchBitmap(), &width, &height);
    // The scratch bitmap is 128 pixels square and does not take the size of the mask.
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    TQ2CTL_BitmapSize(first, &width, &height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);

    // Black inside the circle, white outside.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, first);
    // The mask keeps the 24 colour bits and drops the top byte.
    EXPECT_EQ(GetPixel(memory, 16, 16) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(GetPixel(memory, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(GetPixel(memory, 31, 31) & 0xFFFFFF, 0xFFFFFFu);
    // The mask has to leave the device context before that is deleted, because a bitmap can be
    // selected into only one at a time and cannot be deleted while selected.
    SelectObject(memory, old);
    DeleteDC(memory);

    // With the mask of 32 at index 0, the loop puts each diameter at the index of the same number,
    // which the check of masks[7] uses.
    std::vector<HBITMAP> masks = {first};
    for (int diameter = 1; diameter <= 30; ++diameter) {
        HBITMAP mask = TQ2CTL_GetRoundMask(owner, diameter);
        ASSERT_NE(mask, nullptr) << diameter;
        masks.push_back(mask);
    }
    EXPECT_EQ(TQ2CTL_GetRoundMask(owner, 31), nullptr);  // the 32nd size
    // A full cache refuses new sizes only; those it holds are still found, as the same handle.
    EXPECT_EQ(TQ2CTL_GetRoundMask(owner, 32), first);
    EXPECT_EQ(TQ2CTL_GetRoundMask(owner, 7), masks[7]);

    // The last end deletes them; the next start begins with an empty cache.
    TQ2CTL_EndModule();
    for (HBITMAP mask : masks) EXPECT_EQ(GetObjectType(mask), 0u);
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);
    EXPECT_EQ(TQ2CTL_GetScratchBitmap(), nullptr);
    // The size that was refused above is accepted now, since the new cache has room.
    EXPECT_NE(TQ2CTL_GetRoundMask(owner, 31), nullptr);
}

TEST(ModuleObjectsLife, TheLastEndDeletesEveryObjectItMade) {
    // Taken before the start, so everything the module makes counts against it.
    DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DeleteSettingsKey("Leaks");
    ASSERT_EQ(TQ2CTL_InitModule(Self(), "Leaks"), 1);
    HWND parent = SharedWindow(0);
    std::vector<HGDIOBJ> objects;
    for (unsigned i = 0; i < 16; ++i) {
        objects.push_back(TQ2CTL_GetBrush(i));
        objects.push_back(TQ2CTL_GetPen(i));
        objects.push_back(TQ2CTL_GetFont(i));
    }
    objects.push_back(TQ2CTL_GetOutlinePen());
    objects.push_back(TQ2CTL_GetRoundMask(parent, 20));
    objects.push_back(TQ2CTL_GetScratchBitmap());
    // All of them must be alive here, or the checks for deletion further down would pass without
    // meaning.
    for (HGDIOBJ object : objects) ASSERT_NE(GetObjectType(object), 0u);

    // A second start raises the count to two, so the first end must not touch the objects.
    ASSERT_EQ(TQ2CTL_InitModule(Self(), "Leaks"), 1);
    EXPECT_EQ(TQ2CTL_EndModule(), 1);
    for (HGDIOBJ object : objects) EXPECT_NE(GetObjectType(object), 0u);  // still one start
    TQ2CTL_EndModule();
    for (HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u);
    // The total also catches objects for which the list above has no handle.
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
    DeleteSettingsKey("Leaks");
}

TEST(ModuleObjectsLife, TheLastEndClosesTheLibrarysOpenWindows) {
    DeleteSettingsKey("Slots");
    ASSERT_EQ(TQ2CTL_InitModule(Self(), "Slots"), 1);
    HWND open = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Self(),
                                nullptr);  // destroyed by WM_CLOSE
    // Once it is entered in the slot, the module knows the window and closes it at the last end,
    // although the test created it.
    TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY, open);
    TQ2CTL_EndModule();
    EXPECT_FALSE(IsWindow(open));
    // Empties the slot, so that no handle of a destroyed window is carried into later tests.
    TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY, nullptr);
    DeleteSettingsKey("Slots");
}
