/*
 * Reduces a float picture to indexed colour and writes it as a Windows bitmap. WritePalettedBmp
 * rounds the pixels to bytes, counts the distinct colours, and either takes them all into the
 * palette or has MedianCut merge them. Nearest then maps each distinct colour to an index, and the
 * whole file is built in memory before the path is opened. Palette slots 0 and 1 are filled with
 * black and white before anything else, and the reduction works only on the slots that remain.
 */
#include "tools/artwork/bmp_file.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

// MedianCut reaches the channels by counting on from r, so the three bytes must stay adjacent and
// in this order.
struct Colour {
    uint8_t r, g, b;
};

struct Entry {
    Colour colour;
    uint32_t count;
};

// Rounds before clamping, so 254.6 gives 255 and -3 gives 0. The limits are long because lround
// returns long and clamp needs a single type.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

uint32_t Key(Colour c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// Median cut over the distinct colours, weighted by pixel count.
std::vector<Colour> MedianCut(std::vector<Entry> entries, int boxes) {
    // A half-open range of entries. Boxes never overlap, so sorting one leaves the others'
    // contents alone.
    struct Box {
        size_t begin, end;
    };
    std::vector<Box> work = {{0, entries.size()}};
    auto range = [&](const Box& box, int channel) {
        int lo = 255, hi = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            const Colour& c = entries[i].colour;
            int v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    };
    while (static_cast<int>(work.size()) < boxes) {
        int best = -1, bestChannel = 0;
        long bestScore = 0;
        for (size_t b = 0; b < work.size(); ++b) {
            // A box with one colour cannot be divided. Colours are distinct, so any larger box has
            // a nonzero range in some channel.
            if (work[b].end - work[b].begin < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                // Weighs spread by the number of distinct colours, not pixels: a range of 10 over
                // 9 colours scores 10 * (3 + 1) = 40.
                long score = range(work[b], ch) * static_cast<long>(std::sqrt(double(work[b].end - work[b].begin)) + 1);
                if (score > bestScore) {
                    bestScore = score;
                    best = static_cast<int>(b);
                    bestChannel = ch;
                }
            }
        }
        // Every box is down to one colour, or there were no entries, so fewer boxes than asked for
        // come back.
        if (best < 0) break;
        Box box = work[best];
        std::sort(entries.begin() + box.begin, entries.begin() + box.end, [&](const Entry& a, const Entry& b) {
            const uint8_t* pa = &a.colour.r;
            const uint8_t* pb = &b.colour.r;
            return pa[bestChannel] < pb[bestChannel];
        });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) total += entries[i].count;
        uint64_t half = 0;
        size_t split = box.begin + 1;
        // Stops at the first entry that brings the left part to half the pixels. Counts 6, 2, 2
        // split after the first. The last entry is never taken, so with counts 1, 1, 8 the split
        // falls before the 8 and neither part is empty.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            half += entries[i].count;
            split = i + 1;
            if (half * 2 >= total) break;
        }
        work[best] = {box.begin, split};
        work.push_back({split, box.end});
    }
    std::vector<Colour> palette;
    for (const Box& box : work) {
        double r = 0, g = 0, b = 0, n = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            r += entries[i].colour.r * double(entries[i].count);
            g += entries[i].colour.g * double(entries[i].count);
            b += entries[i].colour.b * double(entries[i].count);
            n += entries[i].count;
        }
        // With no entries the single starting box has no pixels, and this test avoids dividing by
        // zero.
        if (n > 0) palette.push_back({Byte(float(r / n)), Byte(float(g / n)), Byte(float(b / n))});
    }
    return palette;
}

int Nearest(const std::vector<Colour>& palette, Colour c) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        long dr = long(palette[i].r) - c.r, dg = long(palette[i].g) - c.g, db = long(palette[i].b) - c.b;
        // Green differences weigh most and blue least. The strict comparison below keeps the
        // earliest of equal entries, so black resolves to slot 0 and not to the black padding at
        // the end.
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Low byte first, as the format requires; bits above the lower 16 are dropped.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

int WritePalettedBmp(const Canvas& canvas, int colours, const char* path) {
    // Only two depths exist, so a request for 20 colours gets 8 bits and a 256-entry palette.
    const int bits = colours <= 16 ? 4 : 8;
    const int maxColours = bits == 4 ? 16 : 256;
    std::vector<Colour> pixels(canvas.pixels.size());
    std::unordered_map<uint32_t, uint32_t> counts;
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = {Byte(canvas.pixels[i].r), Byte(canvas.pixels[i].g), Byte(canvas.pixels[i].b)};
        ++counts[Key(pixels[i])];
    }
    std::vector<Colour> palette = {{0, 0, 0}, {255, 255, 255}};
    std::vector<Entry> entries;
    for (const auto& kv : counts) {
        Colour c = {uint8_t(kv.first >> 16), uint8_t(kv.first >> 8), uint8_t(kv.first)};
        // Black and white already hold their slots, so they must not take up another or be
        // averaged into a box.
        if (Key(c) == 0 || Key(c) == 0xFFFFFF) continue;
        entries.push_back({c, kv.second});
    }
    if (static_cast<int>(entries.size()) <= maxColours - 2) {
        for (const Entry& e : entries) palette.push_back(e.colour);
    } else {
        std::vector<Colour> cut = MedianCut(entries, maxColours - 2);
        palette.insert(palette.end(), cut.begin(), cut.end());
    }
    // Pads unused slots, because the header announces maxColours entries and the pixel offset
    // counts on them.
    palette.resize(maxColours, Colour{0, 0, 0});

    std::unordered_map<uint32_t, int> lookup;
    const int width = canvas.width, height = canvas.height;
    // Rows are padded to a multiple of four bytes: 17 pixels take 20 bytes at 8 bits and 12 bytes
    // at 4 bits.
    const uint32_t rowBytes = ((uint32_t(width) * bits + 31) / 32) * 4;
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    const uint32_t offset = 14 + 40 + 4 * uint32_t(maxColours);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(&out, offset + imageBytes);
    Put32(&out, 0);
    Put32(&out, offset);
    Put32(&out, 40);
    Put32(&out, uint32_t(width));
    Put32(&out, uint32_t(height));
    Put16(&out, 1);
    Put16(&out, uint32_t(bits));
    Put32(&out, 0);  // BI_RGB
    Put32(&out, imageBytes);
    Put32(&out, 2835);
    Put32(&out, 2835);
    Put32(&out, uint32_t(maxColours));
    Put32(&out, 0);
    for (const Colour& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            Colour c = pixels[size_t(y) * width + x];
            auto found = lookup.find(Key(c));
            // Remembers the index for each colour, so the palette search runs once per distinct
            // colour and not once per pixel.
            int index = found != lookup.end() ? found->second : (lookup[Key(c)] = Nearest(palette, c));
            if (bits == 8)
                row[x] = uint8_t(index);
            else
                row[x / 2] |= uint8_t(x % 2 ? index : index << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) return 0;
    size_t written = std::fwrite(out.data(), 1, out.size(), file);
    // Closing flushes buffered data and can fail too, so its result counts. It runs even after a
    // short write, and a partial file is left in place.
    int closed = std::fclose(file) == 0;
    return written == out.size() && closed ? 1 : 0;
}
