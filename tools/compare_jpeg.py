#!/usr/bin/env python3
"""Makes JPEGs of every kind ordinary tools write (and damaged ones) and compares the
pixels the game's reader shows with ImageMagick's, kind by kind.

  python3 tools/compare_jpeg.py IMAGE_DUMP [IMAGE_DUMP_2 ...] [--work DIR] [--keep]

IMAGE_DUMP is tools/image_dump of a build; with two or more, one table per build (to
compare before and after a change). Needs /usr/bin/convert (ImageMagick), cjpeg and
jpegtran (libjpeg-turbo-progs) and cc with libjpeg's headers for the CMYK and YCCK writer.
A file is "same" when every channel of every pixel is within 2 of ImageMagick's (CMYK
rounds differently by 1); "both refuse" counts as agreement.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from compare_images import ours as dumped

CONVERT = "/usr/bin/convert"

# CMYK or YCCK at any sampling, from a PPM: inks of our own, stored inverted as Adobe's.
INK_WRITER = r"""
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <jpeglib.h>
int main(int argc, char** argv) {
  if (argc < 5) return 2;
  FILE* in = fopen(argv[1], "rb");
  int w, h, max;
  if (!in || fscanf(in, "P6 %d %d %d", &w, &h, &max) != 3) return 2;
  fgetc(in);
  unsigned char* rgb = malloc((size_t)w * h * 3);
  if (fread(rgb, 3, (size_t)w * h, in) != (size_t)w * h) return 2;
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  FILE* out = fopen(argv[2], "wb");
  jpeg_stdio_dest(&c, out);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, strcmp(argv[3], "ycck") == 0 ? JCS_YCCK : JCS_CMYK);
  int f[8], n = sscanf(argv[4], "%dx%d,%dx%d,%dx%d,%dx%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7]);
  for (int i = 0; i < 4; ++i) {
    c.comp_info[i].h_samp_factor = 2 * i + 1 < n ? f[2 * i] : 1;
    c.comp_info[i].v_samp_factor = 2 * i + 1 < n ? f[2 * i + 1] : 1;
  }
  if (argc > 5 && strchr(argv[5], 'p')) jpeg_simple_progression(&c);
  if (argc > 5 && strchr(argv[5], 'a')) c.arith_code = TRUE;
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  unsigned char* row = malloc((size_t)w * 4);
  while (c.next_scanline < (unsigned)h) {
    const unsigned char* p = rgb + (size_t)c.next_scanline * w * 3;
    for (int x = 0; x < w; ++x) {
      int r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      int k = r > g ? (r > b ? r : b) : (g > b ? g : b);
      /* inverted inks: 255 is none */
      row[4 * x + 0] = (unsigned char)(k ? r * 255 / k : 0);
      row[4 * x + 1] = (unsigned char)(k ? g * 255 / k : 0);
      row[4 * x + 2] = (unsigned char)(k ? b * 255 / k : 0);
      row[4 * x + 3] = (unsigned char)k;
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  fclose(out);
  return 0;
}
"""


def run(args, **kw):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def read_pnm(path):
    """(width, height, rgb bytes) of a P5 or P6 file."""
    with open(path, "rb") as f:
        data = f.read()
    parts, pos = [], 2
    while len(parts) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        parts.append(int(data[start:pos]))
    pos += 1
    w, h, _ = parts
    pixels = data[pos:]
    if data[:2] == b"P5":
        return w, h, bytes(b for v in pixels[:w * h] for b in (v, v, v))
    return w, h, pixels[:w * h * 3]


def magick(path, out):
    """ImageMagick's pixels, or None when it refuses: it reports an error (convert still
    writes what it has then, which is no picture it shows)."""
    if os.path.exists(out):
        os.remove(out)
    proc = run([CONVERT, path, "-colorspace", "sRGB", "-depth", "8", "ppm:" + out], timeout=600)
    if b"@ error/" in proc.stderr or not os.path.exists(out) or os.path.getsize(out) == 0:
        return None
    return read_pnm(out)


def ours(tool, paths):
    """Our reader's result per file: (width, height, rgb) or the refusal text, and ms."""
    proc = subprocess.run([tool, "-t"] + paths, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    ms = {}
    for line in proc.stdout.decode(errors="replace").splitlines():
        path, _, took = line.rpartition(": ")
        ms[path] = float(took.split()[0])
    results = []
    for path in paths:
        result = dumped(path)
        if result is None:
            result = "the reader ended: " + proc.stderr.decode(errors="replace")[-200:]
        elif not isinstance(result, str):
            w, h, rgba = result
            rgb = bytearray(w * h * 3)
            for c in range(3):
                rgb[c::3] = rgba[c::4]
            result = w, h, bytes(rgb)
        for made in (path + ".rgba", path + ".refused"):
            if os.path.exists(made):
                os.remove(made)
        results.append((result, ms.get(path, 0.0)))
    return results


def make_files(work):
    rng = random.Random(65)
    files = []  # (kind, path)

    def add(kind, path):
        files.append((kind, path))

    src = {}
    for name, size, pattern in (("photo", "97x71", "plasma:fractal"), ("wide", "130x90", "plasma:fractal"),
                                ("small", "33x17", "gradient:red-blue")):
        path = os.path.join(work, name + ".ppm")
        subprocess.run([CONVERT, "-seed", "7", "-size", size, pattern, "-depth", "8", path], check=True)
        src[name] = path
    flat = os.path.join(work, "flat.ppm")
    subprocess.run([CONVERT, "-size", "2048x2048", "xc:#6080a0", "-fill", "#ff0000", "-draw", "rectangle 10,10 40,30",
                    "-depth", "8", flat], check=True)

    def cjpeg(out, source, *args):
        with open(out, "wb") as f:
            subprocess.run(["cjpeg", "-quality", "90", *args, source], stdout=f, check=True)

    # Colour samplings: the luma's factors with chroma 1x1, and chroma not 1x1; libjpeg
    # takes at most 10 blocks a unit.
    samplings = ["%dx%d" % (h, v) for h in range(1, 5) for v in range(1, 5) if h * v + 2 <= 10]
    samplings += ["2x2,2x1,2x1", "2x2,1x2,1x2", "2x2,2x2,1x1", "1x1,2x2,2x2", "4x1,2x1,1x1", "2x1,1x1,2x1",
                  "3x2,1x2,1x1", "1x2,1x1,1x2"]
    for s in samplings:
        for name in ("photo", "small"):
            out = os.path.join(work, "samp_%s_%s.jpg" % (s.replace(",", "_"), name))
            cjpeg(out, src[name], "-sample", s)
            add("colour sampling", out)
            prog = out.replace(".jpg", "_prog.jpg")
            cjpeg(prog, src[name], "-sample", s, "-progressive")
            add("progressive", prog)
            arith = out.replace(".jpg", "_arith.jpg")
            cjpeg(arith, src[name], "-sample", s, "-arithmetic")
            add("arithmetic", arith)
    for name in ("photo", "wide"):
        out = os.path.join(work, "grey_%s.jpg" % name)
        cjpeg(out, src[name], "-grayscale")
        add("grey", out)
        cjpeg(out.replace(".jpg", "_prog_arith.jpg"), src[name], "-grayscale", "-progressive", "-arithmetic")
        add("arithmetic", out.replace(".jpg", "_prog_arith.jpg"))
        cjpeg(out.replace(".jpg", "_rgb.jpg"), src[name], "-rgb")
        add("colour sampling", out.replace(".jpg", "_rgb.jpg"))
    # Mostly flat pictures, arithmetic-coded: a few hundred bytes for 2048 x 2048.
    for s in ("1x1", "2x2", "4x1"):
        out = os.path.join(work, "flat_%s_arith.jpg" % s)
        cjpeg(out, flat, "-sample", s, "-arithmetic")
        add("arithmetic flat", out)
        cjpeg(out.replace(".jpg", "_prog.jpg"), flat, "-sample", s, "-arithmetic", "-progressive")
        add("arithmetic flat", out.replace(".jpg", "_prog.jpg"))
    # ImageMagick's own colour and CMYK files.
    for s in ("1x1", "2x1", "1x2", "2x2", "4x1", "4x2", "1x4", "2x4", "3x1", "4x4"):
        for name in ("photo", "wide"):
            for interlace in ("None", "JPEG"):
                out = os.path.join(work, "im_%s_%s_%s.jpg" % (s, name, interlace))
                if run([CONVERT, src[name], "-sampling-factor", s, "-interlace", interlace, out]).returncode == 0:
                    add("colour ImageMagick", out)
                cmyk = out.replace("im_", "imcmyk_")
                if run([CONVERT, src[name], "-colorspace", "CMYK", "-sampling-factor", s, "-interlace", interlace,
                        cmyk]).returncode == 0:
                    add("CMYK ImageMagick", cmyk)
    writer = os.path.join(work, "ink_writer")
    with open(writer + ".c", "w") as f:
        f.write(INK_WRITER)
    subprocess.run(["cc", "-O1", "-o", writer, writer + ".c", "-ljpeg"], check=True)
    for space in ("cmyk", "ycck"):
        for s in ("1x1", "2x2", "2x1", "1x2", "2x2,1x1,1x1,2x2", "1x1,2x2,2x2,1x1", "4x1", "3x2", "3x1"):
            for mode in ("", "p", "a", "pa"):
                for name in ("photo", "small"):
                    out = os.path.join(work, "ink_%s_%s_%s%s.jpg" % (space, s.replace(",", "_"), name, mode))
                    subprocess.run([writer, src[name], out, space, s, mode or "-"], check=True)
                    add(space.upper() + (" arithmetic" if "a" in mode else ""), out)
    # Cut and damaged copies of a few of the above.
    bases = [p for k, p in files if k in ("colour sampling", "CMYK ImageMagick", "progressive")][::9]
    for base in bases:
        data = open(base, "rb").read()
        stem = os.path.basename(base)[:-4]
        if data.endswith(b"\xff\xd9"):
            out = os.path.join(work, "noend_%s.jpg" % stem)
            open(out, "wb").write(data[:-2])
            add("no end marker", out)
        sos = data.find(b"\xff\xda")
        for cut in sorted(set([rng.randrange(4, sos), rng.randrange(4, sos)])):
            out = os.path.join(work, "cuthead_%s_%d.jpg" % (stem, cut))
            open(out, "wb").write(data[:cut])
            add("cut in its tables", out)
        for share in (0.3, 0.6, 0.9):
            cut = sos + int((len(data) - sos) * share)
            out = os.path.join(work, "cut_%s_%d.jpg" % (stem, cut))
            open(out, "wb").write(data[:cut])
            add("cut in its data", out)
        for i in range(6):
            damaged = bytearray(data)
            for _ in range(rng.randrange(1, 4)):
                at = rng.randrange(sos + 12, len(data) - 2)
                damaged[at] = rng.randrange(256)
            out = os.path.join(work, "damaged_%s_%d.jpg" % (stem, i))
            open(out, "wb").write(bytes(damaged))
            add("damaged data", out)
        for i in range(3):
            damaged = bytearray(data)
            at = rng.randrange(2, sos)
            damaged[at] = rng.randrange(256)
            out = os.path.join(work, "damhead_%s_%d.jpg" % (stem, i))
            open(out, "wb").write(bytes(damaged))
            add("damaged header", out)
    # Many scans: the last scan of a progressive file repeated.
    for count, source in ((20, "photo"), (400, "photo"), (600, "photo"), (3000, "wide")):
        base = os.path.join(work, "scans_base_%s.jpg" % source)
        cjpeg(base, src[source], "-grayscale", "-progressive")
        data = open(base, "rb").read()
        last = data.rfind(b"\xff\xda")
        scan = data[last:-2]
        out = os.path.join(work, "scans_%d.jpg" % count)
        open(out, "wb").write(data[:-2] + scan * count + b"\xff\xd9")
        add("many scans", out)
    return files


def compare(tool, files):
    results = ours(tool, [path for _, path in files])
    table = {}
    refusals = {}
    for (kind, path), (result, ms) in zip(files, results):
        theirs = MAGICK[path]
        row = table.setdefault(kind, {"files": 0, "same": 0, "both refuse": 0, "we refuse": 0, "we show, IM refuses": 0,
                                      "differ": 0, "max ms": 0.0})
        row["files"] += 1
        row["max ms"] = max(row["max ms"], ms)
        if isinstance(result, str):
            key = "both refuse" if theirs is None else "we refuse"
            row[key] += 1
            refusals.setdefault((kind, result.split(" (")[0]), []).append(os.path.basename(path))
        elif theirs is None:
            row["we show, IM refuses"] += 1
        else:
            w, h, rgb = result
            tw, th, trgb = theirs
            worst = 255 if (w, h) != (tw, th) else max((abs(a - b) for a, b in zip(rgb, trgb)), default=0)
            row["same" if worst <= 2 else "differ"] += 1
            if worst > 2:
                refusals.setdefault((kind, "differs (%d)" % worst), []).append(os.path.basename(path))
    return table, refusals


def main():
    args = sys.argv[1:]
    keep = "--keep" in args
    args = [a for a in args if a != "--keep"]
    work = None
    if "--work" in args:
        at = args.index("--work")
        work = args[at + 1]
        del args[at:at + 2]
        os.makedirs(work, exist_ok=True)
    else:
        work = tempfile.mkdtemp(prefix="compare_jpeg_")
    tools = args
    if not tools:
        print(__doc__)
        return 2
    files = make_files(work)
    global MAGICK
    MAGICK = {}
    magick_ms = {}
    for kind, path in files:
        start = time.monotonic()
        MAGICK[path] = magick(path, os.path.join(work, "magick.ppm"))
        magick_ms[kind] = max(magick_ms.get(kind, 0.0), 1000 * (time.monotonic() - start))
    for tool in tools:
        table, notes = compare(tool, files)
        print("## %s" % tool)
        cols = ["files", "same", "both refuse", "we refuse", "we show, IM refuses", "differ", "max ms"]
        print("| kind | " + " | ".join(cols) + " | IM max ms |")
        print("|---" * (len(cols) + 2) + "|")
        for kind, row in table.items():
            print("| %s | %s | %.0f |" % (kind, " | ".join(
                ("%.0f" % row[c]) if c == "max ms" else str(row[c]) for c in cols), magick_ms[kind]))
        print()
        for (kind, why), names in sorted(notes.items()):
            print("  %s: %s: %d (%s)" % (kind, why, len(names), ", ".join(names[:3])))
        print()
    if not keep and "--work" not in sys.argv:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
