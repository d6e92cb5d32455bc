#include "basic/AfterPaint.h"

#include <utility>

namespace {

AfterPaintPoster& installed() {
    static AfterPaintPoster poster;
    return poster;
}

} // namespace

AfterPaintPoster InstallAfterPaintPoster(AfterPaintPoster poster) {
    return std::exchange(installed(), std::move(poster));
}

void RunAfterPaint(AfterPaintCall call) {
    if (installed())
        installed()(std::move(call));
    else
        call();
}
