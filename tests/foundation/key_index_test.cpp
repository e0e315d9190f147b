// KeyIndex, KeyMap and OwnedKeyMap: lookup by key, duplicates, unlinking and
// slot reuse, removal, value lifetimes; the key hash functions; TypeNumber.
#include "foundation/key_map.h"
#include "foundation/string.h"
#include "foundation/type_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Qor;

namespace {

// Checks lookups by the slot numbers they return, since a slot is what ties a key to its value.
// Find gives the first match or -1 and FindNext leads on through the duplicates, which FindAll
// gathers into a list. Unlinking hides a slot but keeps its number, Put fills hidden slots again,
// and Sweep and the removals close the gaps and renumber what follows. Counted tallies living
// objects in a static counter, which the lifetime tests reset before they start. Long builds keys
// that differ only in their last digits.
String Long(int i) { return String("key text long enough for a counted block ") + String(std::to_string(i).c_str()); }

// Every key collides: Find must tell keys apart by equality alone.
struct Colliding {
    int id;
    // With one hash for all ids, the keys land in a single chain.
    uint32 GetHashValue() const { return 42; }
    bool operator==(const Colliding& c) const { return id == c.id; }
};

// A compound key hashing its parts through CombineHash.
struct Pair {
    String name;
    int number;
    // The Qor:: prefix is needed: inside this member the plain name would find the member itself
    // and hide the free functions.
    uint32 GetHashValue() const { return CombineHash(Qor::GetHashValue(name), Qor::GetHashValue(number)); }
    bool operator==(const Pair& p) const { return name == p.name && number == p.number; }
};

struct Counted {
    // Shared by all instances and tests, so a test sets it to 0 before counting.
    static int live;
    int value = 0;
    Counted() { live++; }
    Counted(int v) : value(v) { live++; }
    Counted(const Counted& c) : value(c.value) { live++; }
    ~Counted() { live--; }
    // Assignment leaves the counter alone, as both objects exist before and after. The declared
    // copy constructor and destructor suppress implicit moves, so a move also copies and counts.
    Counted& operator=(const Counted&) = default;
};
int Counted::live = 0;

template <class K>
std::vector<int> FindAll(const KeyIndex<K>& x, const K& k)
{
    // The order is kept as FindNext delivers it, because the tests rely on it: a reused slot comes
    // last even if its number is lowest.
    std::vector<int> out;
    for(int i = x.Find(k); i >= 0; i = x.FindNext(i))
        out.push_back(i);
    return out;
}

} // namespace

TEST(KeyHash, ValuesFollowTheKeyType)
{
    // 32-bit integers hash to their own bits, so -1 gives 0xffffffff. An int64 combines its two
    // halves, the low one first; swapping them could change the hash.
    EXPECT_EQ(GetHashValue(12345), 12345u);
    EXPECT_EQ(GetHashValue(-1), 0xffffffffu);
    EXPECT_EQ(GetHashValue(7u), 7u);
    int64 big = 0x123456789abcdef0LL;
    EXPECT_EQ(GetHashValue(big), CombineHash(0x9abcdef0u, 0x12345678u));
    EXPECT_EQ(GetHashValue(1.5), HashDouble(1.5));
    String s = Long(3);
    EXPECT_EQ(GetHashValue(s), s.GetHashValue());
    Pair p{"a", 2};
    EXPECT_EQ(GetHashValue(p), CombineHash(String("a").GetHashValue(), 2u));
}

TEST(KeyIndex, FindFindNextAndFindAdd)
{
    // The slots are alpha 0, 2 and 5, beta 1 and 4, gamma 3, and the long key 6. FindAdd therefore
    // returns 3 for gamma without adding, and appends delta as 7 just once.
    KeyIndex<String> x;
    const char* keys[] = {"alpha", "beta", "alpha", "gamma", "beta", "alpha"};
    for(const char* k : keys)
        x.Add(k);
    x.Add(Long(1));
    EXPECT_EQ(FindAll(x, String("alpha")), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(FindAll(x, String("beta")), (std::vector<int>{1, 4}));
    EXPECT_EQ(x.Find("delta"), -1);
    EXPECT_EQ(x.Find(Long(1)), 6);
    EXPECT_EQ(x.FindAdd("gamma"), 3);
    EXPECT_EQ(x.FindAdd("delta"), 7);
    EXPECT_EQ(x.FindAdd("delta"), 7);
    EXPECT_EQ(x.GetCount(), 8);
    EXPECT_EQ(x[7], "delta");
    // A key given with its own hash is found through that hash.
    x.Add("epsilon", 99);
    // The lookup has to pass the same 99, since the hash given to Add replaces the one computed
    // from the text.
    EXPECT_EQ(x.Find("epsilon", 99), 8);
}

TEST(KeyIndex, ManyKeysOfEveryKind)
{
    KeyIndex<int> ints;
    KeyIndex<double> doubles;
    KeyIndex<String> strings;
    for(int i = 0; i < 5000; i++) {
        // No key repeats within an index, so key number i must be found at slot i. Multiples of
        // 0.25 are exact in binary, which lets the doubles be compared for equality.
        ints.Add(i * 37);
        doubles.Add(i * 0.25);
        strings.Add(i % 2 ? Long(i) : String(std::to_string(i).c_str()));
    }
    for(int i = 0; i < 5000; i++) {
        // Fatal checks, so a broken index stops at its first wrong slot instead of reporting
        // thousands.
        ASSERT_EQ(ints.Find(i * 37), i);
        ASSERT_EQ(doubles.Find(i * 0.25), i);
        ASSERT_EQ(strings.Find(i % 2 ? Long(i) : String(std::to_string(i).c_str())), i);
    }
    EXPECT_EQ(ints.Find(1), -1);
    EXPECT_EQ(doubles.Find(0.1), -1);
    EXPECT_EQ(strings.Find(Long(5001)), -1);
}

TEST(KeyIndex, FindComparesKeysNotHashes)
{
    KeyIndex<Colliding> x;
    for(int i = 0; i < 50; i++)
        x.Add(Colliding{i % 10});
    EXPECT_EQ(FindAll(x, Colliding{3}), (std::vector<int>{3, 13, 23, 33, 43}));
    // Id 10 was not added but has the same hash as the rest, so the whole chain is compared before
    // -1 comes back.
    EXPECT_EQ(x.Find(Colliding{10}), -1);

    KeyIndex<Pair> pairs;
    pairs.Add(Pair{"x", 1});
    pairs.Add(Pair{"x", 2});
    EXPECT_EQ(pairs.Find(Pair{"x", 2}), 1);
    EXPECT_EQ(pairs.Find(Pair{"y", 1}), -1);
}

TEST(KeyIndex, FindIfKeepsToOneHash)
{
    // Hashes that differ only in bit 30 share a bucket in a small index: keys 0 and 5 have
    // hashes 0 and 1 << 30, keys 1 and 6 hashes 1 and 1 << 30 | 1, and so on.
    auto hash_of = [](int k) { return uint32(k % 5) | (k % 10 >= 5 ? 1u << 30 : 0u); };
    // Keys are added in order from 0, so each key equals its slot number.
    KeyIndex<int> x;
    for(int k = 0; k < 40; k++)
        x.Add(k, hash_of(k));
    x.Unlink(20);
    struct Case {
        uint32 hash;
        // The predicate accepts the first offered key greater than this; -1 accepts whatever comes
        // first.
        int above;
        // The expected key, or -1 for no match. Hash 0 belongs to keys 0, 10, 20 and 30, so above
        // 10 the search passes over the unlinked 20 and stops at 30.
        int found;
    } cases[] = {
        { 0, 10, 30 }, // 20 is unlinked
        { 0, -1, 0 },
        { 0, 30, -1 },
        { 1u << 30, 10, 15 },
        { 3, 20, 23 },
        { 7, -1, -1 }, // no key has it
    };
    for(const Case& c : cases) {
        std::vector<int> seen;
        int i = x.FindIf(c.hash, [&](int k) {
            // Records rejected keys too, so the loop below can tell whether a key with another
            // hash was offered from the shared bucket.
            seen.push_back(k);
            return k > c.above;
        });
        EXPECT_EQ(i < 0 ? -1 : x[i], c.found) << c.hash << " " << c.above;
        for(int k : seen)
            EXPECT_TRUE(hash_of(k) == c.hash && k != 20) << c.hash << ": offered " << k;
    }
}

TEST(KeyIndex, UnlinkPutAndSweep)
{
    KeyIndex<int> x{10, 20, 30, 40, 20};
    // Slots 1 and 4 both hold 20; hiding the first makes Find return the second.
    x.Unlink(1);
    EXPECT_TRUE(x.IsUnlinked(1));
    EXPECT_EQ(x[1], 20); // the key stays
    EXPECT_EQ(x.Find(20), 4);
    EXPECT_EQ(x.UnlinkKey(40), 1);
    EXPECT_EQ(x.Find(40), -1);
    EXPECT_EQ(x.GetUnlinked(), (Vector<int>{1, 3}));

    EXPECT_EQ(x.Put(50), 1); // earliest unlinked slot first
    EXPECT_EQ(x.Put(60), 3);
    EXPECT_EQ(x.Put(70), 5); // none left: appended
    EXPECT_EQ(x.FindPut(60), 3);
    EXPECT_EQ(x.Find(50), 1);
    EXPECT_FALSE(x.HasUnlinked());

    // Set must move the slot to the chain of its new key, or 10 would still be found and 99 would
    // not.
    x.Set(0, 99);
    EXPECT_EQ(x.Find(10), -1);
    EXPECT_EQ(x.Find(99), 0);
    x.Unlink(2);
    x.Set(2, 31); // relinks
    EXPECT_EQ(x.Find(31), 2);

    x.Unlink(0);
    x.Unlink(4);
    // Before this the slots hold 99, 50, 31, 60, 20, 70 with 0 and 4 unlinked. Sweep drops those
    // two and moves the rest up, so slot numbers kept from before are no longer valid.
    x.Sweep();
    EXPECT_EQ(x.GetKeys(), (Vector<int>{50, 31, 60, 70}));
    for(int i = 0; i < x.GetCount(); i++)
        EXPECT_EQ(x.Find(x[i]), i);
}

TEST(KeyIndex, RemoveRenumbersAndCopyIsIndependent)
{
    KeyIndex<String> x;
    for(int i = 0; i < 30; i++)
        x.Add(Long(i % 10));
    x.Unlink(0);
    x.Put(Long(3)); // slot 0 now sits at the tail of its bucket
    EXPECT_EQ(FindAll(x, Long(3)), (std::vector<int>{3, 13, 23, 0}));
    // Removes slots 0, 3, 13 and 23 in one go. Long(4) was at 4, 14 and 24 and moves down by the
    // number of removed slots before it: 2, 3 and 4, giving 2, 11 and 20.
    EXPECT_EQ(x.RemoveKey(Long(3)), 4);
    EXPECT_EQ(x.GetCount(), 26);
    EXPECT_EQ(x.Find(Long(3)), -1);
    EXPECT_EQ(FindAll(x, Long(4)), (std::vector<int>{2, 11, 20}));
    x.Remove(0, 2);
    EXPECT_EQ(FindAll(x, Long(4)), (std::vector<int>{0, 9, 18}));

    // Taken before Drop cuts the last 20 keys from x, so the copy must still find the matches at 9
    // and 18.
    KeyIndex<String> copy(x);
    x.Drop(20);
    EXPECT_EQ(x.GetCount(), 4);
    EXPECT_EQ(FindAll(x, Long(4)), (std::vector<int>{0}));
    EXPECT_EQ(FindAll(copy, Long(4)), (std::vector<int>{0, 9, 18}));

    KeyIndex<String> moved(std::move(copy));
    EXPECT_EQ(moved.GetCount(), 24);
    EXPECT_EQ(moved.Find(Long(9)), 5);
    // Picking hands the keys over and leaves the index empty, with its lookup cleared too.
    Vector<String> keys = moved.PickKeys();
    EXPECT_EQ(keys.GetCount(), 24);
    EXPECT_TRUE(moved.IsEmpty());
    EXPECT_EQ(moved.Find(Long(9)), -1);
}

TEST(KeyMap, AddGetAndPut)
{
    KeyMap<String, int> m;
    m.Add("one", 1);
    m.Add("two", 2);
    m.Add(Long(3), 3);
    EXPECT_EQ(m.Get("two"), 2);
    EXPECT_EQ(m.Get(Long(3)), 3);
    EXPECT_EQ(m.Get("four", -1), -1);
    EXPECT_EQ(m.Find("one"), 0);
    EXPECT_EQ(m.FindPtr("none"), nullptr);
    // A missing key is added with a default value, and the returned reference lets the assignment
    // fill it in.
    m.GetAdd("four") = 4;
    EXPECT_EQ(m.GetAdd("four"), 4);
    EXPECT_EQ(m.GetAdd("five", 5), 5);
    // The second argument counts only when the key is new, so the stored 5 stays.
    EXPECT_EQ(m.GetAdd("five", 50), 5);
    EXPECT_EQ(m.GetCount(), 5);
    EXPECT_EQ(m.GetKey(3), "four");
    m[3] = 44;
    EXPECT_EQ(m.Get("four"), 44);

    m.Unlink(1);
    EXPECT_EQ(m.Find("two"), -1);
    // Put returns the value here, not the slot as in KeyIndex. The slot is seen in the next check:
    // "six" took over 1, left free by "two".
    EXPECT_EQ(m.Put("six", 6), 6);
    EXPECT_EQ(m.GetKey(1), "six");
    EXPECT_EQ(m.Get("six"), 6);
    EXPECT_EQ(m.RemoveKey("one"), 1);
    EXPECT_EQ(m.GetKeys(), (Vector<String>{"six", Long(3), "four", "five"}));
    // Keys and values have to shift together when "one" goes, or later lookups would return a
    // neighbour's value.
    EXPECT_EQ(m.GetValues(), (Vector<int>{6, 3, 44, 5}));
    m.Unlink(2);
    m.Sweep();
    EXPECT_EQ(m.GetValues(), (Vector<int>{6, 3, 5}));
    EXPECT_EQ(m.Get("five"), 5);
    Vector<int> values = m.PickValues();
    EXPECT_EQ(values.GetCount(), 3);
    EXPECT_TRUE(m.IsEmpty());
}

TEST(KeyMap, ValuesAreDestroyed)
{
    Counted::live = 0;
    {
        KeyMap<int, Counted> m;
        for(int i = 0; i < 100; i++)
            m.Add(i, Counted(i));
        m.Remove(10, 5);
        m.RemoveKey(50);
        // 100 added, 5 removed by position and 1 by key leave 94. Temporaries passed to Add are
        // gone by now and don't count.
        EXPECT_EQ(Counted::live, 94);
        m.Drop(4);
        EXPECT_EQ(Counted::live, 90);
        // Drop took 96 to 99 from the end, so 95 is the last key left.
        EXPECT_EQ(m.Get(95).value, 95);
    }
    EXPECT_EQ(Counted::live, 0);
    {
        OwnedKeyMap<String, Counted> m;
        // The map takes ownership of the pointer. The next calls add a copied value, one built in
        // place and a default one, which makes four objects.
        m.Add("a", new Counted(1));
        m.Add("b", Counted(2));
        m.Create<Counted>("c", 3);
        m.Add("d");
        EXPECT_EQ(Counted::live, 4);
        EXPECT_EQ(m.Get("c").value, 3);
        // Detach hands the object to the caller, who must delete it, and closes the slot, so "b"
        // moves from 1 to 0.
        Counted* p = m.Detach(0);
        EXPECT_EQ(p->value, 1);
        EXPECT_EQ(m.Find("b"), 0);
        EXPECT_EQ(m.Find("a"), -1);
        delete p;
        m.Unlink(0);
        m.Put("e", new Counted(5)); // replaces the value of the reused slot
        // Three remained after the detached one was deleted. Put added one and the old value of
        // "b" went, so the count is 3 again.
        EXPECT_EQ(Counted::live, 3);
        EXPECT_EQ(m.Get("e").value, 5);
        EXPECT_EQ(m.Find("b"), -1);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(OwnedKeyMap, CopyValuesMakesOwnCopies)
{
    Counted::live = 0;
    {
        OwnedKeyMap<String, Counted> src;
        src.Add("a", Counted(1));
        src.Add("b", Counted(2));
        OwnedKeyMap<String, Counted> copy;
        copy.Add("old", Counted(9));
        copy.CopyValues(src);
        EXPECT_EQ(Counted::live, 4); // the old value went, two copies came
        ASSERT_EQ(copy.GetCount(), 2);
        EXPECT_EQ(copy.Get("b").value, 2);
        EXPECT_EQ(copy.Find("old"), -1);
        EXPECT_NE(&copy[0], &src[0]);
        // Writing through the copy must leave the source at 1, which shared pointers would not.
        copy[0].value = 5;
        EXPECT_EQ(src[0].value, 1);
        copy.CopyValues(copy); // onto itself: unchanged
        EXPECT_EQ(copy.GetCount(), 2);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(TypeNumber, NumbersFollowFirstRequest)
{
    // The numbers are consecutive only if both names are new and nothing else asks for a number in
    // between, so these names must not be used elsewhere.
    int a = TypeNumber("N3Qor12FirstTestTypeE");
    int b = TypeNumber("N3Qor13SecondTestTypeE");
    EXPECT_GE(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(TypeNumber("N3Qor12FirstTestTypeE"), a);
    EXPECT_EQ(StaticTypeNumber<Pair>(), StaticTypeNumber<Pair>());
    // The static form gives the same number as a lookup by the type's runtime name, so both ways
    // can be mixed.
    EXPECT_EQ(StaticTypeNumber<Pair>(), TypeNumber(typeid(Pair).name()));
    EXPECT_NE(StaticTypeNumber<Pair>(), StaticTypeNumber<Colliding>());
}
