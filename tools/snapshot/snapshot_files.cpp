// What the snapshot programs share.
#include "tools/snapshot/snapshot_files.h"
#include <cstdio>
#include <vector>

// Writes a 24-bit bottom-up BMP of the bitmap.
int WriteBitmap(HBITMAP bitmap, const std::string& path) {
    BITMAP info;
    if (!GetObjectA(bitmap, sizeof info, &info)) return 0;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // BMP rows are padded to a multiple of 4 bytes: a width of 549 needs 1647 bytes and gets 1648.
    // GetDIBits writes rows with the same padding, so the buffer goes to the file unchanged.
    const int rowBytes = ((info.bmWidth * 3 + 3) / 4) * 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(rowBytes) * info.bmHeight);
    HDC dc = GetDC(nullptr);
    // The bare header can stand in for a BITMAPINFO because a 24-bit BI_RGB image has no colour
    // table to fill. Its positive height asks for the bottom row first.
    int rows = GetDIBits(dc, bitmap, 0, info.bmHeight, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows != info.bmHeight) return 0;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    return std::fclose(out) == 0;
}

HBITMAP GrabWindow(HWND window) {
    RECT frame = {};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The source is the screen, not the window's own DC, so whatever overlaps the window is copied
    // too.
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // The bitmap has to leave the memory DC before the caller uses it: GetDIBits requires a bitmap
    // that is not selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

void PumpMessages(int milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The queue is empty here; the short sleep keeps the wait from using a whole processor.
        Sleep(10);
    }
}
