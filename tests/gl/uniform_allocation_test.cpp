// Setting a uniform whose location is cached must not allocate: the effect
// sets dozens per frame. Counts every operator new in this test binary.
#include "gl/shader_program.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
long allocations = 0;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

class UniformAllocationTest : public testgl::GlTest {};

TEST_F(UniformAllocationTest, CachedSettersDoNotAllocate)
{
    // Longer than any small-string buffer, so a key built per call would allocate.
    const char* const fragment =
        "#version 410 core\n"
        "uniform float uAVeryLongUniformNameForTheCache;\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = vec4(uAVeryLongUniformNameForTheCache); }\n";
    gl::ShaderProgram program;
    ASSERT_TRUE(program.create(fragment, "nc_long", nullptr)) << program.log;
    program.use();
    program.setFloat("uAVeryLongUniformNameForTheCache", 0.5f);
    program.setFloat("uAnotherAbsentUniformWithALongName", 0.5f);

    const long before = allocations;
    for (int frame = 0; frame < 10; ++frame) {
        program.setFloat("uAVeryLongUniformNameForTheCache", 0.25f);
        program.setFloat("uAnotherAbsentUniformWithALongName", 0.25f);
    }
    EXPECT_EQ(allocations, before);
    program.release();
}

} // namespace
