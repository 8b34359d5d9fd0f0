#include "core/KoObjectList.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

struct Item {
    int key;
};

// A sorted list keyed by Item::key that records what it frees.
struct KeyedList {
    std::vector<int> freed; // before the list, whose end still records into it
    TKoObjectList<Item, int> list;
    explicit KeyedList(TDuplicates mode) {
        list.SetSorted(true);
        list.SetDuplicates(mode);
        list.SetKeyCallback([](const Item* i) { return i->key; });
        list.SetFreeCallback([this](Item* i) {
            freed.push_back(i->key);
            delete i;
        });
    }
    std::vector<int> Keys() const {
        std::vector<int> keys;
        for (int i = 0; i < list.Count(); ++i)
            keys.push_back(list.Items(i)->key);
        return keys;
    }
};

} // namespace

TEST(KoObjectList, SortedAddFollowsTheDuplicatesMode) {
    KeyedList ignore(TDuplicates::Ignore);
    for (int key : {5, 1, 3})
        ignore.list.Add(new Item{key});
    EXPECT_EQ(ignore.Keys(), (std::vector<int>{1, 3, 5}));
    Item second{3};
    EXPECT_EQ(ignore.list.Add(&second), 1); // the listed item's index; nothing inserted
    EXPECT_EQ(ignore.list.Count(), 3);

    KeyedList accept(TDuplicates::Accept);
    Item* first = new Item{2};
    accept.list.Add(new Item{1});
    accept.list.Add(first);
    accept.list.Add(new Item{2});
    accept.list.Add(new Item{2});
    EXPECT_EQ(accept.list.Add(new Item{2}), 1); // before the equal ones
    EXPECT_EQ(accept.list.Items(4), first);

    KeyedList error(TDuplicates::Error);
    error.list.Add(new Item{7});
    Item again{7};
    EXPECT_EQ(ErrorText<EDtObjectListError>([&] { error.list.Add(&again); }), "Duplicates not allowed.");
}

TEST(KoObjectList, EveryItemLeavingTheListIsFreed) {
    std::vector<int> freed;
    {
        KeyedList owner(TDuplicates::Accept);
        for (int key : {4, 2, 9, 6})
            owner.list.Add(new Item{key});
        owner.list.Delete(0);
        owner.list.Remove(owner.list.Items(1));
        EXPECT_EQ(owner.Keys(), (std::vector<int>{4, 9}));
        EXPECT_EQ(ErrorText<EDtObjectListError>([&] { owner.list.Items(2); }), "Index is out of range (2).");
        EXPECT_EQ(ErrorText<EDtObjectListError>([&] { owner.list.Items(-1); }),
                  "Index is out of range (-1).");
        owner.list.SetFreeCallback([&](Item* i) {
            freed.push_back(i->key);
            delete i;
        });
        EXPECT_EQ(owner.freed, (std::vector<int>{2, 6}));
    } // the list's end frees the rest
    EXPECT_EQ(freed.size(), 2u);

    TKoObjectList<Item> unsorted; // appends, and deletes its items itself
    EXPECT_EQ(unsorted.Add(new Item{3}), 0);
    EXPECT_EQ(unsorted.Add(new Item{1}), 1);
    EXPECT_EQ(unsorted.Items(1)->key, 1);
}
