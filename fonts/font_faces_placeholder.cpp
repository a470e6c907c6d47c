// Stand-in until the generated font data is committed: twelve faces with no
// atlas and no tables, so that loading any of them fails cleanly.
#include "text/font_catalogue.h"

namespace text {

const FontFace embeddedFontFaces[12] = {
    {"Anton", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"BebasNeue", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"OswaldBold", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"LeagueGothic", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"ArchivoBlack", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"BowlbyOne", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"SixCaps", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"Staatliches", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"BlackOpsOne", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"Bungee", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"RubikMonoOne", nullptr, 0, 0, 0, 10.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
    {"Monoton", nullptr, 0, 0, 0, 8.0f, nullptr, 0, nullptr, 0, 0.8f, -0.2f, 1.2f, 0.7f},
};

} // namespace text
