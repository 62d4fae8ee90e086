#!/usr/bin/env python3
"""Builds the sample unit packages: one zip per unit, named after the unit folder it unpacks into.

Usage: build_units.py [output folder]   (default: packages/ beside this script)

Needs espeak-ng and lame. The output is the same on every run: fixed entry times and order.
"""

import io
import os
import re
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import quoteattr

import pictures
import units

ENTRY_TIME = (2020, 1, 1, 0, 0, 0)
PICTURE = re.compile(r"pic/([a-z]+)\.png")


def xml(root, items):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<{root}>"]
    for attributes in items:
        text = " ".join(f"{name}={quoteattr(value)}" for name, value in attributes)
        lines.append(f"  <item {text}/>")
    lines.append(f"</{root}>")
    return ("\n".join(lines) + "\n").encode("utf-8")


class Voice:
    """English speech as small MP3 files, each text spoken once per run."""

    def __init__(self, work):
        self._work = work
        self._cache = {}

    def say(self, text):
        if text not in self._cache:
            wav = os.path.join(self._work, f"{len(self._cache)}.wav")
            mp3 = wav[:-4] + ".mp3"
            subprocess.run(["espeak-ng", "-v", "en-us", "-s", "140", "-w", wav, text], check=True)
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "32", "--resample", "22.05", wav, mp3],
                           check=True)
            with open(mp3, "rb") as f:
                self._cache[text] = f.read()
        return self._cache[text]


def spoken(text):
    """What a record text sounds like: its first alternative, line breaks as pauses."""
    return text.split("|")[0].replace("\\n", " ").strip()


def unit_files(unit, voice):
    files = {}
    map_items = []

    for c, course in enumerate(unit.courses, start=1):
        course_id = unit.unit * 100 + c
        subject, title, colour = course.cover
        cover = f"pic/cover_{course_id}.png"
        files[cover] = pictures.cover(subject, title, colour)
        map_items.append([("id", str(course_id)), ("file", f"{course_id}.xml"), ("name", course.name),
                          ("page", course.page), ("cover", cover)])
        sentence_items = []
        for n, sentence in enumerate(course.sentences, start=1):
            sentence_id = course_id * 10 + n
            mp3 = f"sound/s{sentence_id}.mp3"
            files[mp3] = voice.say(sentence.speak or spoken(sentence.record))
            img = ""
            if sentence.img:
                img = f"pic/thumb_{sentence.img}.png"
                files[img] = pictures.thumb(sentence.img)
            sentence_items.append([("id", str(sentence_id)), ("img", img), ("display", sentence.display),
                                   ("record", sentence.record), ("mp3", mp3)])
        files[f"{course_id}.xml"] = xml("course", sentence_items)

    question_number = 0
    for t, test in enumerate(unit.tests, start=1):
        test_id = unit.unit * 100 + 50 + t
        test_file = f"test/{test_id}.xml"
        map_items.append([("id", str(test_id)), ("unitId", str(unit.unit)), ("name", test.name),
                          ("url", test_file)])
        section_items = []
        for s, section in enumerate(test.sections, start=1):
            section_file = f"section/{test_id}_{s}.xml"
            section_items.append([("name", section.name), ("type", str(section.type)), ("url", section_file)])
            question_items = []
            for question in section.questions:
                question_number += 1
                question_id = unit.unit * 1000 + 100 + question_number
                mp3 = ""
                if question.speak:
                    mp3 = f"sound/q{question_id}.mp3"
                    files[mp3] = voice.say(question.speak)
                for text in (question.question, question.answer):
                    for subject in PICTURE.findall(text):
                        if subject in units.SCENES:
                            files[f"pic/{subject}.png"] = pictures.scene(units.SCENES[subject])
                        else:
                            files[f"pic/{subject}.png"] = pictures.picture(subject)
                question_items.append([("id", str(question_id)), ("type", str(section.type)), ("mp3", mp3),
                                       ("question", question.question), ("record", question.record),
                                       ("answer", question.answer)])
            files[section_file] = xml("section", question_items)
        files[test_file] = xml("test", section_items)

    files["map.xml"] = xml("map", map_items)
    return files


def package(files):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        folders = sorted({path.rsplit("/", 1)[0] + "/" for path in files if "/" in path})
        for folder in folders:
            info = zipfile.ZipInfo(folder, ENTRY_TIME)
            info.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(info, b"")
        for path in ["map.xml"] + sorted(p for p in files if p != "map.xml"):
            info = zipfile.ZipInfo(path, ENTRY_TIME)
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, files[path])
    return out.getvalue()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "packages")
    os.makedirs(target, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        voice = Voice(work)
        for unit in units.all_units():
            data = package(unit_files(unit, voice))
            path = os.path.join(target, unit.folder + ".zip")
            with open(path, "wb") as f:
                f.write(data)
            print(f"{path}: {len(data)} bytes")


if __name__ == "__main__":
    main()
