#!/usr/bin/env python3
"""Writes the game's placeholder asset set from the manifest.

    generate.py --out DIR [--manifest PATH] [--key 0xA7] [--stamp FILE]

PATH is a manifest file or a folder of them (every *.txt, read in name order);
the default is the folder manifest/ beside this script. The formats written are
those of docs/asset-formats.md; the manifest syntax is described in
tools/assets/README.md. Standard library only, so the build needs nothing but
Python 3.
"""

import argparse
import copy
import hashlib
import json
import math
import os
import re
import struct
import sys
import zlib
from xml.sax.saxutils import escape

DEFAULT_KEY = 0xA7
# Bytes appended to a scrambled picture; readers ignore their value.
SCRAMBLE_TAIL = b"\x00\x11\x22\x33\x44"
MAX_TEXTURE_WIDTH = 2048
SHEET_PADDING = 2
GLYPH_COUNT = 49
GLYPH_ROWS = 7
GLYPH_COLUMNS = 5


class ManifestError(Exception):
    pass


# ---------------------------------------------------------------------------
# Manifest parsing

_BRACE = re.compile(r"\{([^{}]*)\}")
_SIZE = re.compile(r"^(\d+)x(\d+)$")


def expand(token):
    """Brace expansion: a{1..3}b, a{x,y}b, several groups multiply."""
    match = _BRACE.search(token)
    if not match:
        return [token]
    body = match.group(1)
    numeric = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", body)
    if numeric:
        first, last = int(numeric.group(1)), int(numeric.group(2))
        step = 1 if last >= first else -1
        items = [str(i) for i in range(first, last + step, step)]
    elif "," in body:
        items = body.split(",")
    else:
        raise ValueError("cannot expand {%s} in %r" % (body, token))
    result = []
    for item in items:
        result.extend(expand(token[: match.start()] + item + token[match.end():]))
    return result


def parse_size(text):
    match = _SIZE.match(text)
    if not match:
        return None
    return int(match.group(1)), int(match.group(2))


class Line:
    def __init__(self, where, tokens, raw):
        self.where = where
        self.tokens = tokens
        self.raw = raw

    def fail(self, message):
        raise ManifestError("%s: %s" % (self.where, message))

    def split(self):
        """Positional words, key=value options and bare flags, in that split."""
        words, options = [], {}
        for token in self.tokens:
            if "=" in token:
                key, _, value = token.partition("=")
                options.setdefault(key, []).append(value)
            else:
                words.append(token)
        return words, options

    def option(self, options, key, default=None, convert=str):
        if key not in options:
            return default
        try:
            return convert(options[key][-1])
        except ValueError:
            self.fail("bad value for %s: %r" % (key, options[key][-1]))
        return default

    def size(self, text):
        size = parse_size(text)
        if size is None or size[0] <= 0 or size[1] <= 0:
            self.fail("expected a size WxH, got %r" % text)
        return size


def read_manifest(path):
    """Yields (header Line, [entry Lines]) blocks from a file or folder."""
    if os.path.isdir(path):
        files = sorted(os.path.join(path, n) for n in os.listdir(path) if n.endswith(".txt"))
    else:
        files = [path]
    blocks = []
    for name in files:
        with open(name, encoding="utf-8") as handle:
            for number, raw in enumerate(handle, 1):
                text = raw.rstrip("\n").rstrip()
                stripped = text.strip()
                if not stripped or stripped.startswith("#"):
                    continue
                line = Line("%s:%d" % (os.path.basename(name), number), stripped.split(), stripped)
                if text[0] in " \t":
                    if not blocks:
                        line.fail("entry outside any block")
                    blocks[-1][1].append(line)
                else:
                    blocks.append((line, []))
    return blocks


# ---------------------------------------------------------------------------
# The asset model

class Sheet:
    def __init__(self, path, texture, scramble):
        self.path = path
        self.texture = texture
        self.scramble = scramble
        self.frames = {}  # name -> (w, h), in insertion order


class Picture:
    def __init__(self, path, size, scramble):
        self.path = path
        self.size = size
        self.scramble = scramble


class Bone:
    def __init__(self, name, size, x, y, parent, frame, z):
        self.name, self.size, self.x, self.y = name, size, x, y
        self.parent, self.frame, self.z = parent, frame, z


class Movement:
    def __init__(self, name, frames, loop, blend, speed, events):
        self.name, self.frames, self.loop = name, frames, loop
        self.blend, self.speed, self.events = blend, speed, events  # events: [(name, fi, bone)]


class Armature:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.bones = []
        self.moves = []

    @property
    def sheet_path(self):
        return os.path.join(os.path.dirname(self.path), self.name + "0.plist")


class Assets:
    def __init__(self):
        self.sheets = {}
        self.pictures = {}
        self.atlases = {}
        self.fonts = {}
        self.particles = {}
        self.packs = {}
        self.armatures = {}
        self.templates = {}
        self.texts = {}
        self.layouts = {}
        self.glyphs = {}
        self.sounds = []
        self.duplicates = set()

    def claim(self, line, path):
        """Every output path is written by exactly one declaration."""
        owners = [self.sheets, self.pictures, self.atlases, self.fonts, self.particles,
                  self.packs, self.armatures, self.texts, self.layouts, self.glyphs]
        if any(path in owner for owner in owners) or path in self.sounds:
            line.fail("%s is declared twice" % path)

    def frame_owner(self, name):
        for sheet in self.sheets.values():
            if name in sheet.frames:
                return sheet
        return None


def join(folder, name):
    return os.path.normpath(os.path.join(folder, name)) if folder not in ("", ".") else name


def parse(blocks):
    assets = Assets()
    handlers = {
        "sheet": parse_sheet, "pictures": parse_pictures, "atlas": parse_atlas,
        "font": parse_font, "particles": parse_particles, "pack": parse_pack,
        "define": parse_define, "armature": parse_armature, "texts": parse_texts,
        "layout": parse_layout, "glyphs": parse_glyphs, "sounds": parse_sounds,
        "duplicates": parse_duplicates,
    }
    for header, entries in blocks:
        kind = header.tokens[0]
        if kind not in handlers:
            header.fail("unknown block %r" % kind)
        try:
            handlers[kind](assets, header, entries)
        except ValueError as error:
            header.fail(str(error))
    return assets


def parse_sheet(assets, header, entries):
    words, options = header.split()
    scramble = "scramble" in words
    words = [w for w in words if w != "scramble"]
    if len(words) != 2:
        header.fail("sheet PATH [texture=PATH] [scramble]")
    path = words[1]
    assets.claim(header, path)
    texture = header.option(options, "texture", os.path.splitext(os.path.basename(path))[0] + ".png")
    sheet = Sheet(path, texture, scramble)
    for line in entries:
        add_frames(assets, sheet, line)
    assets.sheets[path] = sheet


def add_frames(assets, sheet, line):
    if len(line.tokens) < 2:
        line.fail("frame entry: NAME... WxH")
    size = line.size(line.tokens[-1])
    for token in line.tokens[:-1]:
        for name in expand(token):
            if name in sheet.frames:
                line.fail("frame %s twice in %s" % (name, sheet.path))
            sheet.frames[name] = size


def parse_pictures(assets, header, entries):
    words, _ = header.split()
    if len(words) < 2:
        header.fail("pictures FOLDER")
    folder = words[1]
    for line in entries:
        flags = [t for t in line.tokens if t == "scramble"]
        rest = [t for t in line.tokens if t != "scramble"]
        if len(rest) < 2:
            line.fail("picture entry: NAME... WxH [scramble]")
        size = line.size(rest[-1])
        for token in rest[:-1]:
            for name in expand(token):
                path = join(folder, name)
                assets.claim(line, path)
                if not path.endswith((".png", ".jpg")):
                    line.fail("a picture is a .png or .jpg: %s" % path)
                assets.pictures[path] = Picture(path, size, bool(flags))


def parse_atlas(assets, header, entries):
    words, options = header.split()
    scramble = "scramble" in words
    words = [w for w in words if w != "scramble"]
    if len(words) != 2 or entries:
        header.fail("atlas PATH glyph=WxH first=C count=N [scramble]")
    path = words[1]
    assets.claim(header, path)
    glyph = header.size(header.option(options, "glyph", ""))
    first = header.option(options, "first", "0")
    if len(first) != 1:
        header.fail("first= takes one character")
    count = header.option(options, "count", 12, int)
    assets.atlases[path] = (glyph, first, count, scramble)


def parse_font(assets, header, entries):
    words, options = header.split()
    if len(words) != 2 or entries:
        header.fail("font PATH glyph=WxH chars=SET")
    path = words[1]
    assets.claim(header, path)
    glyph = header.size(header.option(options, "glyph", ""))
    chars = header.option(options, "chars", "ascii")
    if chars == "ascii":
        chars = "".join(chr(c) for c in range(32, 127))
    assets.fonts[path] = (glyph, chars)


PARTICLE_KEYS = {
    # manifest option: (plist key, type, default)
    "duration": ("duration", "real", -1.0),
    "life": ("particleLifespan", "real", 0.5),
    "lifevar": ("particleLifespanVariance", "real", 0.1),
    "max": ("maxParticles", "integer", 30),
    "emitter": ("emitterType", "integer", 0),
    "varx": ("sourcePositionVariancex", "real", 10.0),
    "vary": ("sourcePositionVariancey", "real", 10.0),
    "speed": ("speed", "real", 100.0),
    "angle": ("angle", "real", 90.0),
    "size": ("startParticleSize", "real", 16.0),
}


def parse_particles(assets, header, entries):
    words, options = header.split()
    if len(words) < 2 or entries:
        header.fail("particles PATH... texture=NAME [duration= life= max= ...]")
    values = {}
    for option, (key, kind, default) in PARTICLE_KEYS.items():
        convert = int if kind == "integer" else float
        values[key] = (kind, header.option(options, option, default, convert))
    unknown = sorted(set(options) - set(PARTICLE_KEYS) - {"texture"})
    if unknown:
        header.fail("unknown particle options: %s" % ", ".join(unknown))
    texture = header.option(options, "texture")
    if not texture:
        header.fail("a particle list names its texture")
    for token in words[1:]:
        for path in expand(token):
            assets.claim(header, path)
            assets.particles[path] = (texture, values)


def parse_pack(assets, header, entries):
    words, _ = header.split()
    if len(words) != 2:
        header.fail("pack PATH")
    path = words[1]
    assets.claim(header, path)
    sheets, anims = [], []
    for line in entries:
        kind = line.tokens[0]
        if kind == "sheet" and len(line.tokens) == 2:
            sheets.append(line.tokens[1])
        elif kind == "anim" and len(line.tokens) >= 4:
            words_, options = line.split()
            name, delay = words_[1], float(words_[2])
            size = line.size(line.option(options, "size", "64x64"))
            frames = [f for token in words_[3:] for f in expand(token)]
            if not frames:
                line.fail("an animation needs frames")
            anims.append((name, delay, frames, size, line))
        else:
            line.fail("pack entry: 'sheet NAME' or 'anim NAME DELAY [size=WxH] FRAME...'")
    if not sheets or not anims:
        header.fail("a pack needs a sheet and an animation")
    assets.packs[path] = (sheets, anims)


def parse_skeleton_entry(assets, target, line):
    words, options = line.split()
    kind = words[0]
    if kind == "use":
        for name in words[1:]:
            if name not in assets.templates:
                line.fail("unknown template %r" % name)
            bones, moves = assets.templates[name]
            target.bones.extend(copy.copy(b) for b in bones)
            for move in moves:
                add_move(target, move)
    elif kind == "bone":
        if len(words) != 3:
            line.fail("bone NAME WxH [at=X,Y] [parent=P] [frame=F] [z=N]")
        size = line.size(words[2])
        at = line.option(options, "at", "0,%d" % (size[1] // 2))
        try:
            x, y = (float(v) for v in at.split(","))
        except ValueError:
            line.fail("at=X,Y")
        target.bones.append(Bone(words[1], size, x, y, line.option(options, "parent", ""),
                                 line.option(options, "frame"), line.option(options, "z", 0, int)))
    elif kind == "parts":
        # Small child bones of the first bone, laid out on a grid inside its box so that
        # the armature's bounding box stays the first bone's.
        if len(words) < 3 or not target.bones:
            line.fail("parts WxH NAME... (after the first bone)")
        size = line.size(words[1])
        root = target.bones[0]
        names = [n for token in words[2:] for n in expand(token)]
        columns = max(1, min(len(names), root.size[0] // size[0]))
        rows = (len(names) + columns - 1) // columns
        for index, name in enumerate(names):
            column, row = index % columns, index // columns
            x = (column + 0.5) * root.size[0] / columns - root.size[0] / 2
            y = root.size[1] / 2 - (row + 0.5) * root.size[1] / max(rows, 1)
            target.bones.append(Bone(name, size, round(x, 1), round(y, 1), root.name, None, index + 1))
    elif kind == "move":
        if len(words) != 4 or words[3] not in ("loop", "once"):
            line.fail("move NAME FRAMES loop|once [to=N] [sc=S] [event=NAME@FRAME[:BONE]]...")
        events = []
        for text in options.get("event", []):
            match = re.fullmatch(r"([^@:]+)@(\d+)(?::(.+))?", text)
            if not match:
                line.fail("event=NAME@FRAME[:BONE], got %r" % text)
            events.append((match.group(1), int(match.group(2)), match.group(3)))
        frames = int(words[2])
        for _, frame, _ in events:
            if frame >= frames:
                line.fail("event frame %d past the movement's %d frames" % (frame, frames))
        for name in expand(words[1]):
            add_move(target, Movement(name, frames, words[3] == "loop",
                                      line.option(options, "to", 4, int),
                                      line.option(options, "sc", 1.0, float), events))
    else:
        line.fail("unknown armature entry %r" % kind)


def add_move(target, move):
    """A later movement of the same name replaces the earlier one (e.g. a template's)."""
    target.moves = [m for m in target.moves if m.name != move.name] + [move]


def parse_define(assets, header, entries):
    if len(header.tokens) != 2:
        header.fail("define NAME")
    holder = Armature("template")
    for line in entries:
        parse_skeleton_entry(assets, holder, line)
    assets.templates[header.tokens[1]] = (holder.bones, holder.moves)


def parse_armature(assets, header, entries):
    words, _ = header.split()
    if len(words) != 2 or not words[1].endswith(".ExportJson"):
        header.fail("armature PATH.ExportJson")
    armature = Armature(words[1])
    assets.claim(header, armature.path)
    for line in entries:
        parse_skeleton_entry(assets, armature, line)
    if not armature.bones:
        header.fail("an armature needs a bone")
    names = [b.name for b in armature.bones]
    if len(set(names)) != len(names):
        header.fail("a bone name is used twice")
    for move in armature.moves:
        for _, _, bone in move.events:
            if bone and bone not in names:
                header.fail("event on unknown bone %s in %s" % (bone, move.name))
    assets.armatures[armature.path] = armature


def claimed_path(assets, header):
    """The single PATH of a 'KIND PATH' block header, claimed for this block."""
    if len(header.tokens) != 2:
        header.fail("%s PATH" % header.tokens[0])
    path = header.tokens[1]
    assets.claim(header, path)
    return path


def parse_texts(assets, header, entries):
    path = claimed_path(assets, header)
    table = {}
    for line in entries:
        key, sep, text = line.raw.partition("=")
        key = key.strip()
        if not sep or not key or " " in key:
            line.fail("text entry: KEY = TEXT")
        if key in table:
            line.fail("text key %s twice" % key)
        table[key] = text.strip()
    assets.texts[path] = table


def parse_layout(assets, header, entries):
    path = claimed_path(assets, header)
    elements = []
    for line in entries:
        words, options = line.split()
        if len(words) != 1:
            line.fail("layout entry: ELEMENT [posx=N] [posy=N] [pid=N]")
        attrs = []
        for key in ("posx", "posy", "pid"):
            if key in options:
                attrs.append((key, line.option(options, key, 0, int)))
        elements.append((words[0], attrs))
    assets.layouts[path] = elements


GLYPH_CELLS = {".": 0, "#": 1, "+": 2}


def parse_glyphs(assets, header, entries):
    path = claimed_path(assets, header)
    glyphs = {}
    for line in entries:
        if len(line.tokens) != 1 + GLYPH_ROWS:
            line.fail("glyph entry: NUMBER|LETTER and %d rows of %d cells" % (GLYPH_ROWS, GLYPH_COLUMNS))
        key = line.tokens[0]
        number = None
        if key.isdigit():
            number = int(key)
        elif len(key) == 1 and "A" <= key <= "Z":
            number = ord(key) - 55
        if number is None or not 0 <= number < GLYPH_COUNT:
            line.fail("glyph key is a letter A..Z or a number 0..%d" % (GLYPH_COUNT - 1))
        rows = []
        for row in line.tokens[1:]:
            if len(row) != GLYPH_COLUMNS or any(c not in GLYPH_CELLS for c in row):
                line.fail("a glyph row is %d of . # +" % GLYPH_COLUMNS)
            rows.append([GLYPH_CELLS[c] for c in row])
        if number in glyphs:
            line.fail("glyph %d twice" % number)
        glyphs[number] = rows
    assets.glyphs[path] = glyphs


def parse_sounds(assets, header, entries):
    if len(header.tokens) != 2:
        header.fail("sounds FOLDER")
    for line in entries:
        for token in line.tokens:
            for name in expand(token):
                path = join(header.tokens[1], name)
                assets.claim(line, path)
                assets.sounds.append(path)


def parse_duplicates(assets, header, entries):
    for line in entries:
        for token in line.tokens:
            assets.duplicates.update(expand(token))


# ---------------------------------------------------------------------------
# Resolving references between declarations

def resolve(assets):
    """Adds the implied sheets and frames, then checks every cross reference."""
    for path, (sheets, anims) in assets.packs.items():
        folder = os.path.dirname(path)
        own = [join(folder, s) for s in sheets]
        for sheet_path in own:
            if sheet_path not in assets.sheets:
                raise ManifestError("%s lists the undeclared sheet %s" % (path, sheet_path))
        home = assets.sheets[own[0]]
        for name, _, frames, size, line in anims:
            for frame in frames:
                owner = next((assets.sheets[s] for s in own if frame in assets.sheets[s].frames), None)
                if owner:
                    continue
                if assets.frame_owner(frame):
                    # A pack registers its animations right after loading its own sheets,
                    # so a frame of another sheet may not be loaded yet.
                    line.fail("animation %s uses %s, which is not in the pack's own sheets" % (name, frame))
                home.frames[frame] = size

    for armature in assets.armatures.values():
        sheet_path = armature.sheet_path
        if sheet_path in assets.sheets:
            raise ManifestError("%s is implied by %s" % (sheet_path, armature.path))
        sheet = Sheet(sheet_path, armature.name + "0.png", False)
        for bone in armature.bones:
            if not bone.frame:
                bone.frame = "%s_%s.png" % (armature.name, bone.name)
            sheet.frames.setdefault(bone.frame, bone.size)
        assets.sheets[sheet_path] = sheet

    seen = {}
    for sheet in assets.sheets.values():
        if not sheet.frames:
            raise ManifestError("sheet %s has no frames" % sheet.path)
        texture = join(os.path.dirname(sheet.path), sheet.texture)
        if texture in assets.pictures or texture in assets.atlases:
            raise ManifestError("texture %s of %s is also declared as a picture" % (texture, sheet.path))
        for frame in sheet.frames:
            if frame in seen and frame not in assets.duplicates:
                raise ManifestError("frame %s is in %s and %s" % (frame, seen[frame], sheet.path))
            seen[frame] = sheet.path

    for path, (texture, _) in assets.particles.items():
        texture_path = join(os.path.dirname(path), texture)
        if texture_path not in assets.pictures:
            raise ManifestError("%s uses the undeclared picture %s" % (path, texture_path))

    for path, elements in assets.layouts.items():
        folder = os.path.dirname(path)
        for name, _ in elements:
            picture = join(folder, name)
            if picture not in assets.pictures:
                raise ManifestError("%s names the undeclared picture %s" % (path, picture))
            if len(picture) > 79:
                raise ManifestError("%s: the path %s is longer than 79 characters" % (path, picture))


# ---------------------------------------------------------------------------
# Pictures

# A 3x5 font, so that every placeholder shows its name in screenshots.
FONT_3X5 = {
    "A": ".#. #.# ### #.# #.#", "B": "##. #.# ##. #.# ##.", "C": ".## #.. #.. #.. .##",
    "D": "##. #.# #.# #.# ##.", "E": "### #.. ##. #.. ###", "F": "### #.. ##. #.. #..",
    "G": ".## #.. #.# #.# .##", "H": "#.# #.# ### #.# #.#", "I": "### .#. .#. .#. ###",
    "J": "..# ..# ..# #.# .#.", "K": "#.# #.# ##. #.# #.#", "L": "#.. #.. #.. #.. ###",
    "M": "#.# ### ### #.# #.#", "N": "##. #.# #.# #.# #.#", "O": ".#. #.# #.# #.# .#.",
    "P": "##. #.# ##. #.. #..", "Q": ".#. #.# #.# ##. .##", "R": "##. #.# ##. #.# #.#",
    "S": ".## #.. .#. ..# ##.", "T": "### .#. .#. .#. .#.", "U": "#.# #.# #.# #.# ###",
    "V": "#.# #.# #.# #.# .#.", "W": "#.# #.# ### ### #.#", "X": "#.# #.# .#. #.# #.#",
    "Y": "#.# #.# .#. .#. .#.", "Z": "### ..# .#. #.. ###", "0": "### #.# #.# #.# ###",
    "1": ".#. ##. .#. .#. ###", "2": "##. ..# .#. #.. ###", "3": "##. ..# .#. ..# ##.",
    "4": "#.# #.# ### ..# ..#", "5": "### #.. ##. ..# ##.", "6": ".## #.. ### #.# ###",
    "7": "### ..# .#. .#. .#.", "8": "### #.# ### #.# ###", "9": "### #.# ### ..# ##.",
    "_": "... ... ... ... ###", "-": "... ... ### ... ...", ".": "... ... ... ... .#.",
    "/": "..# ..# .#. #.. #..", ":": "... .#. ... .#. ...", ";": "... .#. ... .#. #..",
    "+": "... .#. ### .#. ...", "%": "#.. ..# .#. #.. ..#", " ": "... ... ... ... ...",
    "?": "##. ..# .#. ... .#.", "<": "..# .#. #.. .#. ..#", ">": "#.. .#. ..# .#. #..",
    "=": "... ### ... ### ...", ",": "... ... ... .#. #..", "!": ".#. .#. .#. ... .#.",
    "'": ".#. .#. ... ... ...", "(": "..# .#. .#. .#. ..#", ")": "#.. .#. .#. .#. #..",
}
FONT_3X5 = {key: bits.replace(" ", "") for key, bits in FONT_3X5.items()}


def colour_of(name):
    digest = hashlib.md5(name.encode("utf-8")).digest()
    hue = digest[0] / 255.0
    sat = 0.45 + digest[1] / 255.0 * 0.35
    val = 0.70 + digest[2] / 255.0 * 0.25
    i = int(hue * 6) % 6
    f = hue * 6 - int(hue * 6)
    p, q, t = val * (1 - sat), val * (1 - f * sat), val * (1 - (1 - f) * sat)
    r, g, b = [(val, t, p), (q, val, p), (p, val, t), (p, q, val), (t, p, val), (val, p, q)][i]
    return int(r * 255), int(g * 255), int(b * 255)


def darker(rgb, factor=0.5):
    return tuple(int(c * factor) for c in rgb)


def ink_for(rgb):
    luminance = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]
    return (20, 20, 20) if luminance > 140 else (245, 245, 245)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 4)

    def fill(self, x, y, w, h, rgb, alpha=255):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        if x1 <= x0 or y1 <= y0:
            return
        row = bytes((rgb[0], rgb[1], rgb[2], alpha)) * (x1 - x0)
        stride = self.width * 4
        for yy in range(y0, y1):
            start = yy * stride + x0 * 4
            self.pixels[start:start + len(row)] = row

    def box(self, x, y, w, h, name, label=True):
        """A flat box in the name's colour with a thin darker border and the name."""
        rgb = colour_of(name)
        border = 1 if min(w, h) < 24 else 2
        self.fill(x, y, w, h, darker(rgb))
        self.fill(x + border, y + border, w - 2 * border, h - 2 * border, rgb)
        if label:
            self.text(x + border, y + border, w - 2 * border, h - 2 * border, label_of(name), ink_for(rgb))

    def text(self, x, y, w, h, text, rgb, max_scale=4):
        if not text or w < 4 or h < 6:
            return
        scale = min(max_scale, (w - 2) // (4 * len(text)), (h - 2) // 6)
        if scale < 1:
            fit = (w - 2) // 4
            if fit < 1 or h < 7:
                return
            text, scale = text[:fit], 1
        tw, th = (4 * len(text) - 1) * scale, 5 * scale
        ox, oy = x + (w - tw) // 2, y + (h - th) // 2
        for index, char in enumerate(text):
            bits = FONT_3X5.get(char.upper(), FONT_3X5["?"])
            for row in range(5):
                for column in range(3):
                    if bits[row * 3 + column] == "#":
                        self.fill(ox + (index * 4 + column) * scale, oy + row * scale, scale, scale, rgb)


def label_of(name):
    stem = os.path.splitext(os.path.basename(name))[0]
    return stem.upper()


def png_bytes(canvas):
    stride = canvas.width * 4
    view = memoryview(canvas.pixels)
    raw = b"".join(b"\x00" + view[y * stride:(y + 1) * stride] for y in range(canvas.height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scrambled(data, key):
    return bytes(b ^ key for b in data) + SCRAMBLE_TAIL


# Baseline JPEG with DC coefficients only: every 8x8 block is flat, which is all a
# box with a border needs. Standard DC luminance table; a one-symbol AC table (EOB).
_DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_VALUES = list(range(12))


def _huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class _BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def write(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.count = 0, 0

    def flush(self):
        while self.count:
            self.write(1, 1)
        return bytes(self.out)


def jpeg_bytes(width, height, block_colour):
    """block_colour(bx, by) -> (r, g, b) of the 8x8 block."""
    dc_codes = _huffman_codes(_DC_BITS, _DC_VALUES)

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    data = bytearray(b"\xff\xd8")
    data += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    data += segment(0xDB, b"\x00" + b"\x01" * 64)
    data += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3)
                    + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    data += segment(0xC4, b"\x00" + bytes(_DC_BITS) + bytes(_DC_VALUES))
    data += segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    data += segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00")
    writer = _BitWriter()
    previous = [0, 0, 0]
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            r, g, b = block_colour(bx, by)
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for component in range(3):
                dc = int(round(8 * (ycc[component] - 128)))
                diff = dc - previous[component]
                previous[component] = dc
                magnitude = abs(diff)
                category = magnitude.bit_length()
                code, length = dc_codes[category]
                writer.write(code, length)
                if category:
                    bits = diff if diff > 0 else diff + (1 << category) - 1
                    writer.write(bits, category)
                writer.write(0, 1)  # end of block: every AC coefficient is zero
    data += writer.flush()
    data += b"\xff\xd9"
    return bytes(data)


def picture_bytes(path, size):
    width, height = size
    if path.endswith(".jpg"):
        rgb = colour_of(path)
        edge = darker(rgb)
        last_x, last_y = (width - 1) // 8, (height - 1) // 8
        return jpeg_bytes(width, height, lambda bx, by: edge if bx in (0, last_x) or by in (0, last_y) else rgb)
    canvas = Canvas(width, height)
    canvas.box(0, 0, width, height, path)
    return png_bytes(canvas)


def atlas_canvas(path, glyph, chars):
    gw, gh = glyph
    canvas = Canvas(gw * len(chars), gh)
    rgb = colour_of(path)
    for index, char in enumerate(chars):
        canvas.fill(index * gw, 0, gw, gh, darker(rgb))
        canvas.fill(index * gw + 1, 1, gw - 2, gh - 2, rgb)
        canvas.text(index * gw + 1, 1, gw - 2, gh - 2, char, ink_for(rgb), max_scale=8)
    return canvas


# ---------------------------------------------------------------------------
# Writers

class Output:
    def __init__(self, root, key):
        self.root = root
        self.key = key
        self.written = []

    def write(self, path, data, scramble=False):
        if scramble:
            data = scrambled(data, self.key)
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full) or ".", exist_ok=True)
        if isinstance(data, str):
            data = data.encode("utf-8")
        with open(full, "wb") as handle:
            handle.write(data)
        self.written.append(path)


def plist_document(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + '</plist>\n')


def plist_value(value, indent):
    pad = "    " * indent
    if isinstance(value, bool):
        return pad + ("<true/>" if value else "<false/>") + "\n"
    if isinstance(value, int):
        return pad + "<integer>%d</integer>\n" % value
    if isinstance(value, float):
        return pad + "<real>%s</real>\n" % repr(value)
    if isinstance(value, str):
        return pad + "<string>%s</string>\n" % escape(value)
    if isinstance(value, dict):
        out = pad + "<dict>\n"
        for key, item in value.items():
            out += pad + "    <key>%s</key>\n" % escape(key) + plist_value(item, indent + 1)
        return out + pad + "</dict>\n"
    raise TypeError(value)


def shelf_pack(frames):
    """Places frames in rows, tallest first. Returns (width, height, {name: (x, y)})."""
    pad = SHEET_PADDING
    area = sum((w + pad) * (h + pad) for w, h in frames.values())
    widest = max(w for w, _ in frames.values()) + pad
    width = 64
    while width < min(MAX_TEXTURE_WIDTH, max(widest, int(math.sqrt(area) * 1.15))):
        width *= 2
    width = max(width, widest)
    order = sorted(frames, key=lambda n: (-frames[n][1], -frames[n][0], n))
    places, x, y, row_height = {}, 0, 0, 0
    for name in order:
        w, h = frames[name]
        if x + w > width:
            x, y, row_height = 0, y + row_height + pad, 0
        places[name] = (x, y)
        x += w + pad
        row_height = max(row_height, h)
    return width, y + row_height, places


def write_sheet(out, sheet):
    width, height, places = shelf_pack(sheet.frames)
    canvas = Canvas(width, height)
    frames = {}
    for name, (w, h) in sheet.frames.items():
        x, y = places[name]
        canvas.box(x, y, w, h, name)
        frames[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    root = {
        "frames": frames,
        "metadata": {"format": 2, "size": "{%d,%d}" % (width, height), "textureFileName": sheet.texture},
    }
    out.write(sheet.path, plist_document(plist_value(root, 0)))
    out.write(join(os.path.dirname(sheet.path), sheet.texture), png_bytes(canvas), sheet.scramble)


def write_font(out, path, glyph, chars):
    gw, gh = glyph
    columns = min(16, len(chars))
    rows = (len(chars) + columns - 1) // columns
    canvas = Canvas(columns * gw, rows * gh)
    rgb = colour_of(path)
    page = os.path.splitext(os.path.basename(path))[0] + ".png"
    lines = [
        'info face="%s" size=%d' % (os.path.splitext(os.path.basename(path))[0], gh),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1" % (gh + 4, gh - 2, columns * gw, rows * gh),
        'page id=0 file="%s"' % page,
        "chars count=%d" % len(chars),
    ]
    for index, char in enumerate(chars):
        x, y = (index % columns) * gw, (index // columns) * gh
        if char != " ":
            canvas.fill(x, y, gw, gh, darker(rgb))
            canvas.fill(x + 1, y + 1, gw - 2, gh - 2, rgb)
            canvas.text(x + 1, y + 1, gw - 2, gh - 2, char, ink_for(rgb), max_scale=8)
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=2 xadvance=%d page=0 chnl=0"
                     % (ord(char), x, y, gw, gh, gw + 1))
    out.write(path, "\n".join(lines) + "\n")
    out.write(join(os.path.dirname(path), page), png_bytes(canvas))


def write_pack(out, path, sheets, anims):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<pack>", "    <plists>"]
    lines += ["        <plist>%s</plist>" % escape(s) for s in sheets]
    lines += ["    </plists>", "    <animations>"]
    for name, delay, frames, _, _ in anims:
        lines += ["        <animation>", "            <name>%s</name>" % escape(name),
                  "            <delay>%s</delay>" % repr(delay)]
        lines += ["            <spriteFrame>%s</spriteFrame>" % escape(f) for f in frames]
        lines.append("        </animation>")
    lines += ["    </animations>", "</pack>"]
    out.write(path, "\n".join(lines) + "\n")


def write_armature(out, armature):
    root = armature.bones[0].name
    bone_data = []
    for bone in armature.bones:
        bone_data.append({
            "name": bone.name, "parent": bone.parent, "x": bone.x, "y": bone.y, "z": bone.z,
            "cX": 1, "cY": 1, "kX": 0, "kY": 0, "display_data": [{"name": bone.frame}],
        })
    mov_data = []
    for move in armature.moves:
        keys = {}
        for event, frame, bone in move.events:
            keys.setdefault(bone or root, []).append({"fi": frame, "evt": event})
        mov_bones = []
        for bone in armature.bones:
            frames = [{"fi": 0}] + sorted(keys.get(bone.name, []), key=lambda f: f["fi"])
            mov_bones.append({"name": bone.name, "frame_data": frames})
        mov_data.append({"name": move.name, "dr": move.frames, "lp": move.loop, "to": move.blend,
                         "sc": move.speed, "mov_bone_data": mov_bones})
    document = {
        "frame_rate": 60,
        "armature_data": [{"name": armature.name, "bone_data": bone_data}],
        "animation_data": [{"name": armature.name, "mov_data": mov_data}],
        "config_file_path": [os.path.basename(armature.sheet_path)],
    }
    out.write(armature.path, json.dumps(document, indent=1) + "\n")


def write_layout(out, path, elements):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']
    for name, attrs in elements:
        lines.append("<%s %s/>" % (name, " ".join('%s="%d"' % a for a in attrs)) if attrs else "<%s/>" % name)
    out.write(path, "\n".join(lines) + "\n")


def write_glyphs(out, path, glyphs):
    empty = [[0] * GLYPH_COLUMNS for _ in range(GLYPH_ROWS)]
    words = [glyphs.get(n, empty) for n in range(GLYPH_COUNT)]
    body = ",\n".join("  [" + ", ".join(json.dumps(row) for row in glyph) + "]" for glyph in words)
    out.write(path, '{\n "words": [\n' + body + "\n ]\n}\n")


def write_all(assets, out):
    for sheet in assets.sheets.values():
        write_sheet(out, sheet)
    for picture in assets.pictures.values():
        out.write(picture.path, picture_bytes(picture.path, picture.size), picture.scramble)
    for path, (glyph, first, count, scramble) in assets.atlases.items():
        chars = "".join(chr(ord(first) + i) for i in range(count))
        out.write(path, png_bytes(atlas_canvas(path, glyph, chars)), scramble)
    for path, (glyph, chars) in assets.fonts.items():
        write_font(out, path, glyph, chars)
    for path, (texture, values) in assets.particles.items():
        root = {key: value for key, (_, value) in sorted(values.items())}
        root["textureFileName"] = texture
        out.write(path, plist_document(plist_value(dict(sorted(root.items())), 0)))
    for path, (sheets, anims) in assets.packs.items():
        write_pack(out, path, sheets, anims)
    for armature in assets.armatures.values():
        write_armature(out, armature)
    for path, table in assets.texts.items():
        out.write(path, plist_document(plist_value(table, 0)))
    for path, elements in assets.layouts.items():
        write_layout(out, path, elements)
    for path, glyphs in assets.glyphs.items():
        write_glyphs(out, path, glyphs)
    for path in assets.sounds:
        # Placeholder bytes only: the headless audio engine never decodes them.
        out.write(path, b"placeholder sound " + os.path.basename(path).encode("utf-8") + b"\n")


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder the asset tree is written into")
    parser.add_argument("--manifest", default=os.path.join(here, "manifest"),
                        help="manifest file or folder of *.txt manifests")
    parser.add_argument("--key", default="0x%02X" % DEFAULT_KEY,
                        help="one-byte key of the scrambled pictures (default 0x%02X)" % DEFAULT_KEY)
    parser.add_argument("--stamp", help="file touched when everything was written")
    args = parser.parse_args(argv)
    try:
        key = int(args.key, 0)
    except ValueError:
        key = -1
    if not 0 < key < 256:
        parser.error("--key must be one byte other than 0, e.g. 0xA7")
    try:
        assets = parse(read_manifest(args.manifest))
        resolve(assets)
    except ManifestError as error:
        print("generate.py: manifest error: %s" % error, file=sys.stderr)
        return 1
    out = Output(args.out, key)
    write_all(assets, out)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as handle:
            handle.write("%d files\n" % len(out.written))
    print("generate.py: wrote %d files into %s" % (len(out.written), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
