/*
 * Keeps untyped pointers in nodes between two sentinels, so linkAfter and unlink never have to
 * test for an end. Every insertion and removal goes through these two, which also keep count_.
 */
#include "basic/List.h"

List::List() : head_(new ListNode), tail_(new ListNode) {
    head_->next = tail_;
    tail_->prev = head_;
}

// Walks from the head sentinel through the tail and deletes every node, including ones handed in
// by prependNode, but none of the data.
List::~List() {
    ListNode* node = head_;
    while (node) {
        ListNode* next = node->next;
        delete node;
        node = next;
    }
}

void List::linkAfter(ListNode* node, ListNode* after) {
    node->prev = after;
    node->next = after->next;
    // The neighbour's back link is set before after->next is overwritten, because the neighbour is
    // reached through it.
    after->next->prev = node;
    after->next = node;
    ++count_;
}

void List::unlink(ListNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    // Cleared links let unlinkNode refuse a node that was already taken out.
    node->next = node->prev = nullptr;
    --count_;
}

void List::append(void* data) {
    auto* node = new ListNode;
    node->data = data;
    linkAfter(node, tail_->prev);
}

void List::prepend(void* data) {
    auto* node = new ListNode;
    node->data = data;
    linkAfter(node, head_);
}

void List::insertAfter(void* data, ListNode* node) {
    auto* fresh = new ListNode;
    fresh->data = data;
    linkAfter(fresh, node);
}

void List::prependNode(ListNode* node) {
    linkAfter(node, head_);
}

// Only the first node holding this pointer is removed; any other copies stay.
void List::remove(void* data) {
    for (ListNode* node = head_->next; node != tail_; node = node->next) {
        if (node->data == data) {
            unlink(node);
            delete node;
            return;
        }
    }
}

void List::removeNode(ListNode* node) {
    if (!node || node == head_ || node == tail_)
        return;
    // Removes the node only when it is found in this list, so a node from elsewhere is left alone.
    for (ListNode* n = head_; n->next != tail_; n = n->next) {
        if (n->next == node) {
            unlink(node);
            delete node;
            return;
        }
    }
}

void List::removeAt(int i) {
    if (ListNode* node = nodeAt(i)) {
        unlink(node);
        delete node;
    }
}

void List::removeLast() {
    // On an empty list the index is -1, and nothing happens.
    removeAt(count_ - 1);
}

// Takes the node out without deleting it, so the caller owns it again.
bool List::unlinkNode(ListNode* node) {
    if (!node || node == head_ || node == tail_ || !node->next || !node->prev)
        return false;
    unlink(node);
    return true;
}

void List::clear() {
    // Removes at index 0 each time, which needs no walk.
    for (int n = count_; n > 0; --n)
        removeAt(0);
}

void* List::at(int i) const {
    ListNode* node = nodeAt(i);
    return node ? node->data : nullptr;
}

ListNode* List::nodeAt(int i) const {
    if (i < 0 || i >= count_)
        return nullptr;
    ListNode* node = head_->next;
    while (i-- > 0)
        node = node->next;
    return node;
}

ListNode* List::firstNode() const {
    return count_ > 0 ? head_->next : nullptr;
}

ListNode* List::nextNode(ListNode* node) const {
    return node && node->next != tail_ ? node->next : nullptr;
}

std::vector<void*> List::toArray() const {
    std::vector<void*> data;
    data.reserve(count_);
    for (ListNode* node = head_->next; node != tail_; node = node->next)
        data.push_back(node->data);
    return data;
}

ListIterator::ListIterator(const List* list) : list_(list), end_(list->count()) {}

// Each step calls at(), which walks from the head, so a full walk costs quadratic time.
void* ListIterator::next() {
    if (index_ >= end_)
        return nullptr;
    return list_->at(index_++);
}

ListCursor::ListCursor(const List* list) : list_(list), end_(list->count()) {}
