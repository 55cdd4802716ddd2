// Names and shared strings: interning, parts of texts, lifetime of names,
// lookups that never intern, key hashing and allocation failure.
#include <tesk/COSDictionary.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Hashtable.h>
#include <tesk/TypePair.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "foundation/COSContextI.h"

namespace {

using tesk::COSDictionary;
using tesk::COSNameID;
using tesk::COSString;

// Checks that a text interns to one shared dictionary item, that lookups through queryNameID add
// nothing, and that an item leaves with its last COSNameID. Where a step must not add or lose an
// entry, a test reads the count from the thread context's dictionary before it and compares
// afterwards. The allocation tests arm a countdown in utsim that the whole process shares, run the
// step, and disarm it before most checks, since a gtest assertion may allocate too. The later
// tests cover COSString's shared characters and the use of strings and name pairs as hash keys.
std::uint32_t dictionaryEntries()
{
    return tesk::COSContextI::igetThreadContext()->getDictionary().getCount();
}

class NameTest : public ::testing::Test {
protected:
    // Start-up interns names of its own; have it done before counting.
    void SetUp() override { tesk::COSContextI::igetThreadContext(); }
    // An ASSERT that fails or an exception can end a test with the countdown still armed. Zero
    // switches it off, so the next test's allocations do not fail.
    void TearDown() override { utsim::failAllocationAfter(0); }
};

TEST_F(NameTest, NullAndEmptyTextsGiveTheEmptyName)
{
    const std::uint32_t before = dictionaryEntries();
    EXPECT_TRUE(COSDictionary::getNameID(nullptr).isEmpty());
    EXPECT_TRUE(COSDictionary::getNameID("").isEmpty());
    EXPECT_TRUE(COSNameID(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_TRUE(COSNameID(COSString()).isEmpty());
    EXPECT_TRUE(COSNameID(COSString("")).isEmpty());
    EXPECT_EQ(COSNameID(""), COSNameID());
    // The empty name converts to 0, the value that stands for no item.
    EXPECT_EQ(long(COSNameID()), 0L);
    // The way back gives the null string and not "", so a null text and the empty name correspond
    // in both directions.
    EXPECT_TRUE(COSDictionary::getString(COSNameID()).isNull());
    EXPECT_EQ(dictionaryEntries(), before);
}

TEST_F(NameTest, SameTextGivesSameIdentity)
{
    COSNameID first("pkg.Widget");
    COSNameID second = COSDictionary::getNameID("pkg.Widget");
    std::string copy = "pkg.Widget"; // a different buffer with the same text
    COSNameID third(copy.c_str());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    // The long value is that of the dictionary item, so equal values mean one shared item and not
    // two with equal text.
    EXPECT_EQ(long(first), long(third));
    EXPECT_EQ(COSDictionary::queryNameID("pkg.Widget"), first);
    // Only the case of one letter differs, and that is enough for another identity.
    EXPECT_NE(first, COSNameID("pkg.widget"));
    EXPECT_STREQ(COSDictionary::getString(first).getText(), "pkg.Widget");
}

TEST_F(NameTest, QueryOfAnUnknownTextDoesNotIntern)
{
    const std::uint32_t before = dictionaryEntries();
    EXPECT_TRUE(COSDictionary::queryNameID("never.Interned").isEmpty());
    // The first 14 characters are "never.Interned", so the form for parts is asked for the same
    // unknown text.
    EXPECT_TRUE(COSDictionary::queryNameID("never.Interned.Too", 0, 14).isEmpty());
    EXPECT_TRUE(COSDictionary::queryNameID(nullptr).isEmpty());
    EXPECT_EQ(dictionaryEntries(), before);
    EXPECT_TRUE(COSDictionary::queryNameID("never.Interned").isEmpty());
}

// The part runs from start up to but not including end: 4 and 5 in "a.b.C" give "C".
struct PartCase {
    const char* text;
    unsigned long start;
    unsigned long end;
    const char* expected; // the text the part must intern as
};

// Parts as callers cut dotted names, and parts that run past the text.
const PartCase kParts[] = {
    { "a.b.C", 0, 3, "a.b" }, { "a.b.C", 4, 5, "C" }, { "a.b.C", 0, 5, "a.b.C" },
    { "a.b.C", 2, 99, "b.C" }, // ends at the terminator
};

TEST_F(NameTest, PartsOfATextEqualTheirTextInternedWhole)
{
    for (const PartCase& c : kParts) {
        SCOPED_TRACE(
            std::string(c.text) + " [" + std::to_string(c.start) + "," + std::to_string(c.end) + ")");
        // Held for the whole round, so the text is in the dictionary when queryNameID, which would
        // not add it, is asked below.
        COSNameID whole(c.expected);
        EXPECT_EQ(COSNameID(c.text, c.start, c.end), whole);
        EXPECT_EQ(COSNameID(COSString(c.text), c.start, c.end), whole);
        EXPECT_EQ(COSDictionary::queryNameID(c.text, c.start, c.end), whole);
    }
}

TEST_F(NameTest, EmptyPartIsANameOfItsOwn)
{
    // Start equal to end gives a part of no characters. It interns as a real item whose text is
    // "", while the empty name has no item at all.
    COSNameID empty("a.b", 1, 1);
    EXPECT_FALSE(empty.isEmpty());
    EXPECT_STREQ(empty.getText(), "");
    // Offset 3 is the terminator of "xyz", so this part is empty as well and must find the item
    // made from "a.b".
    EXPECT_EQ(COSNameID("xyz", 3, 3), empty);
    // A part that starts past the terminator has no characters either.
    EXPECT_EQ(COSNameID("xyz", 10, 12), empty);
    // The whole-text forms still refuse "".
    EXPECT_TRUE(COSNameID("").isEmpty());
    EXPECT_EQ(COSDictionary::queryNameID("", 0, 0), empty);
}

// Guards against a reversed part raising out of memory from its length underflowing.
TEST_F(NameTest, ReversedPartIsTheEmptyPart)
{
    // Holding the empty part before counting means the reversed parts below can only find it. If
    // one interned anything else, the count would move.
    const COSNameID empty("abc", 1, 1);
    const std::uint32_t before = dictionaryEntries();
    // In unsigned arithmetic 1 - 2 wraps to the largest value, so a length taken without comparing
    // the ends would ask for an enormous block.
    EXPECT_EQ(COSNameID("abc", 2, 1), empty);
    EXPECT_EQ(COSNameID(COSString("abc"), 3, 0), empty);
    EXPECT_EQ(COSDictionary::queryNameID("abc", 2, 1), empty);
    EXPECT_EQ(dictionaryEntries(), before);
}

TEST_F(NameTest, LongPartsWork)
{
    const std::string longName(1000, 'q');
    const std::string dotted = longName + ".Tail";
    COSNameID whole(longName.c_str());
    // The character at offset 1000 is the dot and not a terminator, so the name has to be cut by
    // its length.
    EXPECT_EQ(COSNameID(dotted.c_str(), 0, longName.size()), whole);
    EXPECT_EQ(COSDictionary::queryNameID(dotted.c_str(), 0, longName.size()), whole);
    EXPECT_EQ(std::strlen(whole.getText()), longName.size());
}

TEST_F(NameTest, TextLeavesWithItsLastNameID)
{
    COSString text;
    {
        COSNameID name("transient.Name");
        COSNameID copy = name;
        // Drops one of two holders. The copy still counts, so the query on the next line must find
        // the text.
        name = COSNameID();
        EXPECT_EQ(COSDictionary::queryNameID("transient.Name"), copy);
        text = copy; // shares the item's text
    }
    EXPECT_TRUE(COSDictionary::queryNameID("transient.Name").isEmpty());
    // A string taken from the name keeps its own share of the characters.
    EXPECT_STREQ(text.getText(), "transient.Name");
    // The earlier item is gone, so this interns the text anew, although the string above still
    // holds the old characters.
    COSNameID again("transient.Name");
    EXPECT_FALSE(again.isEmpty());
    EXPECT_EQ(COSDictionary::queryNameID("transient.Name"), again);
}

TEST_F(NameTest, ManyNamesComingAndGoingKeepEveryOtherNameFound)
{
    // Enough names for the lookup's table to grow several times, then every other one let go:
    // each name left must still be found as itself, and none of those gone.
    constexpr std::size_t kNames = 6000;
    std::vector<std::string> texts;
    // Holds one count for each name, so an entry stays in the dictionary until its slot here is
    // overwritten.
    std::vector<COSNameID> names;
    for (std::size_t i = 0; i < kNames; ++i) {
        texts.push_back("many.Names" + std::to_string(i));
        names.emplace_back(texts.back().c_str());
    }
    for (std::size_t i = 0; i < kNames; i += 2)
        names[i] = COSNameID();
    for (std::size_t i = 0; i < kNames; ++i) {
        SCOPED_TRACE(texts[i]);
        const COSNameID found = COSDictionary::queryNameID(texts[i].c_str());
        // Odd indexes were kept and must be found with the same identity; even ones were let go
        // and must be unknown. ASSERT ends the test at the first mismatch, where EXPECT could
        // report thousands.
        if (i % 2)
            ASSERT_EQ(found, names[i]);
        else
            ASSERT_TRUE(found.isEmpty());
    }
    // Puts the missing half back into a table that has seen 3000 removals. The loop after it
    // proves that each text still leads to one item, with no second entry made for a text already
    // held.
    for (std::size_t i = 0; i < kNames; i += 2)
        names[i] = COSNameID(texts[i].c_str());
    for (std::size_t i = 0; i < kNames; ++i) {
        SCOPED_TRACE(texts[i]);
        ASSERT_EQ(COSNameID(texts[i].c_str()), names[i]);
    }
}

TEST_F(NameTest, ReusedBufferInternsWhatItHoldsNow)
{
    // The dictionary remembers recent texts by the address of their characters: the same buffer
    // with another text, or with a text whose name has gone meanwhile, must give that text's name.
    char buffer[32] = "reused.First";
    COSNameID first(buffer);
    // The address stays the same while the text changes, and first is still alive. An answer based
    // on the address alone would return first here.
    std::strcpy(buffer, "reused.Second");
    COSNameID second(buffer);
    EXPECT_NE(first, second);
    EXPECT_STREQ(second.getText(), "reused.Second");
    EXPECT_EQ(COSDictionary::queryNameID("reused.Second"), second);

    std::strcpy(buffer, "reused.Gone");
    {
        COSNameID gone(buffer);
        COSNameID found(buffer); // found in the table, so remembered
    }
    EXPECT_TRUE(COSDictionary::queryNameID("reused.Gone").isEmpty());
    // Counted while the name is gone. Interning it again must add exactly one entry, which shows
    // that the remembered address did not bring back the released item.
    const std::uint32_t before = dictionaryEntries();
    COSNameID again(buffer);
    EXPECT_STREQ(again.getText(), "reused.Gone");
    EXPECT_EQ(COSDictionary::queryNameID("reused.Gone"), again);
    EXPECT_EQ(dictionaryEntries(), before + 1);
}

TEST_F(NameTest, SelfAssignmentKeepsTheCount)
{
    {
        COSNameID name("self.Assigned");
        COSNameID& alias = name;
        // The name is its item's only holder. An assignment that released the old item before
        // acquiring the new one would free the very text it is about to keep.
        name = alias;
        name = static_cast<long>(alias);
        // Moving a name onto itself must leave it holding its item, not emptied as the source of a
        // move.
        name = std::move(alias);
        EXPECT_STREQ(name.getText(), "self.Assigned");
        EXPECT_EQ(COSDictionary::queryNameID("self.Assigned"), name);
    }
    // One holder, so the text is gone with it: no count was lost or added.
    EXPECT_TRUE(COSDictionary::queryNameID("self.Assigned").isEmpty());
}

TEST_F(NameTest, NameFromItemPointerHoldsItsOwnCount)
{
    COSNameID* original = new COSNameID("by.Pointer");
    // Made from the bare item value, this name must add a count of its own. Otherwise the delete
    // below would release the last one and leave it pointing at a freed item.
    COSNameID fromItem(static_cast<long>(*original));
    delete original;
    EXPECT_EQ(COSDictionary::queryNameID("by.Pointer"), fromItem);
    // Acquire and release come in pairs, so the count ends where it began. The pair with 0 checks
    // that the empty name's value is accepted.
    tesk::acquireDictionaryItem(long(fromItem));
    tesk::releaseDictionaryItem(long(fromItem));
    tesk::acquireDictionaryItem(0);
    tesk::releaseDictionaryItem(0);
    EXPECT_STREQ(fromItem.getText(), "by.Pointer");
}

TEST_F(NameTest, InterningAnExistingNameDoesNotAllocate)
{
    COSNameID held("already.There");
    const long live = utsim::liveBlocks();
    // With 1 the very next allocation fails, so a single allocation in the lines that follow would
    // throw.
    utsim::failAllocationAfter(1);
    COSNameID whole("already.There");
    // The first 13 characters are "already.There", the text already held.
    COSNameID part("already.There.Too", 0, 13);
    COSNameID query = COSDictionary::queryNameID("already.There");
    // Compared into a plain bool while the countdown is armed; the assertion waits until it is
    // switched off.
    bool equal = whole == part && part == query && query == held;
    COSString text = held;
    utsim::failAllocationAfter(0);
    EXPECT_TRUE(equal);
    EXPECT_EQ(utsim::liveBlocks(), live);
}

TEST_F(NameTest, FailedInterningLeavesNoTrace)
{
    const char* text = "out.Of.Memory";
    bool interned = false;
    // Round n makes the nth allocation fail: first the first one, then the second, and so on until
    // interning needs fewer than n and succeeds. The bound ends the loop if that never happens.
    for (long n = 1; !interned && n < 20; ++n) {
        SCOPED_TRACE(n);
        // Taken afresh each round, so that a block or entry left behind is reported for the
        // allocation whose failure caused it.
        const long live = utsim::liveBlocks();
        const std::uint32_t entries = dictionaryEntries();
        utsim::failAllocationAfter(n);
        try {
            COSNameID name(text);
            utsim::failAllocationAfter(0);
            interned = true;
            EXPECT_EQ(COSDictionary::queryNameID(text), name);
        } catch (const tesk::COSOutOfMemoryException&) {
            utsim::failAllocationAfter(0);
            EXPECT_TRUE(COSDictionary::queryNameID(text).isEmpty());
            EXPECT_EQ(dictionaryEntries(), entries);
            EXPECT_EQ(utsim::liveBlocks(), live);
        }
    }
    EXPECT_TRUE(interned);
}

TEST(StringTest, CopiesShareTheCharacters)
{
    COSString* first = new COSString("shared text");
    COSString second = *first;
    // Compares the pointers, not the characters: both strings must refer to one buffer.
    EXPECT_EQ(second.getText(), first->getText());
    EXPECT_EQ(second.getCount(), 2u);
    // Gives up this string's share and leaves it null. The delete that follows must not give it up
    // a second time, which the count of 1 below confirms.
    first->release();
    EXPECT_TRUE(first->isNull());
    EXPECT_EQ(first->getText(), nullptr);
    delete first;
    EXPECT_STREQ(second.getText(), "shared text");
    EXPECT_EQ(second.getCount(), 1u);

    second = second;
    EXPECT_STREQ(second.getText(), "shared text");
    EXPECT_EQ(second.getCount(), 1u);
}

TEST(StringTest, NullEmptyAndAllocated)
{
    EXPECT_TRUE(COSString(nullptr).isNull());
    EXPECT_EQ(tesk::msgText(COSString()), "");
    EXPECT_FALSE(COSString("").isNull());
    EXPECT_STREQ(COSString("").getText(), "");

    COSString filled;
    filled.allocate(3);
    // Copies three characters and no terminator, so getText reads as "xyz" only if the string
    // itself provides the end.
    std::memcpy(filled.getBuffer(), "xyz", 3);
    EXPECT_STREQ(filled.getText(), "xyz");
    EXPECT_EQ(tesk::msgText(filled), "xyz");

    const long live = utsim::liveBlocks();
    // -1 becomes the largest unsigned long, and adding one byte for a terminator would wrap it to
    // 0. The request must fail and leave the text already held as it was.
    EXPECT_THROW(filled.allocate(static_cast<unsigned long>(-1)), tesk::COSOutOfMemoryException);
    utsim::failAllocationAfter(1);
    EXPECT_THROW(COSString("no room"), tesk::COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
    EXPECT_EQ(utsim::liveBlocks(), live);
    EXPECT_STREQ(filled.getText(), "xyz");
}

TEST(KeyTest, StringKeysCompareByText)
{
    // The second argument is what get returns for a key that is not there; -1 differs from both
    // stored values, so a miss cannot pass for a hit.
    tesk::Hashtable<COSString, int> table(7, -1);
    table.put(COSString("dir"), 1);
    table.put(COSString(), 2);
    EXPECT_EQ(table.get(COSString("dir")), 1);
    // The null string and "" are one key.
    EXPECT_EQ(table.get(COSString("")), 2);
    EXPECT_EQ(table.getCount(), 2u);
}

TEST_F(NameTest, TypePairKeysNeedBothNames)
{
    COSNameID a("type.A");
    COSNameID b("type.B");
    tesk::Hashtable<tesk::TypePair, int> table(5003, 0);
    table.put(tesk::TypePair(a, b), 1);
    // (b, a) hashes alike but is another pair.
    EXPECT_EQ(table.get(tesk::TypePair(b, a)), 0);
    EXPECT_EQ(table.get(tesk::TypePair(a, b)), 1);
    // Shares the first name with the stored pair and differs in the second, so a match on one name
    // is not enough.
    EXPECT_EQ(table.get(tesk::TypePair(a, a)), 0);
}

} // namespace
