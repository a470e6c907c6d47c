/*
 * Copies a texture into a framebuffer by drawing a single triangle with a small shader. create
 * must succeed before draw is called, and release gives back the GL objects; each of them needs
 * the context to be current.
 */
#include "bench/pass_through.h"

#include "gl/gl_api.h"

namespace benchfx {

namespace {

// vUV must match an output of the vertex stage, or the program does not link.
const char* const copySource = "#version 410 core\n"
                               "in vec2 vUV;\n"
                               "out vec4 fragColor;\n"
                               "uniform sampler2D uIn;\n"
                               "void main() { fragColor = texture(uIn, vUV); }\n";

} // namespace

bool PassThrough::create(std::string& error)
{
    if (!program.create(copySource, "bench_copy", nullptr)) {
        error = "pass-through program: " + program.log;
        return false;
    }
    GLuint name = 0;
    // A core profile needs a bound vertex array to draw, even with no attributes set up.
    glGenVertexArrays(1, &name);
    vertexArray = name;
    return true;
}

void PassThrough::draw(uint32_t framebuffer, int width, int height, uint32_t inputTexture)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    program.use();
    // Unit 0 is the one the input texture is bound to below.
    program.setInt("uIn", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, inputTexture);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void PassThrough::release()
{
    program.release();
    if (vertexArray != 0) {
        const GLuint name = vertexArray;
        glDeleteVertexArrays(1, &name);
    }
    vertexArray = 0;
}

} // namespace benchfx
