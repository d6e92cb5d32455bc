/*
 * Decides whether, and why, to tell the user that a frame of the image display drew no item.
 * afterItems compares the frame's reason with the one told last and, only when it changed,
 * schedules one message after the paint. reason picks the text from the data manager and the
 * layout.
 */
#include "display/ImageEmptyNotice.h"

#include "basic/AfterPaint.h"
#include "basic/Feedback.h"
#include "basic/QuerySettings.h"
#include "display/GlyphLayout.h"
#include "manager/DisplayData.h"
#include "manager/ItemNames.h"

void ImageEmptyNotice::afterItems(int drawn, int read, DisplayData& data,
                                  const GlyphLayout& layout) {
    // A frame that drew gives an empty reason, which clears the stored one so a later empty frame
    // can tell again.
    const std::string why = drawn > 0 ? std::string() : reason(read, data, layout);
    if (why == *current_)
        return;
    *current_ = why;
    if (!why.empty())
        RunAfterPaint([current = current_, why] {
            if (*current == why)
                ShowMessage("", why);
        });
}

std::string ImageEmptyNotice::reason(int read, DisplayData& data, const GlyphLayout& layout) {
    const std::string nothing = "The image display shows no item: ";
    // With no item read: a failure to read the names comes first, then sampling, then an empty
    // dataset.
    if (read == 0) {
        if (!data.itemNamesFailure().empty())
            return nothing + "the items could not be read.\n\n" + data.itemNamesFailure();
        if (data.querySettings()->samplingOn())
            return nothing + "the current sample holds no item: resample or turn sampling off.";
        return nothing + "the dataset holds no item.";
    }
    // Items were read but none drawn without a filter: nothing is said.
    if (!layout.filterActive())
        return {};
    // A layout of the selected items, none of which was drawn.
    const int sample = data.sampleImage();
    // A sample image is set but its id has no row in the current sample.
    if (sample >= 0 && data.itemNames().rowOfId(sample) == ItemNames::npos)
        return nothing + "the sample item is not in the current sample: turn sampling off or "
                         "resample.";
    if (data.itemSelection()->empty())
        return nothing + "no item is selected. Choose a sample image, or the layout \"Display "
                         "All (MDS)\".";
    return nothing + "no selected item is in the current sample: turn sampling off or resample.";
}
