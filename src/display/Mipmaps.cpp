#include "display/Mipmaps.h"

#include "display/Texture.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The source indices that destination index i of `to` covers on a side of `from`.
struct Span {
    int first, last;
};

std::vector<Span> Covered(int from, int to) {
    std::vector<Span> spans(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        const int first = static_cast<int>(static_cast<long long>(i) * from / to);
        const int last = static_cast<int>((static_cast<long long>(i + 1) * from + to - 1) / to) - 1;
        spans[static_cast<size_t>(i)] = {first, std::max(first, last)};
    }
    return spans;
}

// The next level below a width x height image of any channel type: both sides halved (never
// below 1).
int Halved(int side) {
    return side > 1 ? side / 2 : 1;
}

// Writes the level below a width x height image of any channel type into `target`, in float
// channels of the same scale.
template <class Channel> void Halve(int width, int height, const Channel* texels, float* target) {
    const int toWidth = Halved(width);
    const int toHeight = Halved(height);
    if (width == 2 * toWidth && height == 2 * toHeight) {
        // Even sides, the usual case: every texel averages a 2 x 2 block.
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < toHeight; ++y) {
            const Channel* top = texels + 2 * y * row;
            for (int x = 0; x < toWidth; ++x, top += 8)
                for (int k = 0; k < 4; ++k)
                    *target++ =
                        (static_cast<float>(top[k]) + static_cast<float>(top[4 + k]) +
                         static_cast<float>(top[row + k]) + static_cast<float>(top[row + 4 + k])) /
                        4.0f;
        }
        return;
    }
    const std::vector<Span> rows = Covered(height, toHeight);
    const std::vector<Span> columns = Covered(width, toWidth);
    for (const Span& r : rows) {
        for (const Span& c : columns) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = r.first; sy <= r.last; ++sy) {
                const Channel* texel = texels + (static_cast<size_t>(sy) * width + c.first) * 4;
                for (int sx = c.first; sx <= c.last; ++sx, texel += 4)
                    for (int k = 0; k < 4; ++k)
                        sum[k] += static_cast<float>(texel[k]);
            }
            const float count = static_cast<float>((r.last - r.first + 1) * (c.last - c.first + 1));
            for (int k = 0; k < 4; ++k)
                *target++ = sum[k] / count;
        }
    }
}

size_t ChannelCount(int width, int height) {
    return static_cast<size_t>(width) * height * 4;
}

} // namespace

std::vector<MipmapLevel> ReducedLevels(int width, int height, const float* texels) {
    std::vector<MipmapLevel> levels;
    while (width > 1 || height > 1) {
        MipmapLevel level{Halved(width), Halved(height), {}};
        level.texels.resize(ChannelCount(level.width, level.height));
        Halve(width, height, texels, level.texels.data());
        levels.push_back(std::move(level));
        width = levels.back().width;
        height = levels.back().height;
        texels = levels.back().texels.data();
    }
    return levels;
}

std::vector<ByteMipmapLevel> ReducedLevels(int width, int height, const std::uint8_t* texels) {
    std::vector<ByteMipmapLevel> levels;
    if (width <= 1 && height <= 1)
        return levels;
    // Unrounded levels in byte scale (0 to 255), each made from the one above it, in two
    // buffers that take turns: one of the first level's size for the odd levels, one of the
    // second's for the even ones. Averages of bytes lie in [0, 255]: rounding is all they need.
    std::unique_ptr<float[]> above(new float[ChannelCount(Halved(width), Halved(height))]);
    std::unique_ptr<float[]> below(
        new float[ChannelCount(Halved(Halved(width)), Halved(Halved(height)))]);
    Halve(width, height, texels, above.get());
    width = Halved(width);
    height = Halved(height);
    for (;;) {
        ByteMipmapLevel level{width, height,
                              std::vector<std::uint8_t>(ChannelCount(width, height))};
        for (size_t i = 0; i < level.texels.size(); ++i)
            level.texels[i] = static_cast<std::uint8_t>(RoundHalfToEven(above[i]));
        levels.push_back(std::move(level));
        if (width <= 1 && height <= 1)
            return levels;
        Halve(width, height, above.get(), below.get());
        std::swap(above, below);
        width = Halved(width);
        height = Halved(height);
    }
}
