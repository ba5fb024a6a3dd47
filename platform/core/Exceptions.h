#pragma once
// The class library's exceptions. They are thrown as pointers (`throw new CFileException(...)`),
// caught as `CException*` and freed by the catcher with Delete().

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

    // Frees a heap exception; one made on the stack (autoDelete FALSE) stays.
    void Delete();
    // Copies the message into the buffer (at most maxError bytes with the terminator).
    virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const;
    // Shows the message through the installed reporter and returns its answer.
    virtual int ReportError(UINT type = 0, UINT messageId = 0);

    BOOL m_bAutoDelete;
};

namespace platform::core {
// Shows an exception's message to the user; the window layer installs a message box.
using ExceptionReporter = int (*)(const char* message, UINT type);
void SetExceptionReporter(ExceptionReporter reporter);
int ReportMessage(const char* message, UINT type);
// Copies text into a caller's buffer of the given size, always terminated.
void CopyMessage(const char* text, LPTSTR buffer, UINT size);
} // namespace platform::core

class CSimpleException : public CException
{
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL autoDelete = TRUE, const char* message = "") :
        CException(autoDelete), m_strMessage(message)
    {}
    BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;

protected:
    CString m_strMessage;
};

class CMemoryException : public CSimpleException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL autoDelete = TRUE) : CSimpleException(autoDelete, "Out of memory.") {}
};

class CNotSupportedException : public CSimpleException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    explicit CNotSupportedException(BOOL autoDelete = TRUE) :
        CSimpleException(autoDelete, "An unsupported operation was attempted.")
    {}
};

class CInvalidArgException : public CSimpleException
{
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(BOOL autoDelete = TRUE) :
        CSimpleException(autoDelete, "Invalid argument.")
    {}
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr) :
        m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {}

    BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;
    CString GetErrorText() const;

    // The cause that an errno value stands for.
    static int OsErrorToCause(LONG osError);
    [[noreturn]] static void ThrowOsError(LONG osError, const char* fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
