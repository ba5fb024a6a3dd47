#pragma once
// The database exception of the class library: thrown as a pointer for every error of the
// database layer (SQLite's own errors and misuse of a recordset alike), caught as CException*
// or CDBException* and freed with Delete().

#include "platform/core/Exceptions.h"

using RETCODE = int16_t;

constexpr RETCODE SQL_SUCCESS = 0;
constexpr RETCODE SQL_ERROR = -1;

// Errors the layer itself detects (no SQLite call failed).
constexpr RETCODE AFX_SQL_ERROR = 1000;
constexpr RETCODE AFX_SQL_ERROR_CONNECT_FAIL = AFX_SQL_ERROR + 1;
constexpr RETCODE AFX_SQL_ERROR_DATA_TRUNCATED = AFX_SQL_ERROR + 2;
constexpr RETCODE AFX_SQL_ERROR_ILLEGAL_MODE = AFX_SQL_ERROR + 3;
constexpr RETCODE AFX_SQL_ERROR_NO_CURRENT_RECORD = AFX_SQL_ERROR + 4;
constexpr RETCODE AFX_SQL_ERROR_NO_DATA_FOUND = AFX_SQL_ERROR + 5;
constexpr RETCODE AFX_SQL_ERROR_RECORDSET_READONLY = AFX_SQL_ERROR + 6;
constexpr RETCODE AFX_SQL_ERROR_SQL_NO_TOTAL = AFX_SQL_ERROR + 7;
constexpr RETCODE AFX_SQL_ERROR_INCORRECT_ROWS = AFX_SQL_ERROR + 8;
constexpr RETCODE AFX_SQL_ERROR_ROW_UPDATE_NOT_SUPPORTED = AFX_SQL_ERROR + 9;
constexpr RETCODE AFX_SQL_ERROR_VALUE_OUT_OF_RANGE = AFX_SQL_ERROR + 10;

class CDBException : public CException
{
    DECLARE_DYNAMIC(CDBException)
public:
    // error: the message; stateNativeOrigin: "State:<sqlstate>,Native:<code>,Origin:<source>".
    CDBException(RETCODE retCode, const char* error, const char* stateNativeOrigin);

    BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;

    RETCODE m_nRetCode;
    CString m_strError;
    CString m_strStateNativeOrigin;
};

namespace platform::db {
// Whether the error is another connection's lock that outlasted the wait for it.
bool IsBusyError(const CDBException& error);
// Throws a CDBException of the layer's own (no SQLite error behind it).
[[noreturn]] void ThrowDBError(RETCODE retCode, const char* sqlState, const char* message);
} // namespace platform::db
