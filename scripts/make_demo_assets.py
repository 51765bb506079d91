#!/usr/bin/env python3
"""Draws the demo game's pictures and makes its sounds and music.

Everything is generated from code (simple pixel art, tones and a short tune), so the demo game
carries no borrowed material. The results are committed under games/demo/; run this again only
to change them. Standard library only.
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "games", "demo")


# ---------------------------------------------------------------- images

class Image:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            if len(c) == 3 or c[3] == 255:
                self.px[y * self.w + x] = [c[0], c[1], c[2], 255]
            elif c[3] > 0:
                d = self.px[y * self.w + x]
                a = c[3] / 255.0
                self.px[y * self.w + x] = [round(d[i] * (1 - a) + c[i] * a) for i in range(3)] + [max(d[3], c[3])]

    def get(self, x, y):
        return self.px[y * self.w + x]

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def frame(self, x, y, w, h, c):
        for i in range(x, x + w):
            self.set(i, y, c)
            self.set(i, y + h - 1, c)
        for j in range(y, y + h):
            self.set(x, j, c)
            self.set(x + w - 1, j, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for j in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for i in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((i + 0.5 - cx) / rx) ** 2 + ((j + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.set(i, j, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            self.set(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)

    def blit(self, src, dx, dy):
        for j in range(src.h):
            for i in range(src.w):
                p = src.get(i, j)
                if p[3]:
                    self.set(dx + i, dy + j, p)

    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(self.px[y * self.w + x])

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


class Rand:
    """The same small generator as the engine's, so the art is the same on every run."""

    def __init__(self, seed):
        self.seed = seed

    def next(self):
        self.seed = (self.seed * 214013 + 2531011) & 0xFFFFFFFF
        return (self.seed >> 16) & 0x7FFF


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c[:3]) + (255,)


GRASS = (84, 160, 72, 255)
WATER = (56, 112, 200, 255)
SAND = (214, 196, 136, 255)
ROCK = (120, 116, 110, 255)
WOOD = (150, 100, 56, 255)
CAVE = (92, 80, 74, 255)
WALL = (200, 184, 150, 255)
ROOF = (170, 60, 52, 255)
OUTLINE = (30, 26, 24, 255)


def speckle(img, x, y, base, seed, amount=0.12):
    r = Rand(seed)
    for j in range(32):
        for i in range(32):
            k = 1.0 + ((r.next() % 100) / 100.0 - 0.5) * amount
            img.set(x + i, y + j, shade(base, k))


def grass(img, x, y, seed=1):
    speckle(img, x, y, GRASS, seed)
    r = Rand(seed + 7)
    for _ in range(6):
        i, j = r.next() % 30, r.next() % 28
        img.line(x + i, y + j + 3, x + i + 1, y + j, shade(GRASS, 1.3))


# Autotile: 47 members B-13 .. B+33. The table gives, for each (orthogonal, diagonal) joining
# pattern, the offset from the base; we invert it to know which borders each member shows.
def autotile_offsets():
    table = {}
    simple = {0: 3, 1: 29, 2: 31, 3: 30, 4: -2, 8: 22, 12: 10}
    for o, off in simple.items():
        table[off] = (o, 0)
    table[-13] = (5, 1); table[-10] = (5, 0)
    table[-11] = (6, 2); table[-8] = (6, 0)
    table[21] = (7, 1); table[20] = (7, 2); table[-12] = (7, 3); table[-9] = (7, 0)
    table[11] = (9, 4); table[14] = (9, 0)
    table[13] = (10, 8); table[16] = (10, 0)
    table[33] = (11, 4); table[32] = (11, 8); table[12] = (11, 12); table[15] = (11, 0)
    table[8] = (13, 1); table[-4] = (13, 4); table[-1] = (13, 5); table[2] = (13, 0)
    table[9] = (14, 2); table[-3] = (14, 8); table[1] = (14, 10); table[4] = (14, 0)
    full = {0: 6, 1: 24, 2: 23, 3: 18, 4: 27, 5: 7, 6: 25, 7: 19, 8: 26, 9: 28, 10: 5,
            11: 17, 12: -6, 13: -5, 14: -7, 15: 0}
    for d, off in full.items():
        table[off] = (15, d)
    assert sorted(table) == list(range(-13, 34))
    return table


def water_tile(img, x, y, o, d, seed):
    """Water that joins its neighbours where the mask says so, with a sandy shore elsewhere."""
    e, w, s, n = o & 1, o & 2, o & 4, o & 8
    se, sw, ne, nw = d & 1, d & 2, d & 4, d & 8
    speckle(img, x, y, WATER, seed, 0.08)
    r = Rand(seed)
    for _ in range(4):
        i, j = r.next() % 26, r.next() % 28
        img.line(x + i, y + j, x + i + 4, y + j, shade(WATER, 1.35))
    bw = 6
    if not n:
        img.rect(x, y, 32, bw, SAND)
    if not s:
        img.rect(x, y + 32 - bw, 32, bw, SAND)
    if not w:
        img.rect(x, y, bw, 32, SAND)
    if not e:
        img.rect(x + 32 - bw, y, bw, 32, SAND)
    # inner corners: both orthogonals join but the diagonal does not
    if n and w and not nw:
        img.rect(x, y, bw, bw, SAND)
    if n and e and not ne:
        img.rect(x + 32 - bw, y, bw, bw, SAND)
    if s and w and not sw:
        img.rect(x, y + 32 - bw, bw, bw, SAND)
    if s and e and not se:
        img.rect(x + 32 - bw, y + 32 - bw, bw, bw, SAND)


def tree(img, x, y):
    grass(img, x, y, 3)
    img.rect(x + 13, y + 20, 6, 10, WOOD)
    img.ellipse(x + 16, y + 13, 12, 11, (40, 110, 48, 255))
    img.ellipse(x + 13, y + 10, 5, 4, (70, 150, 70, 255))


def chest(img, x, y):
    speckle(img, x, y, CAVE, 13)
    img.rect(x + 6, y + 10, 20, 16, WOOD)
    img.rect(x + 6, y + 10, 20, 5, shade(WOOD, 1.2))
    img.frame(x + 6, y + 10, 20, 16, OUTLINE)
    img.rect(x + 14, y + 15, 4, 4, (230, 200, 60, 255))


MAPCHIP_TILES = 63  # 0 .. 15 single tiles, 16 .. 62 the water group
WATER_BASE = 29


def make_imagesrc():
    """The map editor's tile-image list: title, image, tiles per row, tile count, autotile bases."""
    text = ("# マップエディタのタイル画像: 題名,画像,横のタイル数,タイル数,オートタイルの基準\n"
            "マップチップ,image/mapchip.png,8,%d,%d\n" % (MAPCHIP_TILES, WATER_BASE))
    with open(os.path.join(ROOT, "imagesrc.txt"), "wb") as f:
        f.write(text.encode("cp932"))


def make_mapchip():
    img = Image(256, 256)
    grass(img, 0, 0)                                       # 0 grass
    grass(img, 32, 0, 2)                                   # 1 flowers
    for k, c in enumerate([(240, 80, 80, 255), (250, 230, 90, 255), (250, 250, 250, 255)]):
        img.ellipse(32 + 8 + k * 8, 8 + (k % 2) * 12, 2.5, 2.5, c)
        img.ellipse(32 + 20 - k * 6, 22 - (k % 2) * 6, 2.5, 2.5, c)
    speckle(img, 64, 0, SAND, 4)                           # 2 path
    tree(img, 96, 0)                                       # 3 tree
    grass(img, 128, 0, 5)                                  # 4 rock
    img.ellipse(128 + 16, 18, 12, 9, ROCK)
    img.ellipse(128 + 12, 14, 4, 3, shade(ROCK, 1.3))
    speckle(img, 160, 0, WALL, 6)                          # 5 house wall
    for j in range(0, 32, 8):
        img.line(160, j, 191, j, shade(WALL, 0.8))
    img.rect(160 + 10, 8, 12, 10, (120, 170, 220, 255))
    img.frame(160 + 10, 8, 12, 10, WOOD)
    speckle(img, 192, 0, ROOF, 7)                          # 6 roof
    for j in range(0, 32, 6):
        img.line(192, j, 223, j, shade(ROOF, 0.75))
    speckle(img, 224, 0, WALL, 8)                          # 7 door
    img.rect(224 + 8, 4, 16, 28, WOOD)
    img.frame(224 + 8, 4, 16, 28, OUTLINE)
    img.set(224 + 20, 18, (230, 200, 60, 255))
    speckle(img, 0, 32, WOOD, 9)                           # 8 wooden floor
    for i in range(0, 32, 8):
        img.line(i, 32, i, 63, shade(WOOD, 0.7))
    speckle(img, 32, 32, CAVE, 10)                         # 9 cave floor
    speckle(img, 64, 32, shade(CAVE, 0.6), 11, 0.3)        # 10 cave wall
    for k in range(5):
        img.line(64 + k * 7, 32, 64 + k * 7 + 4, 63, shade(CAVE, 0.4))
    speckle(img, 96, 32, CAVE, 12)                         # 11 stairs up
    for k in range(4):
        img.rect(96 + 4, 32 + 4 + k * 7, 24, 5, shade(ROCK, 1.2 - k * 0.1))
    speckle(img, 128, 32, CAVE, 12)                        # 12 stairs down (dark hole)
    img.ellipse(128 + 16, 48, 12, 10, (16, 12, 12, 255))
    chest(img, 160, 32)                                    # 13 chest
    grass(img, 192, 32, 14)                                # 14 sign
    img.rect(192 + 14, 32 + 16, 4, 14, WOOD)
    img.rect(192 + 6, 32 + 6, 20, 12, shade(WOOD, 1.3))
    img.frame(192 + 6, 32 + 6, 20, 12, OUTLINE)
    grass(img, 224, 32, 15)                                # 15 bush
    img.ellipse(224 + 16, 32 + 18, 12, 9, (52, 120, 52, 255))
    # 16 .. 62: the water autotile group
    base = WATER_BASE
    for off, (o, d) in autotile_offsets().items():
        n = base + off
        water_tile(img, (n % 8) * 32, (n // 8) * 32, o, d, 100 + n)
    return img


# Walking sheets: 3 frames across (step, stand, step), 4 rows (down, left, right, up), 32x48.
def person(img, ox, oy, direction, frame, body, hair, skin=(240, 200, 160, 255)):
    step = [-2, 0, 2][frame]
    cx = ox + 16
    # legs
    img.rect(cx - 6, oy + 36, 5, 10 + (step if step > 0 else 0), shade(body, 0.5))
    img.rect(cx + 1, oy + 36, 5, 10 + (-step if step < 0 else 0), shade(body, 0.5))
    # body
    img.rect(cx - 8, oy + 22, 16, 16, body)
    img.frame(cx - 8, oy + 22, 16, 16, shade(body, 0.6))
    # arms
    img.rect(cx - 11, oy + 23 + step, 3, 11, body)
    img.rect(cx + 8, oy + 23 - step, 3, 11, body)
    # head
    img.ellipse(cx, oy + 14, 9, 9, skin)
    if direction == 3:
        img.ellipse(cx, oy + 13, 9, 8, hair)
    else:
        img.ellipse(cx, oy + 9, 9, 5, hair)
        if direction == 0:
            img.set(cx - 3, oy + 15, OUTLINE)
            img.set(cx + 3, oy + 15, OUTLINE)
        elif direction == 1:
            img.set(cx - 5, oy + 15, OUTLINE)
            img.rect(cx + 2, oy + 8, 7, 10, hair)
        else:
            img.set(cx + 5, oy + 15, OUTLINE)
            img.rect(cx - 9, oy + 8, 7, 10, hair)


def make_chest():
    # a treasure chest, the same in every direction and frame, standing on the bottom of its cell
    img = Image(96, 192)
    wood, trim = (140, 90, 40, 255), (230, 190, 60, 255)
    for d in range(4):
        for f in range(3):
            x, y = f * 32, d * 48
            img.rect(x + 4, y + 24, 24, 22, wood)
            img.rect(x + 4, y + 31, 24, 3, trim)
            img.rect(x + 14, y + 31, 4, 6, trim)
            img.frame(x + 4, y + 24, 24, 22, OUTLINE)
    return img


def make_walker(body, hair):
    img = Image(96, 192)
    for d in range(4):
        for f in range(3):
            person(img, f * 32, d * 48, d, f, body, hair)
    return img


def make_face(body, hair, seed):
    # 64 x 64: the size of a row of the party panel, and of the face in a message window
    img = Image(64, 64, (60, 60, 80, 255))
    r = Rand(seed)
    for j in range(64):
        for i in range(64):
            img.set(i, j, shade((60 + j // 2, 70, 100, 255), 1.0 + (r.next() % 10) / 100.0))
    img.rect(12, 47, 40, 17, body)
    img.ellipse(32, 31, 17, 20, (240, 200, 160, 255))
    img.ellipse(32, 17, 19, 11, hair)
    img.rect(13, 17, 6, 20, hair)
    img.rect(45, 17, 6, 20, hair)
    img.ellipse(25, 32, 2, 3, OUTLINE)
    img.ellipse(39, 32, 2, 3, OUTLINE)
    img.line(28, 43, 36, 43, (170, 90, 80, 255))
    img.frame(0, 0, 64, 64, OUTLINE)
    return img


def make_enemy(kind):
    img = Image(96, 96)
    if kind == "slime":
        c = (80, 200, 120, 255)
        img.ellipse(48, 62, 38, 28, c)
        img.ellipse(48, 50, 26, 26, c)
        img.ellipse(38, 36, 8, 5, shade(c, 1.4))
        img.ellipse(38, 56, 5, 7, OUTLINE)
        img.ellipse(58, 56, 5, 7, OUTLINE)
    elif kind == "bat":
        c = (110, 70, 140, 255)
        for side in (-1, 1):
            for k in range(36):
                img.line(48, 44, 48 + side * k, 30 + abs(k - 18) // 2 + (k % 9), c)
        img.ellipse(48, 48, 12, 14, c)
        img.set(44, 46, (250, 230, 60, 255))
        img.set(52, 46, (250, 230, 60, 255))
    else:  # golem
        c = ROCK
        img.rect(26, 30, 44, 46, c)
        img.rect(16, 36, 10, 30, shade(c, 0.8))
        img.rect(70, 36, 10, 30, shade(c, 0.8))
        img.rect(30, 76, 14, 18, shade(c, 0.7))
        img.rect(52, 76, 14, 18, shade(c, 0.7))
        img.rect(36, 10, 24, 22, shade(c, 1.1))
        img.rect(40, 18, 5, 4, (240, 80, 60, 255))
        img.rect(52, 18, 5, 4, (240, 80, 60, 255))
        img.frame(26, 30, 44, 46, OUTLINE)
    return img


def make_battler(body, hair):
    """Battle poses: 4 frames across (stand, ready, act, down), 64x64."""
    img = Image(256, 64)
    for f in range(4):
        sub = Image(32, 48)
        person(sub, 0, 0, 1, 1 if f != 2 else 0, body, hair)
        if f == 3:
            rot = Image(48, 32)
            for j in range(48):
                for i in range(32):
                    p = sub.get(i, j)
                    if p[3]:
                        rot.set(47 - j, i, p)
            img.blit(rot, f * 64 + 8, 28)
        else:
            img.blit(sub, f * 64 + 16 - (6 if f == 2 else 0), 12)
    return img


def make_window():
    """Window frame, corner 16 and edge step 16 (t_info/frame.txt), in the frame layout: row 0
    holds the four corners side by side (top-left, top-right, bottom-left, bottom-right); rows
    16-31 the top edge at column 0, the left edge at column 16 and the right edge at column 32;
    rows 32-47 the bottom edge at column 0."""
    img = Image(64, 48)
    edge = (230, 230, 240, 255)
    dark = (40, 40, 90, 255)
    for k in range(4):  # corners: top-left, top-right, bottom-left, bottom-right
        x, y = k * 16, 0
        cx = 15 if k in (0, 2) else 0
        cy = 15 if k in (0, 1) else 0
        for j in range(16):
            for i in range(16):
                dd = math.hypot(i - cx, j - cy)
                if 11 <= dd <= 14:
                    img.set(x + i, y + j, edge)
                elif dd < 11:
                    img.set(x + i, y + j, dark)
    for t in range(16):
        x, y = 0, 16  # top: the line outside, at the top
        img.line(x + t, y + 1, x + t, y + 3, edge); img.line(x + t, y + 4, x + t, y + 15, dark)
        x, y = 0, 32  # bottom
        img.line(x + t, y + 12, x + t, y + 14, edge); img.line(x + t, y, x + t, y + 11, dark)
        x, y = 16, 16  # left
        img.line(x + 1, y + t, x + 3, y + t, edge); img.line(x + 4, y + t, x + 15, y + t, dark)
        x, y = 32, 16  # right
        img.line(x + 12, y + t, x + 14, y + t, edge); img.line(x, y + t, x + 11, y + t, dark)
    return img


def make_windowback():
    img = Image(32, 32)
    for j in range(32):
        for i in range(32):
            img.set(i, j, (30 + j, 30 + j, 110 + j * 2, 220))
    return img


def make_icons():
    """24x24 icons, 8 per row."""
    img = Image(192, 48)
    def at(n):
        return (n % 8) * 24, (n // 8) * 24
    x, y = at(0)  # potion
    img.rect(x + 10, y + 3, 4, 5, (200, 200, 200, 255)); img.ellipse(x + 12, y + 15, 7, 7, (220, 60, 60, 255))
    x, y = at(1)  # ether
    img.rect(x + 10, y + 3, 4, 5, (200, 200, 200, 255)); img.ellipse(x + 12, y + 15, 7, 7, (60, 120, 230, 255))
    x, y = at(2)  # sword
    img.line(x + 4, y + 20, x + 19, y + 5, (220, 220, 230, 255)); img.line(x + 5, y + 20, x + 20, y + 5, (180, 180, 190, 255))
    img.line(x + 5, y + 14, x + 10, y + 19, WOOD)
    x, y = at(3)  # staff
    img.line(x + 5, y + 21, x + 16, y + 6, WOOD); img.ellipse(x + 17, y + 5, 4, 4, (120, 200, 250, 255))
    x, y = at(4)  # armour
    img.rect(x + 5, y + 5, 14, 15, (160, 160, 180, 255)); img.frame(x + 5, y + 5, 14, 15, OUTLINE)
    x, y = at(5)  # robe
    img.rect(x + 7, y + 4, 10, 17, (120, 60, 160, 255)); img.rect(x + 4, y + 6, 16, 4, (120, 60, 160, 255))
    x, y = at(6)  # herb
    img.ellipse(x + 12, y + 12, 8, 5, (60, 170, 60, 255)); img.line(x + 12, y + 12, x + 12, y + 21, (40, 120, 40, 255))
    x, y = at(7)  # key
    img.ellipse(x + 7, y + 12, 4, 4, (230, 200, 60, 255)); img.line(x + 10, y + 12, x + 20, y + 12, (230, 200, 60, 255))
    x, y = at(8)  # fire
    img.ellipse(x + 12, y + 14, 7, 8, (240, 120, 40, 255)); img.ellipse(x + 12, y + 16, 4, 5, (250, 220, 80, 255))
    x, y = at(9)  # ice
    for k in range(3):
        a = k * math.pi / 3
        img.line(x + 12 - round(9 * math.cos(a)), y + 12 - round(9 * math.sin(a)),
                 x + 12 + round(9 * math.cos(a)), y + 12 + round(9 * math.sin(a)), (160, 220, 250, 255))
    x, y = at(10)  # heal
    img.rect(x + 9, y + 4, 6, 16, (80, 220, 120, 255)); img.rect(x + 4, y + 9, 16, 6, (80, 220, 120, 255))
    x, y = at(11)  # coin
    img.ellipse(x + 12, y + 12, 8, 8, (230, 200, 60, 255)); img.ellipse(x + 12, y + 12, 5, 5, (250, 230, 120, 255))
    x, y = at(12)  # poison
    img.ellipse(x + 12, y + 14, 7, 7, (150, 60, 170, 255)); img.set(x + 10, y + 13, (250, 250, 250, 255))
    x, y = at(13)  # sleep
    img.line(x + 5, y + 6, x + 13, y + 6, (200, 200, 250, 255)); img.line(x + 13, y + 6, x + 5, y + 16, (200, 200, 250, 255))
    img.line(x + 5, y + 16, x + 13, y + 16, (200, 200, 250, 255))
    x, y = at(14)  # clock
    img.ellipse(x + 12, y + 12, 9, 9, (240, 240, 240, 255)); img.line(x + 12, y + 12, x + 12, y + 6, OUTLINE)
    img.line(x + 12, y + 12, x + 16, y + 12, OUTLINE)
    return img


def make_cursor():
    """Cursor: 4 frames of a pointing hand-like arrow, 16x16."""
    img = Image(64, 16)
    for f in range(4):
        dx = [0, 1, 2, 1][f]
        x = f * 16 + dx
        for j in range(12):
            w = 6 - abs(j - 6)
            img.line(x + 2, 2 + j, x + 2 + w * 2, 2 + j, (250, 250, 250, 255))
        img.line(x + 2, 2, x + 14, 8, OUTLINE)
        img.line(x + 2, 14, x + 14, 8, OUTLINE)
    return img


def make_effect(kind):
    """Six 64x64 frames of an effect."""
    img = Image(384, 64)
    for f in range(6):
        ox = f * 64
        t = (f + 1) / 6.0
        if kind == "slash":
            k = int(60 * t)
            for w in range(3):
                img.line(ox + 4 + w, 60 - 0, ox + 4 + w + k, 60 - k, (255, 255, 255, 255 - f * 30))
        elif kind == "fire":
            r = Rand(40 + f)
            for _ in range(30):
                x, y = r.next() % 48 + 8, r.next() % 40 + 16
                img.ellipse(ox + x, y - f * 2, 4 + f % 3, 5, (250, 120 + r.next() % 100, 40, 220 - f * 25))
        else:  # heal
            for k in range(8):
                a = k * math.pi / 4 + f * 0.3
                rr = 8 + f * 4
                img.ellipse(ox + 32 + rr * math.cos(a), 32 + rr * math.sin(a), 3, 3, (140, 250, 160, 240 - f * 30))
    return img


def make_backdrop(kind, w=640, h=480):
    img = Image(w, h)
    r = Rand(77)
    for j in range(h):
        for i in range(0, w):
            if kind == "title":
                c = (20 + j // 8, 30 + j // 10, 80 + j // 5, 255)
            elif kind == "field":
                c = (110, 170, 230, 255) if j < h // 2 else shade(GRASS, 1.0 - (j - h / 2) / h)
            else:  # cave
                c = shade(CAVE, 0.5 + 0.3 * math.sin(i / 37.0) * math.cos(j / 23.0))
            img.px[j * w + i] = list(c[:3]) + [255]
    if kind == "title":
        for _ in range(120):
            img.set(r.next() % w, r.next() % (h // 2), (250, 250, 220, 255))
        img.ellipse(w // 2, h, w // 2 + 40, h // 3, (30, 60, 40, 255))
    return img


# ---------------------------------------------------------------- sounds

def write_wav(path, samples, rate=22050):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def tone(freqs, length, rate=22050, volume=0.5, noise=0.0, seed=5):
    r = Rand(seed)
    out = []
    n = int(length * rate)
    for k in range(n):
        t = k / rate
        env = min(1.0, k / 200.0) * (1.0 - k / n) ** 1.5
        f = freqs[min(len(freqs) - 1, k * len(freqs) // n)]
        s = math.sin(2 * math.pi * f * t)
        if noise:
            s = s * (1 - noise) + noise * ((r.next() / 16384.0) - 1.0)
        out.append(s * env * volume)
    return out


def make_sounds():
    d = os.path.join(ROOT, "sound")
    write_wav(os.path.join(d, "cursor.wav"), tone([880], 0.05))
    write_wav(os.path.join(d, "confirm.wav"), tone([660, 990], 0.12))
    write_wav(os.path.join(d, "cancel.wav"), tone([440, 330], 0.12))
    write_wav(os.path.join(d, "hit.wav"), tone([180, 90], 0.18, noise=0.7))
    write_wav(os.path.join(d, "heal.wav"), tone([523, 659, 784, 1047], 0.4, volume=0.4))
    write_wav(os.path.join(d, "buy.wav"), tone([1319, 1568], 0.15, volume=0.4))
    write_wav(os.path.join(d, "fire.wav"), tone([120, 200, 90], 0.35, noise=0.85, seed=9))


# ---------------------------------------------------------------- music

def write_midi(path, tracks, tempo=500000, division=96):
    """A format-1 MIDI file; each track is a list of (tick, status, data1, data2) in time order."""
    def vlq(v):
        out = [v & 0x7F]
        v >>= 7
        while v:
            out.insert(0, (v & 0x7F) | 0x80)
            v >>= 7
        return bytes(out)

    chunks = []
    meta = vlq(0) + b"\xFF\x51\x03" + struct.pack(">I", tempo)[1:] + vlq(0) + b"\xFF\x2F\x00"
    chunks.append(b"MTrk" + struct.pack(">I", len(meta)) + meta)
    for program, channel, events in tracks:
        body = vlq(0) + bytes([0xC0 | channel, program])
        last = 0
        for tick, status, a, b in sorted(events, key=lambda e: (e[0], e[1] & 0xF0 == 0x90)):
            body += vlq(tick - last) + bytes([status | channel, a, b])
            last = tick
        body += vlq(0) + b"\xFF\x2F\x00"
        chunks.append(b"MTrk" + struct.pack(">I", len(body)) + body)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), division))
        for c in chunks:
            f.write(c)


def notes(seq, start=0, length=96, velocity=90):
    """seq: a list of MIDI note numbers (None for a rest), each one beat long."""
    ev = []
    t = start
    for n in seq:
        if n is not None:
            ev.append((t, 0x90, n, velocity))
            ev.append((t + length - 8, 0x80, n, 0))
        t += length
    return ev


def make_music():
    d = os.path.join(ROOT, "music")
    # village: a calm tune in C major over a simple bass
    melody = [72, 74, 76, 79, 77, 76, 74, None, 72, 74, 76, 72, 74, 71, 72, None]
    bass = [48, None, 55, None, 53, None, 55, None, 48, None, 53, None, 55, None, 48, None]
    write_midi(os.path.join(d, "village.mid"), [(73, 0, notes(melody)), (32, 1, notes(bass, velocity=70))])
    # cave: slow minor
    melody = [69, None, 72, 71, 69, None, 64, None, 65, None, 64, 62, 64, None, None, None]
    bass = [45, None, None, None, 41, None, None, None, 43, None, None, None, 45, None, None, None]
    write_midi(os.path.join(d, "cave.mid"), [(89, 0, notes(melody, length=144)), (48, 1, notes(bass, length=144, velocity=60))], tempo=600000)
    # battle: fast
    melody = [76, 76, 79, 76, 74, 74, 72, 74, 76, 76, 79, 81, 79, 76, 74, 71]
    bass = [40, 40, 52, 40, 38, 38, 50, 38, 40, 40, 52, 40, 43, 43, 47, 47]
    write_midi(os.path.join(d, "battle.mid"), [(30, 0, notes(melody, length=48)), (38, 1, notes(bass, length=48, velocity=80))], tempo=420000)
    # title
    melody = [67, 72, 76, 74, 72, None, 67, None, 69, 72, 77, 76, 74, None, None, None]
    write_midi(os.path.join(d, "title.mid"), [(48, 0, notes(melody, length=120))], tempo=550000)


# ---------------------------------------------------------------- main

def main():
    img = os.path.join(ROOT, "image")
    make_mapchip().save(os.path.join(img, "mapchip.png"))
    make_imagesrc()
    cast = {
        "hero": ((60, 90, 200, 255), (90, 60, 30, 255)),
        "mage": ((150, 60, 160, 255), (230, 200, 90, 255)),
        "villager": ((90, 150, 80, 255), (60, 40, 30, 255)),
        "elder": ((170, 160, 140, 255), (230, 230, 230, 255)),
        "merchant": ((200, 140, 60, 255), (40, 40, 40, 255)),
    }
    for k, (name, (body, hair)) in enumerate(cast.items()):
        make_walker(body, hair).save(os.path.join(img, "walk_%s.png" % name))
        make_face(body, hair, 200 + k).save(os.path.join(img, "face_%s.png" % name))
    make_chest().save(os.path.join(img, "walk_chest.png"))
    for name in ("hero", "mage"):
        body, hair = cast[name]
        make_battler(body, hair).save(os.path.join(img, "btl_%s.png" % name))
    for kind in ("slime", "bat", "golem"):
        make_enemy(kind).save(os.path.join(img, "enemy_%s.png" % kind))
    make_window().save(os.path.join(img, "window.png"))
    make_windowback().save(os.path.join(img, "windowback.png"))
    make_icons().save(os.path.join(img, "icons.png"))
    make_cursor().save(os.path.join(img, "cursor.png"))
    for kind in ("slash", "fire", "heal"):
        make_effect(kind).save(os.path.join(img, "efc_%s.png" % kind))
    for kind in ("title", "field", "cave"):
        make_backdrop(kind).save(os.path.join(img, "back_%s.png" % kind))
    make_sounds()
    make_music()
    return 0


if __name__ == "__main__":
    sys.exit(main())
