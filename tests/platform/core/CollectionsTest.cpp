/*
 * Tests the collection templates, the typed pointer wrappers, the runtime class registry and the
 * file exception texts. Bad indices and access to an empty list are expected to throw exception
 * pointers, which ThrowsInvalidArg catches, classifies by runtime class and deletes. List POSITION
 * handles must stay tied to their node across other insertions and removals, and a map walk yields
 * keys in insertion order. CThing registers itself through the dynamic-creation macros so it can
 * be found by name and built at run time.
 */
#include "platform/core/Collections.h"

#include <gtest/gtest.h>

namespace {
// Returns true only for an invalid-argument exception; no throw, or a CException of another kind,
// gives false, and any caught exception is deleted.
template <class F>
bool ThrowsInvalidArg(F&& f)
{
    try {
        f();
    } catch (CException* e) {
        const bool invalidArg = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
        e->Delete();
        return invalidArg;
    }
    return false;
}
} // namespace

TEST(CArray, GrowsInsertsRemovesAndRefusesBadIndices)
{
    CArray<int, int> a;
    EXPECT_EQ(a.Add(1), 0);
    a.Add(3);
    a.InsertAt(1, 2);
    // On a 3-element array, index 5 grows it to 6, filling indices 3 and 4 with 0.
    a.SetAtGrow(5, 6);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[3], 0);
    // Removes the two zeros at indices 3 and 4, leaving 1, 2, 3, 6.
    a.RemoveAt(3, 2);
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{1, 2, 3, 6}));
    // The argument refers into the array itself, so it must still read 6 after the elements shift.
    a.InsertAt(0, a[3]); // inserting one of its own elements
    EXPECT_EQ(a[0], 6);

    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(5); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(-1); }));
    // The size is 5 here, so removing 2 elements from index 4 would run past the end.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(4, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
}

TEST(CList, PositionsStayValidAcrossInsertAndRemove)
{
    CStringList list;
    POSITION b = list.AddTail(CString("b"));
    list.AddHead(CString("a"));
    // Both inserts are given b's handle, which must still point at b after AddHead changed the
    // head.
    list.InsertAfter(b, CString("c"));
    list.InsertBefore(b, CString("ab"));
    EXPECT_EQ(list.GetCount(), 4);

    std::vector<CString> walked;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        walked.push_back(list.GetNext(pos));
    EXPECT_EQ(walked, (std::vector<CString>{"a", "ab", "b", "c"}));

    // Removing "ab" leaves b's handle usable, and the list is a, b, c with c at index 2.
    list.RemoveAt(list.Find(CString("ab")));
    EXPECT_EQ(list.GetAt(b), "b");
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), "c");
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.RemoveTail(), "c");
    list.AddTail(&list); // appending a list to itself doubles it once
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_TRUE(ThrowsInvalidArg([] { CList<int, int>().GetHead(); }));
}

TEST(CMap, LooksUpRemovesAndWalksInInsertionOrder)
{
    CMapStringToString map;
    map.SetAt("b", "2");
    map["a"] = "1";
    map.SetAt("c", "3");
    // Setting an existing key replaces its value without adding an entry or moving it in the walk
    // order, so b stays first.
    map.SetAt("b", "two");
    CString value;
    EXPECT_TRUE(map.Lookup("b", value));
    EXPECT_EQ(value, "two");
    EXPECT_FALSE(map.Lookup("B", value)); // keys compare with case
    EXPECT_TRUE(map.RemoveKey("a"));
    EXPECT_FALSE(map.RemoveKey("a"));

    std::vector<CString> keys;
    CString key;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<CString>{"b", "c"}));
}

namespace {
class CThing : public CObject
{
    DECLARE_DYNCREATE(CThing)
public:
    int m_value = 7;
};
IMPLEMENT_DYNCREATE(CThing, CObject)
} // namespace

TEST(TypedPointerContainers, HandOutTheirElementType)
{
    CThing one, two;
    CTypedPtrArray<CObArray, CThing*> array;
    array.Add(&one);
    array.Add(&two);
    EXPECT_EQ(array[1], &two);
    EXPECT_EQ(array.GetAt(0)->m_value, 7);

    CTypedPtrMap<CMapStringToPtr, CString, CThing*> map;
    map.SetAt("one", &one);
    CThing* found = nullptr;
    EXPECT_TRUE(map.Lookup("one", found));
    EXPECT_EQ(found, &one);
    CString key;
    POSITION pos = map.GetStartPosition();
    map.GetNextAssoc(pos, key, found);
    EXPECT_EQ(key, "one");
    // With one entry, GetNextAssoc sets pos to null after returning it, which ends the walk.
    EXPECT_EQ(pos, nullptr);

    CTypedPtrList<CPtrList, CThing*> list;
    list.AddTail(&two);
    EXPECT_EQ(list.GetHead(), &two);
}

TEST(RuntimeClass, NamesDerivationAndDynamicCreation)
{
    CRuntimeClass* rc = CRuntimeClass::FromName("CThing");
    ASSERT_NE(rc, nullptr);
    EXPECT_TRUE(rc->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    CObject* made = rc->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CThing)));
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CThing");
    delete made;
    // Both are exception classes, but neither derives from the other, so IsKindOf is false.
    EXPECT_FALSE(CInvalidArgException().IsKindOf(RUNTIME_CLASS(CFileException)));
}

TEST(Exceptions, FileExceptionTextsNameTheFile)
{
    CFileException e(CFileException::OsErrorToCause(ENOENT), ENOENT, "run.drk");
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    char text[64];
    EXPECT_TRUE(e.GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "run.drk was not found.");
    char tiny[5];
    // A 5-byte buffer holds four characters and the terminator, so the text is cut to "run.".
    e.GetErrorMessage(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "run.");
}
