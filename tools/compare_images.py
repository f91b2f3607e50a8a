#!/usr/bin/python3
"""Makes BMP, TGA and PNG files of many kinds, with ImageMagick and by hand for the headers
it does not write, and compares the pixels the game shows (tools/image_dump) with
ImageMagick's (and, for BMP and TGA, with PIL's).

Run: /usr/bin/python3 tools/compare_images.py BUILD/tools/image_dump [FOLDER] [--per-kind N]
(/usr/bin/python3 for PIL; /usr/bin/convert must be the real ImageMagick). Prints a table
per kind: files, shown as ImageMagick shows them, shown otherwise, refused by the game
though ImageMagick reads them, refused by ImageMagick, shown as PIL shows them, and refused
by both; then the files that differ. A form neither reads (BI_ALPHABITFIELDS) is compared
with their reading of a twin of the same pixels in a form they read.
"""
import os
import random
import struct
import subprocess
import sys

CONVERT = "/usr/bin/convert"
try:
    from PIL import Image  # noqa: E402
except ImportError:  # PIL is a second opinion only
    Image = None


# --- Pictures ------------------------------------------------------------------------------

def picture(rng, w, h, colours, alpha_levels):
    """Blocks of `colours` random colours (a list of (r, g, b, a), rows top-down) and
    that palette; alpha from `alpha_levels`."""
    palette = [(rng.randrange(256), rng.randrange(256), rng.randrange(256), rng.choice(alpha_levels))
               for _ in range(colours)]
    block = rng.choice([1, 2, 3, 5])
    indices = []
    for y in range(h):
        for x in range(w):
            rng2 = random.Random((x // block) * 7919 + (y // block) * 104729 + colours)
            indices.append(rng2.randrange(colours) if rng.random() > 0.1 else rng.randrange(colours))
    return palette, indices


def pam(path, w, h, pixels):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
        f.write(bytes(c for p in pixels for c in p))


# --- BMP by hand ----------------------------------------------------------------------------

def bmp_file(info, palette_bytes, data):
    offset = 14 + len(info) + len(palette_bytes)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + palette_bytes + data


def info_header(size, w, h, bits, compression, data_size, colours_used, masks=(0, 0, 0, 0)):
    if size == 12:
        return struct.pack("<IHHHH", 12, w, h, 1, bits)
    out = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, compression, data_size, 2835, 2835, colours_used, 0)
    if size >= 108:
        out = struct.pack("<I", size) + out[4:] + struct.pack("<IIII", *masks) + b"BGRs" + bytes(36) + bytes(12)
    if size >= 124:
        out += struct.pack("<IIII", 4, 0, 0, 0)
    return out


def pack_row(values, bits):
    out = bytearray()
    if bits == 8:
        out += bytes(values)
    else:
        per = 8 // bits
        for i in range(0, len(values), per):
            byte = 0
            for j in range(per):
                v = values[i + j] if i + j < len(values) else 0
                byte |= v << (8 - bits * (j + 1))
            out.append(byte)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def scale_to(value, mask):
    if mask == 0:
        return 0
    shift = (mask & -mask).bit_length() - 1
    top = mask >> shift
    return ((value * top + 127) // 255) << shift


def same_run(values, at, most):
    """How many values from `at` on are the same, `most` at the most."""
    run = 1
    while at + run < len(values) and run < most and values[at + run] == values[at]:
        run += 1
    return run


def mixed_end(values, at, most):
    """The end of the values from `at` on that are each unlike the next, `most` at the most."""
    end = at
    while end < len(values) and end - at < most and (end + 1 >= len(values) or values[end + 1] != values[end]):
        end += 1
    return end


def rle8(rows, delta):
    out = bytearray()
    for n, row in enumerate(rows):
        x = 0
        while x < len(row):
            run = same_run(row, x, 255)
            if delta and row[x] == 0 and run >= 3 and x + run < len(row):
                out += bytes([0, 2, run, 0])
            elif run >= 2:
                out += bytes([run, row[x]])
            else:
                end = mixed_end(row, x, 255)
                count = end - x
                if count >= 3:
                    out += bytes([0, count]) + bytes(row[x:end]) + (b"\0" if count % 2 else b"")
                    run = count
                else:
                    out += bytes([1, row[x]])
                    run = 1
            x += run
        out += bytes([0, 1] if n == len(rows) - 1 else [0, 0])
    return bytes(out)


def rle4(rows):
    out = bytearray()
    for n, row in enumerate(rows):
        x = 0
        while x < len(row):
            run = same_run(row, x, 255)
            if run >= 2:
                out += bytes([run, row[x] << 4 | row[x]])
            else:
                end = mixed_end(row, x, 16)
                run = end - x
                if run >= 3:
                    packed = pack_row(row[x:end], 4)[:(run + 1) // 2]
                    out += bytes([0, run]) + packed + (b"\0" if len(packed) % 2 else b"")
                elif run == 2:  # a run of two nibbles in turn
                    out += bytes([2, row[x] << 4 | row[x + 1]])
                else:
                    run = 1
                    out += bytes([1, row[x] << 4])
            x += run
        out += bytes([0, 1] if n == len(rows) - 1 else [0, 0])
    return bytes(out)


def bmp_palette(rng, w, h, bits, header, top_down=False, compression=0, fewer=False, delta=False, entries=None):
    """`entries`: how many palette entries are written though the header counts none
    (0: pixels right after the header)."""
    colours = (1 << bits) if not fewer else max(2, (1 << bits) // 2 - 1)
    if entries:
        colours = min(colours, entries)
    palette, indices = picture(rng, w, h, colours, [255])
    rows = [indices[y * w:(y + 1) * w] for y in range(h)]
    stored = rows if top_down else rows[::-1]
    if compression == 1:
        data = rle8(stored, delta)
    elif compression == 2:
        data = rle4(stored)
    else:
        data = b"".join(pack_row(r, bits) for r in stored)
    entry = 3 if header == 12 else 4
    pal = b"".join(bytes([b, g, r] + ([0] if entry == 4 else [])) for r, g, b, _ in palette)
    if entries == 0:
        pal = b""
    info = info_header(header, w, -h if top_down else h, bits, compression, len(data), colours if fewer else 0)
    return bmp_file(info, pal, data)


def bmp_direct(rng, w, h, bits, header, top_down=False, masks=None, alpha_byte=None, compression=None):
    """16 or 32 bits through `masks` (r, g, b, a), or 24 bits; `alpha_byte` the fourth byte
    of a 32-bit BI_RGB pixel (None: the pixel's alpha). Compression 6 (BI_ALPHABITFIELDS),
    which neither ImageMagick nor PIL reads, gives the file and its twin of compression 3
    under a v5 header, the same pixels, for them to read."""
    palette, indices = picture(rng, w, h, 64, [0, 128, 255] if masks and masks[3] else [255])
    rows = [[palette[i] for i in indices[y * w:(y + 1) * w]] for y in range(h)]
    stored = rows if top_down else rows[::-1]
    data = bytearray()
    for row in stored:
        line = bytearray()
        for r, g, b, a in row:
            if bits == 24:
                line += bytes([b, g, r])
            elif masks is None:
                line += bytes([b, g, r, a if alpha_byte is None else alpha_byte])
            else:
                v = scale_to(r, masks[0]) | scale_to(g, masks[1]) | scale_to(b, masks[2]) | scale_to(a, masks[3])
                line += struct.pack("<H" if bits == 16 else "<I", v)
        while len(line) % 4:
            line.append(0)
        data += line
    if compression is None:
        compression = 3 if masks is not None else 0
    extra = b""
    if masks is not None and header == 40:
        extra = struct.pack("<IIII" if compression == 6 else "<III", *masks[:4 if compression == 6 else 3])
    info = info_header(header, w, -h if top_down else h, bits, compression, len(data), 0,
                       masks if masks is not None else (0, 0, 0, 0))
    if compression == 6:
        twin = info_header(124, w, -h if top_down else h, bits, 3, len(data), 0, masks)
        return bmp_file(info, extra, bytes(data)), bmp_file(twin, b"", bytes(data))
    return bmp_file(info, extra, bytes(data))


# --- TGA by hand ----------------------------------------------------------------------------

def tga_pixel(p, bits, alpha_bit, grey=False):
    r, g, b, a = p
    if bits == 8:
        return bytes([r])
    if grey:  # 16 bits: the grey, then the alpha
        return bytes([r, a])
    if bits in (15, 16):
        v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3) | (0x8000 if (a >= 128 if alpha_bit else rng_bit(p)) else 0)
        return struct.pack("<H", v)
    if bits == 24:
        return bytes([b, g, r])
    return bytes([b, g, r, a])


def rng_bit(p):
    # The top bit of a pixel without alpha: set for some, as writers leave it either way.
    return (p[0] ^ p[1]) & 1


def tga_runs(values, size):
    out = bytearray()
    i = 0
    while i < len(values):
        run = same_run(values, i, 128)
        if run >= 2:
            out += bytes([0x80 | (run - 1)]) + values[i]
            i += run
            continue
        end = mixed_end(values, i, 128)
        out += bytes([end - i - 1]) + b"".join(values[i:end])
        i = end
    return bytes(out)


def tga(rng, w, h, kind, bits, origin=0, runs=False, map_bits=24, first=0, alpha=False, grey=False, footer=False,
        attribute=None):
    """kind 1 colour-mapped, 2 true colour, 3 grey (16 bits: with alpha); origin bit 4
    right-to-left, bit 5 top-down; `attribute` the alpha bits the header names, when not
    those the form has."""
    levels = [0, 128, 255] if alpha else [255]
    if (bits in (15, 16) or map_bits in (15, 16)) and kind != 3:
        levels = [0, 255] if alpha else [255]
    colours = 200 if kind == 1 else 64
    palette, indices = picture(rng, w, h, colours, levels)
    if kind == 3 or grey:
        palette = [(p[0], p[0], p[0], p[3]) for p in palette]
    order = []
    for y in range(h):
        ys = y if origin & 0x20 else h - 1 - y
        for x in range(w):
            xs = w - 1 - x if origin & 0x10 else x
            order.append(indices[ys * w + xs])
    named = 0
    if (bits == 16 and alpha) or (kind == 1 and map_bits == 16 and alpha):
        named = 1
    if bits == 32 or (kind == 1 and map_bits == 32) or (kind == 3 and bits == 16):
        named = 8
    if attribute is not None:
        named = attribute
    cmap = b""
    if kind == 1:
        values = [bytes([i + first]) for i in order]
        cmap = b"".join(tga_pixel(p, map_bits, alpha) for p in palette)
    else:
        values = [tga_pixel(palette[i], bits, alpha, kind == 3 and bits == 16) for i in order]
    data = tga_runs(values, len(values[0])) if runs else b"".join(values)
    head = struct.pack("<BBBHHBHHHHBB", 0, 1 if kind == 1 else 0, kind + (8 if runs else 0),
                       first if kind == 1 else 0, len(palette) if kind == 1 else 0,
                       map_bits if kind == 1 else 0, 0, 0, w, h, bits, named | origin)
    tail = (bytes(8) + b"TRUEVISION-XFILE.\0") if footer else b""
    return head + cmap + data + tail


# --- The cases ------------------------------------------------------------------------------

def im(src_args, out_spec):
    return lambda path, src: subprocess.run([CONVERT, src] + src_args + [out_spec + path], check=True)


def cases(per_kind, folder):
    """(kind, file name, bytes or an ImageMagick recipe, source picture spec)."""
    rng = random.Random(65)
    made = []

    def add(kind, ext, maker):
        for i in range(per_kind):
            w, h = rng.randrange(1, 70), rng.randrange(1, 50)
            made.append((kind, "%s_%02d.%s" % (kind.replace(" ", "_").replace("/", "_"), i, ext), maker, w, h))

    # ImageMagick's own writers; the source picture has the colours named.
    for writer in ("bmp3", "bmp", "bmp2"):
        for colours in (2, 16, 256):
            add("IM %s %d colours" % (writer, colours), "bmp",
                ("im", colours, False, ["-type", "Palette"], writer + ":"))
        add("IM %s 24-bit" % writer, "bmp", ("im", 0, False, ["-type", "TrueColor"], writer + ":"))
    add("IM bmp 32-bit alpha", "bmp", ("im", 0, True, ["-type", "TrueColorAlpha"], "bmp:"))
    add("IM bmp3 32-bit alpha", "bmp", ("im", 0, True, ["-type", "TrueColorAlpha"], "bmp3:"))
    for subtype in ("RGB565", "RGB555", "ARGB4444", "ARGB1555"):
        add("IM bmp %s" % subtype, "bmp", ("im", 0, subtype.startswith("A"),
                                          ["-define", "bmp:subtype=" + subtype], "bmp:"))
    add("IM bmp3 RLE8", "bmp", ("im", 200, False, ["-type", "Palette", "-compress", "RLE"], "bmp3:"))
    for runs in (False, True):
        extra = ["-compress", "RLE"] if runs else ["-compress", "None"]
        name = " RLE" if runs else ""
        add("IM tga 24-bit" + name, "tga", ("im", 0, False, ["-type", "TrueColor"] + extra, "tga:"))
        add("IM tga 32-bit" + name, "tga", ("im", 0, True, ["-type", "TrueColorAlpha"] + extra, "tga:"))
        add("IM tga colour map" + name, "tga", ("im", 200, False, ["-type", "Palette"] + extra, "tga:"))
        add("IM tga grey" + name, "tga", ("im", 0, False, ["-type", "Grayscale"] + extra, "tga:"))
    add("IM png", "png", ("im", 0, True, [], "png:"))

    # By hand: the headers and forms ImageMagick does not write.
    for bits in (1, 4, 8):
        add("OS/2 %d-bit" % bits, "bmp", lambda w, h, b=bits: bmp_palette(rng, w, h, b, 12))
        for header in (40, 124):
            add("top-down %d-bit h%d" % (bits, header), "bmp",
                lambda w, h, b=bits, hd=header: bmp_palette(rng, w, h, b, hd, top_down=True))
        add("%d-bit few colours" % bits, "bmp", lambda w, h, b=bits: bmp_palette(rng, w, h, b, 40, fewer=True))
    add("OS/2 24-bit", "bmp", lambda w, h: bmp_direct(rng, w, h, 24, 12))
    add("top-down 24-bit", "bmp", lambda w, h: bmp_direct(rng, w, h, 24, 40, top_down=True))
    add("top-down 16-bit 565", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 16, 40, True, (0xF800, 0x7E0, 0x1F, 0)))
    add("top-down 32-bit v5 alpha", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 32, 124, True, (0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
    add("16-bit 555 bit fields", "bmp", lambda w, h: bmp_direct(rng, w, h, 16, 40, False, (0x7C00, 0x3E0, 0x1F, 0)))
    add("16-bit v4 1555 alpha", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 16, 108, False, (0x7C00, 0x3E0, 0x1F, 0x8000)))
    add("32-bit bit fields BGR order", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 32, 40, False, (0xFF, 0xFF00, 0xFF0000, 0)))
    add("32-bit v4 alpha", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 32, 108, False, (0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
    add("32-bit v5 10-bit fields", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 32, 124, False, (0x3FF00000, 0xFFC00, 0x3FF, 0)))
    for byte in (0, 255, 77):
        add("32-bit BI_RGB fourth byte %d" % byte, "bmp",
            lambda w, h, v=byte: bmp_direct(rng, w, h, 32, 40, alpha_byte=v))
    for top_down in (False, True):
        way = " top-down" if top_down else ""
        add("RLE8" + way, "bmp", lambda w, h, t=top_down: bmp_palette(rng, w, h, 8, 40, t, 1, fewer=True))
        add("RLE8 moves" + way, "bmp", lambda w, h, t=top_down: bmp_palette(rng, w, h, 8, 40, t, 1, delta=True))
        add("RLE4" + way, "bmp", lambda w, h, t=top_down: bmp_palette(rng, w, h, 4, 40, t, 2))

    for runs in (False, True):
        name = " RLE" if runs else ""
        add("TGA 16-bit alpha" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 2, 16, 0, r, alpha=True))
        add("TGA 16-bit no alpha" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 2, 16, 0, r))
        add("TGA 15-bit" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 2, 15, 0, r))
        add("TGA map 16-bit alpha" + name, "tga",
            lambda w, h, r=runs: tga(rng, w, h, 1, 8, 0, r, map_bits=16, alpha=True))
        add("TGA map 32-bit" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 1, 8, 0, r, map_bits=32, alpha=True))
        add("TGA map first 10" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 1, 8, 0, r, first=10))
        add("TGA map first 55 16-bit" + name, "tga",
            lambda w, h, r=runs: tga(rng, w, h, 1, 8, 0, r, map_bits=16, first=55, alpha=True))
        for origin, where in ((0x00, "bottom-left"), (0x10, "bottom-right"), (0x20, "top-left"),
                              (0x30, "top-right")):
            add("TGA 24-bit %s%s" % (where, name), "tga",
                lambda w, h, r=runs, o=origin: tga(rng, w, h, 2, 24, o, r, footer=True))
        add("TGA 32-bit top-right" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 2, 32, 0x30, r, alpha=True))
        add("TGA grey top-right" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 3, 8, 0x30, r))

    # Added later, after the kinds above so that theirs stay the files they were.
    for runs in (False, True):
        name = " RLE" if runs else ""
        add("TGA grey alpha" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 3, 16, 0, r, alpha=True))
        add("TGA grey alpha top-left" + name, "tga", lambda w, h, r=runs: tga(rng, w, h, 3, 16, 0x20, r, alpha=True))
        add("TGA grey alpha, no alpha bits named" + name, "tga",
            lambda w, h, r=runs: tga(rng, w, h, 3, 16, 0x20, r, alpha=True, attribute=0))
    # BI_ALPHABITFIELDS: the masks of red, green, blue and alpha follow the 40-byte header.
    for name, bits, masks in (("A8R8G8B8", 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
                              ("B8G8R8A8", 32, (0xFF00, 0xFF0000, 0xFF000000, 0xFF)),
                              ("A2R10G10B10", 32, (0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000)),
                              ("X8R8G8B8", 32, (0xFF0000, 0xFF00, 0xFF, 0)),
                              ("A4R4G4B4", 16, (0xF00, 0xF0, 0xF, 0xF000)),
                              ("A1R5G5B5", 16, (0x7C00, 0x3E0, 0x1F, 0x8000))):
        add("BI_ALPHABITFIELDS %s" % name, "bmp",
            lambda w, h, b=bits, m=masks: bmp_direct(rng, w, h, b, 40, False, m, compression=6))
    add("BI_ALPHABITFIELDS A8R8G8B8 top-down", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 32, 40, True, (0xFF0000, 0xFF00, 0xFF, 0xFF000000), compression=6))
    add("BI_ALPHABITFIELDS v5 A8R8G8B8", "bmp",
        lambda w, h: bmp_direct(rng, w, h, 32, 124, False, (0xFF0000, 0xFF00, 0xFF, 0xFF000000), compression=6))
    # Masks wider than 24 bits; those of one width over another give grey.
    for name, header, masks in (("28-bit red", 40, (0xFFFFFFF0, 0, 0, 0)),
                                ("32-bit red", 124, (0xFFFFFFFF, 0, 0, 0)),
                                ("28-bit grey", 40, (0xFFFFFFF0, 0xFFFFFFF0, 0xFFFFFFF0, 0)),
                                ("32-bit grey", 124, (0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)),
                                ("28-bit red, 4-bit green", 124, (0xFFFFFFF0, 0xF, 0, 0))):
        add("wide masks %s" % name, "bmp", lambda w, h, hd=header, m=masks: bmp_direct(rng, w, h, 32, hd, False, m))
    # Indexed with no palette stored (the pixels right after the header), or a short one.
    for bits in (1, 4, 8):
        add("no palette OS/2 %d-bit" % bits, "bmp", lambda w, h, b=bits: bmp_palette(rng, w, h, b, 12, entries=0))
        add("no palette %d-bit" % bits, "bmp", lambda w, h, b=bits: bmp_palette(rng, w, h, b, 40, entries=0))
    add("no palette v5 8-bit", "bmp", lambda w, h: bmp_palette(rng, w, h, 8, 124, entries=0))
    add("no palette RLE8", "bmp", lambda w, h: bmp_palette(rng, w, h, 8, 40, compression=1, entries=0))
    add("no palette RLE4", "bmp", lambda w, h: bmp_palette(rng, w, h, 4, 40, compression=2, entries=0))
    add("8-bit palette of 20 uncounted", "bmp", lambda w, h: bmp_palette(rng, w, h, 8, 40, entries=20))
    return made


def make(case, folder, rng):
    kind, name, maker, w, h = case
    path = os.path.join(folder, name)
    if isinstance(maker, tuple):
        _, colours, alpha, args, spec = maker
        palette, indices = picture(rng, w, h, colours or 64, [0, 128, 255] if alpha else [255])
        if not colours:  # true colour: a gradient over the blocks
            pixels = [((palette[i][0] + x * 3) % 256, (palette[i][1] + y * 5) % 256, palette[i][2], palette[i][3])
                      for n, i in enumerate(indices) for x, y in [(n % w, n // w)]]
        else:
            pixels = [palette[i] for i in indices]
        src = path + ".pam"
        pam(src, w, h, pixels)
        subprocess.run([CONVERT, src] + args + [spec + path], check=True)
        os.remove(src)
    else:
        made = maker(w, h)
        if isinstance(made, tuple):  # the file, and a twin for the other readers
            made, twin = made
            with open(twin_of(path), "wb") as f:
                f.write(twin)
        with open(path, "wb") as f:
            f.write(made)
    return path


def twin_of(path):
    return path + ".twin." + path.rsplit(".", 1)[-1]


def magick_rgba(path):
    size = subprocess.run(["/usr/bin/identify", "-format", "%w %h\n", path], capture_output=True, text=True)
    if size.returncode != 0 or not size.stdout.strip():
        return None
    w, h = map(int, size.stdout.split()[:2])
    out = subprocess.run([CONVERT, path + "[0]", "-auto-orient", "-depth", "8", "rgba:-"], capture_output=True)
    if out.returncode != 0 or len(out.stdout) != w * h * 4:
        return None
    return w, h, out.stdout


def pil_rgba(path):
    if Image is None:
        return None
    try:
        with Image.open(path) as image:
            image = image.convert("RGBA")
            return image.width, image.height, image.tobytes()
    except Exception:  # a file PIL refuses
        return None


def ours(path):
    """What image_dump made of the file: (width, height, RGBA bytes), the reason it was
    refused, or None when it wrote neither (it ended before this file)."""
    if os.path.exists(path + ".refused"):
        with open(path + ".refused") as f:
            return f.read().strip()
    if not os.path.exists(path + ".rgba"):
        return None
    with open(path + ".rgba", "rb") as f:
        data = f.read()
    w, h = struct.unpack("<II", data[:8])
    return w, h, data[8:]


def worst(a, b):
    if a[0] != b[0] or a[1] != b[1]:
        return 999
    return max((abs(x - y) for x, y in zip(a[2], b[2])), default=0)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    per_kind = 10
    if "--per-kind" in sys.argv:
        per_kind = int(sys.argv[sys.argv.index("--per-kind") + 1])
        args = [a for a in args if a != str(per_kind)]
    if not args:
        print(__doc__)
        return 2
    dump = args[0]
    folder = args[1] if len(args) > 1 else "/tmp/compare_images"
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    rng = random.Random(9)
    made = cases(per_kind, folder)
    paths = [make(c, folder, rng) for c in made]
    subprocess.run([dump] + paths, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    table, notes = {}, []
    for case, path in zip(made, paths):
        kind = case[0]
        row = table.setdefault(kind, [0, 0, 0, 0, 0, 0, 0])
        row[0] += 1
        # A form the other readers do not read is compared with their reading of its twin.
        theirs_path = twin_of(path) if os.path.exists(twin_of(path)) else path
        theirs, game = magick_rgba(theirs_path), ours(path)
        pil = pil_rgba(theirs_path) if not path.endswith(".png") else None
        if theirs is None:
            row[4] += 1
            if isinstance(game, str):
                row[6] += 1
            notes.append("%s: ImageMagick refuses; the game %s" % (
                os.path.basename(path), "refuses: " + game if isinstance(game, str) else "reads it"))
        elif isinstance(game, str):
            row[3] += 1
            notes.append("%s: refused: %s" % (os.path.basename(path), game))
        elif worst(theirs, game) <= 1:
            row[1] += 1
        else:
            row[2] += 1
            notes.append("%s: differs by up to %d%s" % (os.path.basename(path), worst(theirs, game),
                                                         " (PIL agrees with the game)" if pil and not isinstance(game, str) and worst(pil, game) <= 1 else ""))
        if pil is not None and not isinstance(game, str) and worst(pil, game) <= 1:
            row[5] += 1
    print("| kind | files | as ImageMagick | otherwise | refused | ImageMagick refuses | as PIL | both refuse |")
    print("|---|---|---|---|---|---|---|---|")
    totals = [0] * 7
    for kind, row in table.items():
        print("| %s | %s |" % (kind, " | ".join(str(v) for v in row)))
        totals = [a + b for a, b in zip(totals, row)]
    print("| all | %s |" % " | ".join(str(v) for v in totals))
    print()
    for note in notes:
        print(note)
    return 0


if __name__ == "__main__":
    sys.exit(main())
