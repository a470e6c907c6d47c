/*
 * Maps pixels to clip space by way of 0..1 viewport coordinates: with a viewport 800 wide, x = 200
 * gives vScreen.x 0.25 and clip x -0.5.
 */
#include "text/text_vertex_shader.h"

namespace text {

const char textVertexShader[] =
    "#version 410 core\n"
    "layout(location = 0) in vec4 aPosUV;\n"
    "layout(location = 1) in vec4 aA;\n"
    "layout(location = 2) in vec4 aB;\n"
    "uniform vec2 uViewport;\n"
    "out vec2 vAtlas;\n"
    "out vec2 vScreen;   // 0..1 screen uv\n"
    "out vec4 vA;\n"
    "out vec4 vB;\n"
    "void main()\n"
    "{\n"
    "\tvAtlas = aPosUV.zw;\n"
    "\tvScreen = aPosUV.xy / uViewport;\n"
    "\tvA = aA;\n"
    "\tvB = aB;\n"
    "\tgl_Position = vec4(vScreen * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

} // namespace text
