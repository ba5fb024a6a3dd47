#pragma once
// The program's version data file "QORsftwv.dll" beside the program: the version number and three
// version records, each three numbers and a text, framed by two marks and checked by a sum. It is
// reached only through the interfaces, made by CreateVersioni and deleted through Delete or
// DeleteVersioni.
//
// Layout (6204 bytes, little-endian): start mark 0xAABBCCDD; major, minor, build; the three
// records' numbers (3 x 3); the wrapping 32-bit sum of those twelve numbers; the three records'
// texts, 2048 bytes each, zero-terminated; end mark 0xEEFF1122.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <array>
#include <cstdint>

class IVersione
{
public:
    virtual void Delete() = 0;
    virtual int GetFirst() const = 0;
    virtual int GetSecond() const = 0;
    virtual int GetThird() const = 0;
    virtual CString GetText() const = 0;
    virtual void SetFirst(int value) = 0;
    virtual void SetSecond(int value) = 0;
    virtual void SetThird(int value) = 0;
    // At most 2047 bytes are kept; the text stays zero-terminated.
    virtual void SetText(LPCTSTR text) = 0;
    virtual int GetMaxTextLength() const = 0;

protected:
    virtual ~IVersione() = default;
};

class IVersioni
{
public:
    virtual void Delete() = 0;
    // FALSE when the file is missing or damaged; numbers read before the fault stay.
    virtual BOOL Read() = 0;
    virtual void GetVersion(int* major, int* minor, int* build) const = 0;
    // "%d.%02d.%02d" of major, minor and build.
    virtual CString GetVersionText() const = 0;
    virtual int GetMajor() const = 0;
    virtual int GetMinor() const = 0;
    virtual int GetBuild() const = 0;
    virtual void SetMajor(int value) = 0;
    virtual void SetMinor(int value) = 0;
    virtual void SetBuild(int value) = 0;
    virtual IVersione* GetRecord0() = 0;
    virtual IVersione* GetRecord1() = 0;
    virtual IVersione* GetRecord2() = 0;
    // Replaces the file; nothing is written when it cannot be created.
    virtual void Write() const = 0;

protected:
    virtual ~IVersioni() = default;
};

class CVersione : public IVersione
{
public:
    static constexpr int kTextBytes = 2048;

    CVersione() { m_text.fill(0); }
    ~CVersione() override = default;
    void Delete() override { delete this; }
    int GetFirst() const override { return m_numbers[0]; }
    int GetSecond() const override { return m_numbers[1]; }
    int GetThird() const override { return m_numbers[2]; }
    CString GetText() const override;
    void SetFirst(int value) override { m_numbers[0] = value; }
    void SetSecond(int value) override { m_numbers[1] = value; }
    void SetThird(int value) override { m_numbers[2] = value; }
    void SetText(LPCTSTR text) override;
    int GetMaxTextLength() const override { return 2038; }

    int32_t m_numbers[3] = {0, 0, 0};
    std::array<char, kTextBytes> m_text;
};

class CVersioni : public IVersioni
{
public:
    explicit CVersioni(LPCTSTR path) : m_path(path) {}
    ~CVersioni() override = default;
    void Delete() override { delete this; }
    BOOL Read() override;
    void GetVersion(int* major, int* minor, int* build) const override;
    CString GetVersionText() const override;
    int GetMajor() const override { return m_major; }
    int GetMinor() const override { return m_minor; }
    int GetBuild() const override { return m_build; }
    void SetMajor(int value) override { m_major = value; }
    void SetMinor(int value) override { m_minor = value; }
    void SetBuild(int value) override { m_build = value; }
    IVersione* GetRecord0() override { return &m_records[0]; }
    IVersione* GetRecord1() override { return &m_records[1]; }
    IVersione* GetRecord2() override { return &m_records[2]; }
    void Write() const override;

    static constexpr uint32_t kStartMark = 0xAABBCCDD;
    static constexpr uint32_t kEndMark = 0xEEFF1122;
    static constexpr int kFileBytes = 6204;

private:
    CString m_path;
    int32_t m_major = 0;
    int32_t m_minor = 0;
    int32_t m_build = 0;
    CVersione m_records[3];
};

// The version file "QORsftwv.dll" of the program folder; null when out of memory.
IVersioni* CreateVersioni();
// The version file at path (the build writes the program's own file this way).
IVersioni* CreateVersioni(LPCTSTR path);
void DeleteVersioni(IVersioni* versions);
