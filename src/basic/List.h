#pragma once

#include "basic/ItemIterator.h"

#include <vector>

// One link of a List. The data pointer is never owned by the list.
struct ListNode {
    void* data = nullptr;
    ListNode* next = nullptr;
    ListNode* prev = nullptr;
};

// Doubly linked list of untyped pointers between a head and a tail sentinel. The list owns
// its nodes but never deletes, copies or inspects what the data pointers point to; the same
// pointer may stand in it more than once. Index access walks from the head.
class List {
public:
    List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List();

    void append(void* data);
    void prepend(void* data);
    void insertAfter(void* data, ListNode* node);
    void prependNode(ListNode* node);

    void remove(void* data);
    void removeNode(ListNode* node);
    void removeAt(int i);
    void removeLast();
    bool unlinkNode(ListNode* node);
    void clear();

    int count() const { return count_; }
    void* at(int i) const;
    ListNode* nodeAt(int i) const;
    ListNode* firstNode() const;
    ListNode* nextNode(ListNode* node) const;
    // The data pointers in list order; empty when the list is.
    std::vector<void*> toArray() const;

private:
    void linkAfter(ListNode* node, ListNode* after);
    void unlink(ListNode* node);

    ListNode* head_;
    ListNode* tail_;
    int count_ = 0;
};

// Walks a list through the protocol. The end is the list's count at construction: elements
// appended later are not visited; after removals next() gives null past the new count.
class ListIterator : public ElementIterator<void> {
public:
    explicit ListIterator(const List* list);
    void* next() override;
    bool isDone() override { return index_ >= end_; }

private:
    const List* list_;
    int index_ = 0;
    int end_;
};

// Cursor-style walker: advance() then current(). Its protocol operations stay the empty
// iterator's.
class ListCursor : public ElementIterator<void> {
public:
    explicit ListCursor(const List* list);
    bool advance() { return ++index_ < end_; }
    void* current() const { return list_->at(index_); }
    int index() const { return index_; }

private:
    const List* list_;
    int index_ = -1;
    int end_;
};
