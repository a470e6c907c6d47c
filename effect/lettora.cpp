#include "effect/lettora.h"

#include "effect/name_fit.h"
#include "effect/shader_sources.h"
#include "fonts/font_catalogue.h"
#include "gl/gl_api.h"
#include "gl/glsl_snippets.h"
#include "text/face_cache.h"
#include "text/text_vertex_shader.h"

#include <algorithm>
#include <cmath>

namespace lettora {

namespace {

const char* contextString(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

} // namespace

Lettora::Lettora()
{
    declareControls();
    scissorBoxes.reserve(static_cast<std::size_t>(gl::scissorBatchSize) * 4);
}

bool Lettora::onInitGL()
{
    // The renderer behind the host's context decides where the time is best
    // spent, and so which background program the instance draws with: it
    // builds only the programs its plan draws with, each a compile the host waits for.
    const RendererNames renderer{contextString(GL_RENDERER), contextString(GL_VENDOR)};
    const ShadingSetting environment = shadingSettingFromEnvironment();
    const ShadingMode chosen = chooseShadingMode(renderer, environment);
    const ShadingMode mode =
        requestedShading == ShadingSetting::Automatic ? chosen : chooseShadingMode(renderer, requestedShading);
    trimShading = mode == ShadingMode::Trimmed;
    shadingRequestPending = false;

    if (!buildBackgroundProgram(trimShading))
        return false;
    const std::string textSource = gl::ShaderProgram::expandMsdfInclude(ncTextSource);
    if (!textProgram.create(textSource.c_str(), "nc_text", text::textVertexShader))
        return false;
    if (!glyphMesh.create())
        return false;
    if (!mixProgram.create(ncMixSource, "nc_mix", nullptr))
        return false;
    // The host's log says once what was found, for an instance that starts: a
    // refused one has its own lines to say.
    reportShadingChoiceOnce(renderer, environment, chosen);
    return true;
}

bool Lettora::buildBackgroundProgram(bool trimmed)
{
    if (trimmed)
        return outBatchProgram.create(ncOutSource, "nc_out_batched", gl::fullScreenBatchVertexShader,
                                      gl::scissorBatchGeometryShader);
    return outProgram.create(ncOutSource, "nc_out", nullptr);
}

void Lettora::followShadingRequest()
{
    if (!shadingRequestPending)
        return;
    shadingRequestPending = false;
    const bool trimmed = requestedShading == ShadingSetting::Trimmed;
    if (trimmed == trimShading)
        return;
    const gl::ShaderProgram& needed = trimmed ? outBatchProgram : outProgram;
    if (needed.program != 0 || buildBackgroundProgram(trimmed))
        trimShading = trimmed;
}

void Lettora::onDeInitGL()
{
    // Mesa keeps a reference to the program that was current when the
    // geometry stage last changed: after the batched background, the next
    // program drawn with (the letters'). A deleted program it references lives
    // on, name and all, until that stage changes again. Binding the batched
    // program and then none changes it twice and drops the reference.
    if (outBatchProgram.program != 0) {
        outBatchProgram.use();
        glUseProgram(0);
    }
    outProgram.release();
    outBatchProgram.release();
    textProgram.release();
    mixProgram.release();
    glyphMesh.release();
    font.release();
    atlasMipmapped = false;
    atlasHasMipmaps = false;
    // The letters made stay with the instance: the next GL initialisation uploads them again.
    if (loaded.grown != nullptr && incoming == nullptr)
        incoming = std::move(loaded.grown);
    loaded = LoadedFace{};
}

void Lettora::refreshNames()
{
    namesSource.refresh(names, {text(control.names), textRevision(control.names)},
                        {path(control.namesFile), pathRevision(control.namesFile)}, value(control.uppercase));
}

void Lettora::scheduleName(const fx::FrameInfo& frame)
{
    ScheduleInput input;
    input.nextName = consumeEvent(control.nextName);
    input.change = value(control.change);
    input.nameTime = value(control.nameTime);
    input.order = value(control.order);
    input.time = frame.time;
    input.deltaTime = frame.deltaTime;
    input.beats = frame.beats;
    input.newBeat = frame.newBeat;
    input.newBar = frame.newBar;
    lettora::scheduleName(names, input);
}

FrameLook Lettora::frameLook() const
{
    return selectLook(value(control.look), value(control.insideDark), value(control.insideLight),
                      value(control.outsideDark), value(control.outsideLight));
}

float Lettora::frameFlash() const
{
    return flashLevel(value(control.transition), wall.changeCount(), wall.age());
}

void Lettora::onRender(const fx::FrameInfo& frame)
{
    refreshNames();
    scheduleName(frame);
    selectFont();
    showName(frame);
    const FrameLook look = frameLook();
    const float flash = frameFlash();
    const bool letters = prepareLetters(frame, look);
    drawBackground(frame, look, flash);
    if (letters)
        drawLetters(frame, look, flash);
    if (mixesInput())
        drawMix(frame);
}

void Lettora::setBackgroundUniforms(gl::ShaderProgram& program, const fx::FrameInfo& frame, const FrameLook& look,
                                    float flash)
{
    program.use();
    drawState.bindTexture(0, frame.inputTexture);
    program.setInt("uIn", 0);
    program.setVec2("uMaxUV", frame.maxU, frame.maxV);
    program.setVec3("uOutA", look.darkOutside.r, look.darkOutside.g, look.darkOutside.b);
    program.setVec3("uOutB", look.lightOutside.r, look.lightOutside.g, look.lightOutside.b);
    program.setFloat("uCam", value(control.cameraOutside));
    program.setFloat("uContrast", value(control.contrast));
    program.setInt("uMode", static_cast<int32_t>(look.mode));
    program.setFloat("uFlash", flash * 0.6f);
}

void Lettora::drawBackground(const fx::FrameInfo& frame, const FrameLook& look, float flash)
{
    drawState.bindOutput(frame.outputX, frame.outputY, static_cast<int32_t>(frame.outputWidth),
                         static_cast<int32_t>(frame.outputHeight));
    if (!trimShading) {
        setBackgroundUniforms(outProgram, frame, look, flash);
        drawState.drawFullScreen();
        return;
    }
    // The trimmed plan draws its background with the batched program alone.
    // Drawn whole, it is one batch of one uncut triangle: the geometry stage
    // hands the triangle on unchanged to viewport 0, so every pixel is what a
    // draw without that stage gives it, and the scissor test stays as the host left it.
    setBackgroundUniforms(outBatchProgram, frame, look, flash);
    const ShadingPlan& plan = planner.plan();
    if (plan.backgroundWhole) {
        outBatchProgram.setInt("uRectCount", 1);
        drawState.drawFullScreen();
        return;
    }
    // Where a glyph is drawn with alpha 1 the background would be replaced
    // anyway. Each draw call cuts the full-screen triangle by a batch of
    // rectangles at once: the host's thread pays per call, not per rectangle.
    const std::vector<PixelRect>& rects = plan.backgroundRects;
    for (std::size_t first = 0; first < rects.size(); first += gl::scissorBatchSize) {
        scissorToBatch(outBatchProgram, rects.data() + first,
                       std::min(rects.size() - first, static_cast<std::size_t>(gl::scissorBatchSize)), frame);
        drawState.drawFullScreen();
    }
    drawState.scissorOff();
}

void Lettora::scissorToBatch(gl::ShaderProgram& program, const PixelRect* rects, std::size_t count,
                             const fx::FrameInfo& frame)
{
    scissorBoxes.clear();
    for (std::size_t i = 0; i < count; ++i)
        scissorBoxes.insert(scissorBoxes.end(),
                            {frame.outputX + rects[i].x, frame.outputY + rects[i].y, rects[i].width, rects[i].height});
    drawState.scissorToEach(scissorBoxes.data(), static_cast<int32_t>(count));
    program.setInt("uRectCount", static_cast<int32_t>(count));
}

bool Lettora::prepareLetters(const fx::FrameInfo& frame, const FrameLook& look)
{
    followShadingRequest();
    placed.clear();
    if (font.texture == 0 || namesSource.awaitingFile() || !wall.shows()) {
        planner.planWhole(placed);
        return false;
    }
    NameGlyphFrame placing;
    placing.width = static_cast<float>(frame.outputWidth);
    placing.height = static_cast<float>(frame.outputHeight);
    placing.margin = value(control.margin);
    placing.fit = value(control.fit);
    placing.spacing = value(control.letterSpacing);
    placing.transition = letterTransition(value(control.transition), wall.changeCount(), wall.age());
    placing.nameAge = wall.age();
    bool shaped = false;
    const lettermaker::ShapedLayout* layout = lettermaker::shapedLayoutOf(loaded.grown.get(), wall.name(), shaped);
    const bool drawn = layout != nullptr ? buildShapedNameGlyphs(*layout, font, placing, nameScratch, placed)
                                         : buildNameGlyphs(wall.name(), font, placing, nameScratch, placed);
    if (!drawn) {
        planner.planWhole(placed);
        return false;
    }

    glyphMesh.clearVertices();
    for (const PlacedGlyph& glyph : placed) {
        const float p0[2] = {glyph.left, glyph.bottom};
        const float p1[2] = {glyph.right, glyph.bottom};
        const float p2[2] = {glyph.right, glyph.top};
        const float p3[2] = {glyph.left, glyph.top};
        const float a[2] = {static_cast<float>(glyph.charIndex), 0.0f};
        const float b[4] = {glyph.visible, 0.0f, 0.0f, 0.0f};
        glyphMesh.appendQuad(p0, p1, p2, p3, glyph.s0, glyph.t0, glyph.s1, glyph.t1, a, b);
    }
    glyphMesh.upload();

    // Cutting with scissor rectangles keeps every quad and its texture
    // coordinates as they are, so what is shaded is shaded exactly as before;
    // a host that scissors its own output keeps the whole quads.
    if (trimShading && drawState.scissorFree()) {
        const ShadingFrame shading{static_cast<int32_t>(frame.outputWidth), static_cast<int32_t>(frame.outputHeight),
                                   look.mode == LookMode::NeonOutline};
        planner.planTrimmed(placed, font, glyphCells.get(), shading);
    } else {
        planner.planWhole(placed);
    }
    return true;
}

void Lettora::setAtlasMipmapped(bool mipmapped)
{
    // Letters taken into the atlas since the levels were generated make them stale.
    if (mipmapped && !atlasHasMipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        atlasHasMipmaps = true;
    }
    if (mipmapped == atlasMipmapped)
        return;
    // Magnified everywhere, the sampler reads level 0 whatever its minifying
    // filter says; without mipmaps it need not work out a level of detail.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    atlasMipmapped = mipmapped;
}

void Lettora::drawLetters(const fx::FrameInfo& frame, const FrameLook& look, float flash)
{
    const float width = static_cast<float>(frame.outputWidth);
    const float height = static_cast<float>(frame.outputHeight);
    const ShadingPlan& plan = planner.plan();
    textProgram.use();
    drawState.bindTexture(0, font.texture);
    setAtlasMipmapped(!plan.atlasMagnified);
    drawState.bindTexture(1, frame.inputTexture);
    textProgram.setInt("uAtlas", 0);
    textProgram.setInt("uIn", 1);
    textProgram.setVec2("uViewport", width, height);
    textProgram.setVec2("uAtlasSize", static_cast<float>(font.width), static_cast<float>(font.height));
    textProgram.setFloat("uPxRange", font.pxRange);
    textProgram.setVec2("uMaxUV", frame.maxU, frame.maxV);
    textProgram.setVec3("uInA", look.darkInside.r, look.darkInside.g, look.darkInside.b);
    textProgram.setVec3("uInB", look.lightInside.r, look.lightInside.g, look.lightInside.b);
    textProgram.setFloat("uCam", value(control.cameraInside));
    textProgram.setFloat("uContrast", value(control.contrast));
    textProgram.setInt("uMode", static_cast<int32_t>(look.mode));
    textProgram.setFloat("uDots", value(control.ledDots));
    textProgram.setVec2("uOut", width, height);
    textProgram.setFloat("uTime", static_cast<float>(frame.time));
    textProgram.setFloat("uFlash", flash);
    textProgram.setFloat("uBandSeed", static_cast<float>(wall.changeCount() % 97));
    drawState.blendPremultipliedOver();
    // Glyphs drawn whole go in runs of one call; a cut glyph takes a call per
    // rectangle. Either way the glyphs keep their order, so overlaps blend as before.
    // (Batching a glyph's rectangles through a geometry stage, as the
    // background does, was tried: on llvmpipe it changes glyph edge pixels by
    // up to 38/255, since the distance field's screen range magnifies the
    // smallest difference in how the corners are carried to the rasteriser.)
    std::size_t runStart = 0;
    std::size_t runLength = 0;
    auto drawRun = [&]() {
        if (runLength == 0)
            return;
        drawState.scissorOff();
        glyphMesh.drawQuads(runStart, runLength);
        runLength = 0;
    };
    for (std::size_t i = 0; i < plan.glyphs.size(); ++i) {
        const GlyphShading& shading = plan.glyphs[i];
        if (shading.cover == GlyphCover::Whole) {
            if (runLength == 0)
                runStart = i;
            runLength += 1;
            continue;
        }
        drawRun();
        if (shading.cover == GlyphCover::Skip)
            continue;
        for (const PixelRect& rect : plan.rectsOf(i)) {
            drawState.scissorTo(frame.outputX + rect.x, frame.outputY + rect.y, rect.width, rect.height);
            glyphMesh.drawQuads(i, 1);
        }
    }
    drawRun();
    drawState.scissorOff();
    drawState.blendOff();
}

void Lettora::drawMix(const fx::FrameInfo& frame)
{
    // The untouched input, weighted by 1 - Mix, over the effect's picture weighted by Mix.
    drawState.blendConstantAlpha(1.0f - value(control.mix));
    mixProgram.use();
    drawState.bindTexture(0, frame.inputTexture);
    mixProgram.setInt("uIn", 0);
    mixProgram.setVec2("uMaxUV", frame.maxU, frame.maxV);
    drawState.drawFullScreen();
    drawState.blendOff();
}

} // namespace lettora
