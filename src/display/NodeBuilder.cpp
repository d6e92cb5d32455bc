/*
 * Holds an optional id list, which nextId reads once, in order.
 */
#include "display/NodeBuilder.h"

void NodeBuilder::setIdList(std::vector<int> ids) {
    ids_ = std::move(ids);
    cursor_ = 0;
    hasIdList_ = true;
}

int NodeBuilder::nextId() {
    return idListDone() ? kNextElement : ids_[cursor_++];
}
