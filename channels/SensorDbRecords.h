#pragma once
// Rows of the sensor and unit database as the converter caches them.

#include "platform/core/Types.h"

#pragma pack(push, 1)

// FW_SENSORI: a sensor's base unit, curve kind and polynomial.
struct SENSORE_DB
{
    int32_t codiceSensore;
    uint8_t codiceUnitMisBase;
    // 1: the polynomial below; any other value: the routine of the sensor code.
    uint8_t funzioneOSpezzata;
    float coeffA4;
    float coeffA3;
    float coeffA2;
    float coeffA1;
    float coeffA0;
};
static_assert(sizeof(SENSORE_DB) == 26);

// FW_UNITAMISURA_VISUALIZ: the base unit a displayed unit belongs to.
struct UNI_VIS_DB
{
    int32_t codiceUnitaVisualizzata;
    uint8_t codeUnitaMisuraBase;
};
static_assert(sizeof(UNI_VIS_DB) == 5);

// FW_CONVERSIONI_UNITABASE: value_out = A1 x value_in + A0.
struct CONV_UNITA_BASE_DB
{
    uint8_t codeUnitaMisBaseIn;
    uint8_t codeUnitaMisBaseOut;
    float coeffA1;
    float coeffA0;
};
static_assert(sizeof(CONV_UNITA_BASE_DB) == 10);

// TAB_PUNTI_SPEZZATE: one point of a curve, x in raw counts.
struct PUNTO_SPEZZATA
{
    int32_t x;
    int32_t y;
};
static_assert(sizeof(PUNTO_SPEZZATA) == 8);

#pragma pack(pop)

// The key of a base-unit conversion in its cache.
constexpr DWORD ConversionKey(BYTE baseIn, BYTE baseOut)
{
    return (static_cast<DWORD>(baseOut) << 16) | baseIn;
}
