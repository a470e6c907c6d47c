#pragma once
// A small effect that the FFGL layer's tests register in place of the real
// one, so that they test the layer and not the effect's controls: one control
// of each kind, one visibility rule and a 4 x 2 thumbnail.

#include "fx/fx_plugin.h"

#include <cstdint>

namespace layertest {

/// Unique ID the test effect registers.
inline const char* const uniqueId = "LTST";
/// Name the test effect registers.
inline const char* const pluginName = "Layer Test";
/// Description and about texts it registers.
inline const char* const description = "An effect for the FFGL layer's tests.";
inline const char* const about = "Qor FX tests";

/// Extensions the file control offers.
inline const char* const playlistExtensions[] = {"txt", "csv"};

/// Host parameter indices of its controls, in declaration order.
enum Control : uint32_t {
    Speed = 0,        ///< Float 0.2 to 10, default 1.5, group "Motion"; shown only while Shape is "C"
    Shape = 1,        ///< Option "A" to "E", default "B", group "Motion"
    Enabled = 2,      ///< Bool, on, no group
    Trigger = 3,      ///< Event, group "Motion"
    Caption = 4,      ///< Text "hello", group "Words"
    TintRed = 5,      ///< colour "Tint", group "Colours"; green and blue follow
    Playlist = 8,     ///< file, extensions "txt" and "csv", group "Words"
    ControlCount = 9, ///< host parameters in all
};

/// The thumbnail's size and pixels, 0xRRGGBBAA, top row first.
constexpr uint32_t thumbnailWidth = 4;
constexpr uint32_t thumbnailHeight = 2;
extern const uint32_t thumbnailPixels[thumbnailWidth * thumbnailHeight];

/// The effect itself; its hooks draw nothing.
class LayerTestPlugin : public fx::FxPlugin {
public:
    LayerTestPlugin();

protected:
    bool onInitGL() override { return true; }
    void onDeInitGL() override {}
    void onRender(const fx::FrameInfo&) override {}
};

} // namespace layertest
