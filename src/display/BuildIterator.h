#pragma once

#include "basic/ItemIterator.h"
#include "display/NodeBuilder.h"

#include <memory>

// Drives a builder over a layer's source: each step refills the builder's one node and
// returns it. Done at once without a builder, a source or a node. Owns the node only.
//
// A builder that reads one kind of record is paired only with a source of that kind (or
// with one that yields none): another pairing throws std::logic_error naming both kinds.
class BuildIterator : public ElementIterator<SceneNode> {
public:
    BuildIterator(NodeBuilder* builder, ItemIterator* source);

    SceneNode* next() override { return nextNode(); }
    bool isDone() override;
    // The refilled node; null once done. An element the source no longer has leaves the node
    // as it was.
    SceneNode* nextNode();

private:
    NodeBuilder* builder_;
    ItemIterator* source_;
    std::unique_ptr<SceneNode> node_;
};
