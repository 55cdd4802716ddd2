// Enumerators: the counted handle, vector and range enumerators, exhaustion
// and allocation.
#include <tesk/Enumeration.h>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

namespace {

using tesk::Enumeration;
using tesk::EnumerationUtil;
using tesk::StlEnum;
using tesk::VectorEnum;

// Empties the enumerator through the caller's own handle, so the caller can then test the
// exhausted state. Asking hasMoreElements before nextElement keeps the loop from running into
// ENoElements.
template <typename T>
std::vector<T> drain(Enumeration<T>& e)
{
    std::vector<T> out;
    while (e.hasMoreElements())
        out.push_back(e.nextElement());
    return out;
}

TEST(Enumeration, EmptyHandleHasNothingAndRaisesNoElements)
{
    Enumeration<int> empty;
    EXPECT_FALSE(empty.hasMoreElements());
    EXPECT_THROW(empty.nextElement(), tesk::ENoElements);
    // A handle made from a null pointer has to answer just as the default-constructed one does.
    Enumeration<int> fromNull(nullptr);
    EXPECT_FALSE(fromNull.hasMoreElements());
    EXPECT_THROW(fromNull.nextElement(), tesk::ENoElements);
}

TEST(Enumeration, VectorEnumGivesTheElementsInOrderThenRaisesNoElements)
{
    const std::vector<int> values { 4, 5, 6 };
    Enumeration<int> e(new VectorEnum<int>(values));
    EXPECT_EQ(drain(e), values);
    EXPECT_FALSE(e.hasMoreElements());
    EXPECT_THROW(e.nextElement(), tesk::ENoElements);

    // Unlike the empty handle above, this one has a real enumerator behind it, which is at its end
    // from the start.
    const std::vector<int> none;
    Enumeration<int> empty(new VectorEnum<int>(none));
    EXPECT_FALSE(empty.hasMoreElements());
    EXPECT_THROW(empty.nextElement(), tesk::ENoElements);
}

TEST(Enumeration, StlEnumWalksTheLiveRangeAndCopiesEachElement)
{
    auto shared = std::make_shared<int>(1);
    std::list<std::shared_ptr<int>> items { std::make_shared<int>(0), shared, std::make_shared<int>(2) };
    using ListEnum = StlEnum<std::list<std::shared_ptr<int>>>;
    // A sub-range: from the second element to the end.
    Enumeration<std::shared_ptr<int>> e(new ListEnum(std::next(items.cbegin()), items.cend()));

    // The container is not copied: a change made after the enumerator was
    // made is what it hands out.
    *shared = 10;
    // Two owners exist here, the local and the list element, so handing out a copy must take the
    // count from 2 to 3.
    const long countBefore = shared.use_count();
    std::shared_ptr<int> first = e.nextElement();
    EXPECT_EQ(first, shared);
    EXPECT_EQ(*first, 10);
    EXPECT_EQ(shared.use_count(), countBefore + 1);
    EXPECT_EQ(*e.nextElement(), 2);
    EXPECT_FALSE(e.hasMoreElements());
    EXPECT_THROW(e.nextElement(), tesk::ENoElements);
}

// Sets a flag when deleted, to see when the last handle lets go.
class WatchedEnum : public EnumerationUtil<int> {
public:
    // The destructor writes through this pointer, so the flag has to outlive the enumerator.
    explicit WatchedEnum(bool* deleted)
        : deleted_(deleted)
    {
    }
    ~WatchedEnum() override { *deleted_ = true; }
    // Gives 0, 1 and 2. The limit is tested here and not in nextElement, which would go on
    // counting.
    bool hasMoreElements() const override { return next_ < 3; }
    int nextElement() override { return next_++; }

private:
    bool* deleted_;
    int next_ = 0;
};

TEST(Enumeration, LastHandleDeletesTheEnumerator)
{
    const long before = utsim::liveBlocks();
    bool deleted = false;
    // A new enumerator starts with a count of 0; the first handle made from the raw pointer brings
    // it to 1.
    auto* watched = new WatchedEnum(&deleted);
    EXPECT_EQ(utsim::liveBlocks(), before + 1);
    EXPECT_EQ(watched->getReferenceCount(), 0u);
    {
        Enumeration<int> first(watched);
        {
            // The copy raises the count to 2, and its end at the inner brace brings it back to 1,
            // so the enumerator must still be alive afterwards.
            Enumeration<int> copy(first);
            EXPECT_EQ(watched->getReferenceCount(), 2u);
            EXPECT_EQ(copy.nextElement(), 0);
        }
        EXPECT_FALSE(deleted);
        // Copies share one enumerator, so its position too.
        EXPECT_EQ(first.nextElement(), 1);

        // A heap handle comes from the same allocator; dropping it keeps the
        // enumerator alive for the handle that remains.
        auto* onHeap = new Enumeration<int>(first);
        EXPECT_EQ(utsim::liveBlocks(), before + 2);
        delete onHeap;
        EXPECT_EQ(utsim::liveBlocks(), before + 1);
        EXPECT_EQ(watched->getReferenceCount(), 1u);
    }
    // The end of the outer scope dropped the last reference, so watched is dangling from here on
    // and only the flag may be looked at.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(utsim::liveBlocks(), before);
}

TEST(Enumeration, AssignmentReleasesTheOldEnumerator)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    Enumeration<int> a(new WatchedEnum(&firstDeleted));
    Enumeration<int> b(new WatchedEnum(&secondDeleted));
    // The handle a was the sole owner of its enumerator, so the assignment itself must delete it.
    a = b;
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(a.getEnumerator(), b.getEnumerator());
    EXPECT_EQ(b.getEnumerator()->getReferenceCount(), 2u);
    // Self-assignment must leave the count as it was: still 2, one for a and one for b.
    a = a;
    EXPECT_EQ(b.getEnumerator()->getReferenceCount(), 2u);
    // Two empty handles take the count from 2 to 1 and then to 0, which deletes the second
    // enumerator.
    a = Enumeration<int>();
    b = Enumeration<int>();
    EXPECT_TRUE(secondDeleted);
}

TEST(Enumeration, FailedAllocationRaisesOutOfMemory)
{
    const long before = utsim::liveBlocks();
    const std::vector<int> values { 1 };
    // Armed after the vector is filled, so that the vector's own allocation cannot be the one that
    // fails.
    utsim::failAllocationAfter(1);
    EXPECT_THROW(Enumeration<int>(new VectorEnum<int>(values)), tesk::COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
    EXPECT_EQ(utsim::liveBlocks(), before);
}

} // namespace
