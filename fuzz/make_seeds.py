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
