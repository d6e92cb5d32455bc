/*
 * Keeps, for each channel, an ordered list of control points whose x and y both run over the
 * sample axis 0 to n-1. It also keeps a table of four floats per sample, each in [0,1], derived
 * from those points. Each segment between neighbouring points is a line or a cubic, solved from
 * the points' positions and handle slopes. Moving a point or a handle re-solves only the one or
 * two segments that meet at it and rewrites their samples. Presets and handle lengths are given in
 * 0..255 units and scaled by indexScale_.
 */
#include "display/TransferFunction.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Editor handles are this long (in 0 .. 255 units) before scaling to the sample axis.
constexpr float kHandleUnits = 25.0f;

// Each row is an x position followed by one value per channel, all in 0..255 units.
constexpr TransferFunction::PresetRow kPreset1[] = {
    {0, 200, 255, 255, 255},  {42, 0, 0, 255, 255},    {84, 0, 255, 255, 255},
    {126, 0, 255, 0, 255},    {168, 255, 255, 0, 255}, {210, 255, 0, 255, 255},
    {255, 50, 200, 200, 255},
};
constexpr TransferFunction::PresetRow kPreset2[] = {
    {0, 200, 255, 255, 255},   {42, 0, 0, 255, 255},    {84, 0, 255, 255, 255},
    {126, 0, 255, 0, 255},     {168, 200, 255, 0, 255}, {210, 200, 0, 255, 255},
    {255, 100, 200, 200, 255},
};
constexpr TransferFunction::PresetRow kPreset3[] = {
    {0, 255, 255, 255, 255},
    {255, 0, 0, 0, 255},
};

// N comes from the array type, so the row count passed on always matches the table.
template <std::size_t N>
std::unique_ptr<TransferFunction> fromPreset(int n, const TransferFunction::PresetRow (&rows)[N]) {
    return std::make_unique<TransferFunction>(n, static_cast<int>(N), rows);
}

// Rounds toward zero: a point's sample index is its x with the fraction dropped.
int truncated(float v) {
    return static_cast<int>(v);
}

// floor(v + 0.5) sends halves upward, so 2.5 gives 3 and -2.5 gives -2.
float roundHalfUp(float v) {
    return std::floor(v + 0.5f);
}

} // namespace

float ControlPoint::slope() const {
    float dx = right.x - left.x;
    float dy = right.y - left.y;
    // Handles with no horizontal spread give a very steep slope of dy times 10000 instead of a
    // division by zero.
    return dx == 0.0f ? dy * 10000.0f : dy / dx;
}

// Fewer than two samples leave no axis to scale by, so n is at least 2.
TransferFunction::TransferFunction(int n, int rowCount, const PresetRow* rows)
    : n_(std::max(n, 2)), maxIndex_(n_ - 1), indexScale_(static_cast<float>(maxIndex_) / 255.0f),
      handleLength_(kHandleUnits * indexScale_), samples_(static_cast<std::size_t>(n_) * 4, 0.0f) {
    // Uses the scale and handle length set above and fills samples_, which starts as all zeros.
    initPoints(rowCount, rows);
}

// No rows select the default curve in initPoints.
TransferFunction::TransferFunction(int n) : TransferFunction(n, 0, nullptr) {}

std::unique_ptr<TransferFunction> TransferFunction::createPreset1(int n) {
    return fromPreset(n, kPreset1);
}

std::unique_ptr<TransferFunction> TransferFunction::createPreset2(int n) {
    return fromPreset(n, kPreset2);
}

std::unique_ptr<TransferFunction> TransferFunction::createPreset3(int n) {
    return fromPreset(n, kPreset3);
}

float TransferFunction::sample(int index, int channel) const {
    // Out-of-range arguments are clamped, not refused: index -3 reads sample 0, and an index past
    // the end reads the last sample.
    index = std::clamp(index, 0, maxIndex_);
    channel = std::clamp(channel, 0, channelCount - 1);
    return samples_[static_cast<std::size_t>(index) * 4 + channel];
}

// The preset tables are in 0 .. 255 units; they are scaled onto this function's sample axis,
// which leaves them exact for n = 256.
void TransferFunction::initPoints(int rowCount, const PresetRow* rows) {
    const float top = static_cast<float>(maxIndex_);
    for (int c = 0; c < channelCount; ++c) {
        Points& points = channels_[c];
        // A table of fewer than two rows cannot give both ends, so the default curve is used
        // instead.
        if (rows && rowCount >= 2) {
            for (int r = 0; r < rowCount; ++r) {
                ControlPoint p;
                // With n = 129, indexScale_ is 128/255, so preset x 255 lands at 128 and a value
                // of 200 at about 100.4.
                p.x = rows[r][0] * indexScale_;
                p.y = rows[r][c + 1] * indexScale_;
                p.kind = ControlPoint::Linear;
                if (points.empty()) {
                    p.left = {0.0f, 0.0f};
                    p.right = {handleLength_, 0.0f};
                } else {
                    // Later points take handles along slope dy, the point's height above the first
                    // point. solveSegment ignores slopes for Linear segments, so these handles do
                    // not shape the preset curve.
                    float dy = p.y - points.front().y;
                    float len = handleLength_ / std::sqrt(dy * dy + 1.0f);
                    p.left = {p.x - len, p.y - dy * len};
                    p.right = {p.x + len, p.y + dy * len};
                }
                points.push_back(p);
            }
        } else {
            // Two Cubic points on the diagonal from (0,0) to (top,top); the high end's handles lie
            // level, so the curve arrives there with slope 0.
            ControlPoint low;
            low.kind = ControlPoint::Cubic;
            low.right = {handleLength_, 0.0f};
            ControlPoint high;
            high.x = top;
            high.y = top;
            high.kind = ControlPoint::Cubic;
            high.left = {top - handleLength_, top};
            high.right = {top, top};
            points = {low, high};
        }
        // Resampling at every position from 1 on solves every segment and writes every point's own
        // sample, the first point's through the fill that includes its start.
        for (int i = 1; i < static_cast<int>(points.size()); ++i)
            resampleSegment(c, i);
    }
}

void TransferFunction::setSample(int index, int channel, float value) {
    // Indices outside 0..maxIndex_ are dropped, so a segment reaching past the axis writes nothing
    // there.
    if (index >= 0 && index <= maxIndex_)
        samples_[static_cast<std::size_t>(index) * 4 + channel] = value;
}

// The samples strictly inside the segment from `from` to `to`, clamped into [0,1]; the first
// one also covers `from` itself when `includeStart` is set.
void TransferFunction::fillSegment(int channel, const ControlPoint& from, const ControlPoint& to,
                                   bool includeStart) {
    const float top = static_cast<float>(maxIndex_);
    // A segment from x 10.6 to 20 writes samples 11 to 19, or 10 to 19 with includeStart; index 20
    // belongs to the point at 20.
    int first = truncated(from.x) + (includeStart ? 0 : 1);
    for (int s = std::max(first, 0); s < std::min(truncated(to.x), n_); ++s) {
        // Dividing by top maps the axis's 0..top onto 0..1 before the clamp.
        float value = evaluateCubic(static_cast<float>(s), from.coefficients) / top;
        setSample(s, channel, std::clamp(value, 0.0f, 1.0f));
    }
}

// Recomputes both segments that meet at `position`, which is never a channel's first point.
void TransferFunction::resampleSegment(int channel, int position) {
    Points& points = channels_[channel];
    const float top = static_cast<float>(maxIndex_);
    ControlPoint& p = points[position];
    // fillSegment never writes index truncated(p.x), so this direct value stands.
    setSample(truncated(p.x), channel, p.y / top);

    ControlPoint& q = points[position - 1];
    // The arriving segment takes q's kind and both points' slopes, and is filled from q's own
    // index on.
    solveSegment(q.kind, q.x, q.y, q.slope(), p.x, p.y, p.slope(), q.coefficients);
    fillSegment(channel, q, p, true);

    // When p has a successor, the leaving segment is re-solved too, and r's own sample is
    // rewritten from its y.
    if (position + 1 < static_cast<int>(points.size())) {
        const ControlPoint& r = points[position + 1];
        solveSegment(p.kind, p.x, p.y, p.slope(), r.x, r.y, r.slope(), p.coefficients);
        fillSegment(channel, p, r, false);
        setSample(truncated(r.x), channel, r.y / top);
    }
}

void TransferFunction::resampleAround(int channel, int position) {
    // Position 0 has no arriving segment, so it is resampled as position 1, which re-solves the
    // segment leaving the first point.
    resampleSegment(channel, std::max(position, 1));
}

bool TransferFunction::isPosition(int channel, int position) const {
    return channel >= 0 && channel < channelCount && position >= 0 &&
           position < static_cast<int>(channels_[channel].size());
}

int TransferFunction::insertPoint(int channel, int x) {
    if (channel < 0 || channel >= channelCount)
        return -1;
    Points& points = channels_[channel];
    const float fx = static_cast<float>(x);
    // An x left of the first point is refused, and so is one right of the last, which the loop
    // passes over; an x equal to an existing point returns that point's position and adds nothing.
    if (fx < points.front().x)
        return -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (points[i].x == fx)
            return i;
        // The loop stops only at the segment whose start is left of x and whose end is right of
        // it.
        if (i + 1 == static_cast<int>(points.size()) || fx >= points[i + 1].x)
            continue;
        const ControlPoint& start = points[i];
        const auto& c = start.coefficients;
        ControlPoint p;
        p.x = fx;
        // The new point lies on the existing curve, its y clamped into 0..maxIndex_, and inherits
        // the segment's kind and coefficients, so inserting it leaves the samples unchanged.
        p.y = std::clamp(evaluateCubic(fx, c), 0.0f, static_cast<float>(maxIndex_));
        p.kind = start.kind;
        p.coefficients = c;
        float ox = kHandleUnits;
        float oy = 0.0f;
        // At an inner height the handles follow the cubic's derivative 3·c0·x² + 2·c1·x + c2; at 0
        // or the top they lie level. Either way ox² + oy² equals kHandleUnits² before both are
        // scaled by indexScale_.
        if (p.y != 0.0f && p.y != static_cast<float>(maxIndex_)) {
            float d = 3.0f * c[0] * fx * fx + 2.0f * c[1] * fx + c[2];
            ox = kHandleUnits / std::sqrt(d * d + 1.0f);
            oy = d * ox;
        }
        ox *= indexScale_;
        oy *= indexScale_;
        p.left = {p.x - ox, p.y - oy};
        p.right = {p.x + ox, p.y + oy};
        points.insert(points.begin() + i + 1, p);
        return i + 1;
    }
    return -1;
}

// Takes the position before the channel, unlike insertPoint.
void TransferFunction::removePoint(int position, int channel) {
    if (!isPosition(channel, position))
        return;
    Points& points = channels_[channel];
    // The two end points are never removed.
    if (position == 0 || position + 1 == static_cast<int>(points.size()))
        return;
    points.erase(points.begin() + position);
    // After the erase, the point that followed sits at position, so resampling there re-solves the
    // segment that now bridges the gap and the one after it.
    resampleSegment(channel, position);
}

void TransferFunction::movePoint(int position, int channel, float x, float y) {
    if (!isPosition(channel, position) || !std::isfinite(x) || !std::isfinite(y))
        return;
    Points& points = channels_[channel];
    ControlPoint& p = points[position];
    // y is clamped to the axis and rounded to a whole index.
    float newY = roundHalfUp(std::clamp(y, 0.0f, static_cast<float>(maxIndex_)));
    float newX = p.x;
    // Only inner points move in x, kept at least 1 from each neighbour: with neighbours at 10 and
    // 20, x 25 becomes 19 and x 3 becomes 11.
    if (position > 0 && position + 1 < static_cast<int>(points.size()))
        newX = std::max(points[position - 1].x + 1.0f,
                        std::min(roundHalfUp(x), points[position + 1].x - 1.0f));
    float dx = newX - p.x;
    float dy = newY - p.y;
    p.x = newX;
    p.y = newY;
    // Both handles shift with the point, so its slope is kept.
    for (Handle* h : {&p.left, &p.right}) {
        h->x += dx;
        h->y += dy;
    }
    resampleAround(channel, position);
}

void TransferFunction::moveHandle(int position, int channel, int side, float handleX,
                                  float handleY) {
    if (!isPosition(channel, position) || !std::isfinite(handleX) || !std::isfinite(handleY))
        return;
    Points& points = channels_[channel];
    ControlPoint& p = points[position];
    // Any negative side means the left handle; anything else means the right.
    const float direction = side < 0 ? -1.0f : 1.0f;
    // A handle stays on its own side of the point.
    if (!(direction * (handleX - p.x) > 0.0f))
        handleX = p.x;
    float ox = 0.0f;
    float oy = 0.0f;
    // Point (100,100) with its right handle dragged to (110,120) gives slope 2, ox = 25/√5 ≈ 11.2
    // and oy ≈ 22.4 before scaling.
    if (handleX != p.x) {
        float slope = (p.y - handleY) / (p.x - handleX);
        ox = kHandleUnits / std::sqrt(slope * slope + 1.0f);
        oy = slope * ox;
    } else {
        // A handle on the point's own x makes the pair vertical, the dragged handle toward
        // handleY, and slope() then falls back to dy times 10000.
        oy = (p.y >= handleY ? -direction : direction) * kHandleUnits;
    }
    ox *= indexScale_;
    oy *= indexScale_;
    // An end point's outward handle is collapsed onto the point itself.
    const bool first = position == 0;
    const bool last = position + 1 == static_cast<int>(points.size());
    p.left = first ? Handle{p.x, p.y} : Handle{p.x - ox, p.y - oy};
    p.right = last ? Handle{p.x, p.y} : Handle{p.x + ox, p.y + oy};
    resampleAround(channel, position);
}

// A segment of zero width, or one whose cubic cannot be solved, holds its start value.
void TransferFunction::solveSegment(int kind, float x0, float y0, float slope0, float x1, float y1,
                                    float slope1, std::array<float, 4>& coefficients) {
    // The constant y0 remains for a Linear segment of zero width, for a failed solve and for any
    // other kind.
    coefficients = {0.0f, 0.0f, 0.0f, y0};
    if (kind == ControlPoint::Linear && x1 != x0) {
        float m = (y1 - y0) / (x1 - x0);
        // The line is written in the same powers-of-x form that evaluateCubic reads, with slope m
        // and intercept y0 - x0·m.
        coefficients = {0.0f, 0.0f, m, y0 - x0 * m};
    } else if (kind == ControlPoint::Cubic) {
        const double a = x0;
        const double b = x1;
        // The rows fix the value at x0 and x1 and the derivative at x0 and x1 of c0·x³ + c1·x² +
        // c2·x + c3, worked in double. The coefficients are the inverse times (y0, y1, slope0,
        // slope1).
        const Matrix4 system = {{{a * a * a, a * a, a, 1.0},
                                 {b * b * b, b * b, b, 1.0},
                                 {3.0 * a * a, 2.0 * a, 1.0, 0.0},
                                 {3.0 * b * b, 2.0 * b, 1.0, 0.0}}};
        Matrix4 inverse{};
        if (!solve4x4(system, inverse))
            return;
        const double rhs[4] = {y0, y1, slope0, slope1};
        for (int k = 0; k < 4; ++k) {
            double sum = 0.0;
            for (int j = 0; j < 4; ++j)
                sum += rhs[j] * inverse[k][j];
            coefficients[k] = static_cast<float>(sum);
        }
    }
}

// Horner's form of c0·s³ + c1·s² + c2·s + c3.
float TransferFunction::evaluateCubic(float s, const std::array<float, 4>& c) {
    float v = c[0] * s + c[1];
    v = v * s + c[2];
    v = v * s + c[3];
    return v;
}

bool TransferFunction::solve4x4(const Matrix4& matrix, Matrix4& inverse) {
    std::array<std::array<double, 8>, 4> work{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            work[r][c] = matrix[r][c];
        work[r][4 + r] = 1.0;
    }
    for (int col = 0; col < 4; ++col) {
        // A zero pivot is swapped with the first lower row that has a nonzero entry in its column;
        // when there is none the matrix is singular, and false is returned with inverse untouched.
        if (work[col][col] == 0.0) {
            int swap = col + 1;
            while (swap < 4 && work[swap][col] == 0.0)
                ++swap;
            if (swap == 4)
                return false;
            std::swap(work[col], work[swap]);
        }
        // Normalising the pivot row and clearing its column in every other row turns the left half
        // of [matrix | identity] into the identity, which leaves the inverse in the right half.
        const double pivot = work[col][col];
        for (double& v : work[col])
            v /= pivot;
        for (int r = 0; r < 4; ++r) {
            if (r == col || work[r][col] == 0.0)
                continue;
            const double factor = work[r][col];
            for (int c = 0; c < 8; ++c)
                work[r][c] -= factor * work[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inverse[r][c] = work[r][4 + c];
    return true;
}
