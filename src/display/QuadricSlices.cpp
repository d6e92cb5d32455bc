/*
 * Turns a radius or sweep and a zoom into a slice count that grows linearly with each, with a
 * floor of six for rings and two otherwise.
 */
#include "display/QuadricSlices.h"

#include <algorithm>

int RingSlices(double radius, double zoom) {
    return std::max(static_cast<int>(radius * 2 * 360 * zoom), 6);
}

int ArcSlices(double sweepAngle, double radius, double zoom) {
    return std::max(static_cast<int>(sweepAngle * 2 * radius * zoom), 2);
}

int SectorSlices(double sweepAngle, double outerRadius, double zoom) {
    return std::max(static_cast<int>(sweepAngle * outerRadius * zoom), 2);
}
