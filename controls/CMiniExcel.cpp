/*
 * Turns the worksheet's cells into one BIFF2 byte stream and saves it. Cells live in a ragged grid
 * of rows that GetCell grows on demand. BuildStream walks that grid twice, stamps each cell's row
 * and column into its attributes, and turns the cell into a NUMBER or LABEL record. ByteWriter
 * collects the little-endian bytes of these records between a BOF record and an EOF record, and
 * Write hands the finished stream to an atomic file write. Copying a cell duplicates its text
 * buffer, so no two cells share one.
 */
#include "controls/CMiniExcel.h"

#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"

#include <cstring>

namespace {
constexpr WORD BIFF_BOF = 0x0009;
constexpr WORD BIFF_EOF = 0x000A;
constexpr WORD BIFF_NUMBER = 0x0003;
constexpr WORD BIFF_LABEL = 0x0004;
constexpr WORD BIFF2_VERSION = 0x0002;
constexpr WORD STREAM_WORKSHEET = 0x0010;

// A NULL text stays NULL; otherwise the copy includes the terminating zero.
std::unique_ptr<char[]> CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

// Labels hold Windows-1252 bytes, as every file of the program does; the 255-byte limit counts them.
std::string StoredText(const char* text)
{
    return platform::core::Utf8ToCp1252(text ? text : "");
}

// Seven bytes: row and column as 16-bit words, then the three attribute bytes. A row of 65536 is
// written as 0.
void WriteCellPosition(CMiniExcel::ByteWriter& writer, const CMiniExcel::excelValueAttributes& cell)
{
    writer.WriteWord(static_cast<WORD>(cell.GetRow()));
    writer.WriteWord(static_cast<WORD>(cell.GetColumn()));
    writer.WriteByte(cell.GetAttribute0());
    writer.WriteByte(cell.GetAttribute1());
    writer.WriteByte(cell.GetAttribute2());
}
} // namespace

// ---- cells

CMiniExcel::WorksheetCell::WorksheetCell(const WorksheetCell& other)
    : m_attributes(other.m_attributes), m_text(CopyText(other.m_text.get())), m_number(other.m_number),
      m_type(other.m_type)
{
}

CMiniExcel::WorksheetCell& CMiniExcel::WorksheetCell::operator=(const WorksheetCell& other)
{
    if (this != &other) {
        m_attributes = other.m_attributes;
        m_text = CopyText(other.m_text.get());
        m_number = other.m_number;
        m_type = other.m_type;
    }
    return *this;
}

void CMiniExcel::WorksheetCell::SetNumber(double number)
{
    m_number = number;
    m_type = CELL_NUMBER;
}

void CMiniExcel::WorksheetCell::SetText(const char* text)
{
    // A NULL text is stored as an empty one, so a label cell's GetText is never NULL.
    m_text = CopyText(text ? text : "");
    m_type = CELL_LABEL;
}

void CMiniExcel::WorksheetCell::Clear()
{
    // Only the text and type are reset; the old number stays but is not written, since neither
    // pass of BuildStream matches an empty cell.
    m_text.reset();
    m_type = CELL_EMPTY;
}

// ---- bytes and records

void CMiniExcel::ByteWriter::WriteWord(WORD value)
{
    // Little-endian: 0x0009 becomes the bytes 09 00.
    WriteByte(LOBYTE(value));
    WriteByte(HIBYTE(value));
}

void CMiniExcel::ByteWriter::WriteDWord(DWORD value)
{
    WriteWord(LOWORD(value));
    WriteWord(HIWORD(value));
}

void CMiniExcel::ByteWriter::WriteDWordBytes(DWORD value)
{
    // Same order as WriteDWord: 0x12345678 becomes 78 56 34 12.
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    m_bytes.append(bytes, sizeof bytes);
}

void CMiniExcel::ByteWriter::WriteDouble(double value)
{
    // Copies the IEEE 754 bit pattern and writes it low byte first, so 1.0 gives 00 00 00 00 00 00
    // F0 3F.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        WriteByte(static_cast<BYTE>((bits >> (8 * i)) & 0xFF));
}

void CMiniExcel::ByteWriter::WriteRecordHeader(WORD type, WORD length)
{
    WriteWord(type);
    WriteWord(length);
}

void CMiniExcel::excelBOF::Write(ByteWriter& writer) const
{
    // The body is two words: version and stream type.
    writer.WriteRecordHeader(BIFF_BOF, 4);
    writer.WriteWord(m_version);
    writer.WriteWord(m_streamType);
}

void CMiniExcel::excelEOF::Write(ByteWriter& writer) const
{
    writer.WriteRecordHeader(BIFF_EOF, 0);
}

void CMiniExcel::excelNUMBER::Write(ByteWriter& writer) const
{
    // 15 = 7 position bytes + 8 bytes of the double.
    writer.WriteRecordHeader(BIFF_NUMBER, 15);
    WriteCellPosition(writer, *this);
    writer.WriteDouble(m_value);
}

CMiniExcel::excelLABEL::excelLABEL(const excelValueAttributes& attributes, const char* text)
    : excelValueAttributes(attributes)
{
    // Capped at 255 so the length fits the BYTE; a 300-byte text keeps its first 255. The buffer
    // is zero-filled, so nothing relies on a terminator.
    const size_t length = text ? strnlen(text, MAX_TEXT) : 0;
    if (length > 0)
        std::memcpy(m_text, text, length);
    m_length = static_cast<BYTE>(length);
}

void CMiniExcel::excelLABEL::Write(ByteWriter& writer) const
{
    // 7 position bytes, 1 length byte, then the text; the largest body is 263 bytes.
    writer.WriteRecordHeader(BIFF_LABEL, static_cast<WORD>(8 + m_length));
    WriteCellPosition(writer, *this);
    writer.WriteByte(m_length);
    for (int i = 0; i < m_length; ++i)
        writer.WriteByte(static_cast<BYTE>(m_text[i]));
}

// ---- worksheet

CMiniExcel::WorksheetCell& CMiniExcel::GetCell(UINT row, UINT column)
{
    // Growing a row or the row vector can invalidate references returned by earlier calls.
    if (m_rows.size() <= row)
        m_rows.resize(static_cast<size_t>(row) + 1);
    std::vector<WorksheetCell>& cells = m_rows[row];
    if (cells.size() <= column)
        cells.resize(static_cast<size_t>(column) + 1);
    return cells[column];
}

std::string CMiniExcel::BuildStream()
{
    ByteWriter writer;
    excelBOF(BIFF2_VERSION, STREAM_WORKSHEET).Write(writer);
    // All numbers first, then all labels, each in row and column order.
    for (int32_t pass : {WorksheetCell::CELL_NUMBER, WorksheetCell::CELL_LABEL}) {
        for (size_t row = 0; row < m_rows.size(); ++row) {
            for (size_t column = 0; column < m_rows[row].size(); ++column) {
                WorksheetCell& cell = m_rows[row][column];
                if (cell.GetType() != pass)
                    continue;
                // The grid position overwrites any row or column the caller set.
                cell.Attributes().SetRow(static_cast<DWORD>(row));
                cell.Attributes().SetColumn(static_cast<DWORD>(column));
                if (pass == WorksheetCell::CELL_NUMBER)
                    excelNUMBER(cell.Attributes(), cell.GetNumber()).Write(writer);
                else
                    excelLABEL(cell.Attributes(), StoredText(cell.GetText()).c_str()).Write(writer);
            }
        }
    }
    excelEOF().Write(writer);
    return writer.GetBytes();
}

BOOL CMiniExcel::Write(const char* path)
{
    // A NULL or empty path fails before any stream is built.
    if (!path || !*path)
        return FALSE;
    return platform::core::WriteFileAtomically(path, BuildStream()) ? TRUE : FALSE;
}
