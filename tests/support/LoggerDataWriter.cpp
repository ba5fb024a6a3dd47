/*
 * Builds a logger download image from a zero-filled 64 KB setup area, written at fixed offsets,
 * and a stream of 16-bit words. Words added through Word feed a running 8-bit checksum. The record
 * ends of cycles and lap information carry that checksum in their low byte and then reset it.
 * Bytes joins the setup, cut at the firmware-dependent data start, with the stream low byte first.
 */
#include "tests/support/LoggerDataWriter.h"

#include <algorithm>
#include <cstring>

namespace trov::test {

namespace {

constexpr size_t SETUP_SIZE = 0x10000;

uint8_t ByteSum(uint16_t word)
{
    // Adds the word's two bytes, wrapping at 256: 0x12F0 gives 0x12 + 0xF0 = 0x102, kept as 0x02.
    return static_cast<uint8_t>((word & 0xFF) + (word >> 8));
}

} // namespace

LoggerDataWriter::LoggerDataWriter(uint32_t modelCode, uint32_t firmware)
    : m_setup(SETUP_SIZE, 0),
      m_extended(modelCode == 37 || modelCode == 38 || modelCode == 42 || modelCode == 49 || modelCode == 50)
{
    SetSetupDword(0x8004, modelCode);
    // The firmware number is stored big-endian.
    for (int i = 0; i < 4; ++i)
        m_setup[192 + i] = static_cast<uint8_t>(firmware >> (24 - 8 * i));
    // No channel in any slot until a scan list is given.
    std::fill_n(m_setup.begin() + 200, m_extended ? 2000 : 5000, uint8_t{255});
}

void LoggerDataWriter::AddChannel(int channelNumber, uint8_t category, uint8_t samplingCode, const std::string& name,
                                  uint16_t sensorCode, uint8_t mathKind)
{
    size_t config = 0;
    if (channelNumber < 24) {
        m_setup[channelNumber] = category;
        m_setup[24 + channelNumber] = mathKind;
        m_setup[48 + channelNumber] = samplingCode;
        // Main channel c's configuration is a 60-byte block at 6144 + 60c; channel 2's starts at
        // 6264.
        config = 6144 + 60 * static_cast<size_t>(channelNumber);
    } else {
        // Extra channels are numbered from 32, so channel 32 uses k = 0: its table entries are at
        // 7696, 7760 and 7824 and its configuration is at 2208.
        const size_t k = static_cast<size_t>(channelNumber - 32);
        m_setup[7696 + k] = category;
        m_setup[7696 + 64 + k] = mathKind;
        m_setup[7696 + 128 + k] = samplingCode;
        config = 2208 + 60 * k;
    }
    // At most 19 name bytes are copied, so byte 19 of the block stays zero after the name.
    std::memcpy(&m_setup[config], name.data(), std::min<size_t>(name.size(), 19));
    std::memcpy(&m_setup[config + 20], "V", 1);
    std::memcpy(&m_setup[config + 30], &sensorCode, 2);
    const float range[2] = {0.0f, 100.0f};
    std::memcpy(&m_setup[config + 32], range, sizeof(range));
}

void LoggerDataWriter::SetScanList(const std::vector<uint8_t>& entries)
{
    std::copy(entries.begin(), entries.end(), m_setup.begin() + 200);
}

void LoggerDataWriter::SetSetupByte(size_t offset, uint8_t value)
{
    m_setup[offset] = value;
}

void LoggerDataWriter::SetSetupDword(size_t offset, uint32_t value)
{
    std::memcpy(&m_setup[offset], &value, 4);
}

void LoggerDataWriter::SetOldLapDuration(size_t lap, uint32_t durationMs)
{
    // Lap 1's duration lands at 8192, lap 2's at 8196.
    SetSetupDword(8192 + 4 * (lap - 1), durationMs);
}

void LoggerDataWriter::Word(uint16_t word)
{
    m_stream.push_back(word);
    m_checksum = static_cast<uint8_t>(m_checksum + ByteSum(word));
}

void LoggerDataWriter::Cycle(const std::vector<uint16_t>& samples, bool badChecksum)
{
    Word(0x9000);
    for (uint16_t sample : samples)
        Word(sample);
    // Pushed directly rather than through Word, so the end word is not added to the next record's
    // sum; its low byte is the sum, plus one for a bad checksum.
    m_stream.push_back(static_cast<uint16_t>(0xD000 | static_cast<uint8_t>(m_checksum + (badChecksum ? 1 : 0))));
    m_checksum = 0;
}

void LoggerDataWriter::LapEnd(uint8_t kind)
{
    Word(static_cast<uint16_t>(0x9000 | kind));
}

void LoggerDataWriter::LapInformation(uint8_t kind, uint16_t w1, uint32_t timeMs, uint16_t flags, uint8_t runId,
                                      bool badChecksum)
{
    Word(static_cast<uint16_t>(0xD200 | kind));
    Word(w1);
    Word(static_cast<uint16_t>(timeMs & 0xFFFF));
    Word(static_cast<uint16_t>(timeMs >> 16));
    Word(flags);
    m_stream.push_back(static_cast<uint16_t>(runId << 8 | static_cast<uint8_t>(m_checksum + (badChecksum ? 1 : 0))));
    m_checksum = 0;
}

void LoggerDataWriter::Tail(size_t erasedWords)
{
    m_stream.insert(m_stream.end(), erasedWords, 0xFFFF);
}

size_t LoggerDataWriter::DataStart() const
{
    const uint32_t firmware = uint32_t{m_setup[192]} << 24 | uint32_t{m_setup[193]} << 16 |
                              uint32_t{m_setup[194]} << 8 | m_setup[195];
    // Firmware below 0x10300 puts the stream at 0x6000, so Bytes keeps only the first 24 KB of
    // setup; the default 0x10400 keeps all 64 KB.
    return firmware < 0x10300 ? 0x6000 : SETUP_SIZE;
}

std::vector<uint8_t> LoggerDataWriter::Bytes() const
{
    std::vector<uint8_t> bytes(m_setup.begin(), m_setup.begin() + static_cast<std::ptrdiff_t>(DataStart()));
    for (uint16_t word : m_stream) {
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return bytes;
}

std::string LoggerDataWriter::Text() const
{
    const std::vector<uint8_t> bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace trov::test
