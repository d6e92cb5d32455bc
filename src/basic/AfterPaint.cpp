/*
 * Keeps one process-wide poster in a function-local static. RunAfterPaint hands each call to it
 * or, with none installed, runs the call at once, and TellAfterPaint always reports the failure
 * first.
 */
#include "basic/AfterPaint.h"

#include "basic/FailureReasons.h"
#include "basic/Feedback.h"

#include <utility>

namespace {

AfterPaintPoster& installedPoster() {
    static AfterPaintPoster poster;
    return poster;
}

} // namespace

AfterPaintPoster InstallAfterPaintPoster(AfterPaintPoster poster) {
    return std::exchange(installedPoster(), std::move(poster));
}

void RunAfterPaint(AfterPaintCall call) {
    if (installedPoster())
        installedPoster()(std::move(call));
    else
        call();
}

void TellAfterPaint(const std::string& caption, const std::string& text) {
    ReportFailure(text);
    if (!CollectingFailures())
        RunAfterPaint([caption, text] { ShowMessage(caption, text); });
}
