/*
 * Puts the class library's container interface over standard containers. CArray keeps its elements
 * in a std::vector and checks each index against the current size. CList is a doubly linked list
 * of heap nodes whose POSITION is the node's own address; Link and Unlink keep its head, tail and
 * count in step. CMap stores its entries in a std::list in insertion order and indexes them with
 * an unordered_map from key to list iterator, so lookups are hashed while walks follow the list.
 * The typed wrappers forward to a pointer-holding base and cast on the way in and out, and each
 * rejected argument ends in AfxThrowInvalidArgException.
 */
#pragma once
// The class library's arrays, lists and maps. Arrays keep their elements contiguous; a bad index
// throws CInvalidArgException. List and map positions are stable until their element is removed.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

// The struct is never defined, so a POSITION can only be passed back, tested for null or compared.
struct __POSITION;
using POSITION = __POSITION*;

#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1L))
#endif

// ARG_TYPE is the type in which elements are passed in: a const reference by default, while the
// pointer and integer aliases below pass by value.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject
{
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // A negative size throws. Shrinking drops the tail elements and growing value-initializes the
    // new ones. A positive growBy only reserves exactly newSize; it sets no growth step.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (newSize < 0)
            AfxThrowInvalidArgException();
        if (growBy > 0)
            m_data.reserve(static_cast<size_t>(newSize));
        m_data.resize(static_cast<size_t>(newSize));
    }
    // Only asks the vector to release spare capacity; the standard library may keep it.
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Every indexed accessor goes through Checked, so an index outside 0..GetSize()-1 throws
    // instead of reading past the vector.
    const TYPE& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_data[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data[Checked(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_data[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_data[Checked(index)]; }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }

    // Grows the array to index + 1 elements when needed and value-initializes the gap. For
    // example, SetAtGrow(5, x) on a 2-element array leaves 6 elements, with 2..4 default and x at
    // 5.
    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index < 0)
            AfxThrowInvalidArgException();
        if (index >= GetSize())
            m_data.resize(static_cast<size_t>(index) + 1);
        m_data[static_cast<size_t>(index)] = element;
    }
    // Returns the new element's index, which equals the size before the push.
    INT_PTR Add(ARG_TYPE element)
    {
        m_data.push_back(element);
        return GetUpperBound();
    }
    // Returns the index where src's first element landed, which is the size before appending.
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR old = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return old;
    }
    // The self check skips a pointless copy of an array onto itself.
    void Copy(const CArray& src)
    {
        if (this != &src)
            m_data = src.m_data;
    }
    // Inserts count copies of element before index, and a count of 0 inserts nothing. An index
    // past the end first pads with default elements up to index. For example, InsertAt(5, x) on 3
    // elements gives 6 elements with x at 5. A negative index or count throws.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0 || count < 0)
            AfxThrowInvalidArgException();
        if (index > GetSize())
            m_data.resize(static_cast<size_t>(index));
        // The vector insert may reallocate, which would leave a reference into this array dangling
        // partway through the insert.
        const TYPE copy(element); // the element may live in this array
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), copy);
    }
    // Inserts all of newArray's elements at startIndex, padding as the single-element form does.
    // They are copied out first, so inserting an array into itself reads from a stable source.
    void InsertAt(INT_PTR startIndex, const CArray* newArray)
    {
        if (!newArray || startIndex < 0)
            AfxThrowInvalidArgException();
        if (startIndex > GetSize())
            m_data.resize(static_cast<size_t>(startIndex));
        const std::vector<TYPE> copy(newArray->m_data);
        m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
    }
    // The whole range must lie inside the array, so RemoveAt(2, 3) needs at least 5 elements. A
    // count of 0 removes nothing.
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (index < 0 || count < 0 || index + count > GetSize())
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    // Standard iteration, so that arrays serve range-for loops and algorithms.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    // The single bounds check behind every indexed access; it throws for a negative or too-large
    // index before converting it to size_t.
    size_t Checked(INT_PTR index) const
    {
        if (index < 0 || index >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(index);
    }

    std::vector<TYPE> m_data;
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject
{
    // Each node is allocated by InsertBefore or InsertAfter and freed only by Unlink.
    struct Node
    {
        Node* next = nullptr;
        Node* prev = nullptr;
        TYPE data{};
    };

public:
    CList() = default;
    // blockSize is accepted and ignored, since nodes are allocated one at a time.
    explicit CList(INT_PTR /*blockSize*/) {}
    // Builds the copy by appending the other list's elements in order.
    CList(const CList& other) { AddTail(&other); }
    CList& operator=(const CList& other)
    {
        if (this != &other) {
            RemoveAll();
            AddTail(&other);
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // The head and tail accessors throw on an empty list.
    TYPE& GetHead() { return NonEmpty(m_head)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_head)->data; }
    TYPE& GetTail() { return NonEmpty(m_tail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_tail)->data; }

    // Copies the value out before Unlink deletes the node, then returns the copy. The same holds
    // for RemoveTail.
    TYPE RemoveHead()
    {
        Node* node = NonEmpty(m_head);
        TYPE value = node->data;
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        Node* node = NonEmpty(m_tail);
        TYPE value = node->data;
        Unlink(node);
        return value;
    }
    // On an empty list the head is null, and InsertBefore treats a null position as "before the
    // head", so the first node becomes both head and tail.
    POSITION AddHead(ARG_TYPE element) { return InsertBefore(AsPosition(m_head), element); }
    POSITION AddTail(ARG_TYPE element) { return InsertAfter(AsPosition(m_tail), element); }
    // Walks a snapshot from tail to head and pushes each element to the front, so the result keeps
    // list's order. The snapshot keeps the walk from meeting newly added nodes when list is this
    // list.
    void AddHead(const CList* list)
    {
        if (!list)
            AfxThrowInvalidArgException();
        const CList copy(*list);
        for (Node* n = copy.m_tail; n; n = n->prev)
            AddHead(n->data);
    }
    // Reading the count before the loop stops a self-append after the original elements, instead
    // of running on through the nodes it adds.
    void AddTail(const CList* list)
    {
        if (!list)
            AfxThrowInvalidArgException();
        const INT_PTR count = list->m_count; // the list may be this one
        Node* n = list->m_head;
        for (INT_PTR i = 0; i < count; ++i, n = n->next)
            AddTail(n->data);
    }
    // Unlink always removes the current head, so the loop ends when the list is empty and m_count
    // is back to 0.
    void RemoveAll()
    {
        while (m_head)
            Unlink(m_head);
    }

    POSITION GetHeadPosition() const { return AsPosition(m_head); }
    POSITION GetTailPosition() const { return AsPosition(m_tail); }
    // Returns the element at pos and moves pos to the next node, or to null after the tail; that
    // null ends the usual while (pos) walk. A null pos throws.
    TYPE& GetNext(POSITION& pos)
    {
        Node* node = AsNode(pos);
        pos = AsPosition(node->next);
        return node->data;
    }
    const TYPE& GetNext(POSITION& pos) const
    {
        Node* node = AsNode(pos);
        pos = AsPosition(node->next);
        return node->data;
    }
    // The same walk backward; pos becomes null after the head.
    TYPE& GetPrev(POSITION& pos)
    {
        Node* node = AsNode(pos);
        pos = AsPosition(node->prev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& pos) const
    {
        Node* node = AsNode(pos);
        pos = AsPosition(node->prev);
        return node->data;
    }
    TYPE& GetAt(POSITION pos) { return AsNode(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return AsNode(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE element) { AsNode(pos)->data = element; }
    // Frees the node, so a POSITION naming it must not be used again; positions of other nodes
    // stay valid.
    void RemoveAt(POSITION pos) { Unlink(AsNode(pos)); }

    // A null pos means before the head. The new node is given its neighbours here, and Link then
    // points them, or the head, at it.
    POSITION InsertBefore(POSITION pos, ARG_TYPE element)
    {
        Node* node = new Node;
        node->data = element;
        Node* before = pos ? AsNode(pos) : m_head;
        node->next = before;
        node->prev = before ? before->prev : nullptr;
        Link(node);
        return AsPosition(node);
    }
    // Mirrors InsertBefore: a null pos means after the tail.
    POSITION InsertAfter(POSITION pos, ARG_TYPE element)
    {
        Node* node = new Node;
        node->data = element;
        Node* after = pos ? AsNode(pos) : m_tail;
        node->prev = after;
        node->next = after ? after->next : nullptr;
        Link(node);
        return AsPosition(node);
    }

    // Linear search with operator==, starting after startAfter or else at the head. Passing each
    // result back as startAfter finds the matches one by one until null.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        for (Node* n = startAfter ? AsNode(startAfter)->next : m_head; n; n = n->next) {
            if (n->data == value)
                return AsPosition(n);
        }
        return nullptr;
    }
    // Walks index steps from the head. An index outside 0..count-1 returns null rather than
    // throwing.
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* n = m_head;
        while (index-- > 0)
            n = n->next;
        return AsPosition(n);
    }

private:
    // A position and a node are the same address, reinterpreted.
    static POSITION AsPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    // Only null is rejected; a non-null position is used as a node as it stands.
    static Node* AsNode(POSITION pos)
    {
        if (!pos)
            AfxThrowInvalidArgException();
        return reinterpret_cast<Node*>(pos);
    }
    static Node* NonEmpty(Node* node)
    {
        if (!node)
            AfxThrowInvalidArgException();
        return node;
    }
    // Each side sets the neighbour's link, or the head or tail when there is no neighbour on that
    // side.
    void Link(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node;
        (node->next ? node->next->prev : m_tail) = node;
        ++m_count;
    }
    // Bypasses the node from both sides with the same head and tail fallback, then frees it and
    // lowers the count.
    void Unlink(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        delete node;
        --m_count;
    }

    // m_head and m_tail are null exactly when m_count is 0; only Link and Unlink change these
    // three fields.
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

// Hash map whose iteration follows insertion order, so that walks are repeatable.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject
{
    // One entry, owned by the order list; its address serves as the map's POSITION.
    struct Assoc
    {
        KEY key;
        VALUE value;
    };
    using Order = std::list<Assoc>;

public:
    using BaseKey = KEY;
    using BaseArgKey = ARG_KEY;
    using BaseValue = VALUE;

    CMap() = default;
    // blockSize is accepted and ignored.
    explicit CMap(INT_PTR /*blockSize*/) {}
    // Copies by assignment, which re-adds the entries in the other map's insertion order.
    CMap(const CMap& other) { *this = other; }
    CMap& operator=(const CMap& other)
    {
        if (this != &other) {
            RemoveAll();
            for (const Assoc& a : other.m_order)
                SetAt(a.key, a.value);
        }
        return *this;
    }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_order.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_order.empty(); }
    // Reserves hash-index room for hashSize entries; the second argument is ignored.
    void InitHashTable(UINT hashSize, BOOL = TRUE) { m_index.reserve(hashSize); }
    // The bucket count is chosen by the standard library and may exceed what InitHashTable asked
    // for.
    UINT GetHashTableSize() const { return static_cast<UINT>(m_index.bucket_count()); }

    // Converts the argument to KEY before hashing, so a const char* becomes a CString. A missing
    // key leaves value untouched and returns FALSE.
    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const auto it = m_index.find(KEY(key));
        if (it == m_index.end())
            return FALSE;
        value = it->second->value;
        return TRUE;
    }
    // A missing key is appended to the end of the order list with a value-initialized VALUE and
    // then indexed. Reading a missing key with [] therefore inserts it.
    VALUE& operator[](ARG_KEY key)
    {
        const KEY k(key);
        const auto it = m_index.find(k);
        if (it != m_index.end())
            return it->second->value;
        m_order.push_back(Assoc{k, VALUE{}});
        m_index.emplace(k, std::prev(m_order.end()));
        return m_order.back().value;
    }
    // Replacing an existing key's value keeps the entry's place in the iteration order.
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    // Erases the list node through the iterator the index holds, then the index entry. A missing
    // key returns FALSE.
    BOOL RemoveKey(ARG_KEY key)
    {
        const auto it = m_index.find(KEY(key));
        if (it == m_index.end())
            return FALSE;
        m_order.erase(it->second);
        m_index.erase(it);
        return TRUE;
    }
    // Clears both containers together, so the index never points into a cleared list.
    void RemoveAll()
    {
        m_index.clear();
        m_order.clear();
    }

    // Null for an empty map, so a GetNextAssoc walk ends before it starts.
    POSITION GetStartPosition() const { return m_order.empty() ? nullptr : ToPosition(m_order.begin()); }
    // Copies out the entry at pos and moves pos to the next entry in insertion order, or to null
    // after the last. A null pos throws.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        if (!pos)
            AfxThrowInvalidArgException();
        auto it = FromPosition(pos);
        key = it->key;
        value = it->value;
        ++it;
        pos = it == m_order.end() ? nullptr : ToPosition(it);
    }

private:
    // A position is the address of the element's node in the order list, which stays valid
    // until that element is removed.
    POSITION ToPosition(typename Order::const_iterator it) const
    {
        return reinterpret_cast<POSITION>(const_cast<Assoc*>(&*it));
    }
    // Checks a position by looking up the key stored at that address and confirming that the index
    // maps the key to this same node. A position whose key maps to another node throws.
    typename Order::const_iterator FromPosition(POSITION pos) const
    {
        const Assoc* target = reinterpret_cast<const Assoc*>(pos);
        const auto found = m_index.find(target->key);
        if (found == m_index.end() || &*found->second != target)
            AfxThrowInvalidArgException();
        return found->second;
    }

    // m_order owns the entries and fixes the walk order. m_index maps each key to its node, and
    // each insert, remove and clear updates both containers.
    Order m_order;
    std::unordered_map<KEY, typename Order::iterator> m_index;
};

using CByteArray = CArray<BYTE, BYTE>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CPtrArray = CArray<void*, void*>;
using CObArray = CArray<CObject*, CObject*>;
using CPtrList = CList<void*, void*>;
using CObList = CList<CObject*, CObject*>;
using CMapStringToPtr = CMap<CString, const char*, void*, void*>;
using CMapStringToOb = CMap<CString, const char*, CObject*, CObject*>;
using CMapStringToString = CMap<CString, const char*, CString, const char*>;
using CMapPtrToPtr = CMap<void*, void*, void*, void*>;
using CMapWordToPtr = CMap<WORD, WORD, void*, void*>;

// Adds no members to the CString array.
class CStringArray : public CArray<CString, const CString&>
{
};

// Forwards blockSize to CList, which ignores it.
class CStringList : public CList<CString, const CString&>
{
public:
    CStringList() = default;
    explicit CStringList(INT_PTR blockSize) : CList(blockSize) {}
};

// Typed views over the pointer containers; the container does not own what it points to.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
public:
    // The by-value accessors static_cast the base's stored pointer to TYPE, so TYPE must be a
    // pointer type convertible from the base element type.
    TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
    TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(index)); }
    void SetAt(INT_PTR index, TYPE element) { BASE_CLASS::SetAt(index, element); }
    void SetAtGrow(INT_PTR index, TYPE element) { BASE_CLASS::SetAtGrow(index, element); }
    INT_PTR Add(TYPE element) { return BASE_CLASS::Add(element); }
    void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, element, count); }
    TYPE operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
};

// Forwards each list call to the pointer list, casting elements to TYPE on the way out.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS
{
public:
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    POSITION AddHead(TYPE element) { return BASE_CLASS::AddHead(element); }
    POSITION AddTail(TYPE element) { return BASE_CLASS::AddTail(element); }
    TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(pos)); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
    TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
    TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
    void SetAt(POSITION pos, TYPE element) { BASE_CLASS::SetAt(pos, element); }
    POSITION InsertBefore(POSITION pos, TYPE element) { return BASE_CLASS::InsertBefore(pos, element); }
    POSITION InsertAfter(POSITION pos, TYPE element) { return BASE_CLASS::InsertAfter(pos, element); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS
{
    using BaseArgKey = typename BASE_CLASS::BaseArgKey;

public:
    // Reads into the base's own value type and casts only on success, so a missing key leaves
    // value unchanged.
    BOOL Lookup(BaseArgKey key, VALUE& value) const
    {
        typename BASE_CLASS::BaseValue raw{};
        if (!BASE_CLASS::Lookup(key, raw))
            return FALSE;
        value = static_cast<VALUE>(raw);
        return TRUE;
    }
    VALUE& operator[](BaseArgKey key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    void SetAt(BaseArgKey key, VALUE value) { BASE_CLASS::SetAt(key, value); }
    BOOL RemoveKey(BaseArgKey key) { return BASE_CLASS::RemoveKey(key); }
    // Reads the key and value in the base's types, then casts both to the typed ones; pos advances
    // as in the base.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        typename BASE_CLASS::BaseKey baseKey{};
        typename BASE_CLASS::BaseValue raw{};
        BASE_CLASS::GetNextAssoc(pos, baseKey, raw);
        key = static_cast<KEY>(baseKey);
        value = static_cast<VALUE>(raw);
    }
};
