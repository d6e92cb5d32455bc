#include "display/BuildIterator.h"

BuildIterator::BuildIterator(NodeBuilder* builder, ItemIterator* source)
    : builder_(builder), source_(source), node_(builder ? builder->createNode() : nullptr) {}

bool BuildIterator::isDone() {
    if (!builder_ || !source_ || !node_)
        return true;
    return builder_->hasIdList() ? builder_->idListDone() : source_->isDone();
}

SceneNode* BuildIterator::nextNode() {
    if (isDone())
        return nullptr;
    const int id = builder_->hasIdList() ? builder_->nextId() : NodeBuilder::kNextElement;
    if (id != NodeBuilder::kNextElement)
        builder_->fillFromId(*node_, id);
    else if (void* element = source_->next())
        builder_->fillFromItem(*node_, element);
    return node_.get();
}
