/*
 * The track file is laid out as a PROV chunk header, the provenance record, a PSOL chunk header,
 * then the samples. Every record is the raw bytes of its struct, so the file layout is the
 * in-memory layout. Parse checks every tag, reads exactly the provenance record's sample count and
 * appends to the run, then recomputes the count and trajectory. Read and Write wrap Parse and
 * Serialize around whole-file I/O, turning I/O failures into GPS_OPEN and malformed bytes into
 * GPS_STRUCTURE.
 */
#include "gps/CGpkFile.h"

#include "gps/CGPSRun.h"
#include "gps/CParserException.h"
#include "gps/GpsByteCursor.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

namespace {

// Only the tag is set; other header fields keep their defaults.
CHUNK_HEADER ChunkHeader(const char (&tag)[4])
{
    CHUNK_HEADER header;
    std::copy(tag, tag + 4, header.tag);
    return header;
}

void RequireChunk(gps_io::ByteCursor& cursor, const char (&expected)[4])
{
    CHUNK_HEADER header; // "CKSM" stays when the read stops short
    cursor.Read(&header, sizeof(header));
    if (!GpsTagIs(header.tag, expected))
        throw CParserException(CParserException::GPS_STRUCTURE);
}

} // namespace

CGpkFile::CGpkFile(const std::string& path, CGPSRun* run)
    : m_path(path)
    , m_run(run)
{
}

std::string CGpkFile::Serialize(const CGPSRun& run)
{
    std::string bytes;
    bytes.reserve(2 * sizeof(CHUNK_HEADER) + sizeof(PROV_RECORD) + run.Samples().size() * sizeof(PSOL_SAMPLE));
    gps_io::AppendRecord(bytes, ChunkHeader(GPS_TAG_PROV));
    gps_io::AppendRecord(bytes, run.GetProvRecord());
    gps_io::AppendRecord(bytes, ChunkHeader(GPS_TAG_PSOL));
    for (const PSOL_SAMPLE& sample : run.Samples())
        gps_io::AppendRecord(bytes, sample);
    return bytes;
}

void CGpkFile::Write()
{
    // Through a temporary file and a rename: a failed write leaves any earlier track file whole.
    if (m_run == nullptr || m_path.empty() || !platform::core::WriteFileAtomically(m_path, Serialize(*m_run)))
        throw CParserException(CParserException::GPS_OPEN);
}

void CGpkFile::Parse(std::string_view bytes, CGPSRun& run)
{
    gps_io::ByteCursor cursor(bytes);
    RequireChunk(cursor, GPS_TAG_PROV);
    PROV_RECORD prov;
    // The record carries its own tag, and that tag must also be PROV.
    if (!cursor.Read(&prov, sizeof(prov)) || !GpsTagIs(prov.tag, GPS_TAG_PROV))
        throw CParserException(CParserException::GPS_STRUCTURE);
    run.SetProvRecord(prov);
    RequireChunk(cursor, GPS_TAG_PSOL);

    // The count comes from the file: reserve no more than the bytes left can hold.
    const uint32_t count = prov.sampleCount;
    // For example, a count of 4,000,000,000 with 1 MB left reserves only what 1 MB holds. The loop
    // still throws at the first short read.
    const size_t fits = std::min<size_t>(count, cursor.Remaining() / sizeof(PSOL_SAMPLE));
    run.Samples().reserve(run.Samples().size() + fits);
    run.Colours().reserve(run.Colours().size() + fits);
    // Bytes after the counted samples are never read.
    for (uint32_t i = 0; i < count; ++i) {
        PSOL_SAMPLE sample;
        if (!cursor.Read(&sample, sizeof(sample)) || !GpsTagIs(sample.tag, GPS_TAG_PSOL))
            throw CParserException(CParserException::GPS_STRUCTURE);
        run.Samples().push_back(sample);
        run.Colours().push_back(GPS_DEFAULT_COLOUR); // colours are not stored in the file
    }
    // The count becomes the whole list's size, including any samples the run held before.
    run.UpdateSampleCount();
    run.RebuildTrajectory();
}

void CGpkFile::Read()
{
    if (m_run == nullptr)
        return;
    std::string bytes;
    if (!platform::core::ReadWholeFile(m_path, bytes))
        throw CParserException(CParserException::GPS_OPEN);
    Parse(bytes, *m_run);
}
