/*
 * Wraps a POSIX file descriptor. Open turns the class library's flags into open(2) flags and
 * records the name. The read, write and seek operations loop over or map onto system calls and
 * throw a heap CFileException built from errno. Abort and the destructor close without throwing,
 * and the static helpers work on paths without an open file.
 */
#include "platform/core/CFile.h"

#include "platform/core/FileCalls.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(LPCTSTR fileName, UINT openFlags)
{
    // In a constructor the virtual call reaches this class's Open, so a derived class calls
    // OpenOrThrow from its own constructor to get its own Open.
    OpenOrThrow(fileName, openFlags);
}

void CFile::OpenOrThrow(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    // The local exception only collects the failure; a heap copy is thrown because catchers
    // receive a pointer and delete it.
    if (!Open(fileName, openFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

BOOL CFile::FailOpen(CFileException* error, int osError, LPCTSTR fileName)
{
    if (error) {
        error->m_cause = CFileException::OsErrorToCause(osError);
        error->m_lOsError = osError;
        error->m_strFileName = fileName;
    }
    return FALSE;
}

CFile::~CFile()
{
    // Abort, not Close, so that destruction never throws.
    Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    auto fail = [&](int osError) { return FailOpen(error, osError, fileName); };
    // An open object is closed first, so Open can be called again on the same object.
    Abort();
    if (!fileName || !*fileName)
        return fail(ENOENT);

    int flags = O_CLOEXEC;
    // The two low bits select the access; modeRead is 0, and a value of 3 also opens read-only.
    const UINT access = openFlags & 0x3;
    const bool writing = access == modeWrite || access == modeReadWrite;
    flags |= access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
    // modeCreate truncates an existing file unless modeNoTruncate is also set.
    if (openFlags & modeCreate)
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);

    struct stat st;
    // These checks run only when the file exists; a missing file goes on to open, which creates it
    // or fails.
    if (stat(fileName, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EACCES);
        // A file without owner write permission is refused for writing or truncation even where
        // open(2) would allow it.
        if ((writing || (flags & O_TRUNC)) && (st.st_mode & S_IWUSR) == 0)
            return fail(EACCES);
    }
    int fd = platform::core::fileio::Open(fileName, flags, 0666);
    if (fd < 0)
        return fail(errno);
    m_hFile = fd;
    m_strFileName = fileName;
    return TRUE;
}

void CFile::ThrowOsError(int osError) const
{
    CFileException::ThrowOsError(osError, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    UINT done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n = platform::core::fileio::Read(m_hFile, out + done, count - done);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowOsError(errno);
        // End of file: the count returned is then less than asked.
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    const char* in = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = platform::core::fileio::Write(m_hFile, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowOsError(errno);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t position = lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (position < 0)
        throw new CFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    off_t position = lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (!IsOpen() || fstat(m_hFile, &st) != 0)
        ThrowOsError(IsOpen() ? errno : EBADF);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    if (ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    // EINVAL, returned for descriptors that cannot be synchronised, is not treated as an error; a
    // closed file is a no-op.
    if (IsOpen() && platform::core::fileio::Fsync(m_hFile) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    int fd = m_hFile;
    // The handle is cleared before close so that, even when close fails and throws, the object
    // counts as closed and Abort will not close the descriptor again.
    m_hFile = hFileNull;
    if (close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (IsOpen())
        close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    return CString(platform::core::NameOfPath(m_strFileName.str()));
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // dot > 0 keeps a leading-dot name whole: "run.drk" gives "run", while ".drk" stays ".drk".
    return dot > 0 ? name.Left(dot) : name;
}

namespace {

BOOL StatusOf(const struct stat& st, const char* fileName, CFileStatus& status)
{
    status.m_ctime = CTime(static_cast<int64_t>(st.st_ctime));
    status.m_atime = CTime(static_cast<int64_t>(st.st_atime));
    status.m_mtime = CTime(static_cast<int64_t>(st.st_mtime));
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    status.m_attribute = 0;
    if (S_ISDIR(st.st_mode))
        status.m_attribute |= CFile::directory;
    if ((st.st_mode & S_IWUSR) == 0)
        status.m_attribute |= CFile::readOnly;
    // When realpath cannot resolve the name, the name as given is stored.
    char* full = realpath(fileName, nullptr);
    status.m_szFullName = full ? full : fileName;
    free(full);
    return TRUE;
}

} // namespace

BOOL CFile::GetStatus(CFileStatus& status) const
{
    struct stat st;
    if (!IsOpen() || fstat(m_hFile, &st) != 0)
        return FALSE;
    return StatusOf(st, m_strFileName, status);
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    struct stat st;
    if (!fileName || stat(fileName, &st) != 0)
        return FALSE;
    return StatusOf(st, fileName, status);
}

void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status)
{
    DWORD attributes = (status.m_attribute & readOnly) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileAttributes(fileName, attributes))
        CFileException::ThrowOsError(errno ? errno : ENOENT, fileName);
    // UTIME_OMIT leaves a time as it is; only non-zero times in status are written, in whole
    // seconds.
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (status.m_atime.GetTime() != 0)
        times[0] = {static_cast<time_t>(status.m_atime.GetTime()), 0};
    if (status.m_mtime.GetTime() != 0)
        times[1] = {static_cast<time_t>(status.m_mtime.GetTime()), 0};
    if (utimensat(AT_FDCWD, fileName, times, 0) != 0)
        CFileException::ThrowOsError(errno, fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    // errno may be 0 when the call failed without setting it; ENOENT is reported then.
    if (!MoveFile(oldName, newName))
        CFileException::ThrowOsError(errno ? errno : ENOENT, oldName);
}

void CFile::Remove(LPCTSTR fileName)
{
    // When errno is 0, the failure is reported as EACCES.
    if (!DeleteFile(fileName))
        CFileException::ThrowOsError(errno ? errno : EACCES, fileName);
}
