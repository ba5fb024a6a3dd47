#pragma once
// Builds logger download images: the 64 KB setup area (channel table, scan list, channel
// configurations, firmware and model code) and a data stream of scan cycles with their checksums,
// lap ends, lap information records and the erased-memory tail.

#include <cstdint>
#include <string>
#include <vector>

namespace trov::test {

class LoggerDataWriter
{
public:
    // modelCode 37, 38, 42, 49 or 50 selects the extended setup layout; a firmware below 0x10300
    // the old one (stream at 0x6000).
    explicit LoggerDataWriter(uint32_t modelCode = 1, uint32_t firmware = 0x10400);

    // A main channel (0..23) or, in the extended layout, an extra channel (32..95).
    void AddChannel(int channelNumber, uint8_t category, uint8_t samplingCode, const std::string& name,
                    uint16_t sensorCode = 1, uint8_t mathKind = 0);
    void SetScanList(const std::vector<uint8_t>& entries);
    void SetSetupByte(size_t offset, uint8_t value);
    void SetSetupDword(size_t offset, uint32_t value);
    // Lap durations (ms) of the old layout's table.
    void SetOldLapDuration(size_t lap, uint32_t durationMs);

    // A cycle start, the samples, and the record end with its checksum (spoilt when asked).
    void Cycle(const std::vector<uint16_t>& samples, bool badChecksum = false);
    void LapEnd(uint8_t kind);
    // A lap information record; w1 holds the lap number, or the mark index in its high four bits.
    void LapInformation(uint8_t kind, uint16_t w1, uint32_t timeMs, uint16_t flags, uint8_t runId,
                        bool badChecksum = false);
    void Word(uint16_t word);   // a raw word; counts in the checksum
    void Tail(size_t erasedWords = 256);

    std::vector<uint8_t> Bytes() const;
    std::string Text() const;   // the same bytes, for file writers

private:
    size_t DataStart() const;

    std::vector<uint8_t> m_setup;
    std::vector<uint16_t> m_stream;
    uint8_t m_checksum = 0;
    bool m_extended;
};

} // namespace trov::test
