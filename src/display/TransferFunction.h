#pragma once

#include <array>
#include <memory>
#include <vector>

struct Handle {
    float x = 0.0f;
    float y = 0.0f;
};

// One point of a channel curve. Its kind and coefficients describe the segment that starts here.
struct ControlPoint {
    enum Kind : int { Constant = 0, Linear = 1, Cubic = 2 };

    float x = 0.0f;
    float y = 0.0f;
    int kind = Linear;
    Handle left;
    Handle right;
    // The segment's value at s is ((c0 s + c1) s + c2) s + c3.
    std::array<float, 4> coefficients{};

    // The slope of the line through both handles; steep but finite when they share x.
    float slope() const;
};

// Four curves (red, green, blue, alpha) over the sample axis 0 .. n-1, each evaluated once into
// a table of n samples in [0,1], so that readers only look samples up. The curves change only
// through the editing operations, which resample the segments next to the changed point.
class TransferFunction {
public:
    static constexpr int channelCount = 4;
    // x, red, green, blue, alpha in 0 .. 255 units.
    using PresetRow = std::array<float, 5>;
    using Points = std::vector<ControlPoint>;

    // A linear curve per channel through the rows, which must be ordered by x from x = 0.
    // Fewer than two rows make no curve and give the default ramp instead.
    TransferFunction(int n, int rowCount, const PresetRow* rows);
    // The default: in every channel a smooth cubic ramp from (0, 0) to (n-1, n-1).
    explicit TransferFunction(int n);

    static std::unique_ptr<TransferFunction> createPreset1(int n);
    static std::unique_ptr<TransferFunction> createPreset2(int n);
    static std::unique_ptr<TransferFunction> createPreset3(int n);

    int sampleCount() const { return n_; }
    int maxIndex() const { return maxIndex_; }
    float indexScale() const { return indexScale_; }
    float handleLength() const { return handleLength_; }

    // Channel 0 red, 1 green, 2 blue, 3 alpha. Indices outside the table read its nearest end.
    float sample(int index, int channel) const;

    Points::const_iterator channelBegin(int channel) const { return channels_[channel].begin(); }
    Points::const_iterator channelEnd(int channel) const { return channels_[channel].end(); }

    // Adds a point on the current curve at integer x and returns its position; returns the
    // position of a point that already has that x, and -1 for an x outside the channel.
    int insertPoint(int channel, int x);
    // The first and last points stay.
    void removePoint(int position, int channel);
    void movePoint(int position, int channel, float x, float y);
    // side -1 moves the left handle, +1 the right one.
    void moveHandle(int position, int channel, int side, float handleX, float handleY);

    static void solveSegment(int kind, float x0, float y0, float slope0, float x1, float y1,
                             float slope1, std::array<float, 4>& coefficients);
    static float evaluateCubic(float s, const std::array<float, 4>& coefficients);
    using Matrix4 = std::array<std::array<double, 4>, 4>;
    // Gauss-Jordan elimination; false (and inverse untouched) when the matrix is singular.
    static bool solve4x4(const Matrix4& matrix, Matrix4& inverse);

private:
    void initPoints(int rowCount, const PresetRow* rows);
    void resampleSegment(int channel, int position);
    void resampleAround(int channel, int position);
    void fillSegment(int channel, const ControlPoint& from, const ControlPoint& to,
                     bool includeStart);
    void setSample(int index, int channel, float value);
    bool isPosition(int channel, int position) const;

    int n_;
    int maxIndex_;
    float indexScale_;
    float handleLength_;
    std::vector<float> samples_;
    std::array<Points, channelCount> channels_;
};
