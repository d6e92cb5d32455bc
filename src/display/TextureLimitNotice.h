#pragma once

// Tells the user that class histograms were not drawn because their texture would exceed the
// canvas's texture limit: once per class count and limit, after the paint in which a
// histogram was refused, never from inside the paint.
class TextureLimitNotice {
public:
    static constexpr const char* kCaption = "Class histograms not drawn";

    // During a paint: a histogram of `classCount` classes needs a texture `height` texels
    // tall, more than `limit`.
    void refused(int classCount, int height, int limit);
    // Once the paint is over: shows the message when this paint refused a histogram of a class
    // count and limit not reported before. True when it showed the message.
    bool afterPaint();
    // Another dataset: its refusals are reported anew.
    void reset() { *this = TextureLimitNotice(); }

private:
    int pendingClasses_ = 0, pendingHeight_ = 0, pendingLimit_ = 0;
    int shownClasses_ = 0, shownLimit_ = 0;
};
