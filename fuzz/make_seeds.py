#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (small, generated)."""
import os, struct

SIGNATURE = b"Quarn Audio Nimbo-V1 Bank"
here = os.path.dirname(os.path.abspath(__file__))

def scramble(run):
    out = bytearray(run)
    m, l = len(run), len(SIGNATURE)
    for i in range(m):
        k = SIGNATURE[l - 1 - ((m - 1 - i) % l)]
        out[i] = ((run[i] ^ k) + i + 1) & 0xFF
    return bytes(out)

def record(name, fill):
    params = struct.pack("<69f", *[fill * (k + 1) for k in range(69)])
    return name.ljust(24, b"\0") + b"\0" * 4 + struct.pack("<i", 0) + params + params

def plain_image(count, name=b"seed bank", records=None, size=584):
    header = SIGNATURE.ljust(64, b"\0") + name.ljust(64, b"\0") + b"author".ljust(64, b"\0")
    header += b"company".ljust(64, b"\0") + struct.pack("<iii", 0, count, size)
    body = b"".join(records if records is not None else [record(b"p%d" % i, 0.01 * i) for i in range(count)])
    return header + body

def scrambled(image):
    return image[:64] + scramble(image[64:268]) + scramble(image[268:])

def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)

# Bank images: "\x01" + plain (the harness scrambles), "\x00" + a file as stored.
write("bank_image_fuzz", "plain-two", b"\x01" + plain_image(2))
write("bank_image_fuzz", "plain-empty", b"\x01" + plain_image(0))
write("bank_image_fuzz", "file-three", b"\x00" + scrambled(plain_image(3)))
write("bank_image_fuzz", "plain-truncated", b"\x01" + plain_image(2)[:-100])
write("bank_image_fuzz", "plain-negative", b"\x01" + plain_image(-1, records=[]))
write("bank_image_fuzz", "plain-recordsize", b"\x01" + plain_image(1, size=583))

# Clipboard blocks.
block = SIGNATURE.ljust(64, b"\0") + record(b"pasted", 0.5) + b"\0"
write("clipboard_block_fuzz", "good", block)
write("clipboard_block_fuzz", "short", block[:-1])
write("clipboard_block_fuzz", "foreign", b"Other Program" + block[13:])
write("clipboard_block_fuzz", "long", block + b"\x7f" * 100)

# Block process: flags, a factory preset with changed fields (field + 138:
# both channels), block sizes, input samples (see block_process_fuzz.cpp).
def block_input(flags, changes, sizes, samples, base=1, raw=b""):
    out = bytes([flags, base]) + raw
    if base:
        out += bytes([len(changes)]) + b"".join(struct.pack("<Bf", f, v) for f, v in changes)
    out += bytes([len(sizes) - 1]) + bytes(sizes)
    return out + struct.pack("<%df" % len(samples), *samples)

BOTH = 138
DECAY_FEEDBACK, REF1_FEEDBACK = 34, 13
NAN, INF = float("nan"), float("inf")
phrase = [1.0, 0.0, 0.0, 0.3, -0.2, 0.5, -0.7, 0.1, 0.0, 0.25, -0.5, 0.9]
blocks = [64, 47, 0, 20]  # 65, 48, 1 and 21 frames
# The records of a damaged project: R1 PLATE 1 with one field changed on both channels.
for name, field, value in [("decay-feedback-1.5", DECAY_FEEDBACK, 1.5), ("decay-feedback-nan", DECAY_FEEDBACK, NAN),
                           ("decay-feedback-inf", DECAY_FEEDBACK, INF), ("ref1-feedback-nan", REF1_FEEDBACK, NAN),
                           ("decay-feedback-1e30", DECAY_FEEDBACK, 1e30), ("ref1-feedback-minus3", REF1_FEEDBACK, -3.0)]:
    write("block_process_fuzz", name, block_input(0, [(BOTH + field, value)], blocks, phrase))
write("block_process_fuzz", "plate-accumulate-mono", block_input(3, [], [200, 47, 0, 150, 191, 207], phrase))
write("block_process_fuzz", "huge-input-22050", block_input(4, [], blocks, [3e38, -3.4e38, 1e37, 0.5, NAN, INF, -INF, 0.0]))
write("block_process_fuzz", "raw-record", block_input(1, [], [99, 47, 0], phrase, base=0, raw=record(b"raw", 0.01)))
write("block_process_fuzz", "levels-and-damping", block_input(0, [(BOTH + 48, 1e10), (BOTH + 49, -1e30), (BOTH + 50, 1e30),
                                                                    (BOTH + 44, 1e30), (BOTH + 40, 1.5), (BOTH + 2, -1.5)],
                                                              blocks, phrase))
