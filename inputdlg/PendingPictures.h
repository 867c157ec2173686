#pragma once
// The element pictures of the picture library, as the data-input dialogs look them up: a pixel
// record (a bitmap header and its bytes) by element code, flag and variants. Until the library
// answers, every lookup gives the empty record and the picture buttons show their captions.
#include "platform/base/Object.h"

#include <cstdint>
#include <vector>

class CBmpPixs : public CObject {
public:
    // The bitmap header.
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 0;
    uint16_t bmBitsPixel = 0;
    // The pixel bytes.
    int32_t m_count = 0;
    std::vector<uint8_t> m_bytes;
};

CBmpPixs* getBMPPixs(int code, int flag, int type);
CBmpPixs* getBMPPixs(int code, int flag, int type, int variant);
CBmpPixs* getBMPPixs(int code, int flag, int type, int variant, int multiplier);
