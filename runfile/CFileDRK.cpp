/*
 * Keeps a file type and one option slot per type. Setting a type clears every slot and fills only
 * that type's slot.
 */
#include "runfile/CFileDRK.h"

#include <algorithm>
#include <iterator>

CFileDRK::CFileDRK(int type, int option)
{
    SetFileType(type, option);
}

void CFileDRK::SetFileType(int type, int option)
{
    m_type = type;
    std::fill(std::begin(m_options), std::end(m_options), 0);
    // Types 0–2 take an option of 0 or 1, and type 3 always stores 0. Any other type stores no
    // option.
    switch (type) {
    case 0:
    case 1:
    case 2:
        m_options[type] = std::clamp(option, 0, 1);
        break;
    case 3:
        m_options[type] = 0;
        break;
    case 4:
        m_options[type] = std::clamp(option, 0, 3); // the vehicle type
        break;
    default:
        break;
    }
}

int CFileDRK::GetTypeOption() const
{
    return m_type >= 0 && m_type < TYPE_COUNT ? m_options[m_type] : 0;
}
