/*
 * Turns each RFX_ call into a FieldBinding that pairs the bound member's address with a reader,
 * which wraps the member as a DbValue, and a writer, which stores a DbValue back into it. Bind
 * files the binding as a column or a parameter, according to the field type current at the call.
 * Integer writers refuse values outside the member's range, and CheckTextLimit refuses overlong
 * text before it is written.
 */
#include "platform/db/CFieldExchange.h"

#include "platform/core/CTime.h"
#include "platform/core/TextEncoding.h"
#include "platform/db/CDBException.h"

#include <limits>

using platform::db::DbValue;
using platform::db::FieldBinding;

void CFieldExchange::Bind(FieldBinding binding)
{
    // Only the field type current at the call decides the list, so SetFieldType must come before
    // the parameter RFX_ calls. Every other type, noFieldType included, lands among the columns.
    if (m_nFieldType == param)
        m_params.push_back(std::move(binding));
    else
        m_columns.push_back(std::move(binding));
}

void platform::db::CheckTextLimit(const FieldBinding& binding, const DbValue& value)
{
    // A limit of 0 or less is never checked, and neither is a non-text value, a null included.
    if (binding.maxLength <= 0 || value.type != DbValue::Type::Text)
        return;
    // The length compared is the byte count of the Windows-1252 form. For example, with maxLength
    // 3, "café" is 5 bytes in UTF-8 but 4 in Windows-1252, and it is refused.
    if (platform::core::Utf8ToCp1252(value.text).size() > static_cast<size_t>(binding.maxLength))
        ThrowDBError(AFX_SQL_ERROR_DATA_TRUNCATED, "22001", "String data, right truncation");
}

namespace {

// A stored number that the member cannot hold is an error, never a silent wrap.
template <typename T>
T CheckedInteger(const DbValue& value)
{
    // AsInteger first turns a real into its truncated whole part and a text into its leading
    // digits, so the range test sees that integer. For example, 300 for a BYTE is above 255 and
    // throws.
    int64_t v = value.AsInteger();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        platform::db::ThrowDBError(AFX_SQL_ERROR_VALUE_OUT_OF_RANGE, "22003", "Numeric value out of range");
    return static_cast<T>(v);
}

template <typename T>
void BindMember(CFieldExchange* fx, LPCTSTR name, T& value, DbValue (*read)(const void*),
                void (*write)(void*, const DbValue&), int maxLength = 0)
{
    // The binding keeps only the member's address, so the member must outlive every use of the
    // collected bindings.
    fx->Bind(FieldBinding{CString(name), &value, maxLength, read, write});
}

} // namespace

void RFX_Long(CFieldExchange* fx, LPCTSTR name, LONG& value)
{
    BindMember(
        fx, name, value, [](const void* m) { return DbValue::OfInteger(*static_cast<const LONG*>(m)); },
        [](void* m, const DbValue& v) { *static_cast<LONG*>(m) = CheckedInteger<LONG>(v); });
}

void RFX_Int(CFieldExchange* fx, LPCTSTR name, int& value)
{
    BindMember(
        fx, name, value,
        [](const void* m) {
            int v = *static_cast<const int*>(m);
            // Reading is checked too: an int member outside -32768..32767, such as 40000, throws
            // whenever its value is read out. That happens for a parameter, an Edit or AddNew
            // snapshot, or an Update.
            if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
                platform::db::ThrowDBError(AFX_SQL_ERROR_VALUE_OUT_OF_RANGE, "22003", "Numeric value out of range");
            return DbValue::OfInteger(v);
        },
        [](void* m, const DbValue& v) { *static_cast<int*>(m) = CheckedInteger<int16_t>(v); });
}

void RFX_Byte(CFieldExchange* fx, LPCTSTR name, BYTE& value)
{
    BindMember(
        fx, name, value, [](const void* m) { return DbValue::OfInteger(*static_cast<const BYTE*>(m)); },
        [](void* m, const DbValue& v) { *static_cast<BYTE*>(m) = CheckedInteger<BYTE>(v); });
}

void RFX_Single(CFieldExchange* fx, LPCTSTR name, float& value)
{
    BindMember(
        fx, name, value, [](const void* m) { return DbValue::OfReal(*static_cast<const float*>(m)); },
        [](void* m, const DbValue& v) { *static_cast<float*>(m) = static_cast<float>(v.AsReal()); });
}

void RFX_Double(CFieldExchange* fx, LPCTSTR name, double& value)
{
    BindMember(
        fx, name, value, [](const void* m) { return DbValue::OfReal(*static_cast<const double*>(m)); },
        [](void* m, const DbValue& v) { *static_cast<double*>(m) = v.AsReal(); });
}

void RFX_Text(CFieldExchange* fx, LPCTSTR name, CString& value, int maxLength, int columnType, short scale)
{
    BindMember(
        fx, name, value,
        [](const void* m) { return DbValue::OfText(static_cast<const CString*>(m)->str()); },
        [](void* m, const DbValue& v) { *static_cast<CString*>(m) = CString(v.AsText()); }, maxLength);
}

void RFX_Bool(CFieldExchange* fx, LPCTSTR name, BOOL& value)
{
    BindMember(
        fx, name, value,
        [](const void* m) { return DbValue::OfInteger(*static_cast<const BOOL*>(m) ? 1 : 0); },
        [](void* m, const DbValue& v) { *static_cast<BOOL*>(m) = v.AsInteger() != 0 ? TRUE : FALSE; });
}

void RFX_Date(CFieldExchange* fx, LPCTSTR name, CTime& value)
{
    BindMember(
        fx, name, value, [](const void* m) { return DbValue::OfInteger(static_cast<const CTime*>(m)->GetTime()); },
        [](void* m, const DbValue& v) { *static_cast<CTime*>(m) = CTime(v.AsInteger()); });
}
