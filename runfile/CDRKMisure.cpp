/*
 * Builds one CDRKMisura per channel record at construction, in channel order and at slot 0, and
 * owns them through unique pointers. GetAt checks each index, and GetNext steps a position from 0
 * until it turns -1.
 */
#include "runfile/CDRKMisure.h"

#include "runfile/CDRK.h"

CDRKMisure::CDRKMisure(CDRK* owner) : m_owner(owner)
{
    const int count = owner->GetMeasureCount();
    m_channels.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_channels.push_back(std::make_unique<CDRKMisura>(owner, i, 0));
}

CDRKMisure::~CDRKMisure()
{
    DeleteAll();
}

void CDRKMisure::DeleteAll()
{
    m_channels.clear();
    m_channels.shrink_to_fit();
}

CDRKMisura* CDRKMisure::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        AfxThrowInvalidArgException();
    return m_channels[static_cast<size_t>(index)].get();
}

CDRKMisura* CDRKMisure::GetNext(int* position) const
{
    CDRKMisura* channel = GetAt(*position);
    ++*position;
    if (*position >= GetCount())
        *position = -1;
    return channel;
}
