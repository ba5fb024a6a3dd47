/*
 * Gives the exception classes their behaviour. GetErrorMessage fills a buffer and ReportError
 * passes that text to the installed reporter or to stderr. CFileException turns errno values into
 * causes and causes into sentences naming the file. The throw helpers each throw a new heap
 * object, which the catcher frees with Delete.
 */
#include "platform/core/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Pairs each class with its base for the run-time class information that DECLARE_DYNAMIC declares.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace platform::core {
namespace {
// Null until SetExceptionReporter is called; while null, messages go to stderr.
ExceptionReporter g_reporter = nullptr;
}

void SetExceptionReporter(ExceptionReporter reporter) { g_reporter = reporter; }

// With a reporter installed, its answer is returned. Otherwise the message goes to stderr and 1 is
// returned, as if the user had pressed OK.
int ReportMessage(const char* message, UINT type)
{
    if (g_reporter)
        return g_reporter(message, type);
    std::fprintf(stderr, "%s\n", message);
    return 1; // IDOK
}

// A null or zero-sized buffer is left alone and null text copies as empty. snprintf truncates to
// size - 1 characters and terminates the buffer.
void CopyMessage(const char* text, LPTSTR buffer, UINT size)
{
    if (!buffer || size == 0)
        return;
    std::snprintf(buffer, size, "%s", text ? text : "");
}
} // namespace platform::core

// Only a positive flag deletes; after deletion the object must not be touched.
void CException::Delete()
{
    if (m_bAutoDelete > 0)
        delete this;
}

// The base class has no message: it empties the buffer and returns FALSE, which sends ReportError
// to its fallback.
BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT*) const
{
    platform::core::CopyMessage("", error, maxError);
    return FALSE;
}

// A message longer than the 511 characters the buffer holds is cut. When there is no message, a
// nonzero messageId that loads as a string resource is used, else the fixed sentence.
int CException::ReportError(UINT type, UINT messageId)
{
    char message[512];
    if (GetErrorMessage(message, sizeof message)) {
        return platform::core::ReportMessage(message, type);
    }
    CString fallback;
    if (messageId == 0 || !fallback.LoadString(messageId))
        fallback = "No error message is available.";
    return platform::core::ReportMessage(fallback, type);
}

BOOL CSimpleException::GetErrorMessage(LPTSTR error, UINT maxError, UINT*) const
{
    platform::core::CopyMessage(m_strMessage, error, maxError);
    return TRUE;
}

CString CFileException::GetErrorText() const
{
    // Indexed by cause, in the enum's order from none to endOfFile; each %s takes the file name.
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred while accessing %s.",
        "%s was not found.",
        "%s contains an incorrect path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An incorrect file handle was associated with %s.",
        "%s could not be removed because it is the current directory.",
        "%s could not be created because the directory is full.",
        "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "Disk full while accessing %s.",
        "An attempt was made to access %s past its end.",
    };
    // A cause outside the table falls back to the generic text, and an empty name becomes "an
    // unnamed file". For example, fileNotFound with "a.txt" gives "a.txt was not found."
    const int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : genericException;
    const CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    CString text;
    text.Format(texts[cause], name);
    return text;
}

BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, UINT*) const
{
    platform::core::CopyMessage(GetErrorText(), error, maxError);
    return TRUE;
}

// Several errno values share a cause: EEXIST and EISDIR count as accessDenied, and ENOSPC, EDQUOT
// and EFBIG as diskFull. An unlisted code becomes genericException and 0 becomes none.
int CFileException::OsErrorToCause(LONG osError)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    default:
        return genericException;
    }
}

// Keeps the raw errno as m_lOsError beside the cause derived from it.
void CFileException::ThrowOsError(LONG osError, const char* fileName)
{
    throw new CFileException(OsErrorToCause(osError), osError, fileName);
}

// Each helper throws a new heap object with autoDelete left TRUE, so the catcher's Delete frees
// it.
void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw new CFileException(cause, osError, fileName);
}
