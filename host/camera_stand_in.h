#pragma once
// A synthetic stand-in for a live camera picture, so previews show what the
// looks and the contrast control do without a real video source.

#include "host/image.h"

namespace host {

/// A stage-like test picture: bright sky and spot lights, a dark figure and
/// floor, colour bars, a fine line chart and sensor grain; the same for the same size.
Image makeCameraStandIn(int width, int height);

} // namespace host
