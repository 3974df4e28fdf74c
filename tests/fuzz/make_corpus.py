#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/.

Every seed is a tiny valid input that the program reads completely; together
they reach the branches of each reader (palettes and bit depths, run-length
streams, interlacing, several images, progressive and arithmetic JPEG, EXIF
orientation, every value kind of a layout). JPEG seeds are made with cjpeg
(package libjpeg-turbo-progs), HEIF, AVIF, WebP and TIFF seeds by their own
encoders from a small PNG (heif-enc, avifenc, cwebp, convert); everything
else is written here byte by byte.
Run it from anywhere; it replaces the corpus folders.
"""
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
LAYOUTS = os.path.join(HERE, "..", "..", "resources", "layouts")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- BMP -------------------------------------------------------------------

def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def info_header(width, height, bits, compression=0, colors_used=0, size=40, image_size=0):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, image_size,
                         2835, 2835, colors_used, 0)
    return header + bytes(size - 40)


def bmp_file(dib, pixels):
    offset = 14 + len(dib)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + dib + pixels


def palette(count):
    return b"".join(struct.pack("<BBBB", (i * 53) % 256, (i * 97) % 256, (i * 31) % 256, 0) for i in range(count))


def packed_rows(width, height, bits, value):
    out = b""
    for y in range(height):
        row = bytearray(row_bytes(width, bits))
        for x in range(width):
            v = value(x, y) & ((1 << bits) - 1)
            pos = x * bits
            row[pos // 8] |= v << (8 - bits - pos % 8)
        out += bytes(row)
    return out


def make_bmp():
    w, h = 8, 4
    write("bmp", "1bit.bmp", bmp_file(info_header(w, h, 1, colors_used=2) + palette(2),
                                      packed_rows(w, h, 1, lambda x, y: (x + y) % 2)))
    write("bmp", "8bit-padded.bmp", bmp_file(info_header(5, 3, 8, colors_used=4) + palette(4),
                                             packed_rows(5, 3, 8, lambda x, y: (x * y) % 4)))
    # Run-length: a run, an absolute run, a delta, end of line, end of bitmap.
    rle8 = bytes([3, 1, 0, 3, 2, 3, 1, 0, 2, 0, 0, 0, 0, 2, 1, 1, 3, 2, 0, 0, 8, 1, 0, 1])
    write("bmp", "rle8.bmp", bmp_file(info_header(w, h, 8, compression=1, colors_used=4, image_size=len(rle8))
                                      + palette(4), rle8))
    rle4 = bytes([8, 0x12, 0, 0, 0, 4, 0x12, 0x34, 4, 0x56, 0, 0, 8, 0x77, 0, 0, 8, 0x21, 0, 1])
    write("bmp", "rle4.bmp", bmp_file(info_header(w, h, 4, compression=2, colors_used=8, image_size=len(rle4))
                                      + palette(8), rle4))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    pixels16 = b"".join(struct.pack("<HH", (x * 0x841 + y * 0x1F) & 0xFFFF, 0xFFFF) for x, y in
                        [(1, 0), (2, 1)])
    write("bmp", "16bit-bitfields.bmp", bmp_file(info_header(2, 2, 16, compression=3) + masks, pixels16))
    rows24 = b"".join(bytes(v for x in range(3) for v in (x * 80, y * 120, 200)) + b"\0\0\0" for y in range(2))
    write("bmp", "24bit-topdown.bmp", bmp_file(info_header(3, -2, 24), rows24))
    pixels32 = bytes([10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0, 100, 110, 120, 255])
    v5 = bytearray(info_header(2, 2, 32, compression=3, size=124))
    v5[40:56] = struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    write("bmp", "32bit-v5.bmp", bmp_file(bytes(v5), pixels32))
    core = struct.pack("<IHHHH", 12, 2, 2, 1, 24)
    write("bmp", "core-24bit.bmp", bmp_file(core, bytes([1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0])))


# --- ICO -------------------------------------------------------------------

def icon_dib(size, bits):
    colors = 1 << bits if bits <= 8 else 0
    header = info_header(size, size * 2, bits)
    table = palette(colors)
    color_rows = packed_rows(size, size, bits, lambda x, y: x ^ y) if bits <= 8 else \
        bytes((x * 16 + y) % 256 for y in range(size) for x in range(size * bits // 8))
    mask_rows = packed_rows(size, size, 1, lambda x, y: 1 if x < 2 else 0)
    return header + table + color_rows + mask_rows, colors


def png_image(width, height):
    raw = b"".join(b"\0" + bytes((x * 40 + y * 8) % 256 for x in range(width * 4)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def ico_file(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for width, colors, bits, payload in images:
        entries += struct.pack("<BBBBHHII", width % 256, width % 256, colors % 256, 0, 1, bits, len(payload),
                               offset + len(data))
        data += payload
    return directory + entries + data


def make_ico():
    dib32, _ = icon_dib(16, 32)
    write("ico", "16x16-32bit.ico", ico_file([(16, 0, 32, dib32)]))
    dib4, c4 = icon_dib(8, 4)
    dib1, c1 = icon_dib(16, 1)
    write("ico", "two-images-4bit-1bit.ico", ico_file([(8, c4, 4, dib4), (16, c1, 1, dib1)]))
    write("ico", "png-inside.ico", ico_file([(16, 0, 32, png_image(16, 16))]))


# --- GIF -------------------------------------------------------------------

def lzw_literals(indices, min_code_size):
    """LZW data that uses literal codes only, clearing the table before it grows."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes, since_clear = [clear], 0
    for index in indices:
        if since_clear == (1 << (width - 1)) - 2:
            codes.append(clear)
            since_clear = 0
        codes.append(index)
        since_clear += 1
    codes.append(end)
    value, nbits, out = 0, 0, bytearray()
    for code in codes:
        value |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            nbits -= 8
    if nbits:
        out.append(value & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    return bytes([min_code_size]) + blocks + b"\0"


def color_table(count):
    return b"".join(bytes([(i * 85) % 256, (i * 40) % 256, 255 - (i * 60) % 256]) for i in range(count))


def gif_file(version, width, height, frames, global_colors=4, extensions=b""):
    screen = struct.pack("<HHBBB", width, height, 0x80 | 0x10 | 1, 0, 0) if global_colors == 4 else \
        struct.pack("<HHBBB", width, height, 0, 0, 0)
    out = version + screen + (color_table(4) if global_colors == 4 else b"") + extensions
    for left, top, w, h, interlaced, local, pixels in frames:
        flags = (0x40 if interlaced else 0) | (0x80 | 1 if local else 0)
        out += b"," + struct.pack("<HHHHB", left, top, w, h, flags) + (color_table(4) if local else b"")
        out += lzw_literals(pixels, 2)
    return out + b";"


def make_gif():
    pix = [(x + y) % 4 for y in range(4) for x in range(6)]
    write("gif", "87a.gif", gif_file(b"GIF87a", 6, 4, [(0, 0, 6, 4, False, False, pix)]))
    transparent = b"!\xf9\x04\x01\x00\x00\x02\x00"
    comment = b"!\xfe\x05hello\x00"
    write("gif", "89a-transparent.gif",
          gif_file(b"GIF89a", 6, 4, [(0, 0, 6, 4, False, False, pix)], extensions=comment + transparent))
    inter = [y % 4 for y in range(9) for x in range(3)]
    write("gif", "interlaced-local-colors.gif",
          gif_file(b"GIF89a", 3, 9, [(0, 0, 3, 9, True, True, inter)], global_colors=0))
    write("gif", "offset-frame-two-images.gif",
          gif_file(b"GIF89a", 4, 4, [(1, 1, 2, 2, False, False, [1, 2, 3, 0]), (0, 0, 4, 4, False, False, [0] * 16)]))


# --- PNG (read by the album's thumbnailer) ---------------------------------

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_file(width, height, depth, colour, pixel, interlaced=False, extra=b""):
    """pixel(x, y) gives the bytes of one pixel; depths below 8 take one
    sample a pixel, packed here."""
    def rows(xs, ys):
        out = b""
        for y in ys:
            samples = [pixel(x, y) for x in xs]
            if depth < 8:
                bits = "".join(format(sample[0], "0%db" % depth) for sample in samples)
                bits += "0" * (-len(bits) % 8)
                line = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
            else:
                line = b"".join(samples)
            out += b"\0" + line
        return out
    if interlaced:
        raw = b"".join(rows(range(x0, width, dx), range(y0, height, dy)) for x0, y0, dx, dy in ADAM7
                       if x0 < width and y0 < height)
    else:
        raw = rows(range(width), range(height))
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra + png_chunk(b"IDAT", zlib.compress(raw)) +
            png_chunk(b"IEND", b""))


def make_png():
    write("png", "rgb-8.png", png_file(7, 5, 8, 2, lambda x, y: bytes((x * 30, y * 40, 90))))
    write("png", "rgba-16.png", png_file(5, 3, 16, 6, lambda x, y: struct.pack(">HHHH", x * 9000, y * 20000, 300, 40000)))
    write("png", "grey-4.png", png_file(9, 4, 4, 0, lambda x, y: bytes(((x + y) % 16,))))
    palette = png_chunk(b"PLTE", bytes((0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255)))
    write("png", "palette-2-transparent.png",
          png_file(6, 6, 2, 3, lambda x, y: bytes(((x + 2 * y) % 4 % 3,)), extra=palette + png_chunk(b"tRNS", b"\0")))
    write("png", "interlaced-rgb.png", png_file(11, 9, 8, 2, lambda x, y: bytes((x * 20, y * 25, 128)), interlaced=True))


# --- SGI -------------------------------------------------------------------

def sgi_header(storage, dimension, width, height, channels):
    header = struct.pack(">HBBHHHHii4x", 474, storage, 1, dimension, width, height, channels, 0, 255)
    header += b"fuzz seed".ljust(80, b"\0") + struct.pack(">i", 0)
    return header.ljust(512, b"\0")


def sgi_rle_row(row):
    # A run for the first half, a literal stretch for the rest, then the end.
    half = len(row) // 2
    out = bytes([half, row[0]]) if half else b""
    rest = row[half:]
    out += bytes([0x80 | len(rest)]) + bytes(rest)
    return out + b"\0"


def sgi_rle(width, height, channels):
    rows = [[(c * 70 + y * 30 + (x if x >= width // 2 else 0)) % 256 for x in range(width)]
            for c in range(channels) for y in range(height)]
    encoded = [sgi_rle_row(r) for r in rows]
    start = 512 + 8 * len(rows)
    starts, lengths, data = [], [], b""
    for e in encoded:
        starts.append(start + len(data))
        lengths.append(len(e))
        data += e
    tables = struct.pack(">%dI" % len(rows), *starts) + struct.pack(">%dI" % len(rows), *lengths)
    return sgi_header(1, 3, width, height, channels) + tables + data


def make_sgi():
    write("sgi", "grey-verbatim.bw", sgi_header(0, 2, 4, 3, 1) + bytes(range(0, 240, 20)))
    write("sgi", "grey-alpha-verbatim.sgi", sgi_header(0, 3, 2, 2, 2) + bytes([0, 80, 160, 240, 255, 128, 64, 0]))
    write("sgi", "rgb-rle.rgb", sgi_rle(4, 3, 3))
    write("sgi", "rgba-rle.sgi", sgi_rle(3, 2, 4))
    write("sgi", "one-row.bw", sgi_header(0, 1, 5, 0, 1) + bytes([1, 2, 3, 4, 5]))


# --- Autodesk --------------------------------------------------------------

def cel_file(width, height, levels):
    header = struct.pack("<HHHHHBBI16x", 0x9119, width, height, 0, 0, 8, 0, width * height)
    table = bytes(levels(i) for i in range(768))
    return header + table + bytes((x * 7 + y * 3) % 256 for y in range(height) for x in range(width))


def make_autodesk():
    write("autodesk", "six-bit-palette.cel", cel_file(8, 4, lambda i: i % 64))
    write("autodesk", "eight-bit-palette.pic", cel_file(3, 5, lambda i: (i * 7) % 256))


# --- JPEG ------------------------------------------------------------------

def ppm(width, height):
    return (b"P6 %d %d 255\n" % (width, height) +
            bytes(v for y in range(height) for x in range(width)
                  for v in ((x * 15) % 256, (y * 25) % 256, ((x + y) * 9) % 256)))


def exif_orientation(orientation):
    tiff = b"MM\0*" + struct.pack(">I", 8) + struct.pack(">H", 1) + \
        struct.pack(">HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(">I", 0)
    payload = b"Exif\0\0" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload


def make_jpeg():
    if shutil.which("cjpeg") is None:
        raise SystemExit("make_corpus.py: cjpeg is missing (package libjpeg-turbo-progs)")
    variants = {
        "baseline-420.jpg": (["-quality", "60"], 16, 16),
        "odd-size-444.jpg": (["-quality", "60", "-sample", "1x1"], 17, 9),
        "progressive.jpg": (["-quality", "60", "-progressive"], 16, 16),
        "grayscale.jpg": (["-quality", "60", "-grayscale"], 16, 8),
        "restart-markers.jpg": (["-quality", "60", "-restart", "1B"], 24, 16),
        "arithmetic.jpg": (["-quality", "60", "-arithmetic"], 16, 16),
    }
    with tempfile.TemporaryDirectory() as temp:
        for name, (options, width, height) in variants.items():
            source = os.path.join(temp, "in.ppm")
            with open(source, "wb") as f:
                f.write(ppm(width, height))
            data = subprocess.run(["cjpeg", *options, source], check=True, capture_output=True).stdout
            write("jpeg", name, data)
            if name == "baseline-420.jpg":
                write("jpeg", "exif-orientation-6.jpg", data[:2] + exif_orientation(6) + data[2:])


# --- Layouts ---------------------------------------------------------------

ALL_VALUE_KINDS = b"""object FuzzForm: TFuzzForm
  Left = $10
  Top = 20
  Caption = 'It''s ' + #233#32'here'
  ClientWidth = 200
  ClientHeight = 120
  Color = clBtnFace
  Font.Height = -11
  Font.Style = [fsBold, fsItalic]
  BorderIcons = [biSystemMenu]
  OnCreate = FormCreate
  object Holder: TPanel
    Left = 4
    Top = 4
    Width = 190
    Height = 110
    object Words: TListBox
      Left = 2
      Top = 2
      Width = 80
      Height = 60
      Items.Strings = (
        'one'
        'two'#9'tab')
      OnClick = ListBox1Click
    end
    object Go: TButton
      Left = 90
      Top = 2
      Width = 60
      Height = 25
      Caption = '&Go'
      OnClick = Button1Click
    end
  end
end
"""


def make_layout():
    for name in ("Unit1.layout", "Unit2.layout"):
        with open(os.path.join(LAYOUTS, name), "rb") as f:
            write("layout", name, f.read())
    write("layout", "all-value-kinds.layout", ALL_VALUE_KINDS)


# --- Pages -----------------------------------------------------------------

def page_input(number, following, title, author, name):
    return bytes([number, following, len(title), len(author)]) + title + author + name


def make_page():
    write("page", "first-of-three", page_input(0, 2, b"Holiday", b"Ann", b"beach.jpg"))
    write("page", "last-page", page_input(3, 0, b"Summer", b"Bob", b"IMG 0001.JPG"))
    write("page", "utf8-texts", page_input(1, 1, "Été à Zürich 😀".encode(), "Åsa".encode(), "café.jpg".encode()))
    write("page", "latin1-texts", page_input(2, 1, b"Caf\xe9", b"J\xfcrgen", b"\xe9t\xe9.jpg"))
    write("page", "markup", page_input(1, 0, b'<b>"Tom & Jerry"</b>', b"a<b", b"50% #1?x=&y.gif"))


# --- metadata --------------------------------------------------------------

def make_metadata():
    """Small pictures that carry a location, a date, a camera with its serial
    number and an orientation in EXIF and XMP, as exiftool writes them into a
    JPEG, a PNG and a WebP picture (exiftool: libimage-exiftool-perl; cwebp:
    webp)."""
    for tool in ("cjpeg", "cwebp", "exiftool"):
        if shutil.which(tool) is None:
            raise SystemExit("make_corpus.py: %s is missing (scripts/install-deps)" % tool)
    with tempfile.TemporaryDirectory() as folder:
        ppm = os.path.join(folder, "p.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6 8 8 255\n" + b"".join(bytes((x * 30, y * 30, 100)) for y in range(8) for x in range(8)))
        pictures = {
            "located.jpg": subprocess.run(["cjpeg", ppm], check=True, capture_output=True).stdout,
            "located.png": png_file(8, 8, 8, 2, lambda x, y: bytes((x * 30, y * 30, 100))),
        }
        with open(os.path.join(folder, "p.png"), "wb") as f:
            f.write(pictures["located.png"])
        subprocess.run(["cwebp", "-quiet", "-lossless", os.path.join(folder, "p.png"), "-o",
                        os.path.join(folder, "p.webp")], check=True)
        with open(os.path.join(folder, "p.webp"), "rb") as f:
            pictures["located.webp"] = f.read()
        for name, data in pictures.items():
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(data)
            subprocess.run(["exiftool", "-q", "-q", "-overwrite_original", "-GPSLatitude=43.47", "-GPSLatitudeRef=N",
                            "-XMP-exif:GPSLatitude=43.47", "-DateTimeOriginal=2026:05:01 10:00:00", "-Make=Cam",
                            "-SerialNumber=1", "-Orientation#=6", "-Copyright=Jo", path], check=True)
            with open(path, "rb") as f:
                write("metadata", name, f.read())


# --- HEIF, WebP, TIFF ---------------------------------------------------------

def encoded(command, png, suffix):
    """The output of an encoder run on the PNG: {IN} and {OUT} in the command's
    words are the files."""
    with tempfile.TemporaryDirectory() as folder:
        source, out = os.path.join(folder, "in.png"), os.path.join(folder, "out" + suffix)
        with open(source, "wb") as f:
            f.write(png)
        subprocess.run([word.format(IN=source, OUT=out) for word in command], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, "rb") as f:
            return f.read()


def seed_pngs():
    rgb = png_file(16, 12, 8, 2, lambda x, y: bytes((x * 15, y * 20, 90)))
    rgba = png_file(12, 16, 8, 6, lambda x, y: bytes((200, x * 20, y * 15, (x + y) * 9)))
    return rgb, rgba


def make_heif():
    rgb, rgba = seed_pngs()
    write("heif", "heic.heic", encoded(["heif-enc", "-q", "50", "{IN}", "-o", "{OUT}"], rgb, ".heic"))
    write("heif", "heic-alpha.heic", encoded(["heif-enc", "-q", "50", "{IN}", "-o", "{OUT}"], rgba, ".heic"))
    write("heif", "avif-444.avif", encoded(["avifenc", "-s", "10", "-y", "444", "{IN}", "{OUT}"], rgb, ".avif"))
    write("heif", "avif-rotated-mirrored.avif",
          encoded(["avifenc", "-s", "10", "--irot", "1", "--imir", "0", "{IN}", "{OUT}"], rgba, ".avif"))


def make_webp():
    rgb, rgba = seed_pngs()
    write("webp", "lossy.webp", encoded(["cwebp", "-quiet", "-q", "50", "{IN}", "-o", "{OUT}"], rgb, ".webp"))
    write("webp", "lossy-alpha.webp", encoded(["cwebp", "-quiet", "-q", "50", "{IN}", "-o", "{OUT}"], rgba, ".webp"))
    write("webp", "lossless.webp", encoded(["cwebp", "-quiet", "-lossless", "{IN}", "-o", "{OUT}"], rgba, ".webp"))


def make_tiff():
    rgb, rgba = seed_pngs()
    write("tiff", "lzw-strips.tif", encoded(["convert", "{IN}", "-compress", "lzw", "tiff:{OUT}"], rgb, ".tif"))
    write("tiff", "zip-tiles-oriented.tif",
          encoded(["convert", "{IN}", "-define", "tiff:tile-geometry=16x16", "-compress", "zip", "-orient", "RightTop",
                   "tiff:{OUT}"], rgba, ".tif"))
    write("tiff", "grey-16-packbits.tif",
          encoded(["convert", "{IN}", "-colorspace", "gray", "-depth", "16", "-compress", "rle", "tiff:{OUT}"], rgb, ".tif"))
    write("tiff", "palette-big-endian.tif",
          encoded(["convert", "{IN}", "-type", "palette", "-endian", "MSB", "tiff:{OUT}"], rgb, ".tif"))
    write("tiff", "jpeg-ycbcr.tif", encoded(["convert", "{IN}", "-compress", "jpeg", "tiff:{OUT}"], rgb, ".tif"))


def main():
    if os.path.isdir(CORPUS):
        shutil.rmtree(CORPUS)
    for make in (make_bmp, make_ico, make_gif, make_png, make_sgi, make_autodesk, make_jpeg, make_heif, make_webp,
                 make_tiff, make_layout, make_page, make_metadata):
        make()


if __name__ == "__main__":
    main()
