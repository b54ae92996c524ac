#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target: the generated asset set's files
of each format, and small hand-made samples of the inputs no asset holds (the
store file, saved values, touch scripts, host command lines)."""

import argparse
import base64
import hashlib
import pathlib
import shutil


def b64(text):
    return base64.b64encode(text.encode()).decode()


def store_samples():
    ids = {0: "1", 5: "3", 7: "5000", 8: "1", 40: "-1", 73: "540", 89: "259200"}
    clean = "".join(f"kxvirizar{i}={b64(v)}\n" for i, v in sorted(ids.items(), key=lambda kv: f"kxvirizar{kv[0]}"))
    return [
        clean,
        clean + "kxvirizar7=MTAw",  # cut in its last line
        "kxvirizar0=!!\nkxvirizar7=NTAwMA==\n",  # well formed, damaged value
        "a=1\r\n\r\nb=x=y\n\nc=2\r\n",
        "name=小明\n小明=é\nemoji=🏃\n",
        "k\\=ey=v\\\\al\\nue\\x01\\t\n",
        "a=\\q\nb=\\xZ1\nc=\udcc3(\n",
    ]


def save_value_samples():
    values = ["0", "1", "1000", "-1", "2147483647", "-2147483648", "99999999999", " 42", "+7", "42abc"]
    return [b64(v) for v in values] + ["MTAwMA", "MTAw!MA==", "!!", "", "===="]


def touch_samples(source):
    return [(source / "tools" / "first-start.touches").read_text(),
            "0.5 down 10 20 1\n0.6 move 15 25 1\n0.7 up 15 25 1\n# comment\n\n1 tap 400 240\n"]


def host_option_samples():
    lines = [
        ["--seconds", "5", "--clock", "2026-03-01T08:30:00"],
        ["--clock", "1700000000", "--prize-answer", "0"],
        ["--background", "2:1.5", "--snapshot", "1:a.png", "--touches", "t.txt"],
        ["--clock", "2026-03-01 08:30", "--seconds", "86400"],
        ["--assets", "a", "--data", "d", "--help"],
        ["--clock", "9999-12-31T23:59:59", "--seconds", "0.5"],
    ]
    return ["\n".join(args) for args in lines]


def is_animation_pack(path):
    return b"<pack>" in path.read_bytes()[:200]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--stamp", required=True, type=pathlib.Path)
    args = parser.parse_args()

    assets = sorted(p for p in args.assets.rglob("*") if p.is_file())
    by_suffix = lambda *suffixes: [p for p in assets if p.suffix in suffixes]
    from_files = {
        "property_list": by_suffix(".plist") + [p for p in assets if p.name == "cn_string.xml"],
        "animation_pack": [p for p in by_suffix(".xml") if is_animation_pack(p)],
        "armature_export": by_suffix(".ExportJson"),
        "bitmap_font": by_suffix(".fnt"),
        "png_image": by_suffix(".png", ".jpg"),
        "glyph_file": [p for p in assets if p.name == "goldShader.json"],
    }
    from_text = {
        "store_file": store_samples(),
        "save_value": save_value_samples(),
        "touch_script": touch_samples(args.source),
        "host_options": host_option_samples(),
    }

    shutil.rmtree(args.out, ignore_errors=True)
    for target, files in from_files.items():
        folder = args.out / target
        folder.mkdir(parents=True)
        for path in files:
            data = path.read_bytes()
            (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)
    for target, samples in from_text.items():
        folder = args.out / target
        folder.mkdir(parents=True)
        for text in samples:
            data = text.encode("utf-8", "surrogateescape")
            (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)
    for target in list(from_files) + list(from_text):
        if not any((args.out / target).iterdir()):
            raise SystemExit(f"no seed for {target}: is the asset set complete?")
    args.stamp.write_text("\n".join(sorted(list(from_files) + list(from_text))) + "\n")


if __name__ == "__main__":
    main()
