#include "effect/lettora.h"

#include "effect/name_fit.h"
#include "effect/shader_sources.h"
#include "gl/gl_api.h"
#include "text/font_catalogue.h"
#include "text/text_vertex_shader.h"

#include <cmath>

namespace lettora {

Lettora::Lettora()
{
    declareControls();
}

bool Lettora::onInitGL()
{
    if (!outProgram.build(ncOutSource, "nc_out", nullptr))
        return false;
    const std::string textSource = gl::ShaderProgram::expandMsdfInclude(ncTextSource);
    if (!textProgram.build(textSource.c_str(), "nc_text", text::textVertexShader))
        return false;
    if (!glyphMesh.createGpuObjects())
        return false;
    return mixProgram.build(ncMixSource, "nc_mix", nullptr);
}

void Lettora::onDeInitGL()
{
    outProgram.release();
    textProgram.release();
    mixProgram.release();
    glyphMesh.release();
    font.releaseTexture();
    fontIndex = -1;
}

void Lettora::refreshNames()
{
    lettora::refreshNames(names, textValue(control.names), textRevision(control.names),
                          fx::switchOn(floatValue(control.uppercase)));
}

void Lettora::scheduleName(const fx::FrameInfo& frame)
{
    ScheduleInput input;
    input.nextName = consumeEvent(control.nextName);
    input.change = option(control.change);
    input.nameTime = floatValue(control.nameTime);
    input.order = option(control.order);
    input.time = frame.time;
    input.deltaTime = frame.deltaTime;
    input.beats = frame.beats;
    input.newBeat = frame.newBeat;
    input.newBar = frame.newBar;
    lettora::scheduleName(names, input);
}

void Lettora::selectFont()
{
    const int32_t selected = option(control.font);
    if (selected == fontIndex)
        return;
    font.releaseTexture();
    if (!font.load(text::fontFace(selected)))
        font.load(text::defaultFontFace());
    // A face that failed is not tried again until "Font" changes or GL restarts.
    fontIndex = selected;
}

void Lettora::onRender(const fx::FrameInfo& frame)
{
    refreshNames();
    scheduleName(frame);
    selectFont();
    // A colour control is three consecutive values starting at its red channel.
    auto colour = [this](int red) { return Rgb{floatValue(red), floatValue(red + 1), floatValue(red + 2)}; };
    const FrameLook look = selectLook(floatValue(control.look), colour(control.insideDark),
                                      colour(control.insideLight), colour(control.outsideDark),
                                      colour(control.outsideLight));
    const float flash = flashLevel(option(control.transition), names.changeCount, names.nameAge);
    drawBackground(frame, look, flash);
    drawLetters(frame, look, flash);
    if (floatValue(control.mix) < 0.999f)
        drawMix(frame);
}

void Lettora::drawBackground(const fx::FrameInfo& frame, const FrameLook& look, float flash)
{
    drawState.bindOutput(frame.outputX, frame.outputY, static_cast<int32_t>(frame.outputWidth),
                         static_cast<int32_t>(frame.outputHeight));
    outProgram.use();
    drawState.bindTexture(0, frame.inputTexture);
    outProgram.setInt("uIn", 0);
    outProgram.setVec2("uMaxUV", frame.maxU, frame.maxV);
    outProgram.setVec3("uOutA", look.darkOutside.r, look.darkOutside.g, look.darkOutside.b);
    outProgram.setVec3("uOutB", look.lightOutside.r, look.lightOutside.g, look.lightOutside.b);
    outProgram.setFloat("uCam", floatValue(control.cameraOutside));
    outProgram.setFloat("uContrast", floatValue(control.contrast));
    outProgram.setInt("uMode", static_cast<int32_t>(look.mode));
    outProgram.setFloat("uFlash", flash * 0.6f);
    drawState.drawFullScreen();
}

void Lettora::drawLetters(const fx::FrameInfo& frame, const FrameLook& look, float flash)
{
    if (font.texture == 0)
        return;
    const std::u32string& name = names.names[static_cast<size_t>(names.nameIndex)];
    const float spacing = floatValue(control.letterSpacing);
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    if (!font.measure(name, spacing, inkScratch, x0, y0, x1, y1))
        return;
    const float width = static_cast<float>(frame.outputWidth);
    const float height = static_cast<float>(frame.outputHeight);
    const NameFit fit = fitName(width, height, floatValue(control.margin), option(control.fit), x0, y0, x1, y1);
    const LetterTransition transition =
        letterTransition(option(control.transition), names.changeCount, names.nameAge);

    quads.clear();
    font.layout(name, quads, spacing, 0.0f, 0.0f, 0);
    glyphMesh.clearVertices();
    for (const text::GlyphQuad& quad : quads) {
        float left = quad.x0 * fit.sx + fit.offX;
        float right = quad.x1 * fit.sx + fit.offX;
        float bottom = quad.y0 * fit.sy + fit.offY;
        float top = quad.y1 * fit.sy + fit.offY;
        const float visible = ((left + right) * 0.5f) / width <= transition.wipe ? 1.0f : 0.0f;
        left = (left - fit.cx) * transition.zoom + fit.cx;
        right = (right - fit.cx) * transition.zoom + fit.cx;
        bottom = (bottom - fit.cy) * transition.zoom + fit.cy;
        top = (top - fit.cy) * transition.zoom + fit.cy;
        if (transition.glitch) {
            const float shift = glitchShift(names.nameAge, quad.charIndex, width);
            left += shift;
            right += shift;
        }
        const float p0[2] = {left, bottom};
        const float p1[2] = {right, bottom};
        const float p2[2] = {right, top};
        const float p3[2] = {left, top};
        const float a[2] = {static_cast<float>(quad.charIndex), 0.0f};
        const float b[4] = {visible, 0.0f, 0.0f, 0.0f};
        glyphMesh.appendQuad(p0, p1, p2, p3, quad.s0, quad.t0, quad.s1, quad.t1, a, b);
    }
    glyphMesh.upload();

    textProgram.use();
    drawState.bindTexture(0, font.texture);
    drawState.bindTexture(1, frame.inputTexture);
    textProgram.setInt("uAtlas", 0);
    textProgram.setInt("uIn", 1);
    textProgram.setVec2("uViewport", width, height);
    textProgram.setVec2("uAtlasSize", static_cast<float>(font.width), static_cast<float>(font.height));
    textProgram.setFloat("uPxRange", font.pxRange);
    textProgram.setVec2("uMaxUV", frame.maxU, frame.maxV);
    textProgram.setVec3("uInA", look.darkInside.r, look.darkInside.g, look.darkInside.b);
    textProgram.setVec3("uInB", look.lightInside.r, look.lightInside.g, look.lightInside.b);
    textProgram.setFloat("uCam", floatValue(control.cameraInside));
    textProgram.setFloat("uContrast", floatValue(control.contrast));
    textProgram.setInt("uMode", static_cast<int32_t>(look.mode));
    textProgram.setFloat("uDots", floatValue(control.ledDots));
    textProgram.setVec2("uOut", width, height);
    textProgram.setFloat("uTime", static_cast<float>(frame.time));
    textProgram.setFloat("uFlash", flash);
    textProgram.setFloat("uBandSeed", static_cast<float>(names.changeCount % 97));
    drawState.blendPremultipliedOver();
    glyphMesh.draw();
    drawState.blendOff();
}

void Lettora::drawMix(const fx::FrameInfo& frame)
{
    const float mix = floatValue(control.mix);
    glEnable(GL_BLEND);
    glBlendColor(0.0f, 0.0f, 0.0f, 1.0f - mix);
    glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA,
                        GL_ONE_MINUS_CONSTANT_ALPHA);
    mixProgram.use();
    drawState.bindTexture(0, frame.inputTexture);
    mixProgram.setInt("uIn", 0);
    mixProgram.setVec2("uMaxUV", frame.maxU, frame.maxV);
    drawState.drawFullScreen();
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace lettora
