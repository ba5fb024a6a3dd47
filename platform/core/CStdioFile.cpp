/*
 * Puts a stdio FILE stream over the descriptor that CFile::Open opens, and does all reads, writes
 * and seeks through the stream. In text mode, which is on unless typeBinary is given, lines are
 * converted with Cp1252ToUtf8 and Utf8ToCp1252 and written with CR LF endings. Binary mode passes
 * bytes through unchanged.
 */
#include "platform/core/CStdioFile.h"

#include "platform/core/TextEncoding.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags)
{
    // Called here rather than through the base constructor, so that this class's Open makes the
    // stream.
    OpenOrThrow(fileName, openFlags);
}

CStdioFile::~CStdioFile()
{
    // CFile's destructor then finds the handle cleared and closes nothing more.
    Abort();
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    Abort();
    if (!CFile::Open(fileName, openFlags, error))
        return FALSE;
    const UINT access = openFlags & 0x3;
    // The mode must match the descriptor's access; fdopen does not truncate, so modeCreate has
    // already done that.
    const char* mode = access == modeWrite ? "w" : access == modeReadWrite ? "r+" : "r";
    m_pStream = fdopen(m_hFile, mode);
    if (!m_pStream) {
        int osError = errno;
        // No stream owns the descriptor, so it is closed directly.
        CFile::Abort();
        return FailOpen(error, osError, fileName);
    }
    m_text = (openFlags & typeBinary) == 0;
    return TRUE;
}

void CStdioFile::CheckOpen() const
{
    if (!m_pStream)
        ThrowOsError(EBADF);
}

bool CStdioFile::ReadRawLine(std::string& bytes, size_t limit)
{
    CheckOpen();
    bytes.clear();
    int c = 0;
    while (bytes.size() < limit && (c = getc(m_pStream)) != EOF) {
        bytes += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (ferror(m_pStream))
        ThrowOsError(errno ? errno : EIO);
    // False only when nothing at all was read, so a last line without a newline is still returned.
    return !bytes.empty();
}

BOOL CStdioFile::ReadString(CString& line)
{
    std::string bytes;
    if (!ReadRawLine(bytes, static_cast<size_t>(-1))) {
        line.Empty();
        return FALSE;
    }
    if (!bytes.empty() && bytes.back() == '\n')
        bytes.pop_back();
    if (m_text) {
        // In text mode a CR before the LF is dropped too, so LF and CR LF endings give the same
        // line.
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        line = CString(platform::core::Cp1252ToUtf8(bytes));
    } else {
        line = CString(bytes);
    }
    return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxCount)
{
    if (!buffer || maxCount == 0)
        return nullptr;
    std::string result;
    // One byte is kept for the terminator: maxCount 4 holds at most 3 bytes of text.
    const size_t room = maxCount - 1;
    // Byte by byte, so that a character that would not fit in the buffer stays for the next call.
    while (result.size() < room) {
        CheckOpen();
        int c = getc(m_pStream);
        if (c == EOF)
            break;
        // CR LF becomes one LF; a lone CR is kept, and the byte after it is pushed back.
        if (m_text && c == '\r') {
            int next = getc(m_pStream);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                ungetc(next, m_pStream);
        }
        std::string piece = m_text ? platform::core::Cp1252ToUtf8(std::string(1, static_cast<char>(c)))
                                   : std::string(1, static_cast<char>(c));
        // When the converted piece would overflow the room, the byte is pushed back for the next
        // call.
        if (result.size() + piece.size() > room) {
            ungetc(c == '\n' && m_text ? '\n' : c, m_pStream);
            break;
        }
        result += piece;
        if (c == '\n')
            break;
    }
    if (ferror(m_pStream))
        ThrowOsError(errno ? errno : EIO);
    // When nothing is read, the buffer gets an empty string and null marks the end.
    if (result.empty() && room > 0) {
        buffer[0] = '\0';
        return nullptr;
    }
    std::memcpy(buffer, result.data(), result.size());
    buffer[result.size()] = '\0';
    return buffer;
}

void CStdioFile::WriteString(LPCTSTR text)
{
    CheckOpen();
    if (!text)
        AfxThrowInvalidArgException();
    std::string bytes;
    if (m_text) {
        for (char c : platform::core::Utf8ToCp1252(text)) {
            if (c == '\n')
                bytes += '\r';
            bytes += c;
        }
    } else {
        bytes = text;
    }
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    CheckOpen();
    size_t n = fread(buffer, 1, count, m_pStream);
    if (n < count && ferror(m_pStream))
        ThrowOsError(errno ? errno : EIO);
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    CheckOpen();
    if (fwrite(buffer, 1, count, m_pStream) != count)
        ThrowOsError(errno ? errno : EIO);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    CheckOpen();
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (fseeko(m_pStream, static_cast<off_t>(offset), whence) != 0)
        throw new CFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    CheckOpen();
    off_t position = ftello(m_pStream);
    if (position < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CStdioFile::GetLength() const
{
    CheckOpen();
    // Flushed first so that bytes still in the stream's buffer count in the size.
    fflush(m_pStream);
    struct stat st;
    if (fstat(fileno(m_pStream), &st) != 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CStdioFile::SetLength(ULONGLONG newLength)
{
    CheckOpen();
    // Flushed first so that buffered bytes are not written after the truncation.
    fflush(m_pStream);
    if (ftruncate(fileno(m_pStream), static_cast<off_t>(newLength)) != 0)
        ThrowOsError(errno);
}

void CStdioFile::Flush()
{
    if (m_pStream && fflush(m_pStream) != 0)
        ThrowOsError(errno);
}

void CStdioFile::Close()
{
    if (!m_pStream)
        return;
    FILE* stream = m_pStream;
    m_pStream = nullptr;
    // fclose also closes the descriptor, so the handle is cleared without a second close.
    m_hFile = hFileNull;
    if (fclose(stream) != 0)
        ThrowOsError(errno);
}

void CStdioFile::Abort()
{
    if (m_pStream)
        fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
}
