#pragma once
// What each catalogue face is expected to carry, in catalogue order.

#include <cstdint>
#include <vector>

namespace fonttest {

struct FaceExpectation {
    const char* name;                  ///< FontFace name
    const char* displayName;           ///< label of the "Font" option
    float distanceRange;               ///< atlas pixels
    float emSize;                      ///< atlas pixels per em
    std::vector<uint32_t> extras;      ///< code points beyond the common set
    int32_t kerningCount;              ///< expected pairs, or -1 where the shipped font differs from the catalogue's
};

inline const std::vector<uint32_t> arrows = {0x2190, 0x2191, 0x2192, 0x2193};

inline const FaceExpectation faceExpectations[12] = {
    {"Anton", "Anton", 10, 64, {0x2190, 0x2191, 0x2192, 0x2193, 0x25A0, 0x25A1, 0x25B2, 0x25BC, 0x25C6, 0x25C7}, 428},
    {"BebasNeue", "Bebas Neue", 10, 64, {0x25CB}, 17603},
    {"OswaldBold", "Oswald Bold", 10, 64, {}, -1},
    {"LeagueGothic", "League Gothic", 10, 64, {}, 155},
    {"ArchivoBlack", "Archivo Black", 10, 64, arrows, 3038},
    {"BowlbyOne", "Bowlby One", 10, 64, {}, -1},
    {"SixCaps", "Six Caps", 10, 72, {}, 46},
    {"Staatliches", "Staatliches", 10, 64, {}, -1},
    {"BlackOpsOne", "Black Ops One", 10, 64, {}, -1},
    {"Bungee", "Bungee", 10, 64, {0x2190, 0x2191, 0x2192, 0x2193, 0x25A0, 0x25B2, 0x25BC, 0x25C6}, 6017},
    {"RubikMonoOne", "Rubik Mono", 10, 64, {}, 0},
    {"Monoton", "Monoton Neon", 8, 64, {}, 2108},
};

/// The 283 code points every face carries.
inline std::vector<uint32_t> commonCodePoints()
{
    std::vector<uint32_t> cps;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (uint32_t c : {0xA1, 0xA3, 0xA5, 0xA7, 0xA9, 0xAB, 0xAE, 0xB0, 0xB6, 0xB7, 0xBB}) cps.push_back(c);
    for (uint32_t c = 0xBF; c <= 0xFF; ++c) cps.push_back(c);
    for (uint32_t c : {0x102, 0x103, 0x110, 0x111, 0x128, 0x129, 0x168, 0x169, 0x1A0, 0x1A1, 0x1AF, 0x1B0})
        cps.push_back(c);
    for (uint32_t c = 0x1EA0; c <= 0x1EF9; ++c) cps.push_back(c);
    for (uint32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122})
        cps.push_back(c);
    return cps;
}

} // namespace fonttest
