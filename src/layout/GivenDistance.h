#pragma once

// The given distance of points i and j from a distance matrix of which only the lower triangle
// (dist[i][j], j < i) is read: a point lies at distance 0 from itself.
inline double given_distance(double** dist, long i, long j) {
    return i == j ? 0.0 : i > j ? dist[i][j] : dist[j][i];
}
