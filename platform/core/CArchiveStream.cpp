#include "platform/core/CArchiveStream.h"

HRESULT CArchiveStream::Read(void* buffer, ULONG size, ULONG* read)
{
    if (read)
        *read = 0;
    if (!m_pArchive || !m_pArchive->IsLoading())
        return E_FAIL;
    try {
        ULONG got = m_pArchive->Read(buffer, size);
        if (read)
            *read = got;
        return got == size ? S_OK : S_FALSE;
    } catch (CException* e) {
        // A failing file must not leave the stream: the reader sees a read fault instead.
        e->Delete();
        return STG_E_READFAULT;
    }
}
