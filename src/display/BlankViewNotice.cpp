/*
 * Shows each reason once, after the paint, until drawn or reset clears it.
 */
#include "display/BlankViewNotice.h"

#include "basic/AfterPaint.h"
#include "basic/Feedback.h"

void BlankViewNotice::nothingDrawn(const std::string& reason) {
    if (reason == shownFor_)
        return;
    shownFor_ = reason;
    RunAfterPaint([reason] { ShowMessage(kCaption, reason); });
}
