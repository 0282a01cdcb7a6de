#!/usr/bin/env python3
"""Writes the language content of the app from our texts (texts_*.py):

  assets/Resources/animal_<language>_desc.json   titles and descriptions (not for english, whose
                                                 file is the catalogue's own and is read here)
  assets/Resources/animal_<language>_ui.json     interface texts under "menu 0" ... "menu 74"
  assets/Resources/listlanguage.json             the language list
  assets/Resources/QuestData<language>.json      the quiz's clues and questions, one per card
  assets/StreamingAssets/Resources/info/LanguageData<language>.txt   the language data files

Usage: make_language_content.py [ASSETS_FOLDER]   (default: the repository's assets folder)
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import texts_a  # noqa: E402
import texts_b  # noqa: E402
import texts_c  # noqa: E402
import texts_captions  # noqa: E402
import texts_d  # noqa: E402
import texts_notices  # noqa: E402
import texts_quiz  # noqa: E402

UPDATE = "2026-01-01"


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(value, out, ensure_ascii=False, indent=1)
        out.write("\n")


def masked(text, name):
    """The text with every spelling of the animal's name (any case, with or without its spaces)
    replaced by "..."."""
    for key in sorted({name.lower(), name.lower().replace(" ", "")}, key=len, reverse=True):
        lower, out, i = text.lower(), "", 0
        while key:
            j = lower.find(key, i)
            if j < 0:
                break
            out += text[i:j] + "..."
            i = j + len(key)
        text = out + text[i:]
    return text


def quest_data(language, entries):
    """The quiz file: per card, its clue (the description, the name left out) and the question."""
    by_name = {entry["item_name"]: entry for entry in entries}
    data = []
    for answer in texts_quiz.ANSWERS:
        items = {item["key"]: item["value"] for item in by_name[answer.lower()]["items"]}
        title = items["title"].replace("_", " ")
        data.append({"name": answer, "list_quest": [{
            "id": answer.lower() + "_0",
            "qlue": masked(items["desc"], title),
            "question": texts_quiz.QUESTION[language]}]})
    return {"data": data}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    resources = os.path.join(assets, "Resources")
    info = os.path.join(assets, "StreamingAssets", "Resources", "info")
    with open(os.path.join(resources, "animal_english_desc.json"), encoding="utf-8") as f:
        english = json.load(f)["data"]
    order = [entry["item_name"] for entry in english]

    texts = {}
    for module in (texts_b, texts_c, texts_d):
        texts.update(module.ANIMAL_TEXTS)
    for language, pairs in texts.items():
        assert len(pairs) == len(texts_a.ANIMALS), language

    for language in texts_a.LANGUAGES:
        if language == "english":
            entries = english
        else:
            by_name = dict(zip(texts_a.ANIMALS, texts[language]))
            entries = []
            for name in order:
                title, desc = by_name[name.rstrip("2")] if name not in by_name else by_name[name]
                entries.append({"item_name": name, "items": [
                    {"key": "title", "value": title.replace(" ", "_")},
                    {"key": "title_voice", "value": name + "_title"},
                    {"key": "desc_voice", "value": name + "_desc"},
                    {"key": "desc", "value": desc}]})
            write_json(os.path.join(resources, "animal_%s_desc.json" % language), {"data": entries})

        ui = texts_a.UI[language] + texts_quiz.UI[language] + texts_notices.UI[language] + texts_captions.UI[language]
        assert len(ui) == 75, language
        # A line break is written "<br>" in every language: labels break the line before they
        # turn a right-to-left text into display order, so a mirrored mark would show as it is.
        assert not any(">br<" in text for text in ui), language
        write_json(os.path.join(resources, "animal_%s_ui.json" % language), {"data": [{
            "item_name": "ui",
            "items": [{"key": "menu %d" % i, "value": text} for i, text in enumerate(ui)]}]})

        write_json(os.path.join(resources, "QuestData%s.json" % language), quest_data(language, entries))

        titles = [entry["items"][0]["value"] for entry in entries]
        descs = [entry["items"][3]["value"] for entry in entries]
        write_json(os.path.join(info, "LanguageData%s.txt" % language), {
            "rtl": language in texts_a.RTL,
            "update": UPDATE,
            "ui": ui,
            "ANIMAL_NAME": [t.replace("_", " ") for t in titles[:26]],
            "ANIMAL_DESC": descs[:34],
            "app_product": ["Faunix"],
        })

    write_json(os.path.join(resources, "listlanguage.json"), {
        "thumb_url": "",
        "country": texts_a.LANGUAGES,
        "sk_country": [texts_a.SHORT[l] for l in texts_a.LANGUAGES],
        "rtl": ["true" if l in texts_a.RTL else "false" for l in texts_a.LANGUAGES],
        "last_update": [UPDATE for _ in texts_a.LANGUAGES],
    })


if __name__ == "__main__":
    main()
