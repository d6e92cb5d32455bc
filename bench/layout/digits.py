"""scikit-learn's digits as presence sets for the layout quality benchmark.

Usage: digits.py OUT. OUT receives one byte per item and pixel, item by item: 1 where the
pixel is above 8 (of 16), else 0. Prints the items and the pixels per item.
"""

import sys

import numpy as np
from sklearn.datasets import load_digits


def main():
    pixels = load_digits().data
    np.ascontiguousarray(pixels > 8, dtype=np.uint8).tofile(sys.argv[1])
    print(pixels.shape[0], pixels.shape[1])


if __name__ == "__main__":
    main()
