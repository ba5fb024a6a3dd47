#pragma once
// Records of the receiver log and of the processed track file, and the small value types the
// track processing passes around. Stored records are packed and little-endian, read and written
// whole.

#include <cstdint>
#include <cstring>

// Chunk tags, in the order of the format's tag table.
inline constexpr char GPS_TAG_CKSM[4] = {'C', 'K', 'S', 'M'};
inline constexpr char GPS_TAG_HEAD[4] = {'H', 'E', 'A', 'D'};
inline constexpr char GPS_TAG_PROV[4] = {'P', 'R', 'O', 'V'};
inline constexpr char GPS_TAG_RUNS[4] = {'R', 'U', 'N', 'S'};
inline constexpr char GPS_TAG_LAPS[4] = {'L', 'A', 'P', 'S'};
inline constexpr char GPS_TAG_VLAP[4] = {'V', 'L', 'A', 'P'};
inline constexpr char GPS_TAG_NSOL[4] = {'N', 'S', 'O', 'L'};
inline constexpr char GPS_TAG_PSOL[4] = {'P', 'S', 'O', 'L'};

inline constexpr uint16_t GPS_CHUNK_VERSION = 256;
inline constexpr uint32_t GPS_DEFAULT_COLOUR = 0xFFD8D8D8u;

inline bool GpsTagIs(const char (&tag)[4], const char (&expected)[4])
{
    return std::memcmp(tag, expected, 4) == 0;
}

#pragma pack(push, 1)

// The tagged header in front of every chunk. Readers compare the tag only.
struct CHUNK_HEADER
{
    char tag[4] = {'C', 'K', 'S', 'M'};
    uint16_t version = GPS_CHUNK_VERSION;
    uint8_t zero[10] = {};
};
static_assert(sizeof(CHUNK_HEADER) == 16, "CHUNK_HEADER is 16 bytes");

// Head of one receiver segment.
struct HEAD_RECORD
{
    char tag[4] = {'H', 'E', 'A', 'D'};
    uint16_t version = GPS_CHUNK_VERSION;
    uint32_t unused1 = 0;
    uint32_t unused2 = 0;
    uint32_t recordCount = 0;  // NSOL_RECORDs of this segment
    uint16_t segmentIndex = 0; // from 0
    uint16_t lastSegment = 0;  // number of segments - 1
    uint8_t zero[10] = {};
};
static_assert(sizeof(HEAD_RECORD) == 32, "HEAD_RECORD is 32 bytes");

// One navigation solution of the receiver, stamped with the logger clock.
struct NSOL_RECORD
{
    char tag[4];
    uint32_t masterClk_ms;
    uint32_t ITOW;  // ms
    int32_t frac;   // ns
    uint16_t week;
    uint8_t GPSfix; // 2 = 2-D fix, 3 = 3-D fix
    uint8_t Flags;
    int32_t ECEF_X; // cm
    int32_t ECEF_Y;
    int32_t ECEF_Z;
    uint32_t Pacc;  // cm
    int32_t ECEFVX; // cm/s
    int32_t ECEFVY;
    int32_t ECEFVZ;
    uint32_t Sacc;  // cm/s
    uint16_t PDOP;  // 0.01
    uint8_t antenna; // AStatus high four bits, APower low four bits
    uint8_t numSV;
    uint16_t AGCCnt;
    uint16_t NoisePerMS;
    uint8_t zero[4];
};
static_assert(sizeof(NSOL_RECORD) == 64, "NSOL_RECORD is 64 bytes");

// One NSOL_RECORD converted for processing (metres, m/s). After the conversion to the local
// frame the same record holds East/North/Up in the ECEF fields.
struct NAV_SOL_SAMPLE
{
    uint32_t masterClk_ms = 0;
    uint16_t week = 0;
    uint32_t ITOW = 0;
    int32_t frac = 0;
    uint8_t GPSfix = 0;
    uint8_t Flags = 0;
    double ECEF_X = 0;
    double ECEF_Y = 0;
    double ECEF_Z = 0;
    double Pacc = 0;
    double ECEFVX = 0;
    double ECEFVY = 0;
    double ECEFVZ = 0;
    double Sacc = 0;
    double PDOP = 0;
    uint8_t numSV = 0;
    float noiseRatio = 0; // NoisePerMS / AGCCnt
};
static_assert(sizeof(NAV_SOL_SAMPLE) == 93, "NAV_SOL_SAMPLE is 93 bytes");

// Provenance of a processed track: first record of the track file and of every run.
struct PROV_RECORD
{
    char tag[4] = {'P', 'R', 'O', 'V'};
    uint16_t version = GPS_CHUNK_VERSION;
    uint32_t unused = 0;      // written as held, never read
    uint32_t sampleCount = 0; // PSOL_SAMPLEs that follow
    double refX = 0;          // reference position, ECEF metres
    double refY = 0;
    double refZ = 0;
    uint8_t zero[26] = {};
};
static_assert(sizeof(PROV_RECORD) == 64, "PROV_RECORD is 64 bytes");

// One processed sample; East/North/Up about the reference position.
struct PSOL_SAMPLE
{
    char tag[4] = {'P', 'S', 'O', 'L'};
    uint32_t masterClk_ms = 0;
    uint16_t week = 0;
    uint32_t ITOW = 0;
    uint8_t GPSfix = 0;
    uint8_t Flags = 0;
    double P_EAST = 0;
    double P_NORTH = 0;
    double P_UP = 0;
    double P_StDev = 0;
    double V_EAST = 0;
    double V_NORTH = 0;
    double V_UP = 0;
    double V_StDev = 0;
    double Vel = 0;      // m/s
    double Pendenza = 0; // slope, rad
    double Distanza = 0; // m
    uint8_t numSV = 0;
    double ACC_T = 0;    // lateral, m/s²
    double ACC_L = 0;    // longitudinal, m/s²
    double heading = 0;  // rad, 0 to pi
    double Omega = 0;    // turn rate, rad/s, clockwise positive
    float noiseRatio = 0;
    uint16_t fracLow = 0; // low 16 bits of the source sample's frac; zero so that no unset bytes reach a file
    uint8_t zero = 0;
};
static_assert(sizeof(PSOL_SAMPLE) == 144, "PSOL_SAMPLE is 144 bytes");

// Settings of the fits, handed to every track processor.
struct GPS_FIT_PARAMS
{
    uint16_t degreeEast = 2;
    uint16_t degreeNorth = 2;
    uint16_t degreeUp = 2;
    uint16_t upsampling = 1; // K: a fitted sample yields K + 1 processed samples
    uint16_t halfWindow = 2; // W
};
static_assert(sizeof(GPS_FIT_PARAMS) == 10, "GPS_FIT_PARAMS is 10 bytes");

#pragma pack(pop)

struct GPS_VECTOR3
{
    double x = 0;
    double y = 0;
    double z = 0;

    void Clear() { x = y = z = 0; }
    GPS_VECTOR3 operator-(const GPS_VECTOR3& other) const { return {x - other.x, y - other.y, z - other.z}; }
};
