#pragma once
// The name effect: one name at a time in giant letters filling the frame,
// with the live input showing through them.

#include "effect/glyph_placement.h"
#include "effect/name_glyphs.h"
#include "effect/look_table.h"
#include "effect/name_scheduler.h"
#include "effect/font_source.h"
#include "effect/letter_source.h"
#include "effect/wall_name.h"
#include "effect/names_source.h"
#include "effect/shading_choice.h"
#include "effect/shading_plan.h"
#include "effect/transitions.h"
#include "fx/fx_plugin.h"
#include "gl/shader_program.h"
#include "text/font_atlas.h"
#include "text/glyph_cells.h"
#include "text/glyph_quad.h"
#include "text/glyph_mesh.h"

#include <memory>
#include <vector>

namespace lettora {

/// The effect's controls, kept from their declarations; reading one gives its typed value.
struct Controls {
    fx::TextControl names;                          ///< "Names"
    fx::OptionControl<ChangeMode> change;           ///< "Change"
    fx::FloatControl nameTime;                      ///< "Name Time", seconds
    fx::EventControl nextName;                      ///< "Next Name"
    fx::OptionControl<NameOrder> order;             ///< "Order"
    fx::SwitchControl uppercase;                    ///< "Uppercase"
    fx::OptionControl<TransitionKind> transition;   ///< "Transition"
    fx::OptionControl<int32_t> look;                ///< "Look": a row of lookTable
    fx::OptionControl<int32_t> font;                ///< "Font": an entry of the font catalogue
    fx::OptionControl<FitMode> fit;                 ///< "Fit"
    fx::FloatControl margin;                        ///< "Margin"
    fx::FloatControl letterSpacing;                 ///< "Letter Spacing"
    fx::FloatControl cameraInside;                  ///< "Camera Inside"
    fx::FloatControl cameraOutside;                 ///< "Camera Outside"
    fx::FloatControl contrast;                      ///< "Contrast"
    fx::FloatControl ledDots;                       ///< "LED Dots"
    fx::ColorControl insideDark;                    ///< "Inside Dark"
    fx::ColorControl insideLight;                   ///< "Inside Light"
    fx::ColorControl outsideDark;                   ///< "Outside Dark"
    fx::ColorControl outsideLight;                  ///< "Outside Light"
    fx::FloatControl mix;                           ///< "Mix"
    fx::FileControl namesFile;                      ///< "Names File": replaces the text's names once read
    fx::FileControl fontFile;                       ///< "Font File": replaces "Font" once its face is made
};

/// What the atlas an instance has loaded was made from.
struct LoadedFace {
    lettermaker::FaceChoice choice;                 ///< the face chosen ("Font" entry or "Font File"), none before the first
    const fonts::FontFace* base = nullptr;          ///< the face record whose atlas it holds (the default face's when the chosen one failed)
    std::shared_ptr<const lettermaker::GrownFace> grown;   ///< the letters made for it that it holds too, or null
};

/// The name effect.
class Lettora : public fx::FxPlugin {
public:
    Lettora();
    ~Lettora() override = default;

    /// The controls with their host indices.
    const Controls& controls() const { return control; }
    /// The name list and scheduler state.
    const NameSchedule& schedule() const { return names; }
    /// Whether the names come from "Names File" now.
    bool namesFromFile() const { return namesSource.fromFile(); }
    /// The "Font" option index whose face is loaded; -1 when none is (none at all, or the face of "Font File").
    int32_t loadedFontIndex() const { return loaded.choice.builtIn; }
    /// The face made from "Font File" that the letters show, or null.
    const fontfile::FileFace* shownFileFace() const { return fontSource.shown(); }
    /// The face made from "Font File" whose atlas is loaded, or null.
    const fontfile::FileFace* loadedFileFace() const { return loaded.choice.file.get(); }
    /// The letters made beyond the loaded face's atlas that the atlas holds, or null.
    const lettermaker::GrownFace* loadedGrownFace() const { return loaded.grown.get(); }
    /// The name on the wall.
    const WallName& wallName() const { return wall; }
    /// The loaded font.
    const text::FontAtlas& loadedFont() const { return font; }
    /// The background pass's program of the whole-quad plan, "nc_out"; built only when that plan draws.
    const gl::ShaderProgram& backgroundProgram() const { return outProgram; }
    /// The background pass of the trimmed plan, a batch of scissor rectangles per draw call
    /// ("nc_out_batched"); built only when that plan draws.
    const gl::ShaderProgram& batchedBackgroundProgram() const { return outBatchProgram; }
    /// The letter pass's program, "nc_text".
    const gl::ShaderProgram& letterProgram() const { return textProgram; }
    /// The mix pass's program, "nc_mix".
    const gl::ShaderProgram& mixingProgram() const { return mixProgram; }
    /// The plan the passes drew the last frame with.
    const ShadingPlan& shadingPlan() const { return planner.plan(); }

    /// Makes the passes shade only where the letters can change a pixel, or
    /// every glyph quad whole and the background everywhere, whatever the
    /// renderer and FXQOR_SHADING_PLAN say; takes effect at the next frame (which
    /// builds the plan's background program if this GL initialisation has not)
    /// and holds for every later GL initialisation. The pictures are the same;
    /// tests compare the two.
    void setTrimmedShading(bool trimmed)
    {
        requestedShading = trimmed ? ShadingSetting::Trimmed : ShadingSetting::Whole;
        shadingRequestPending = true;
    }
    /// Whether this instance's passes shade trimmed (decided at GL initialisation; a plan forced
    /// after it counts from the next frame).
    bool trimsShading() const { return trimShading; }

protected:
    bool onInitGL() override;
    void onDeInitGL() override;
    void onRender(const fx::FrameInfo& frame) override;

    // The steps of a frame in the order onRender takes them; a benchmark times them one by one.

    /// Takes the names from "Names File" once it has been read, else re-parses "Names"
    /// when its text or "Uppercase" changed.
    void refreshNames();
    /// Lets the scheduler decide whether the shown name advances this frame.
    void scheduleName(const fx::FrameInfo& frame);
    /// Shows the face of "Font File" once it has been made, else loads the face of "Font"
    /// when it changed, falling back to the default face; asks for the letters the names
    /// need beyond the face's atlas and takes those made. A new face waits while the name
    /// on the wall needs letters of it still being made.
    void selectFont();
    /// Puts the schedule's name on the wall once its letters are ready.
    void showName(const fx::FrameInfo& frame);
    /// The colours and shading mode of this frame's look.
    FrameLook frameLook() const;
    /// How far this frame's transition whitens the letters.
    float frameFlash() const;
    /// Lays out, fits and places the shown name, uploads its glyph quads and
    /// plans both passes (in the plan setTrimmedShading asked for, once its
    /// background program is built); false when there are no letters to draw
    /// (no face, or no name while a names file is awaited).
    bool prepareLetters(const fx::FrameInfo& frame, const FrameLook& look);
    /// Pass 1: the background.
    void drawBackground(const fx::FrameInfo& frame, const FrameLook& look, float flash);
    /// Pass 2: the letters planned by prepareLetters.
    void drawLetters(const fx::FrameInfo& frame, const FrameLook& look, float flash);
    /// Whether pass 3 blends the untouched input back in.
    bool mixesInput() const { return value(control.mix) < 0.999f; }
    /// Pass 3: the mix with the untouched input.
    void drawMix(const fx::FrameInfo& frame);

private:
    void declareControls();
    /// Builds the background program the plan draws with: "nc_out_batched" for the
    /// trimmed plan, "nc_out" for whole quads; false (logged) when it does not build.
    bool buildBackgroundProgram(bool trimmed);
    /// Takes up a plan setTrimmedShading asked for since GL initialisation, once its
    /// background program is built; keeps the plan drawn with when it does not build.
    void followShadingRequest();
    /// The face the letters are to show now: the file's when one is made, else "Font"'s.
    lettermaker::FaceChoice wantedFace();
    /// Whether the name on the wall can be drawn in `wanted`, with the letters made for it so far.
    bool wallReadyIn(const lettermaker::FaceChoice& wanted) const;
    /// Loads the atlas of `choice`, with the letters made for it if any; a font file's face
    /// that fails to upload leaves the wall to "Font", a built-in face to the default one.
    void loadFace(const lettermaker::FaceChoice& choice);
    /// Uploads a face made from a font file, with `grown` if not null; false (logged) when it fails.
    bool loadFileFace(const fontfile::FileFace& face, const lettermaker::GrownFace* grown);
    /// Takes letters made for the loaded face into its atlas.
    void takeGrownFace(std::shared_ptr<const lettermaker::GrownFace> grown);
    /// The letters made for `choice` that the instance holds (loaded or waiting), or null.
    const lettermaker::GrownFace* grownFor(const lettermaker::FaceChoice& choice) const;
    /// The background's uniforms of this frame, on `program` (current).
    void setBackgroundUniforms(gl::ShaderProgram& program, const fx::FrameInfo& frame, const FrameLook& look,
                               float flash);
    /// Cuts the next draw by rects[0, count) (at most scissorBatchSize) in the program's viewports.
    void scissorToBatch(gl::ShaderProgram& program, const PixelRect* rects, std::size_t count,
                        const fx::FrameInfo& frame);
    /// Lets the atlas sampler read mipmaps (generating them on first need) or,
    /// when every glyph is magnified, level 0 alone. The atlas is bound on the active unit.
    void setAtlasMipmapped(bool mipmapped);

    Controls control;                        ///< the declared controls
    NameSchedule names;                      ///< name list and scheduler state
    NamesSource namesSource;                 ///< where the names come from: the text or the file
    gl::ShaderProgram outProgram;            ///< "nc_out", background pass of the whole-quad plan
    gl::ShaderProgram outBatchProgram;       ///< "nc_out_batched", background pass of the trimmed plan
    gl::ShaderProgram textProgram;           ///< "nc_text", letter pass
    gl::ShaderProgram mixProgram;            ///< "nc_mix", mix pass
    text::GlyphMesh glyphMesh;               ///< glyph quads of the current frame
    text::FontAtlas font;                    ///< the selected face, loaded
    LoadedFace loaded;                       ///< what the atlas in font holds
    FontSource fontSource;                   ///< where the face comes from: "Font" or the file
    LetterSource letterSource;               ///< letters the names need beyond the face's atlas
    std::shared_ptr<const lettermaker::GrownFace> incoming;   ///< letters made for a face not loaded yet
    bool grownUploadFailed = false;          ///< the loaded face's made letters could not be uploaded
    WallName wall;                           ///< the name on the wall
    NameGlyphScratch nameScratch;            ///< layout lists of the shown name, reused every frame
    std::vector<PlacedGlyph> placed;         ///< the glyph quads in output pixels, reused every frame
    std::shared_ptr<text::GlyphCells> glyphCells;        ///< cell bounds of the loaded face, null when unknown
    ShadingPlanner planner;                  ///< plans what the passes shade, once a frame
    bool atlasMipmapped = false;             ///< the atlas sampler's minifying filter reads mipmaps
    bool atlasHasMipmaps = false;            ///< the atlas texture's mipmap levels have been generated
    bool trimShading = true;                 ///< shade only where the letters can change a pixel
    ShadingSetting requestedShading = ShadingSetting::Automatic;   ///< a plan forced by setTrimmedShading
    bool shadingRequestPending = false;      ///< setTrimmedShading was called since the last GL initialisation
    std::vector<int32_t> scissorBoxes;       ///< one batch of background rectangles in window pixels, reused
};

} // namespace lettora
