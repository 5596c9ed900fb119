/*
 * Checks a list of item pointers that carries its own cursor: where each operation leaves the
 * cursor, and which items are deleted. A list owns its items by default and deletes them on
 * removal; one constructed with true borrows them and leaves them alive. The item type counts its
 * living objects, which makes deletions visible, and SetUp sets that count to zero before each
 * test.
 */
#include "ship/linked_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts how many of its kind are alive, so a test sees which items a list deleted.
struct tracked_item {
    static inline int alive = 0;
    explicit tracked_item(int v) : value(v) { ++alive; }
    ~tracked_item() { --alive; }
    int value;
};

// Walks with the list's own cursor and leaves it past the end, so a test must check the cursor
// before calling this.
std::vector<int> linked_values(LINKED_LIST<tracked_item>& list)
{
    std::vector<int> values;
    for (list.rewind(); !list.atEnd(); list.next())
        values.push_back(list.current()->value);
    return values;
}

class LinkedListTest : public ::testing::Test {
protected:
    void SetUp() override { tracked_item::alive = 0; }
    void fill(std::initializer_list<int> values)
    {
        for (const int v : values) {
            items.push_back(new tracked_item(v));
            list.append(items.back());
        }
    }

    LINKED_LIST<tracked_item> list;
    // Addresses for naming nodes, not ownership: once the list has removed an item, its entry here
    // dangles and must not be followed.
    std::vector<tracked_item*> items;
};

TEST_F(LinkedListTest, AppendAndPrependKeepOrderAndMoveTheCursorAsTheyShould)
{
    tracked_item first(1);
    LINKED_LIST<tracked_item> borrowed(true);
    // In an empty list the prepended item becomes the current one. Below, in a list that has a
    // current item, prepending leaves the cursor on 2.
    borrowed.prepend(&first);
    ASSERT_FALSE(borrowed.atEnd());
    EXPECT_EQ(borrowed.current(), &first);

    fill({2, 3});
    // Appending moves the cursor to the new item.
    EXPECT_EQ(list.current()->value, 3);
    list.rewind();
    tracked_item* const zero = new tracked_item(0);
    list.prepend(zero);
    EXPECT_EQ(list.current()->value, 2);
    EXPECT_EQ(linked_values(list), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(list.count(), 3);
}

TEST_F(LinkedListTest, AtWalksFromTheHeadWithoutMovingTheCursor)
{
    EXPECT_EQ(list.at(0), nullptr);
    fill({5, 6, 7});
    list.rewind();
    EXPECT_EQ(list.at(2)->value, 7);
    EXPECT_EQ(list.at(3), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.current()->value, 5);
}

TEST_F(LinkedListTest, NextPastTheEndStartsAgainAtTheHead)
{
    fill({1, 2});
    list.rewind();
    EXPECT_EQ(list.next()->value, 2);
    // Passing the last item gives null once; the call after that starts again at the head.
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_TRUE(list.atEnd());
    EXPECT_EQ(list.next()->value, 1);
}

TEST_F(LinkedListTest, AnOwningListDeletesWhatItRemovesOrClears)
{
    fill({1, 2, 3});
    list.remove(items[1]);
    EXPECT_EQ(linked_values(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(tracked_item::alive, 2);
    // The stranger raises the count to 3. Removing it changes nothing as it is not in the list,
    // and clear then deletes two items, leaving it alone alive.
    tracked_item stranger(9);
    list.remove(&stranger);
    EXPECT_EQ(list.count(), 2);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(tracked_item::alive, 1);
    EXPECT_TRUE(list.atEnd());
}

TEST_F(LinkedListTest, ABorrowingListRemovesTheFirstOfTwinNodesAndKeepsItsItems)
{
    tracked_item a(1);
    tracked_item b(2);
    tracked_item c(3);
    {
        LINKED_LIST<tracked_item> borrowed(true);
        for (tracked_item* item : {&a, &b, &c, &b})
            borrowed.append(item);
        borrowed.remove(&b);
        EXPECT_EQ(linked_values(borrowed), (std::vector<int>{1, 3, 2}));
        borrowed.clear();
        EXPECT_EQ(borrowed.count(), 0);
        // The list goes out of scope still holding `a`, so its destructor is tested too: it must
        // not delete an object on the stack.
        borrowed.append(&a);
    }
    EXPECT_EQ(tracked_item::alive, 3);
}

TEST_F(LinkedListTest, RemovalUnderTheCursor)
{
    fill({1, 2, 3});
    list.rewind();
    list.next();
    // The cursor passes to the following item, 3. When that is removed as well nothing follows, so
    // the cursor is at the end, where removeCurrent does nothing.
    list.removeCurrent();
    ASSERT_FALSE(list.atEnd());
    EXPECT_EQ(list.current()->value, 3);
    list.remove(items[2]);
    EXPECT_TRUE(list.atEnd());
    EXPECT_EQ(linked_values(list), (std::vector<int>{1}));
    list.removeCurrent();
    EXPECT_EQ(list.count(), 1);
    // Removing the head fixes the head link.
    list.rewind();
    list.removeCurrent();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(tracked_item::alive, 0);
}

}  // namespace
