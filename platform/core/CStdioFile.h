#pragma once
// A buffered file read and written by lines. Unless opened with typeBinary, a file is text:
// WriteString turns "\n" into CR LF and the UTF-8 of the program into Windows-1252, and ReadString
// does the reverse (a CR before the line end is dropped). Read and Write pass bytes unchanged.

#include "platform/core/CFile.h"

#include <cstdio>

class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

    // The next line without its line end; FALSE at the end of the file with nothing read.
    virtual BOOL ReadString(CString& line);
    // Up to maxCount - 1 bytes of the next line, its "\n" included; null at the end of the file.
    virtual LPTSTR ReadString(LPTSTR buffer, UINT maxCount);
    virtual void WriteString(LPCTSTR text);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream = nullptr;

private:
    void CheckOpen() const;
    // The raw bytes of the next line, its "\n" included when there is one; false at the end.
    bool ReadRawLine(std::string& bytes, size_t limit);

    bool m_text = true;
};
