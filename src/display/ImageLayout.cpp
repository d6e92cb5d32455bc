#include "display/ImageLayout.h"

void ImageLayout::setMode(int mode) {
    setLayoutMode(mode);
    setFilterActive(mode != 0 && mode != 4);
}
