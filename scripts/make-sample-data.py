#!/usr/bin/env python3
"""Converts the public datasets that Debian and npm packages ship into the
sample .okc files of data/.

    npm pack vega-datasets@3.2.1 && tar xzf vega-datasets-3.2.1.tgz
    apt-get install python3-sklearn
    scripts/make-sample-data.py package/data/cars.json data/

cars.okc holds numeric, date and nominal dimensions; breast_cancer.okc numeric
dimensions and a binary one. Values are written in the "C" locale.
"""
import json
import sys
from pathlib import Path


def fmt(value):
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def numeric_range(values):
    return f"{fmt(min(values))} {fmt(max(values))} 5"


def write_okc(path, columns, rows):
    """columns: (kind, name) with kind in N (numeric), 'N:', 'T:', 'B:'."""
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(f"{len(columns)} {len(rows)}\n")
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
        for row in rows:
            out.write(" ".join(v if isinstance(v, str) else fmt(v) for v in row) + "\n")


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


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    make_cars(sys.argv[1], sys.argv[2])
    make_breast_cancer(sys.argv[2])
