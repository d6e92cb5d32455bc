/*
 * Keeps the latest refusal of a paint in the pending fields. After the paint it compares that
 * refusal's class count and limit with the last ones shown, so a repeated refusal stays silent.
 */
#include "display/TextureLimitNotice.h"

#include "basic/Feedback.h"
#include "basic/NumberText.h"
#include "display/HistogramTexels.h"

void TextureLimitNotice::refused(int classCount, int height, int limit) {
    pendingClasses_ = classCount;
    pendingHeight_ = height;
    pendingLimit_ = limit;
}

bool TextureLimitNotice::afterPaint() {
    const int classes = pendingClasses_;
    // Cleared before the test, so each refusal is weighed by one afterPaint only; a paint with no
    // refusal leaves classes at 0 and returns false.
    pendingClasses_ = 0;
    if (classes == 0 || (classes == shownClasses_ && pendingLimit_ == shownLimit_))
        return false;
    shownClasses_ = classes;
    shownLimit_ = pendingLimit_;
    ShowMessage(kCaption,
                "The time dimension has " + FormatInt(classes) +
                    " classes: a class histogram of them would be " + FormatInt(pendingHeight_) +
                    " texels tall, and this display's OpenGL draws textures of at most " +
                    FormatInt(pendingLimit_) + " texels. Choose a time dimension with at most " +
                    FormatInt(HistogramTexels::mostClasses(pendingLimit_)) + " classes.");
    return true;
}
