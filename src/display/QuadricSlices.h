#pragma once

// How many slices the canvas's circle primitives cut their quadrics into, so that a circle
// looks round at the larger of the two zoom factors without wasting slices on small ones.
int RingSlices(double radius, double zoom);
int ArcSlices(double sweepAngle, double radius, double zoom);
int SectorSlices(double sweepAngle, double outerRadius, double zoom);
