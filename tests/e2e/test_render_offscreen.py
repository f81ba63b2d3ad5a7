"""Offscreen drawing end to end: the game draws a few frames without a display
and writes a screenshot whose size is the screen's and which is not blank;
with --msaa the shapes' edges blend into what lies behind them, without it
every pixel is one shape's or the other's."""
import os
import struct
import zlib

from encore_script import check, main, run

# A camera, a light and the built-in shapes on a floor.
SHAPES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "render")


def decode_png(path):
    """Returns (width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, color_type, _, _, interlace = header
    check(depth == 8 and color_type in (2, 6) and interlace == 0, f"unexpected PNG format {header}")
    channels = 4 if color_type == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def test(binary, data_dir):
    shot = os.path.join(data_dir, "frame.png")
    out, _ = run(binary, ["frames 3", ("shot", f"screenshot {shot}")], data_dir,
                 mode="--offscreen", extra_args=["--screen", "640x360", "--assets", SHAPES])
    check(len(out) == 1 and out["shot"] == {"ok": True, "file": shot, "width": 640, "height": 360},
          f"screenshot: {out}")
    check(os.path.exists(shot), "the screenshot file is missing")
    width, height, channels, rows = decode_png(shot)
    check((width, height) == (640, 360), f"size {width}x{height}")
    colours = {rows[y][x * channels:x * channels + 3]
               for y in range(0, height, 8) for x in range(0, width, 8)}
    check(len(colours) > 1, f"the frame is one flat colour: {colours}")

    # Multisampled edges: the same frame with and without samples. Without, the
    # frame holds only the shapes' flat toon bands and the sky; with them the
    # pixels along every edge mix the two sides, in many more shades.
    shades = {}
    for samples in (0, 4):
        path = os.path.join(data_dir, f"msaa{samples}.png")
        out, _ = run(binary, ["frames 3", ("shot", f"screenshot {path}"), ("engine", "engine")],
                     data_dir, mode="--offscreen",
                     extra_args=["--screen", "640x360", "--assets", SHAPES, "--msaa", str(samples)])
        check(out["engine"]["msaaSamples"] == samples, f"--msaa {samples}: {out['engine']}")
        width, height, channels, rows = decode_png(path)
        shades[samples] = len({rows[y][x * channels:x * channels + 3]
                               for y in range(height) for x in range(width)})
    check(shades[4] >= 3 * shades[0], f"the edges blend with 4 samples a pixel: {shades}")

    # A file that cannot be written whole is an error, not a quiet empty file.
    if os.path.exists("/dev/full"):
        out, _ = run(binary, ["frames 1", ("full", "screenshot /dev/full")], data_dir,
                     mode="--offscreen", extra_args=["--screen", "64x48", "--assets", SHAPES],
                     expect_code=2)
        check("cannot write /dev/full" in out["full"].get("error", ""), f"a full device: {out}")

    # Headless runs have nothing to read back.
    out, _ = run(binary, [("shot", f"screenshot {shot}")], data_dir, expect_code=2)
    check("needs --offscreen or a window" in out["shot"].get("error", ""), f"headless: {out}")


if __name__ == "__main__":
    main(test)
