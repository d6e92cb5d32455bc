/*
 * Checks at construction that builder and source read and yield the same record type. Each
 * nextNode then refills the single owned node from the builder's id list or from the source's next
 * record.
 */
#include "display/BuildIterator.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

std::string readableName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails the raw type name is kept; std::free on a null pointer does nothing.
    std::string readable = status == 0 && name ? name : type.name();
    std::free(name);
    return readable;
}

// The builder must read what the source yields, unless one of them has no records.
void checkPairing(const NodeBuilder& builder, const ItemIterator& source) {
    const std::type_info& reads = builder.recordType();
    const std::type_info& yields = source.recordType();
    // IteratorRecord on either side marks a builder or source without records, so it pairs with
    // anything.
    if (reads == yields || reads == typeid(IteratorRecord) || yields == typeid(IteratorRecord))
        return;
    throw std::logic_error(readableName(typeid(builder)) + " reads " + readableName(reads) +
                           " records, but its source " + readableName(typeid(source)) + " yields " +
                           readableName(yields) + " records");
}

} // namespace

BuildIterator::BuildIterator(NodeBuilder* builder, ItemIterator* source)
    : builder_(builder), source_(source) {
    if (builder && source)
        checkPairing(*builder, *source);
    // The node is made once and refilled on every step; without a builder it stays null, and
    // isDone is then true.
    node_ = builder ? builder->createNode() : nullptr;
}

bool BuildIterator::isDone() {
    if (!builder_ || !source_ || !node_)
        return true;
    // A builder with an id list ends when its list ends, whatever the source still holds.
    return builder_->hasIdList() ? builder_->idListDone() : source_->isDone();
}

SceneNode* BuildIterator::nextNode() {
    if (isDone())
        return nullptr;
    // Without an id list, or when the list answers kNextElement, the step reads the source's next
    // record instead.
    const int id = builder_->hasIdList() ? builder_->nextId() : NodeBuilder::kNextElement;
    if (id != NodeBuilder::kNextElement)
        builder_->fillFromId(*node_, id);
    else if (IteratorRecord* record = source_->next())
        builder_->fillFromRecord(*node_, *record);
    return node_.get();
}
