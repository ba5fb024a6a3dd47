#pragma once
// A small in-memory worksheet (cells empty, number or text) written as a BIFF2 worksheet file:
// BOF, every NUMBER record, every LABEL record, EOF.

#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

class CMiniExcel
{
public:
    // Row, column and the three BIFF2 cell-attribute bytes. Row and column are written as their
    // low 16 bits.
    class excelValueAttributes
    {
    public:
        void SetRow(DWORD row) { m_row = row; }
        DWORD GetRow() const { return m_row; }
        void SetColumn(DWORD column) { m_column = column; }
        DWORD GetColumn() const { return m_column; }

        void SetCellLocked(BOOL on) { SetBits(m_attribute0, 0x40, on ? 0x40 : 0); }
        BOOL IsCellLocked() const { return (m_attribute0 & 0x40) != 0; }
        void SetFormulaHidden(BOOL on) { SetBits(m_attribute0, 0x80, on ? 0x80 : 0); }
        BOOL IsFormulaHidden() const { return (m_attribute0 & 0x80) != 0; }
        void SetFormatIndex(BYTE index) { SetBits(m_attribute1, 0x3F, index & 0x3F); }
        BYTE GetFormatIndex() const { return m_attribute1 & 0x3F; }
        void SetFontIndex(BYTE index) { SetBits(m_attribute1, 0xC0, (index & 0x03) << 6); }
        BYTE GetFontIndex() const { return (m_attribute1 & 0xC0) >> 6; }
        void SetHorizontalAlignment(BYTE alignment) { SetBits(m_attribute2, 0x07, alignment & 0x07); }
        BYTE GetHorizontalAlignment() const { return m_attribute2 & 0x07; }
        void SetBorderLeft(BOOL on) { SetBits(m_attribute2, 0x08, on ? 0x08 : 0); }
        BOOL HasBorderLeft() const { return (m_attribute2 & 0x08) != 0; }
        void SetBorderRight(BOOL on) { SetBits(m_attribute2, 0x10, on ? 0x10 : 0); }
        BOOL HasBorderRight() const { return (m_attribute2 & 0x10) != 0; }
        void SetBorderTop(BOOL on) { SetBits(m_attribute2, 0x20, on ? 0x20 : 0); }
        BOOL HasBorderTop() const { return (m_attribute2 & 0x20) != 0; }
        void SetBorderBottom(BOOL on) { SetBits(m_attribute2, 0x40, on ? 0x40 : 0); }
        BOOL HasBorderBottom() const { return (m_attribute2 & 0x40) != 0; }
        void SetShaded(BOOL on) { SetBits(m_attribute2, 0x80, on ? 0x80 : 0); }
        BOOL IsShaded() const { return (m_attribute2 & 0x80) != 0; }

        BYTE GetAttribute0() const { return m_attribute0; }
        BYTE GetAttribute1() const { return m_attribute1; }
        BYTE GetAttribute2() const { return m_attribute2; }

    private:
        static void SetBits(BYTE& target, int mask, int bits)
        {
            target = static_cast<BYTE>((target & ~mask) | (bits & mask));
        }

        DWORD m_row = 0;
        DWORD m_column = 0;
        BYTE m_attribute0 = 0;
        BYTE m_attribute1 = 0;
        BYTE m_attribute2 = 0;
    };

    class WorksheetCell
    {
    public:
        enum CellType : int32_t
        {
            CELL_EMPTY = 0,
            CELL_NUMBER = 1,
            CELL_LABEL = 2
        };

        WorksheetCell() = default;
        WorksheetCell(const WorksheetCell& other);
        WorksheetCell& operator=(const WorksheetCell& other);
        WorksheetCell(WorksheetCell&&) noexcept = default;
        WorksheetCell& operator=(WorksheetCell&&) noexcept = default;

        // An earlier text stays with the cell but is not written.
        void SetNumber(double number);
        void SetText(const char* text);
        void Clear();

        double GetNumber() const { return m_number; }
        // NULL when the cell holds no text.
        const char* GetText() const { return m_text.get(); }
        int32_t GetType() const { return m_type; }

        excelValueAttributes& Attributes() { return m_attributes; }
        const excelValueAttributes& Attributes() const { return m_attributes; }

    private:
        excelValueAttributes m_attributes;
        std::unique_ptr<char[]> m_text;
        double m_number = 0.0;
        int32_t m_type = CELL_EMPTY;
    };

    // Little-endian bytes of one worksheet stream, kept in memory until the file is saved whole.
    class ByteWriter
    {
    public:
        void WriteByte(BYTE value) { m_bytes.push_back(static_cast<char>(value)); }
        void WriteWord(WORD value);
        void WriteDWord(DWORD value);      // as two 16-bit halves, low half first
        void WriteDWordBytes(DWORD value); // the same bytes, written at once
        void WriteDouble(double value);
        void WriteRecordHeader(WORD type, WORD length);
        const std::string& GetBytes() const { return m_bytes; }

    private:
        std::string m_bytes;
    };

    class BIFFRecord
    {
    public:
        virtual ~BIFFRecord() = default;
        virtual void Write(ByteWriter& writer) const = 0;
    };

    class excelBOF : public BIFFRecord
    {
    public:
        excelBOF(WORD version, WORD streamType) : m_version(version), m_streamType(streamType) {}
        void Write(ByteWriter& writer) const override;

    private:
        WORD m_version;
        WORD m_streamType;
    };

    class excelEOF : public BIFFRecord
    {
    public:
        void Write(ByteWriter& writer) const override;
    };

    class excelNUMBER : public BIFFRecord, public excelValueAttributes
    {
    public:
        excelNUMBER(const excelValueAttributes& attributes, double value)
            : excelValueAttributes(attributes), m_value(value)
        {
        }
        void Write(ByteWriter& writer) const override;

    private:
        double m_value;
    };

    class excelLABEL : public BIFFRecord, public excelValueAttributes
    {
    public:
        static constexpr int MAX_TEXT = 255;
        // A longer text is cut to its first 255 bytes.
        excelLABEL(const excelValueAttributes& attributes, const char* text);
        void Write(ByteWriter& writer) const override;

    private:
        char m_text[MAX_TEXT + 1] = {};
        BYTE m_length = 0;
    };

    CMiniExcel() = default;
    ~CMiniExcel() = default;

    // The cell, made (with any missing rows and cells before it) when it does not exist yet.
    WorksheetCell& GetCell(UINT row, UINT column);
    UINT GetRowCount() const { return static_cast<UINT>(m_rows.size()); }

    // Saves the worksheet (through a temporary file and a rename, so an existing file stays whole
    // on failure). FALSE when the file cannot be written completely.
    BOOL Write(const char* path);

private:
    // The stream that Write saves.
    std::string BuildStream();

    std::vector<std::vector<WorksheetCell>> m_rows;
};
