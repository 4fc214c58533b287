// Draws every bitmap of the plug-in and writes it as <folder>/bitmap_<id>.bmp.
// Usage: nimbo_artwork <output folder> <DejaVu font folder>
// Runs on the build machine; the resource compiler then picks the files up.
#include <cstdio>
#include <string>
#include "resources/bitmap_list.h"
#include "tools/artwork/bmp_file.h"
#include "tools/artwork/pieces.h"
#include "tools/artwork/text.h"

namespace {

int drawn[kBitmapCount];  // how often each bitmap of the list was drawn

int WritePieces(const Piece* pieces, int count, const std::string& folder) {
    for (int i = 0; i < count; ++i) {
        const Piece& piece = pieces[i];
        const BitmapInfo* info = FindBitmapInfo(piece.id);
        if (!info) {
            std::fprintf(stderr, "bitmap %d is drawn but not in resources/bitmap_list.h\n", piece.id);
            return 0;
        }
        ++drawn[info - kBitmapList];
        Canvas canvas = piece.draw();
        if (canvas.width != info->width || canvas.height != info->height) {
            std::fprintf(stderr, "bitmap %d: drawn %dx%d, listed %dx%d\n", piece.id, canvas.width, canvas.height,
                         info->width, info->height);
            return 0;
        }
        std::string path = folder + "/bitmap_" + std::to_string(piece.id) + ".bmp";
        if (!WritePalettedBmp(canvas, 1 << info->bits, path.c_str())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 0;
        }
    }
    return 1;
}

// Every bitmap of the list drawn exactly once.
int EveryBitmapDrawnOnce() {
    int ok = 1;
    for (int i = 0; i < kBitmapCount; ++i)
        if (drawn[i] != 1) {
            std::fprintf(stderr, "bitmap %d of the list is drawn %d times\n", kBitmapList[i].id, drawn[i]);
            ok = 0;
        }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <font folder>\n", argv[0]);
        return 2;
    }
    if (!LoadFaces(argv[2])) {
        std::fprintf(stderr, "cannot load the DejaVu faces from %s\n", argv[2]);
        return 1;
    }
    std::string folder = argv[1];
    int ok = WritePieces(kEditorPieces, kEditorPieceCount, folder) && WritePieces(kPanelPieces, kPanelPieceCount, folder) &&
             WritePieces(kBankPieces, kBankPieceCount, folder) && WritePieces(kStockPieces, kStockPieceCount, folder) &&
             EveryBitmapDrawnOnce();
    FreeFaces();
    return ok ? 0 : 1;
}
