#include "platform/db/CDBException.h"

IMPLEMENT_DYNAMIC(CDBException, CException)

CDBException::CDBException(RETCODE retCode, const char* error, const char* stateNativeOrigin) :
    m_nRetCode(retCode), m_strError(error), m_strStateNativeOrigin(stateNativeOrigin)
{
}

BOOL CDBException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    platform::core::CopyMessage(m_strError, error, maxError);
    return TRUE;
}

namespace platform::db {

void ThrowDBError(RETCODE retCode, const char* sqlState, const char* message)
{
    CString origin;
    origin.Format("State:%s,Native:%d,Origin:[Trov][Database]\n", sqlState, static_cast<int>(retCode));
    throw new CDBException(retCode, CString(message) + "\n", origin);
}

bool IsBusyError(const CDBException& error)
{
    // The SQL state of a lock wait that timed out, as the layer reports SQLite's busy and locked.
    return error.m_strStateNativeOrigin.Find("State:HYT00") >= 0;
}

} // namespace platform::db
