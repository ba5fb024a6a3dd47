/*
 * Reads and writes the version file as one fixed-size block. Numbers puts the version and the
 * three records' numbers into file order, and both Read and Write use it, so the twelve words and
 * their sum share one layout. Write builds the whole 6204-byte image in memory and writes it in
 * one call. Read walks the same layout field by field and stops at the first short read, wrong
 * mark or wrong sum, keeping what it has already stored.
 */
#include "app/CVersioni.h"

#include "app/ProgramGlobals.h"
#include "platform/core/CFile.h"
#include "platform/core/Paths.h"

#include <cstring>
#include <new>

namespace {

// The twelve numbers in file order: version, then the records' numbers.
std::array<int32_t, 12> Numbers(int32_t major, int32_t minor, int32_t build, const CVersione (&records)[3])
{
    // Major, minor and build take indexes 0 to 2; the loop fills the rest at 3 + r * 3 + n, so the
    // second number of record 1 lands at index 7.
    std::array<int32_t, 12> numbers{major, minor, build};
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < 3; ++n)
            numbers[static_cast<size_t>(3 + r * 3 + n)] = records[r].m_numbers[n];
    return numbers;
}

int32_t WrappingSum(const std::array<int32_t, 12>& numbers)
{
    // Unsigned addition wraps instead of overflowing: 0x7FFFFFFF + 1 gives 0x80000000, which comes
    // back as a negative int32_t and is compared that way by Read.
    uint32_t sum = 0;
    for (int32_t n : numbers)
        sum += static_cast<uint32_t>(n);
    return static_cast<int32_t>(sum);
}

void PutLittleEndian(unsigned char* out, uint32_t value)
{
    // Lowest byte first, so 0xAABBCCDD is stored as DD CC BB AA.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLittleEndian(const unsigned char* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

bool ReadWord(CFile& file, uint32_t& value)
{
    unsigned char bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    value = GetLittleEndian(bytes);
    return true;
}

}  // namespace

CString CVersione::GetText() const
{
    return CString(m_text.data());
}

void CVersione::SetText(LPCTSTR text)
{
    // Clearing the whole buffer first means no bytes of an earlier, longer text reach the file
    // through Write. Copying at most kTextBytes - 1 bytes keeps the last byte zero.
    m_text.fill(0);
    if (text)
        std::strncpy(m_text.data(), text, kTextBytes - 1);
}

BOOL CVersioni::Read()
{
    CFile file;
    if (!file.Open(m_path, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    uint32_t word = 0;
    if (!ReadWord(file, word) || word != kStartMark)
        return FALSE;
    // The pointers follow the order of Numbers, so each word read lands in the field that Write
    // took it from.
    int32_t* targets[12] = {&m_major, &m_minor, &m_build};
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < 3; ++n)
            targets[3 + r * 3 + n] = &m_records[r].m_numbers[n];
    for (int32_t* target : targets) {
        if (!ReadWord(file, word))
            return FALSE;
        *target = static_cast<int32_t>(word);
    }
    // The sum is checked against the numbers already stored, so on a mismatch those numbers stay
    // in the object.
    if (!ReadWord(file, word) || static_cast<int32_t>(word) != WrappingSum(Numbers(m_major, m_minor, m_build, m_records)))
        return FALSE;
    for (CVersione& record : m_records) {
        if (file.Read(record.m_text.data(), CVersione::kTextBytes) != CVersione::kTextBytes) {
            record.m_text.back() = 0;
            return FALSE;
        }
        // A damaged file may hold a text without its terminator.
        record.m_text.back() = 0;
    }
    return ReadWord(file, word) && word == kEndMark;
}

void CVersioni::GetVersion(int* major, int* minor, int* build) const
{
    if (major)
        *major = m_major;
    if (minor)
        *minor = m_minor;
    if (build)
        *build = m_build;
}

CString CVersioni::GetVersionText() const
{
    CString text;
    text.Format("%d.%02d.%02d", m_major, m_minor, m_build);
    return text;
}

void CVersioni::Write() const
{
    // Zero-filling the buffer means no uninitialised bytes are written.
    unsigned char bytes[kFileBytes] = {};
    unsigned char* out = bytes;
    PutLittleEndian(out, kStartMark);
    out += 4;
    std::array<int32_t, 12> numbers = Numbers(m_major, m_minor, m_build, m_records);
    for (int32_t n : numbers) {
        PutLittleEndian(out, static_cast<uint32_t>(n));
        out += 4;
    }
    PutLittleEndian(out, static_cast<uint32_t>(WrappingSum(numbers)));
    out += 4;
    for (const CVersione& record : m_records) {
        std::memcpy(out, record.m_text.data(), CVersione::kTextBytes);
        out += CVersione::kTextBytes;
    }
    PutLittleEndian(out, kEndMark);
    // 4 + 48 + 4 + 6144 + 4 = 6204, so the build fails if the layout and kFileBytes disagree.
    static_assert(4 + 12 * 4 + 4 + 3 * CVersione::kTextBytes + 4 == kFileBytes);

    CFile file;
    // modeCreate empties an existing file; when the open fails the old file stays and the caller
    // is not told.
    if (!file.Open(m_path, CFile::modeCreate | CFile::modeWrite))
        return;
    try {
        file.Write(bytes, kFileBytes);
        file.Close();
    } catch (CException* e) {
        e->Delete();
    }
}

IVersioni* CreateVersioni()
{
    std::string path = platform::core::JoinPath(platform::core::ProgramHome(), VERSION_DATA_FILE);
    return CreateVersioni(path.c_str());
}

IVersioni* CreateVersioni(LPCTSTR path)
{
    // The nothrow form gives null instead of throwing when memory runs out.
    return new (std::nothrow) CVersioni(path);
}

void DeleteVersioni(IVersioni* versions)
{
    if (versions)
        versions->Delete();
}
