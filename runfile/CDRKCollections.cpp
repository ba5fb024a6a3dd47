// The run file's channel and segment collections: built by the full open, rebuilt after every
// change of the channel set (their objects point into the record arrays and samples), and the
// work tables freed with the model.

#include "runfile/CDRK.h"

#include "runfile/CDRKMisure.h"
#include "runfile/CDRKRuns.h"
#include "runfile/CDRKTratti.h"

void CDRK::CreateChannelCollection()
{
    m_measures.reset();
    m_measures = std::make_unique<CDRKMisure>(this);
}

void CDRK::CreateSegmentCollection()
{
    m_segments.reset();
    m_segments = std::make_unique<CDRKTratti>(this, GetFileType());
}

void CDRK::DeleteChannelAndSegmentCollections()
{
    m_measures.reset();
    m_segments.reset();
}

void CDRK::RebuildChannelObjects()
{
    // Only a full open creates the collections; while a file is read they do not exist yet.
    if (m_measures)
        CreateChannelCollection();
    if (m_segments)
        m_segments->RebuildChannels();
    if (m_runs)
        m_runs->RebuildSegmentChannels();
}

void CDRK::ShowSpeedChannel()
{
    if (DRK_MEASURE* record = GetMeasureRecord(m_header.speedChannel))
        record->shown = 1;
}
