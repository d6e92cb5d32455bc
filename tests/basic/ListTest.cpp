/*
 * Tests List, an ordered list of untyped element pointers with node-level access, and its two
 * walkers. ListIterator fixes its end from the count at construction, and ListCursor steps with
 * advance and current. The addresses of local ints serve as elements, because the list only stores
 * the pointers. The last test checks that a default ItemIterator is empty on every call.
 */
#include "basic/List.h"

#include <gtest/gtest.h>

namespace {

// Collects whatever the iterator yields until isDone; the caller checks next after the end itself.
std::vector<void*> walk(ElementIterator<void>& it) {
    std::vector<void*> seen;
    while (!it.isDone())
        seen.push_back(it.next());
    return seen;
}

} // namespace

TEST(List, KeepsOrderThroughAppendPrependAndInsert) {
    int a, b, c, d;
    List list;
    list.append(&b);
    list.prepend(&a);
    list.append(&d);
    // After a is prepended, nodeAt(1) is b's node, so c lands between b and d.
    list.insertAfter(&c, list.nodeAt(1));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.toArray(), (std::vector<void*>{&a, &b, &c, &d}));
    EXPECT_EQ(list.firstNode()->data, &a);
    EXPECT_EQ(list.nextNode(list.nodeAt(2))->data, &d);
    EXPECT_EQ(list.nextNode(list.nodeAt(3)), nullptr);

    // A node made outside the list can be adopted with prependNode, and the list counts it like
    // any other.
    ListNode* loose = new ListNode;
    loose->data = &d;
    list.prependNode(loose);
    EXPECT_EQ(list.at(0), &d);
    EXPECT_EQ(list.count(), 5);
}

TEST(List, OutOfRangeAccessAndRemovalOnAnEmptyListAreHarmless) {
    List list;
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(list.nodeAt(0), nullptr);
    EXPECT_EQ(list.firstNode(), nullptr);
    EXPECT_TRUE(list.toArray().empty());
    // Removing from an empty list, by position or from the end, leaves the count at zero without
    // failing.
    list.removeLast();
    list.removeAt(0);
    EXPECT_EQ(list.count(), 0);

    int x;
    list.append(&x);
    // Negative and past-the-end indexes return null instead of reaching outside the list.
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.at(1), nullptr);
}

TEST(List, RemovesByPointerNodeIndexAndFromTheEnd) {
    int a, b, c;
    List list;
    for (int* p : {&a, &b, &a, &c})
        list.append(p);
    list.remove(&a); // the first occurrence only
    EXPECT_EQ(list.toArray(), (std::vector<void*>{&b, &a, &c}));
    list.removeAt(1);
    EXPECT_EQ(list.toArray(), (std::vector<void*>{&b, &c}));
    list.removeLast();
    EXPECT_EQ(list.toArray(), (std::vector<void*>{&b}));
    list.removeNode(list.firstNode());
    EXPECT_EQ(list.count(), 0);

    for (int* p : {&a, &b, &c})
        list.append(p);
    ListNode* middle = list.nodeAt(1);
    // unlinkNode reports success and leaves the detached node to the caller, which is why the test
    // deletes it.
    EXPECT_TRUE(list.unlinkNode(middle));
    EXPECT_EQ(list.toArray(), (std::vector<void*>{&a, &c}));
    delete middle;
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.firstNode(), nullptr);
}

// A node belonging to another list, and a pointer the list does not hold, are both ignored, so
// both counts stay at one.
TEST(List, IgnoresForeignNodes) {
    int a, b;
    List list, other;
    list.append(&a);
    other.append(&b);
    list.removeNode(other.firstNode());
    list.remove(&b);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(other.count(), 1);
}

TEST(List, NeverDeletesItsElements) {
    // The list receives only the raw pointer while the shared_ptr keeps ownership. After the list
    // goes out of scope, the watched int must still be alive.
    auto element = std::make_shared<int>(7);
    std::weak_ptr<int> watch = element;
    {
        List list;
        list.append(element.get());
        list.removeLast();
        list.append(element.get());
    }
    EXPECT_FALSE(watch.expired());
}

TEST(ListIterator, YieldsTheElementsPresentAtConstruction) {
    int a, b, c;
    List list;
    list.append(&a);
    list.append(&b);
    ListIterator it(&list);
    list.append(&c); // not visited
    EXPECT_EQ(walk(it), (std::vector<void*>{&a, &b}));
    EXPECT_EQ(it.next(), nullptr);

    // Built over three elements. After two removals only c is left, at index 0. The first next
    // returns it, the second finds index 1 beyond the count of 1, and isDone still compares
    // against the original 3.
    ListIterator shrinking(&list);
    list.removeAt(0);
    list.removeAt(0);
    EXPECT_EQ(shrinking.next(), &c);
    EXPECT_EQ(shrinking.next(), nullptr); // beyond the new count
    EXPECT_FALSE(shrinking.isDone());     // until the old end is reached

    List empty;
    ListIterator none(&empty);
    EXPECT_TRUE(none.isDone());
    EXPECT_EQ(none.next(), nullptr);
}

TEST(ListCursor, WalksByAdvanceAndCurrentOnly) {
    int a, b;
    List list;
    list.append(&a);
    list.append(&b);
    ListCursor cursor(&list);
    // A cursor starts before the first element, at index -1. Each advance moves one step and
    // reports whether an element is there.
    EXPECT_EQ(cursor.index(), -1);
    EXPECT_TRUE(cursor.advance());
    EXPECT_EQ(cursor.current(), &a);
    EXPECT_TRUE(cursor.advance());
    EXPECT_EQ(cursor.current(), &b);
    EXPECT_FALSE(cursor.advance());
    // Once advance has failed, next yields null and isDone holds.
    EXPECT_EQ(cursor.next(), nullptr);
    EXPECT_TRUE(cursor.isDone());

    List empty;
    EXPECT_FALSE(ListCursor(&empty).advance());
}

TEST(ItemIterator, TheBaseIsTheEmptyIterator) {
    // The loop shows that the empty state holds on every call, not only on the first.
    ItemIterator it;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(it.isDone());
        EXPECT_EQ(it.next(), nullptr);
    }
}
