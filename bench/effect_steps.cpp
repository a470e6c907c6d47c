/*
 * Runs a subclass of the effect in-process, whose frame override calls the frame's stages one by
 * one with a timer around the costly ones. An instance pairs that subclass with a framebuffer and
 * a simulated clock: it is started, draws frames and is stopped, also when starting failed. Costs
 * and counts are added to the structures the caller passes, so these must begin at zero to give
 * plain totals. Shader builds, atlas decoding and uploads are timed outside any instance, with the
 * same timer, which needs a current GL context.
 */
#include "bench/effect_steps.h"

#include "bench/process_usage.h"
#include "effect/lettora.h"
#include "effect/shader_sources.h"
#include "fonts/font_catalogue.h"
#include "gl/glsl_snippets.h"
#include "gl/shader_program.h"
#include "gl/texture.h"
#include "host/host_clock.h"
#include "host/host_gl.h"
#include "host/render_target.h"
#include "text/face_cache.h"
#include "text/glyph_cells.h"
#include "text/text_vertex_shader.h"

#include <algorithm>

namespace benchfx {

namespace {

/// Times one step, with the GL work before it finished first and its own finished after.
class StepTimer {
public:
    void start()
    {
        glFinish();
        wall = wallSeconds();
        cpu = processCpuSeconds();
    }

    // Adds to `into` instead of overwriting it, so one StepCost gathers many frames: steps of 2 ms
    // and 3 ms leave 5 ms.
    void stop(StepCost& into) const
    {
        // GL calls may return before their work is done; without this wait the rest would be
        // charged to the next step.
        glFinish();
        into.wall += wallSeconds() - wall;
        into.cpu += processCpuSeconds() - cpu;
    }

private:
    double wall = 0;
    double cpu = 0;
};

/// Pixels the letter pass shades in cut glyphs and the background pass in its rectangles.
void countPixels(const lettora::ShadingPlan& plan, const fx::FrameInfo& frame, FrameSteps& steps)
{
    for (std::size_t i = 0; i < plan.glyphs.size(); ++i)
        for (const lettora::PixelRect& rect : plan.rectsOf(i))
            steps.glyphPixels += static_cast<int64_t>(rect.width) * rect.height;
    // A whole background counts the full output, 1920 x 1080 giving 2073600 pixels, and the
    // rectangle list is not read.
    if (plan.backgroundWhole) {
        steps.backgroundPixels += static_cast<int64_t>(frame.outputWidth) * frame.outputHeight;
        return;
    }
    for (const lettora::PixelRect& rect : plan.backgroundRects)
        steps.backgroundPixels += static_cast<int64_t>(rect.width) * rect.height;
}

/// The effect with its frame taken step by step, in onRender's order.
class SteppedLettora : public lettora::Lettora {
public:
    // Not owned. SteppedInstance::frame sets it before every draw, so the target must outlive that
    // call.
    FrameSteps* steps = nullptr;   ///< where the steps are added; null draws as a host would see it

    /// The GL initialisation, timed.
    bool timedInit(const ffgl::FFGLViewportStruct& viewport, StepCost& cost)
    {
        StepTimer timer;
        timer.start();
        const bool done = InitGL(&viewport) == ffgl::FF_SUCCESS;
        // The cost is added even when InitGL fails.
        timer.stop(cost);
        return done;
    }

protected:
    void onRender(const fx::FrameInfo& frame) override
    {
        if (steps == nullptr) {
            Lettora::onRender(frame);
            return;
        }
        StepTimer timer;
        // Names are handled before the first timer starts, so their processor time lands in no
        // step; GL work they queue is finished by the timer's own start.
        refreshNames();
        scheduleName(frame);
        timer.start();
        selectFont();
        timer.stop(steps->font);
        const lettora::FrameLook look = frameLook();
        const float flash = frameFlash();
        timer.start();
        const bool letters = prepareLetters(frame, look);
        timer.stop(steps->prepare);
        // Read only after prepareLetters, which does the planning. The counting sits between two
        // timed steps and so costs neither of them anything.
        const lettora::ShadingPlan& plan = shadingPlan();
        // A whole background is one draw, three rectangles are three, and an empty list adds none.
        steps->backgroundDraws += plan.backgroundWhole ? 1 : static_cast<int64_t>(plan.backgroundRects.size());
        for (std::size_t i = 0; i < plan.glyphs.size(); ++i)
            steps->glyphDraws += plan.glyphs[i].cover == lettora::GlyphCover::Whole
                                     ? 1
                                     : static_cast<int64_t>(plan.rectsOf(i).size());
        countPixels(plan, frame, *steps);
        timer.start();
        drawBackground(frame, look, flash);
        timer.stop(steps->background);
        // Without letters this step adds nothing, yet the frame is still counted below, so a
        // per-frame average includes such frames.
        if (letters) {
            timer.start();
            drawLetters(frame, look, flash);
            timer.stop(steps->letters);
        }
        if (mixesInput()) {
            timer.start();
            drawMix(frame);
            timer.stop(steps->mix);
        }
        steps->frames += 1;
    }
};

/// An in-process instance drawing into its own framebuffer, driven like a
/// host drives the module: tempo with bar phase, time, one frame.
struct SteppedInstance {
    SteppedLettora effect;            ///< the effect
    host::RenderTarget output;        ///< its output framebuffer
    ffgl::FFGLTextureStruct input{};  ///< the input it is handed
    host::HostClock clock;            ///< 60 fps, 120 bpm
    // Gives both the time and the bar phase, so two instances that have drawn equally many frames
    // are handed the same moment.
    uint32_t frameIndex = 0;          ///< frames drawn
    bool initialised = false;         ///< InitGL succeeded

    bool start(const StepsSetup& setup, bool trimmed, StepCost* initCost, std::string& error)
    {
        if (!output.create(setup.width, setup.height, error))
            return false;
        input = ffgl::FFGLTextureStruct{static_cast<uint32_t>(setup.width), static_cast<uint32_t>(setup.height),
                                        static_cast<uint32_t>(setup.width), static_cast<uint32_t>(setup.height),
                                        setup.inputTexture};
        // Set before InitGL, because the background program built there depends on whether shading
        // is trimmed.
        effect.setTrimmedShading(trimmed);
        const ffgl::FFGLViewportStruct viewport = {0, 0, static_cast<uint32_t>(setup.width),
                                                   static_cast<uint32_t>(setup.height)};
        // Takes the cost when the caller passes null for it.
        StepCost ignored;
        initialised = effect.timedInit(viewport, initCost != nullptr ? *initCost : ignored);
        if (!initialised) {
            error = "the in-process effect failed to initialise";
            return false;
        }
        // Applied after initialisation and before any frame, so the first frame already shows
        // these values.
        for (const host::ParameterAssignment& setting : setup.settings) {
            if (setting.isText)
                effect.SetTextParameter(setting.index, setting.text.c_str());
            else
                effect.SetFloatParameter(setting.index, setting.value);
        }
        return true;
    }

    bool frame(FrameSteps* steps)
    {
        effect.steps = steps;
        // Tempo and time are handed over before the draw, as the frame is computed from them.
        effect.SetBeatInfo(clock.bpm, clock.barPhaseAt(frameIndex));
        effect.SetTime(clock.timeAt(frameIndex));
        ffgl::FFGLTextureStruct* inputs[1] = {&input};
        ffgl::ProcessOpenGLStruct frame = {1, inputs, output.framebuffer};
        glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer);
        glViewport(0, 0, output.width, output.height);
        const bool drawn = effect.ProcessOpenGL(&frame) == ffgl::FF_SUCCESS;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Advances after a failed draw too, so the clock never repeats a moment.
        frameIndex += 1;
        return drawn;
    }

    void stop()
    {
        // DeInitGL only follows a successful InitGL, and clearing the flag keeps a second call
        // from repeating it. The output is released either way.
        if (initialised)
            effect.DeInitGL();
        initialised = false;
        output.release();
    }
};

bool runFrames(SteppedInstance& instance, int frames, FrameSteps* steps, std::string& error)
{
    // Stops at the first failure; a count of zero draws nothing and succeeds.
    for (int i = 0; i < frames; ++i) {
        if (!instance.frame(steps)) {
            error = "an in-process frame failed";
            return false;
        }
    }
    return true;
}

} // namespace

bool measurePassCosts(const StepsSetup& setup, int frames, FrameSteps& trimmed, FrameSteps& whole,
                      std::string& error)
{
    SteppedInstance cut;
    SteppedInstance full;
    // The chain ends at the first failure and keeps its error. The five warm-up frames pass null
    // steps, so they reach neither total.
    bool done = cut.start(setup, true, nullptr, error) && full.start(setup, false, nullptr, error) &&
                runFrames(cut, 5, nullptr, error) && runFrames(full, 5, nullptr, error);
    constexpr int rounds = 4;
    // Division rounds down but gives at least one: 120 frames make 30 per round, 10 make 2 (8 in
    // all), and 3 make 1 (4 in all). Averages should therefore divide by FrameSteps::frames.
    const int perRound = std::max(1, frames / rounds);
    // Alternating the two spreads slow drifts in machine speed over both totals.
    for (int round = 0; round < rounds && done; ++round)
        done = runFrames(cut, perRound, &trimmed, error) && runFrames(full, perRound, &whole, error);
    // Both are stopped even if the second was never started.
    cut.stop();
    full.stop();
    return done;
}

std::vector<FaceCosts> measureFaceDecoding()
{
    std::vector<FaceCosts> faces;
    for (int index = 0; index < fonts::fontCount(); ++index) {
        const fonts::FontFace& face = fonts::fontFace(index);
        FaceCosts costs;
        costs.name = face.name;
        StepTimer timer;
        text::AtlasPixels pixels;
        timer.start();
        // A face decoded earlier in the process is not decoded again, so a true decode cost needs
        // this to run before anything else loads the faces.
        text::acquireAtlasPixels(face, pixels);
        timer.stop(costs.decode);
        timer.start();
        text::acquireGlyphCells(face);
        timer.stop(costs.cells);
        faces.push_back(costs);
    }
    return faces;
}

bool measureFirstFrame(const StepsSetup& setup, FirstFrameParts& parts, std::string& error)
{
    StepTimer timer;
    // The programs onInitGL builds, each on its own: the trimmed plan's
    // background program, or the whole-quad plan's, then the letters' and the mix's.
    const std::string textSource = gl::ShaderProgram::expandMsdfInclude(lettora::ncTextSource);
    struct Build {
        const char* name;
        const char* label;
        const char* fragment;
        const char* vertex;
        const char* geometry;
    };
    // The text entry borrows its characters from textSource, which must live until the loop ends.
    // The first two entries share a fragment source and differ in their other stages.
    const Build builds[] = {
        {"nc_out_batched", "nc_out_batched (the trimmed plan's background)", lettora::ncOutSource,
         gl::fullScreenBatchVertexShader, gl::scissorBatchGeometryShader},
        {"nc_out", "nc_out (the whole-quad plan's background)", lettora::ncOutSource, nullptr, nullptr},
        {"nc_text", "nc_text", textSource.c_str(), text::textVertexShader, nullptr},
        {"nc_mix", "nc_mix", lettora::ncMixSource, nullptr, nullptr},
    };
    for (const Build& build : builds) {
        gl::ShaderProgram program;
        StepCost cost;
        timer.start();
        const bool built = program.create(build.fragment, build.name, build.vertex, build.geometry);
        timer.stop(cost);
        // Released before the result is checked, so a failed build also gives up its GL objects.
        program.release();
        if (!built) {
            error = std::string(build.name) + " does not build: " + program.log;
            return false;
        }
        // Both lists grow together, so entry i of one belongs to entry i of the other.
        parts.programNames.push_back(build.label);
        parts.compileAndLink.push_back(cost);
    }

    // Face 0's atlas: upload, then mipmaps, as loading a face does them.
    text::AtlasPixels pixels;
    // Outside any timer, so decoding is kept out of the upload cost and out of the first frame
    // measured below.
    if (!text::acquireAtlasPixels(fonts::defaultFontFace(), pixels)) {
        error = "face 0 does not decode";
        return false;
    }
    gl::Texture atlas;
    timer.start();
    // The final false leaves mipmaps out, so that they can be timed separately.
    const bool uploaded = atlas.create(pixels.width, pixels.height, GL_RGBA8, GL_LINEAR, GL_CLAMP_TO_EDGE,
                                       pixels.rgba->data(), GL_RGBA, GL_UNSIGNED_BYTE, false);
    timer.stop(parts.upload);
    timer.start();
    glBindTexture(GL_TEXTURE_2D, atlas.id);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    timer.stop(parts.mipmaps);
    atlas.release();
    if (!uploaded) {
        error = "face 0 does not upload";
        return false;
    }

    // A new instance: its GL initialisation, its first frame and the next.
    SteppedInstance instance;
    bool done = instance.start(setup, true, &parts.initGl, error) && instance.frame(&parts.first) &&
                instance.frame(&parts.second);
    // A failed frame sets no message of its own, unlike a failed start.
    if (!done && error.empty())
        error = "an in-process frame failed";
    instance.stop();
    return done;
}

} // namespace benchfx
