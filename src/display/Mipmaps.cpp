#include "display/Mipmaps.h"

#include <algorithm>

namespace {

// The source indices that destination index i of `to` covers on a side of `from`.
struct Span {
    int first, last;
};

Span Covered(int i, int from, int to) {
    const int first = static_cast<int>(static_cast<long long>(i) * from / to);
    const int last = static_cast<int>((static_cast<long long>(i + 1) * from + to - 1) / to) - 1;
    return {first, std::max(first, last)};
}

MipmapLevel Halve(int width, int height, const float* texels) {
    MipmapLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.texels.resize(static_cast<size_t>(level.width) * level.height * 4);
    for (int y = 0; y < level.height; ++y) {
        const Span rows = Covered(y, height, level.height);
        for (int x = 0; x < level.width; ++x) {
            const Span columns = Covered(x, width, level.width);
            float sum[4] = {0, 0, 0, 0};
            for (int sy = rows.first; sy <= rows.last; ++sy)
                for (int sx = columns.first; sx <= columns.last; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += texels[(static_cast<size_t>(sy) * width + sx) * 4 + c];
            const float count = static_cast<float>((rows.last - rows.first + 1) *
                                                   (columns.last - columns.first + 1));
            float* target = &level.texels[(static_cast<size_t>(y) * level.width + x) * 4];
            for (int c = 0; c < 4; ++c)
                target[c] = sum[c] / count;
        }
    }
    return level;
}

} // namespace

std::vector<MipmapLevel> ReducedLevels(int width, int height, const float* texels) {
    std::vector<MipmapLevel> levels;
    while (width > 1 || height > 1) {
        levels.push_back(Halve(width, height, texels));
        width = levels.back().width;
        height = levels.back().height;
        texels = levels.back().texels.data();
    }
    return levels;
}
