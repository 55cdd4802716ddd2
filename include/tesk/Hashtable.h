// Hashtable and HashBucket: the class system's chained hash table with a
// fixed bucket count and a default value for missing keys.
//
// Keys plug in through two functions that the table calls unqualified, so
// they are found by overload or by argument-dependent lookup in the key's own
// namespace when a table of that key is instantiated:
//
//     std::uint64_t hashKey(const K& key);        // taken modulo the bucket count
//     bool keysEqual(const K& a, const K& b);
//
// This header provides them for object pointers (the address) and for C texts
// (`const char*`: ut_hash_string with seed 0 by content; strcmp, a null text
// counting as ""). Key types owned elsewhere declare theirs beside the type,
// in the type's namespace (a text-valued key forwards to the `const char*`
// pair, so that null and "" keep landing together). A key with no namespace
// of its own to search (bool, a std:: type) specialises HashKeyTraits<K>.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include <tesk/COSMsgException.h>
#include <tesk/ZeroFilledNew.h>
#include <ut/ut.h>

namespace tesk {

/// Object pointers hash by address and compare by address. Character pointers
/// are texts, not objects: they take the `const char*` pair below.
template <typename T>
requires(!std::is_same_v<std::remove_cv_t<T>, char>) inline std::uint64_t hashKey(T* object) noexcept
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
}

template <typename T>
requires(!std::is_same_v<std::remove_cv_t<T>, char>) inline bool keysEqual(T* a, T* b) noexcept
{
    return a == b;
}

/// Texts hash by content. The empty text hashes like the null text (0), since
/// the two compare equal and must therefore share a bucket.
inline std::uint64_t hashKey(const char* text) noexcept
{
    return (text && *text) ? ut_hash_string(text, 0) : 0;
}

inline bool keysEqual(const char* a, const char* b) noexcept
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

/// How a table hashes and compares its keys; specialise it only for key types
/// that argument-dependent lookup cannot reach.
template <typename K>
struct HashKeyTraits {
    static std::uint64_t hash(const K& key) { return hashKey(key); }
    static bool equal(const K& a, const K& b) { return keysEqual(a, b); }
};

/// One chain node. Destroying a node destroys and frees the rest of its chain
/// first (the last node first), then its own value and key. Values that are
/// plain pointers are not deleted: their owners release them.
template <typename K, typename V>
class HashBucket : public ZeroFilledNew {
public:
    HashBucket(const K& k, const V& v, HashBucket* n)
        : key(k)
        , value(v)
        , next(n)
    {
    }
    HashBucket(const HashBucket&) = delete;
    HashBucket& operator=(const HashBucket&) = delete;

    ~HashBucket()
    {
        // Same order as a recursive delete of the successor, but without the
        // recursion, so a long chain cannot exhaust the stack: reverse the
        // rest of the chain, then free it from its old tail.
        HashBucket* reversed = nullptr;
        for (HashBucket* node = std::exchange(next, nullptr); node;) {
            HashBucket* following = std::exchange(node->next, reversed);
            reversed = node;
            node = following;
        }
        while (reversed) {
            HashBucket* following = std::exchange(reversed->next, nullptr);
            delete reversed;
            reversed = following;
        }
    }

    K key;
    V value;
    HashBucket* next;
};

/// A chained hash table whose bucket count is fixed when it is made: it never
/// grows and never rehashes. New entries go to the head of their chain, so a
/// walk gives the buckets in index order and each chain newest first. Reading
/// (get, find) never allocates.
template <typename K, typename V>
class Hashtable {
public:
    using Bucket = HashBucket<K, V>;
    using Traits = HashKeyTraits<K>;

    explicit Hashtable(std::uint32_t bucketCount, const V& defaultValue = V())
        : buckets_(nullptr)
        , bucketCount_(bucketCount)
        , count_(0)
        , defaultValue_(defaultValue)
    {
        // A table without buckets could hold nothing; it is refused before anything is made.
        if (bucketCount == 0)
            throw COSMsgException(component_DOVRIK::catalog_class::key_ZeroBucketCount());
        buckets_ = static_cast<Bucket**>(utCalloc(bucketCount, sizeof(Bucket*)));
        if (!buckets_)
            throw COSOutOfMemoryException();
    }

    Hashtable(const Hashtable&) = delete;
    Hashtable& operator=(const Hashtable&) = delete;

    ~Hashtable()
    {
        destroyChains();
        utFree(buckets_);
    }

    /// The key's value, or the default value when the key is absent; nothing
    /// is inserted.
    const V& get(const K& key) const
    {
        const Bucket* node = find(key);
        return node ? node->value : defaultValue_;
    }

    /// The node holding the key, or null.
    Bucket* find(const K& key) const { return findInChain(buckets_[bucketOf(key)], key); }

    /// The key's value; an absent key is first entered with a copy of the
    /// default value.
    V& operator[](const K& key)
    {
        Bucket*& head = headOf(key);
        if (Bucket* node = findInChain(head, key))
            return node->value;
        return insertAtHead(head, key, defaultValue_)->value;
    }

    /// Stores the value under the key and returns the value the key had, or
    /// the default value when the key was new.
    V put(const K& key, V value)
    {
        Bucket*& head = headOf(key);
        if (Bucket* node = findInChain(head, key)) {
            V old(std::move(node->value));
            node->value = std::move(value);
            return old;
        }
        insertAtHead(head, key, value);
        return defaultValue_;
    }

    /// Unlinks and destroys the key's node; an absent key changes nothing.
    void remove(const K& key)
    {
        for (Bucket** link = &buckets_[bucketOf(key)]; *link; link = &(*link)->next) {
            Bucket* node = *link;
            if (Traits::equal(node->key, key)) {
                // Unlink before destroying: the value's destructor may reach
                // back into this table.
                *link = std::exchange(node->next, nullptr);
                --count_;
                delete node;
                return;
            }
        }
    }

    /// Destroys every entry; the bucket count stays.
    void clear() { destroyChains(); }

    /// Calls fn(key, value) for every entry: buckets from index 0, each
    /// chain from its head. The table must not change during the walk.
    template <typename Fn>
    void forEach(Fn&& fn)
    {
        for (std::uint32_t i = 0; i < bucketCount_; ++i) {
            for (Bucket* node = buckets_[i]; node; node = node->next)
                fn(static_cast<const K&>(node->key), node->value);
        }
    }

    template <typename Fn>
    void forEach(Fn&& fn) const
    {
        const_cast<Hashtable*>(this)->forEach([&fn](const K& key, const V& value) { fn(key, value); });
    }

public:
    // The raw layout, for enumerators that keep a cursor over the buckets.
    Bucket** getBuckets() const { return buckets_; }
    std::uint32_t getBucketCount() const { return bucketCount_; }
    std::uint32_t getCount() const { return count_; }
    const V& getDefaultValue() const { return defaultValue_; }

private:
    std::uint32_t bucketOf(const K& key) const
    {
        return static_cast<std::uint32_t>(Traits::hash(key) % bucketCount_);
    }

    static Bucket* findInChain(Bucket* node, const K& key)
    {
        for (; node; node = node->next) {
            if (Traits::equal(node->key, key))
                return node;
        }
        return nullptr;
    }

    /// The head link of the key's chain, hashed once for both the search and
    /// the insertion.
    Bucket*& headOf(const K& key) { return buckets_[bucketOf(key)]; }

    Bucket* insertAtHead(Bucket*& head, const K& key, const V& value)
    {
        head = new Bucket(key, value, head);
        ++count_;
        return head;
    }

    void destroyChains()
    {
        // An emptied table needs no walk.
        if (count_ == 0)
            return;
        for (std::uint32_t i = 0; i < bucketCount_; ++i) {
            if (Bucket* chain = std::exchange(buckets_[i], nullptr))
                delete chain;
        }
        count_ = 0;
    }

    Bucket** buckets_;
    std::uint32_t bucketCount_;
    std::uint32_t count_;
    V defaultValue_;
};

} // namespace tesk
