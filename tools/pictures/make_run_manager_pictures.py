#!/usr/bin/env python3
"""Draws the run manager's small pictures as PNG files into resources/pictures:
the run grid's image strip (16-pixel cells, cyan mask), the test properties labels and the
lookup-table editor's window icons. Run it again after changing a picture:

    tools/pictures/make_run_manager_pictures.py resources/pictures
"""
import struct
import sys
import zlib

CYAN = (0, 255, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (150, 150, 150)
LIGHT = (215, 215, 215)
BLUE = (30, 70, 170)
GREEN = (20, 150, 40)
ORANGE = (245, 130, 20)
RED = (200, 30, 30)
NIGHT = (18, 28, 56)
YELLOW = (240, 200, 40)


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    self.put(x, y, colour)

    def write(self, path):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.pixels)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def run_page(c, ox, hidden, loaded):
    """A run file's page with a chequered flag; faded when hidden, a green dot when loaded."""
    paper, ink = (LIGHT, GREY) if hidden else (WHITE, BLACK)
    c.fill(ox + 2, 1, ox + 11, 14, paper)
    c.frame(ox + 2, 1, ox + 11, 14, ink)
    for y in range(4, 8):
        for x in range(4, 10):
            if (x + y) % 2 == 0:
                c.put(ox + x, y, ink)
    c.line(ox + 4, 10, ox + 9, 10, GREY if hidden else BLUE)
    c.line(ox + 4, 12, ox + 8, 12, GREY if hidden else BLUE)
    if loaded:
        c.disc(ox + 12, 11, 3, GREEN)
        c.line(ox + 10, 11, ox + 11, 12, WHITE)
        c.line(ox + 11, 12, ox + 14, 9, WHITE)


def folder(c, ox, open_):
    c.fill(ox + 1, 4, ox + 14, 13, YELLOW)
    c.frame(ox + 1, 4, ox + 14, 13, BLACK)
    c.fill(ox + 1, 2, ox + 6, 4, YELLOW)
    c.frame(ox + 1, 2, ox + 6, 4, BLACK)
    if open_:
        c.line(ox + 3, 7, ox + 14, 7, BLACK)


def grid_strip(path):
    c = Canvas(16 * 25, 16, CYAN)
    folder(c, 0, False)
    folder(c, 16, True)
    run_page(c, 32, False, False)
    run_page(c, 16 * 21, True, False)
    run_page(c, 16 * 22, True, True)
    run_page(c, 16 * 23, False, False)
    run_page(c, 16 * 24, False, True)
    c.write(path)


# Label pictures, 16 x 16 on the dialog colour.
FACE = (240, 240, 240)


def label_name(c):
    c.fill(2, 3, 13, 12, WHITE); c.frame(2, 3, 13, 12, BLACK)
    c.line(4, 6, 11, 6, BLUE); c.line(4, 9, 9, 9, BLUE)


def label_track(c):
    for x in range(1, 15):
        c.put(x, 11, NIGHT); c.put(x, 12, NIGHT)
    c.line(2, 11, 14, 3, GREY)
    for x in range(3, 15, 3):
        c.put(x, 13, WHITE)
    c.fill(11, 2, 14, 4, BLACK); c.put(12, 3, WHITE)


def label_vehicle(c):
    c.fill(2, 7, 13, 10, RED); c.frame(2, 7, 13, 10, BLACK)
    c.fill(9, 4, 12, 7, RED); c.frame(9, 4, 12, 7, BLACK)
    c.disc(4, 12, 2, BLACK); c.disc(12, 11, 3, BLACK)


def label_driver(c):
    c.disc(8, 6, 4, ORANGE); c.fill(5, 5, 11, 6, NIGHT)
    c.fill(4, 11, 12, 14, BLUE)


def label_championship(c):
    c.fill(5, 2, 10, 7, YELLOW); c.frame(5, 2, 10, 7, BLACK)
    c.fill(7, 8, 8, 11, YELLOW)
    c.fill(4, 12, 11, 13, NIGHT)


def label_comments(c):
    c.fill(1, 2, 14, 10, WHITE); c.frame(1, 2, 14, 10, BLACK)
    c.line(3, 10, 3, 13, BLACK); c.line(3, 13, 6, 10, BLACK)
    c.line(3, 5, 12, 5, GREY); c.line(3, 7, 10, 7, GREY)


def icon(path, draw):
    small = Canvas(16, 16, FACE)
    draw(small)
    big = Canvas(32, 32, FACE)
    for y in range(32):
        for x in range(32):
            big.pixels[y][x] = small.pixels[y // 2][x // 2]
    big.write(path)


def label(path, draw):
    c = Canvas(16, 16, FACE)
    draw(c)
    c.write(path)


def main(folder_path):
    grid_strip(f"{folder_path}/RunGrid.png")
    for name, draw in (("LabelName", label_name), ("LabelTrack", label_track), ("LabelVehicle", label_vehicle),
                       ("LabelDriver", label_driver), ("LabelChampionship", label_championship),
                       ("LabelComments", label_comments)):
        label(f"{folder_path}/{name}.png", draw)
    for name, draw in (("Championship", label_championship), ("Driver", label_driver), ("Track", label_track),
                       ("Vehicle", label_vehicle)):
        icon(f"{folder_path}/Icon{name}.png", draw)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/pictures")
