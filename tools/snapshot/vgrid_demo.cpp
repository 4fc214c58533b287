// A picture of the Vgrid control on its own: a window of ours holds a grid
// with a few cells of every kind, drawn by the demo's callbacks, once at
// zoom 100 with a cell being dragged (its dotted outline shows) and once
// zoomed to 200 % and scrolled. No panel of the plug-in uses the grid.
// Usage (under Wine): nimbo_vgrid_demo.exe <output folder>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "widgets/tq2ctl.h"
#include "tools/snapshot/snapshot_files.h"

namespace {

const int kClientWidth = 420, kClientHeight = 260;
const int kLogicalWidth = 640, kLogicalHeight = 400;

// ---- Pictures -------------------------------------------------------------------

// The window's whole area as it is on the screen.
int WriteWindow(HWND window, const std::string& path) {
    HBITMAP bitmap = GrabWindow(window);
    const int written = WriteBitmap(bitmap, path);
    DeleteObject(bitmap);
    return written;
}

// ---- The demo's drawing --------------------------------------------------------------

const char* const kKindNames[] = {"INERT", "DRAG", "DIALOG", "TOGGLE", "RATIO"};

void FillLogical(HDC dc, int left, int top, int right, int bottom, unsigned colour) {
    RECT rect = {left, top, right, bottom};
    FillRect(dc, &rect, TQ2CTL_GetBrush(colour));
}

int DrawBackground(VgridRecord* record) {
    HDC dc = record->dc;
    FillLogical(dc, 0, 0, record->right, record->bottom, 9);
    return 1;
}

// A cell: a frame, its value as a bar from the bottom (a lamp for a
// toggle), its kind and value printed above it.
int DrawCell(VgridRecord* record, int code) {
    if (code != VGRID_DRAW_CELL) return 1;
    VgridCell cell;
    if (!TQ2CTL_VgridGetCell(record->window, record->cellIndex - 1, &cell)) return 1;
    HDC dc = record->dc;
    const int left = record->left, top = record->top, right = record->right, bottom = record->bottom;
    FillLogical(dc, left, top, right, bottom, 10);
    const float span = cell.maximum - cell.minimum;
    const float share = span > 0.0f ? (*record->value - cell.minimum) / span : 0.0f;
    const int inside = top + 30;  // below the two lines of text
    if (cell.kind == VGRID_CELL_TOGGLE) {
        FillLogical(dc, left + 8, inside, right - 8, bottom - 6, *record->value != 0.0f ? 2 : 4);
    } else if (cell.kind != VGRID_CELL_INERT) {
        const int barTop = bottom - static_cast<int>((bottom - inside - 2) * share) - 2;
        FillLogical(dc, left + 4, barTop, right - 4, bottom - 2, cell.kind == VGRID_CELL_RATIO ? 8 : 5);
    }
    TQ2CTL_FrameRect(dc, 0x0F, left, top, right, bottom);
    SetBkMode(dc, TRANSPARENT);
    char value[24];
    std::snprintf(value, sizeof value, "%.2f", static_cast<double>(*record->value));
    TQ2CTL_DrawText(dc, 0x00E, left + 4, top + 3, kKindNames[cell.kind]);
    TQ2CTL_DrawText(dc, 0x00F, left + 4, top + 15, value);
    return 1;
}

int MainCallback(VgridRecord* record, int code) {
    if (code == VGRID_PAINT_BACKGROUND) return DrawBackground(record);
    if (code == VGRID_DRAW_CELL) return DrawCell(record, code);
    return 1;  // created
}

VgridCell Cell(int id, int kind, int left, int top, int width, int height, float value, float maximum) {
    VgridCell cell = {};
    cell.id = id;
    cell.kind = kind;
    cell.left = left;
    cell.top = top;
    cell.right = left + width;
    cell.bottom = top + height;
    cell.value = value;
    cell.minimum = kind == VGRID_CELL_RATIO ? 0.01f : 0.0f;
    cell.maximum = maximum;
    cell.leftFactor = kind == VGRID_CELL_RATIO ? 1.02f : 0.01f;
    cell.rightFactor = kind == VGRID_CELL_RATIO ? 1.002f : 0.001f;
    return cell;
}

void FillGrid(HWND grid) {
    const VgridCell cells[] = {
        Cell(1, VGRID_CELL_INERT, 30, 30, 110, 50, 0.0f, 1.0f),
        Cell(2, VGRID_CELL_DRAG, 170, 30, 50, 150, 0.25f, 1.0f),
        Cell(3, VGRID_CELL_DRAG, 250, 30, 50, 150, 0.80f, 1.0f),
        Cell(4, VGRID_CELL_DRAG_DIALOG, 330, 30, 50, 150, 0.50f, 1.0f),
        Cell(5, VGRID_CELL_TOGGLE, 30, 110, 50, 70, 1.0f, 1.0f),
        Cell(6, VGRID_CELL_TOGGLE, 90, 110, 50, 70, 0.0f, 1.0f),
        Cell(7, VGRID_CELL_RATIO, 410, 30, 50, 150, 2.0f, 10.0f),
        Cell(8, VGRID_CELL_RATIO, 490, 30, 50, 150, 8.0f, 10.0f),
        Cell(9, VGRID_CELL_DRAG, 170, 210, 370, 60, 0.6f, 1.0f),
    };
    for (const VgridCell& cell : cells) TQ2CTL_VgridAddCell(grid, &cell);
}

HWND CreateDemoWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "NimboVgridDemo";
    RegisterClassA(&windowClass);
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_BORDER;
    return CreateWindowExA(WS_EX_TOPMOST, "NimboVgridDemo", "Vgrid", style, 40, 40, kClientWidth + 24,
                           kClientHeight + 24, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND CreateGrid(HWND owner) {
    return TQ2CTL_CreateVgrid(owner, 1, 10, 10, kClientWidth, kClientHeight, WS_HSCROLL | WS_VSCROLL, kLogicalWidth,
                              kLogicalHeight, MainCallback);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!TQ2CTL_InitModule(GetModuleHandleA(nullptr), "Nimbo-V1 Vgrid demo")) {
        std::fprintf(stderr, "the widget library did not start\n");
        return 1;
    }
    int failures = 0;
    HWND window = CreateDemoWindow();
    HWND grid = window ? CreateGrid(window) : nullptr;
    if (!grid) {
        std::fprintf(stderr, "no demo window or no grid\n");
        TQ2CTL_EndModule();
        return 1;
    }
    FillGrid(grid);
    PumpMessages(400);
    // The third drag cell held with the left button, moved up: its outline shows.
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(270, 120));
    SendMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(270, 110));
    PumpMessages(200);
    if (!WriteWindow(window, folder + "\\vgrid_demo.bmp")) ++failures;
    SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(270, 110));

    // Zoomed in and scrolled to the ratio cells.
    TQ2CTL_VgridSetZoom(grid, 200.0f);
    SendMessageA(grid, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 380), 0);
    SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    PumpMessages(300);
    if (!WriteWindow(window, folder + "\\vgrid_demo_zoom.bmp")) ++failures;
    DestroyWindow(window);
    TQ2CTL_EndModule();
    return failures == 0 ? 0 : 1;
}
