#!/usr/bin/env python3
"""Converts the public datasets that Debian and npm packages ship into the
sample .okc files of data/.

    npm pack vega-datasets@3.2.1 && tar xzf vega-datasets-3.2.1.tgz
    apt-get install python3-sklearn python3-pil tango-icon-theme
    scripts/make-sample-data.py package/data/cars.json data/ [ICON_FOLDER]

cars.okc holds numeric, date and nominal dimensions; breast_cancer.okc numeric
dimensions and a binary one. icons.okc describes the 32 x 32 icons of the
public-domain Tango icon theme (ICON_FOLDER, by default
/usr/share/icons/Tango/32x32), which it copies into data/icons/ flattened onto
white, with their colour, brightness, saturation, contrast, coverage and file
size and their theme category. Values are written in the "C" locale.
"""
import colorsys
import json
import sys
from pathlib import Path


def fmt(value):
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def numeric_range(values):
    return f"{fmt(min(values))} {fmt(max(values))} 5"


def write_okc(path, columns, rows, image_folder=None, names=None):
    """columns: (kind, name) with kind in N (numeric), 'N:', 'T:', 'B:'. With an
    image folder every row starts with its item's image name."""
    with open(path, "w", encoding="ascii", newline="\n") as out:
        folder = f" {image_folder}" if image_folder else ""
        out.write(f"{len(columns)} {len(rows)}{folder}\n")
        for kind, name in columns:
            out.write(f"{name}\n" if kind == "N" else f"{kind} {name}\n")
        for index, (kind, _) in enumerate(columns):
            values = [row[index] for row in rows]
            if kind == "N":
                out.write(numeric_range(values) + "\n")
            elif kind == "B:":
                out.write("0 1 2\n")
            elif kind == "T:":
                ordered = sorted(values, key=lambda d: (d[6:], d[:5]))
                out.write(f"{ordered[0]} {ordered[-1]} 5\n")
            else:
                categories = list(dict.fromkeys(values))
                out.write("".join(f"{c} ({i}) " for i, c in enumerate(categories)) + "\n")
        for index, row in enumerate(rows):
            values = ([names[index]] if names else []) + list(row)
            out.write(" ".join(v if isinstance(v, str) else fmt(v) for v in values) + "\n")


def make_cars(cars_json, folder):
    numeric = ["Miles_per_Gallon", "Cylinders", "Displacement", "Horsepower",
               "Weight_in_lbs", "Acceleration"]
    columns = [("N", n) for n in numeric] + [("T:", "Year"), ("N:", "Origin")]
    rows = []
    for car in json.loads(Path(cars_json).read_text()):
        if any(car[n] is None for n in numeric):
            continue  # a few cars lack their mileage or horsepower
        year, month, day = car["Year"].split("-")
        rows.append([car[n] for n in numeric] + [f"{month}/{day}/{year}", car["Origin"]])
    write_okc(Path(folder) / "cars.okc", columns, rows)


def make_breast_cancer(folder):
    from sklearn.datasets import load_breast_cancer
    data = load_breast_cancer()
    names = [n.replace(" ", "_") for n in data.feature_names]
    columns = [("N", n) for n in names] + [("B:", "benign")]
    rows = [list(features) + [int(target)] for features, target in zip(data.data, data.target)]
    write_okc(Path(folder) / "breast_cancer.okc", columns, rows)


def icon_measures(path):
    """The icon flattened onto white, and its measures over its opaque pixels."""
    from PIL import Image
    icon = Image.open(path).convert("RGBA")
    opaque = [p for p in icon.getdata() if p[3] >= 128] or [(255, 255, 255, 255)]
    count = len(opaque)
    red, green, blue = (sum(p[i] for p in opaque) / count for i in range(3))
    luma = [0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] for p in opaque]
    brightness = sum(luma) / count
    contrast = (sum((y - brightness) ** 2 for y in luma) / count) ** 0.5
    saturation = sum(colorsys.rgb_to_hsv(*(c / 255 for c in p[:3]))[1] for p in opaque) / count
    flat = Image.new("RGBA", icon.size, (255, 255, 255, 255))
    flat.alpha_composite(icon)
    measures = [round(red, 2), round(green, 2), round(blue, 2), round(brightness, 2),
                round(saturation, 4), round(contrast, 2),
                round(count / (icon.width * icon.height), 4), path.stat().st_size]
    return flat.convert("RGB"), measures


def make_icons(icon_folder, folder):
    # Each icon once: the theme links many names to the same file.
    files = sorted({p.resolve() for p in Path(icon_folder).glob("*/*.png")
                    if p.resolve().parent.name != "animations"})
    columns = [("N", n) for n in ["Red", "Green", "Blue", "Brightness", "Saturation",
                                  "Contrast", "Coverage", "File_bytes"]]
    columns.append(("N:", "Category"))
    images = Path(folder) / "icons"
    images.mkdir(exist_ok=True)
    names, rows = [], []
    for path in files:
        assert path.name not in names, f"two icons named {path.name}"
        flat, measures = icon_measures(path)
        flat.save(images / path.name, optimize=True)
        names.append(path.name)
        rows.append(measures + [path.parent.name])
    write_okc(Path(folder) / "icons.okc", columns, rows, image_folder="icons", names=names)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    make_cars(sys.argv[1], sys.argv[2])
    make_breast_cancer(sys.argv[2])
    make_icons(sys.argv[3] if len(sys.argv) == 4 else "/usr/share/icons/Tango/32x32",
               sys.argv[2])
