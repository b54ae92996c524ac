#!/usr/bin/env python3
"""Checks the generated placeholder asset set.

Runs tools/assets/generate.py into a temporary folder, then checks that every
picture decodes (scrambled ones after unscrambling), that every file, frame,
movement, event, bone, text and layout element of tools/assets/named-files.txt is
there, and that every reference between the written files resolves. A few checks
read the game's own tables (load schedule, road-object pictures, enemy bones) so
that the list cannot drift from the code.

    assets_test.py [--generator PATH] [--named PATH] [unittest options]
"""

import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
GENERATOR = os.path.join(SOURCE, "tools", "assets", "generate.py")
NAMED = os.path.join(SOURCE, "tools", "assets", "named-files.txt")
KEY = 0xA7
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


# ---------------------------------------------------------------------------
# Readers of the formats, written from docs/asset-formats.md

def decode_png(data):
    """Returns (width, height) after checking chunks, CRCs and the pixel data."""
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("no PNG signature")
    pos, header, idat, ended = 8, None, b"", False
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError("truncated chunk header")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc_bytes = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc_bytes) != 4:
            raise ValueError("truncated %r chunk" % kind)
        if struct.unpack(">I", crc_bytes)[0] != zlib.crc32(kind + body) & 0xFFFFFFFF:
            raise ValueError("bad CRC in %r" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
            pos += 12 + length
            break
        pos += 12 + length
    if header is None or not ended:
        raise ValueError("missing IHDR or IEND")
    if pos != len(data):
        raise ValueError("bytes after IEND")
    width, height, depth, colour, _, _, interlace = header
    channels = {6: 4, 2: 3}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("not 8-bit RGBA/RGB: depth %d colour %d" % (depth, colour))
    raw = zlib.decompress(idat)
    stride = width * channels + 1
    if len(raw) != stride * height:
        raise ValueError("pixel data is %d bytes, expected %d" % (len(raw), stride * height))
    if any(raw[y * stride] > 4 for y in range(height)):
        raise ValueError("bad filter byte")
    return width, height


def is_scrambled(data, key=KEY):
    return len(data) > 8 and bytes(b ^ key for b in data[:8]) == PNG_SIGNATURE


def unscramble(data, key=KEY):
    return bytes(b ^ key for b in data[:-5])


def jpeg_size(data):
    """Walks the markers up to the frame header; returns (width, height)."""
    if not data.startswith(b"\xff\xd8") or not data.endswith(b"\xff\xd9"):
        raise ValueError("no SOI/EOI")
    pos = 2
    while pos + 4 <= len(data):
        if data[pos] != 0xFF:
            raise ValueError("marker expected at %d" % pos)
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[pos + 5:pos + 9])
            return width, height
        pos += 2 + length
    raise ValueError("no SOF marker")


def picture_size(path):
    with open(path, "rb") as handle:
        data = handle.read()
    if path.endswith(".jpg"):
        return jpeg_size(data)
    if is_scrambled(data):
        data = unscramble(data)
    return decode_png(data)


def plist_value(node):
    tag = node.tag
    if tag == "dict":
        children = list(node)
        return {children[i].text: plist_value(children[i + 1]) for i in range(0, len(children), 2)}
    if tag == "array":
        return [plist_value(child) for child in node]
    if tag == "string":
        return node.text or ""
    if tag == "integer":
        return int(node.text)
    if tag == "real":
        return float(node.text)
    if tag in ("true", "false"):
        return tag == "true"
    raise ValueError("unknown plist element %s" % tag)


def read_plist(path):
    root = ET.parse(path).getroot()
    if root.tag != "plist" or len(root) != 1:
        raise ValueError("%s is not a property list" % path)
    return plist_value(root[0])


RECT = re.compile(r"^\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}$")
SIZE = re.compile(r"^\{(\d+),(\d+)\}$")


class AssetTree:
    """The written tree, read back through the documented formats."""

    def __init__(self, root):
        self.root = root
        self.files = set()
        for folder, _, names in os.walk(root):
            for name in names:
                self.files.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
        self.sheets = {}     # sheet path -> {frame: (w, h)}
        self.particles = {}  # list path -> dict
        for path in sorted(self.files):
            if path.endswith(".plist"):
                data = read_plist(self.path(path))
                if "frames" in data:
                    self.sheets[path] = data
                elif "maxParticles" in data:
                    self.particles[path] = data
        self.frames = {}
        for sheet, data in self.sheets.items():
            for name, frame in data["frames"].items():
                self.frames.setdefault(name, []).append(sheet)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def folder_of(self, relative):
        folder = os.path.dirname(relative)
        return folder + "/" if folder else ""

    def pack(self, path):
        """Sheets and animations as the game's pack reader walks them."""
        root = ET.parse(self.path(path)).getroot()
        children = list(root)
        sheets = [child.text.strip() for child in children[0]] if children else []
        animations = {}
        block = root.find("animations")
        if block is not None:
            started = False
            for element in block:
                started = started or element.tag == "animation"
                if not started:
                    continue
                name = element.find("name").text.strip()
                delay = float(element.find("delay").text)
                frames, seen = [], False
                for child in element:
                    seen = seen or child.tag == "spriteFrame"
                    if seen:
                        frames.append(child.text.strip())
                animations[name] = (delay, frames)
        return sheets, animations

    def export(self, path):
        with open(self.path(path), encoding="utf-8") as handle:
            return json.load(handle)

    def layout(self, path):
        """The flat element sequence; the file holds several top-level elements."""
        with open(self.path(path), encoding="utf-8") as handle:
            text = re.sub(r"^<\?xml[^>]*\?>", "", handle.read().strip())
        return [(e.tag, e.attrib) for e in ET.fromstring("<layout>" + text + "</layout>")]

    def texts(self):
        return read_plist(self.path("cn_string.xml"))

    def font_chars(self, path):
        chars, page = set(), None
        with open(self.path(path), encoding="utf-8") as handle:
            for line in handle:
                if line.startswith("char "):
                    chars.add(chr(int(re.search(r"\bid=(\d+)", line).group(1))))
                elif line.startswith("page "):
                    page = re.search(r'file="([^"]+)"', line).group(1)
        return chars, page


def generate(out, generator=GENERATOR, key=None):
    command = [sys.executable, generator, "--out", out]
    if key is not None:
        command += ["--key", key]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError("generator failed:\n" + result.stdout + result.stderr)


# ---------------------------------------------------------------------------
# The list of named assets

def movements_of(export):
    moves = {}
    for animation in export["animation_data"]:
        for move in animation["mov_data"]:
            events = [(f["evt"], f["fi"], bone["name"])
                      for bone in move["mov_bone_data"] for f in bone["frame_data"] if "evt" in f]
            moves[move["name"]] = (move, events)
    return moves


def bones_of(export):
    return {b["name"]: b for a in export["armature_data"] for b in a["bone_data"]}


def played_seconds(export, move, frame, speed):
    """Game seconds from the start of a play to `frame`, at the armature's speed factor."""
    return frame / (export.get("frame_rate", 60) * move.get("sc", 1) * speed)


def default_pose_box(export, sizes):
    """(width, height, anchor x, anchor y) of the displays in the default pose, as the
    runtime works them out: each display centred on its bone, poses composed up the
    parents; the anchor keeps the skeleton's origin at the node's position."""
    bones = bones_of(export)

    def local(bone):
        cx, cy, kx, ky = (bone.get(k, d) for k, d in (("cX", 1), ("cY", 1), ("kX", 0), ("kY", 0)))
        return (cx * math.cos(ky), cx * math.sin(ky), -cy * math.sin(kx), cy * math.cos(kx),
                bone.get("x", 0), bone.get("y", 0))

    def compose(m, n):
        a, b, c, d, tx, ty = m
        return (a * n[0] + c * n[1], b * n[0] + d * n[1], a * n[2] + c * n[3], b * n[2] + d * n[3],
                a * n[4] + c * n[5] + tx, b * n[4] + d * n[5] + ty)

    xs, ys = [], []
    for bone in bones.values():
        pose, up, depth = local(bone), bones.get(bone["parent"]), 0
        while up is not None and depth < len(bones):
            pose, up, depth = compose(local(up), pose), bones.get(up["parent"]), depth + 1
        size = sizes(bone["display_data"][0]["name"]) if bone.get("display_data") else None
        if size is None:
            continue
        a, b, c, d, tx, ty = pose
        for px, py in ((-size[0] / 2, -size[1] / 2), (size[0] / 2, -size[1] / 2),
                       (-size[0] / 2, size[1] / 2), (size[0] / 2, size[1] / 2)):
            xs.append(a * px + c * py + tx)
            ys.append(b * px + d * py + ty)
    if not xs:
        return None
    width, height = max(xs) - min(xs), max(ys) - min(ys)
    return width, height, -min(xs) / width if width else 0, -min(ys) / height if height else 0


def option_value(words, key, default=None, convert=str):
    for word in words:
        if word.startswith(key + "="):
            return convert(word[len(key) + 1:])
    return default


def check_events(data, moves, words, where):
    """event/noevent EXPORT NAME|NAME... in MOVEMENT,...|* [only] [before=SECONDS] [speed=F]"""
    gaps = []
    names = set(words[2].split("|"))
    carriers = sorted(moves) if words[4] == "*" else words[4].split(",")
    fired = [m for m in carriers if m in moves and names & {e[0] for e in moves[m][1]}]
    if words[0] == "noevent":
        return ["%s: fires in %s" % (where, ",".join(fired))] if fired else []
    if not fired:
        return ["%s: no such event" % where]
    before = option_value(words[5:], "before", None, float)
    speed = option_value(words[5:], "speed", 1, float)
    for name in fired:
        move, events = moves[name]
        if "only" in words[5:] and len(events) != 1:
            gaps.append("%s: %s carries %d events" % (where, name, len(events)))
        first = min(frame for event, frame, _ in events if event in names)
        if before is not None and played_seconds(data, move, first, speed) >= before:
            gaps.append("%s: fires %.2f s into %s" % (where, played_seconds(data, move, first, speed), name))
    return gaps


def check_bone(tree, data, words, unloaded, where):
    """bone EXPORT NAME [kept]: a display frame; kept: from the export's own sheets,
    none of which the game unloads."""
    bone = bones_of(data).get(words[2])
    if bone is None or not bone.get("display_data"):
        return ["%s: no bone with a display" % where]
    if "kept" not in words[3:]:
        return []
    frame = bone["display_data"][0]["name"]
    own = [tree.folder_of(words[1]) + s for s in data["config_file_path"]]
    holders = [s for s in own if frame in tree.sheets.get(s, {}).get("frames", {})]
    if not holders:
        return ["%s: display %s is in none of the export's sheets" % (where, frame)]
    if set(own) & set(unloaded):
        return ["%s: the export's sheets %s are unloaded" % (where, ",".join(sorted(set(own) & set(unloaded))))]
    return []


def check_figure(data, words, frame_size, where):
    """figure EXPORT WxH anchor=X,Y: content size and anchor of the default pose."""
    box = default_pose_box(data, frame_size)
    want_size = tuple(map(float, words[2].split("x")))
    want_anchor = tuple(map(float, option_value(words[3:], "anchor", "0.5,0").split(",")))
    got = box and ((box[0], box[1]), (box[2], box[3]))
    if not got or any(abs(a - b) > 0.01 for a, b in zip(got[0] + got[1], want_size + want_anchor)):
        return ["%s: the default pose gives %s" % (where, got)]
    return []


def check_named(tree, named_path):
    """Returns the list of gaps between the named assets and the tree."""
    gaps, groups = [], {}
    exports, packs, layouts = {}, {}, {}
    texts = tree.texts() if "cn_string.xml" in tree.files else {}

    def export(path):
        if path not in exports:
            exports[path] = tree.export(path) if path in tree.files else None
        return exports[path]

    def frame_size(name):
        sheets = tree.frames.get(name)
        if not sheets:
            return None
        match = SIZE.match(tree.sheets[sheets[0]]["frames"][name]["sourceSize"])
        return int(match.group(1)), int(match.group(2))

    with open(named_path, encoding="utf-8") as handle:
        lines = [(n, l.split()) for n, l in enumerate(handle, 1) if l.strip() and not l.lstrip().startswith("#")]
    for number, words in lines:
        kind = words[0]
        where = "line %d: %s" % (number, " ".join(words))
        if kind == "group":
            groups[words[1]] = words[2].split(",")
        elif len(words) == 1:
            if words[0] not in tree.files:
                gaps.append("missing file %s" % words[0])
        elif kind == "frame":
            name = words[1]
            allowed = None
            if len(words) == 4 and words[2] == "in":
                allowed = groups[words[3]] if words[3].startswith("@") else words[3].split(",")
            found = tree.frames.get(name, [])
            if not found:
                gaps.append("missing frame %s" % name)
            elif allowed is not None and not set(found) & set(allowed):
                gaps.append("frame %s is in %s, not in %s" % (name, ",".join(found), ",".join(allowed)))
        elif kind in ("minwidth", "minsize", "size"):
            # A name with a folder is a picture file, any other a sprite frame.
            if "/" in words[1]:
                size = picture_size(tree.path(words[1])) if words[1] in tree.files else None
            else:
                size = frame_size(words[1])
            need = (int(words[2]), 0) if kind == "minwidth" else tuple(map(int, words[2].split("x")))
            if size is None or size[0] < need[0] or size[1] < need[1] or (kind == "size" and size != need):
                gaps.append("%s: frame size %s" % (where, size))
        elif kind == "road":
            sizes = [frame_size(n) for n in words[1:4]]
            if None in sizes:
                gaps.append("%s: missing tile" % where)
            elif (sizes[0][0] - 2) + (sizes[1][0] - 2) + sizes[0][0] <= int(words[4]):
                gaps.append("%s: a one-tile segment is too narrow" % where)
        elif kind == "atlas":
            path, (w, h), count = words[1], map(int, words[2].split("x")), int(words[3])
            if path not in tree.files:
                gaps.append("missing atlas %s" % path)
                continue
            width, height = picture_size(tree.path(path))
            if height != h or width % w or width // w < count:
                gaps.append("%s: picture is %dx%d" % (where, width, height))
        elif kind == "font":
            path = words[1]
            if path not in tree.files:
                gaps.append("missing font %s" % path)
                continue
            chars, page = tree.font_chars(path)
            if words[2].startswith("@texts:"):
                prefix = words[2][len("@texts:"):]
                need = set("0123456789")
                for key, text in texts.items():
                    if key.startswith(prefix):
                        need |= set(text.replace("%d", ""))
            else:
                need = set(words[2])
            if need - chars:
                gaps.append("%s: lacks %r" % (where, "".join(sorted(need - chars))))
            if tree.folder_of(path) + page not in tree.files:
                gaps.append("%s: missing page %s" % (where, page))
        elif kind == "anim":
            name, pack = words[1], words[3]
            if pack not in packs:
                packs[pack] = tree.pack(pack) if pack in tree.files else ([], {})
            if name not in packs[pack][1]:
                gaps.append("missing animation %s in %s" % (name, pack))
                continue
            delay, frames = packs[pack][1][name]
            for option in words[4:]:
                if option.startswith("max=") and delay * len(frames) >= float(option[4:]):
                    gaps.append("%s: lasts %.2f s" % (where, delay * len(frames)))
        elif kind in ("movement", "event", "noevent", "bone", "figure"):
            data = export(words[1])
            if data is None:
                gaps.append("missing export %s" % words[1])
                continue
            if kind == "bone":
                gaps += check_bone(tree, data, words, groups.get("@unloaded", []), where)
                continue
            if kind == "figure":
                gaps += check_figure(data, words, frame_size, where)
                continue
            moves = movements_of(data)
            if kind == "movement":
                move = moves.get(words[2])
                if move is None:
                    gaps.append("missing movement %s in %s" % (words[2], words[1]))
                    continue
                for flag in words[3:]:
                    if flag in ("once", "loop") and move[0]["lp"] != (flag == "loop"):
                        gaps.append("%s: loop flag is %s" % (where, move[0]["lp"]))
                limit = option_value(words[3:], "max", None, float)
                seconds = played_seconds(data, move[0], move[0]["dr"], option_value(words[3:], "speed", 1, float))
                if limit is not None and seconds >= limit:
                    gaps.append("%s: lasts %.2f s" % (where, seconds))
                continue
            gaps += check_events(data, moves, words, where)
        elif kind == "same":
            first, second = export(words[1]), export(words[2])
            if first is None or second is None:
                gaps.append("%s: missing export" % where)
            else:
                shape = [{name: (move["lp"], sorted(e[0] for e in events))
                          for name, (move, events) in movements_of(d).items()} for d in (first, second)]
                for name in sorted(set(shape[0]) | set(shape[1])):
                    if shape[0].get(name) != shape[1].get(name):
                        gaps.append("%s: movement %s is %s and %s"
                                    % (where, name, shape[0].get(name), shape[1].get(name)))
        elif kind == "particle":
            data = tree.particles.get(words[1])
            if data is None:
                gaps.append("missing particle list %s" % words[1])
                continue
            if words[2] == "finite" and not data["duration"] > 0:
                gaps.append("%s: duration %s" % (where, data["duration"]))
            if words[2] == "continuous" and data["duration"] != -1:
                gaps.append("%s: duration %s" % (where, data["duration"]))
            for option in words[3:]:
                if option.startswith("texture=") and data["textureFileName"] != option[8:]:
                    gaps.append("%s: texture %s" % (where, data["textureFileName"]))
                if option.startswith("max="):
                    # emission plus the longest life: when the last particle of a burst is gone
                    seconds = data["duration"] + data["particleLifespan"] + data.get("particleLifespanVariance", 0)
                    if data["duration"] < 0 or seconds >= float(option[4:]):
                        gaps.append("%s: a burst lasts %.2f s" % (where, seconds))
                if option.startswith("rate>"):
                    rate = data["maxParticles"] / data["particleLifespan"]
                    if rate <= float(option[5:]):
                        gaps.append("%s: emits %.0f a second" % (where, rate))
        elif kind == "text":
            text = texts.get(words[1])
            if text is None:
                gaps.append("missing text key %s" % words[1])
            elif ("format" in words[2:]) != (text.count("%") == 1 and text.count("%d") == 1):
                gaps.append("%s: text %r" % (where, text))
            elif "format" not in words[2:] and "%" in text:
                gaps.append("%s: a plain text holds %%" % where)
        elif kind == "element":
            path, name = words[1], words[2]
            if path not in layouts:
                layouts[path] = tree.layout(path) if path in tree.files else []
            elements = layouts[path]
            indices = [i for i, (tag, attrs) in enumerate(elements) if tag == name]
            for option in words[3:]:
                if option.startswith("pid!="):
                    indices = [i for i in indices if elements[i][1].get("pid", "0") != option[5:]]
                elif option.startswith("pid="):
                    indices = [i for i in indices if elements[i][1].get("pid", "0") == option[4:]]
            if not indices:
                gaps.append("%s: no such element" % where)
                continue
            for option in words[3:]:
                if option == "first" and indices[0] != 0:
                    gaps.append("%s: not the first element" % where)
                if option.startswith("before="):
                    later = [i for i, (tag, _) in enumerate(elements) if tag == option[7:]]
                    if later and min(later) < indices[0]:
                        gaps.append("%s: comes after %s" % (where, option[7:]))
        elif kind == "glyphs":
            path, count = words[1], int(words[2])
            with open(tree.path(path), encoding="utf-8") as handle:
                glyphs = json.load(handle)["words"]
            shape_ok = len(glyphs) >= count and all(
                len(g) == 7 and all(len(r) == 5 and all(c in (0, 1, 2) for c in r) for r in g) for g in glyphs)
            if not shape_ok:
                gaps.append("%s: not %d glyphs of 7 x 5 cells 0..2" % (where, count))
                continue
            for part in words[3][len("nonempty="):].split(","):
                first, _, last = part.partition("-")
                for n in range(int(first), int(last or first) + 1):
                    if not any(any(r) for r in glyphs[n]):
                        gaps.append("%s: glyph %d is empty" % (where, n))
            if not any(2 in r for g in glyphs for r in g):
                gaps.append("%s: no cell of value 2" % where)
        else:
            gaps.append("%s: unknown kind" % where)
    return gaps


def named_groups(named_path):
    with open(named_path, encoding="utf-8") as handle:
        rows = [line.split() for line in handle if line.startswith("group ")]
    return {row[1]: row[2].split(",") for row in rows}


# ---------------------------------------------------------------------------
# What the game's code says about its assets: the load schedule and the road objects

def source_text(relative):
    with open(os.path.join(SOURCE, relative), encoding="utf-8") as handle:
        return re.sub(r"//[^\n]*", "", handle.read())


def block_of(text, start):
    """The text between the `{` after `start` and its matching `}`."""
    begin = text.index("{", text.index(start))
    depth = 0
    for index in range(begin, len(text)):
        depth += {"{": 1, "}": -1}.get(text[index], 0)
        if depth == 0:
            return text[begin + 1:index]
    raise ValueError("unbalanced braces after %s" % start)


def run_load_schedule(tree):
    """(sheets resident from the loading scene on, sheets the run scene has loaded by
    the step that builds the run, sheets the game unloads again)."""
    loading = block_of(source_text("Classes/app/LoadingScene.cpp"), "void LoadingScene::loadImageFiles")
    resident = set()
    for pack in re.findall(r'loadAnimations\("([^"]+)"\)', loading):
        resident |= {tree.folder_of(pack) + sheet for sheet in tree.pack(pack)[0]}
    scene = source_text("Classes/world/KXGameScene.cpp")
    build_step = int(re.search(r"kControlLayerStep\s*=\s*(\d+)", scene).group(1))
    assets = source_text("Classes/world/KXGameSceneAssets.h")
    steps = re.findall(r'\{\s*(\d+),\s*RunAssetKind::SpriteSheet,\s*"([^"]+)"\s*\}',
                       block_of(assets, "runLoadSteps[]"))
    before_build = resident | {sheet for step, sheet in steps if int(step) < build_step}
    unloaded = set(re.findall(r'"([^"]+)"', block_of(assets, "runSheetsUnloadedAtExit[]")))
    # The hero's first sheets, for the one hero index the game builds.
    hero_sheets = re.findall(r'"([^"]+\.plist)"', block_of(assets, "heroAnimationFiles[]"))
    unloaded |= {sheet.replace("%d", "1") for sheet in hero_sheets}
    story = source_text("Classes/app/ZQGameStoryScene.cpp")
    unloaded |= set(re.findall(r'"([^"]+)"', block_of(story, "kStorySheets[]")))
    unloaded |= set(re.findall(r'kStoryArmatureSheet\s*=\s*"([^"]+)"', story))
    return resident, before_build, unloaded


def box_pictures():
    """(picture, pool count) of every BOX_TYPE that has a picture."""
    table = block_of(source_text("Classes/world/KXBoxTable.h"), "boxKindTable")
    return [(name, int(count)) for name, count in re.findall(r'\{\s*"([^"]+)",\s*(\d+),', table)]


def top_level_rows(block):
    """The texts of the `{...}` groups directly inside a brace block."""
    rows, depth, start = [], 0, None
    for index, char in enumerate(block):
        if char == "{":
            depth += 1
            if depth == 1:
                start = index
        elif char == "}":
            depth -= 1
            if depth == 0:
                rows.append(block[start + 1:index])
    return rows


def enemy_bones():
    """{armature family: bone names} of every weak part and death piece the enemy kinds name."""
    table = source_text("Classes/actors/NpcStatTable.h")
    families = re.findall(r'"([^"]+)"', block_of(table, "npcArmatureTable["))
    rows = top_level_rows(block_of(table, "npcBoneTable["))
    bones = {}
    for family, row in zip(families, rows):
        bones.setdefault(family, set()).update(re.findall(r'"([^"]+)"', row))
    return families, rows, bones


# ---------------------------------------------------------------------------
# Tests

class GeneratedSetTest(unittest.TestCase):
    generator = GENERATOR
    named = NAMED

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="assets-")
        generate(cls.folder.name, cls.generator)
        cls.tree = AssetTree(cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_picture_decodes(self):
        bad, scrambled = [], []
        for path in sorted(self.tree.files):
            if not path.endswith((".png", ".jpg")):
                continue
            try:
                with open(self.tree.path(path), "rb") as handle:
                    data = handle.read()
                if path.endswith(".jpg"):
                    jpeg_size(data)
                elif is_scrambled(data):
                    scrambled.append(path)
                    decode_png(unscramble(data))
                else:
                    decode_png(data)
            except (ValueError, zlib.error, struct.error) as error:
                bad.append("%s: %s" % (path, error))
        self.assertEqual(bad, [])
        # The loading scene's first pack sheet reads its texture synchronously in every
        # start; a plain picture is scrambled too.
        self.assertIn("effect/effect.png", scrambled)
        self.assertIn("share_button/nn.png", scrambled)
        # The asynchronous texture path does not unscramble: armature sheets stay plain.
        self.assertEqual([p for p in scrambled if p.startswith("armature/")], [])

    def test_named_assets_are_all_there(self):
        gaps = check_named(self.tree, self.named)
        self.assertEqual(gaps, [], "gaps in the generated set:\n  " + "\n  ".join(gaps))

    def test_sheet_groups_follow_the_games_load_schedule(self):
        # "in @run" means loaded before the run is built (its pools are made then);
        # "@unloaded" must hold every sheet the game takes out of the frame cache.
        resident, before_build, unloaded = run_load_schedule(self.tree)
        groups = named_groups(self.named)
        self.assertEqual(set(groups["@resident"]) - resident, set())
        self.assertEqual(set(groups["@run"]) - before_build, set())
        self.assertEqual(unloaded - set(groups["@unloaded"]), set())
        self.assertEqual(set(groups["@resident"]) & unloaded, set())

    def test_every_road_object_picture_is_loaded_before_the_run_is_built(self):
        pictures = box_pictures()
        self.assertGreater(len(pictures), 40, "the table of Classes/world/KXBoxTable.h was not read")
        run = set(named_groups(self.named)["@run"])
        missing = ["%s (pool %d)" % (name, count) for name, count in pictures
                   if not set(self.tree.frames.get(name, [])) & run]
        self.assertEqual(missing, [])

    def test_every_bone_an_enemy_kind_names_has_a_kept_display(self):
        families, rows, bones = enemy_bones()
        self.assertEqual((len(families), len(rows)), (18, 18), "Classes/actors/NpcStatTable.h was not read")
        with open(self.named, encoding="utf-8") as handle:
            listed = {tuple(line.split()[1:3]) for line in handle
                      if line.startswith("bone ") and line.split()[3:] == ["kept"]}
        missing = sorted("%s %s" % (family, bone) for family, names in bones.items() for bone in names
                         if ("armature/%s.ExportJson" % family, bone) not in listed)
        # The named lines themselves are walked by test_named_assets_are_all_there.
        self.assertEqual(missing, [], "bones the enemy kinds name without a 'bone ... kept' line")

    def test_sheet_frames_lie_inside_their_textures(self):
        problems = []
        for path, data in self.tree.sheets.items():
            texture = self.tree.folder_of(path) + data["metadata"]["textureFileName"]
            if texture not in self.tree.files:
                problems.append("%s: missing texture %s" % (path, texture))
                continue
            width, height = picture_size(self.tree.path(texture))
            if data["metadata"]["size"] != "{%d,%d}" % (width, height):
                problems.append("%s: metadata size %s, texture %dx%d" % (path, data["metadata"]["size"], width, height))
            for name, frame in data["frames"].items():
                x, y, w, h = map(int, RECT.match(frame["frame"]).groups())
                if x < 0 or y < 0 or x + w > width or y + h > height:
                    problems.append("%s: frame %s outside the texture" % (path, name))
                if frame["sourceSize"] != "{%d,%d}" % (w, h):
                    problems.append("%s: frame %s size mismatch" % (path, name))
        self.assertEqual(problems, [])

    def test_frame_names_are_unique_across_sheets(self):
        shared = {n: s for n, s in self.tree.frames.items() if len(s) > 1}
        # The one name that two sheets share on purpose.
        self.assertEqual(shared, {"renw_lq3.png": ["start/start.plist", "task/task.plist"]})

    def test_pack_references_resolve(self):
        problems = []
        packs = [p for p in self.tree.files if p.endswith(".xml") and p not in ("cn_string.xml",)
                 and not p.endswith(("hero/hero.xml", "set/set.xml"))]
        self.assertEqual(len(packs), 6)
        registered = {}
        for pack in packs:
            sheets, animations = self.tree.pack(pack)
            # One animation cache for every pack: a second pack's name would replace the first.
            for name in animations:
                if name in registered:
                    problems.append("%s: animation %s is also in %s" % (pack, name, registered[name]))
                registered[name] = pack
            own = [self.tree.folder_of(pack) + s for s in sheets]
            if not sheets or not animations:
                problems.append("%s: needs a sheet and an animation" % pack)
            for sheet in own:
                if sheet not in self.tree.sheets:
                    problems.append("%s: missing sheet %s" % (pack, sheet))
            own_frames = {f for s in own if s in self.tree.sheets for f in self.tree.sheets[s]["frames"]}
            for name, (delay, frames) in animations.items():
                if not 0 < delay <= 0.2 or not frames:
                    problems.append("%s: animation %s delay %s, %d frames" % (pack, name, delay, len(frames)))
                # Registered right after the pack's own sheets load.
                missing = [f for f in frames if f not in own_frames]
                if missing:
                    problems.append("%s: %s uses frames outside its sheets: %s" % (pack, name, missing))
        self.assertEqual(problems, [])

    def test_armature_references_resolve(self):
        problems = []
        exports = sorted(p for p in self.tree.files if p.endswith(".ExportJson"))
        self.assertEqual(len(exports), 19)
        for path in exports:
            data = self.tree.export(path)
            name = os.path.splitext(os.path.basename(path))[0]
            sheets = [self.tree.folder_of(path) + s for s in data["config_file_path"]]
            if sheets[:1] != [self.tree.folder_of(path) + name + "0.plist"]:
                problems.append("%s: first sheet %s" % (path, sheets[:1]))
            frames = {f for s in sheets if s in self.tree.sheets for f in self.tree.sheets[s]["frames"]}
            armature_names = [a["name"] for a in data["armature_data"]]
            if armature_names != [name] or [a["name"] for a in data["animation_data"]] != [name]:
                problems.append("%s: armature named %s" % (path, armature_names))
            bones = bones_of(data)
            for bone in bones.values():
                if bone["parent"] and bone["parent"] not in bones:
                    problems.append("%s: bone %s has an unknown parent" % (path, bone["name"]))
                display = bone["display_data"][0]["name"]
                if display not in frames:
                    problems.append("%s: display %s is in none of its sheets" % (path, display))
            for move_name, (move, events) in movements_of(data).items():
                if move["dr"] <= 0:
                    problems.append("%s: %s has no duration" % (path, move_name))
                for event, frame, bone in events:
                    if not 0 <= frame < move["dr"] or bone not in bones:
                        problems.append("%s: event %s at %d on %s" % (path, event, frame, bone))
        self.assertEqual(problems, [])

    def test_other_references_resolve(self):
        problems = []
        for path, data in self.tree.particles.items():
            texture = self.tree.folder_of(path) + data["textureFileName"]
            if texture not in self.tree.files:
                problems.append("%s: missing texture %s" % (path, texture))
            if data["maxParticles"] <= 0 or data["particleLifespan"] <= 0:
                problems.append("%s: emits nothing" % path)
        for path in ("hero/hero.xml", "set/set.xml"):
            for name, attrs in self.tree.layout(path):
                picture = self.tree.folder_of(path) + name
                if picture not in self.tree.files or len(picture) > 79:
                    problems.append("%s: element %s" % (path, name))
                if any(not re.fullmatch(r"-?\d+", attrs.get(k, "0")) for k in ("posx", "posy", "pid")):
                    problems.append("%s: element %s has a non-integer attribute" % (path, name))
        self.assertEqual(problems, [])


class GeneratorOptionsTest(unittest.TestCase):
    generator = GENERATOR

    def test_key_option_changes_the_scrambling(self):
        with tempfile.TemporaryDirectory(prefix="assets-key-") as out:
            generate(out, self.generator, key="0x5C")
            with open(os.path.join(out, "share_button", "nn.png"), "rb") as handle:
                data = handle.read()
            self.assertFalse(is_scrambled(data, KEY))
            self.assertTrue(is_scrambled(data, 0x5C))
            decode_png(unscramble(data, 0x5C))

    def test_manifest_errors_fail_the_run(self):
        with tempfile.TemporaryDirectory(prefix="assets-bad-") as out:
            manifest = os.path.join(out, "bad.txt")
            with open(manifest, "w", encoding="utf-8") as handle:
                handle.write("pack p.xml\n  sheet missing.plist\n  anim a 0.1 f.png\n")
            result = subprocess.run([sys.executable, self.generator, "--out", out, "--manifest", manifest],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("missing.plist", result.stderr)

    def test_rejects_a_key_that_is_not_one_byte(self):
        for key in ("0", "256", "x"):
            result = subprocess.run([sys.executable, self.generator, "--out", "unused", "--key", key],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 2, key)


def main():
    args = sys.argv[1:]
    for option in ("--generator", "--named"):
        if option in args:
            index = args.index(option)
            value = args[index + 1]
            del args[index:index + 2]
            if option == "--generator":
                GeneratedSetTest.generator = GeneratorOptionsTest.generator = value
            else:
                GeneratedSetTest.named = value
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)


if __name__ == "__main__":
    main()
