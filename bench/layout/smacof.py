"""SMACOF layout of a distance matrix for the layout quality benchmark.

Usage: smacof.py MATRIX N SEED OUT. MATRIX holds N x N float64 distances, row by row;
OUT receives the N x 2 float64 positions, row by row. Prints the seconds the fit took.
"""

import sys
import time
import warnings

import numpy as np
from sklearn.manifold import MDS


def main():
    matrix, n, seed, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    distances = np.fromfile(matrix, dtype=np.float64).reshape(n, n)
    mds = MDS(n_components=2, metric=True, n_init=1, max_iter=300,
              dissimilarity="precomputed", random_state=seed)
    start = time.perf_counter()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        positions = mds.fit_transform(distances)
    seconds = time.perf_counter() - start
    np.ascontiguousarray(positions, dtype=np.float64).tofile(out)
    print(f"{seconds:.6f}")


if __name__ == "__main__":
    main()
