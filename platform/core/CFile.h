#pragma once
// Binary file access with the class library's interface: the constructor that opens and the
// operations throw CFileException*; Open returns FALSE and fills the exception given to it.
// Share flags are accepted and have no effect. A read-only file (no owner write permission) is not
// opened for writing, as the read-only attribute forbids.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/CTime.h"
#include "platform/core/Exceptions.h"

struct CFileStatus {
    CTime m_ctime;
    CTime m_atime;
    CTime m_mtime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; // CFile::Attribute bits
    CString m_szFullName;
};

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute : BYTE
    {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT
    {
        begin = 0,
        current = 1,
        end = 2,
    };
    static constexpr int hFileNull = -1;

    CFile() = default;
    CFile(LPCTSTR fileName, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;

    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Sets the read-only attribute and the modification and access times (a zero time is left).
    static void SetStatus(LPCTSTR fileName, const CFileStatus& status);
    static void Rename(LPCTSTR oldName, LPCTSTR newName);
    static void Remove(LPCTSTR fileName);

    int m_hFile = hFileNull; // the descriptor

protected:
    [[noreturn]] void ThrowOsError(int osError) const;
    // For the constructors that open: calls the (most derived) Open and throws what it reports.
    void OpenOrThrow(LPCTSTR fileName, UINT openFlags);
    // Fills the caller's exception, if any, and returns FALSE.
    static BOOL FailOpen(CFileException* error, int osError, LPCTSTR fileName);

    CString m_strFileName;
};
