// Entry-point loading on a real Mesa context, and the resolver's fall-back
// rules with a fake platform.
#include "gl/gl_api.h"
#include "gl/gl_loader.h"
#include "tests/support/gl_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void* slotValue(const gl::GlFunctionSlot& slot)
{
    void* value = nullptr;
    std::memcpy(&value, slot.pointer, sizeof value);
    return value;
}

std::vector<void*> tableSnapshot()
{
    std::vector<void*> values;
    for (const gl::GlFunctionSlot& slot : gl::glFunctionSlots)
        values.push_back(slotValue(slot));
    return values;
}

class GlLoader : public testgl::GlTest {};

TEST_F(GlLoader, ResolvesEveryEntryPointAndASecondLoadChangesNothing)
{
    for (const gl::GlFunctionSlot& slot : gl::glFunctionSlots)
        EXPECT_NE(slotValue(slot), nullptr) << slot.name;
    const std::vector<void*> before = tableSnapshot();
    EXPECT_EQ(gl::loadGlFunctions(), 0);
    EXPECT_EQ(tableSnapshot(), before);
}

TEST(GlFunctionTable, ListsTheSixtyNineEntryPointsOnceEachInResolveOrder)
{
    ASSERT_EQ(gl::glFunctionCount, 69);
    EXPECT_STREQ(gl::glFunctionSlots[0].name, "glActiveTexture");
    EXPECT_STREQ(gl::glFunctionSlots[14].name, "glCreateShader");
    EXPECT_STREQ(gl::glFunctionSlots[68].name, "glGetStringi");
    EXPECT_EQ(gl::glFunctionSlots[27].pointer, static_cast<void*>(&glUseProgram));
    for (int i = 0; i < gl::glFunctionCount; ++i)
        for (int j = i + 1; j < gl::glFunctionCount; ++j) {
            EXPECT_STRNE(gl::glFunctionSlots[i].name, gl::glFunctionSlots[j].name);
            EXPECT_NE(gl::glFunctionSlots[i].pointer, gl::glFunctionSlots[j].pointer) << gl::glFunctionSlots[i].name;
        }
}

// A fake platform: the context answers a fixed value, the library answers a marker.
struct FakePlatformState {
    void* contextAnswer = nullptr;
    void* libraryHandle = nullptr;
    int libraryOpens = 0;
    int symbolLookups = 0;
    std::string lastSymbol;
};
FakePlatformState fake;

void* fakeContextProcAddress(const char*)
{
    return fake.contextAnswer;
}

void* fakeOpenLibrary()
{
    ++fake.libraryOpens;
    return fake.libraryHandle;
}

void* fakeLibrarySymbol(void*, const char* name)
{
    ++fake.symbolLookups;
    fake.lastSymbol = name;
    return reinterpret_cast<void*>(uintptr_t{0x5000});
}

const gl::GlPlatform fakePlatform = {fakeContextProcAddress, fakeOpenLibrary, fakeLibrarySymbol};

struct ResolveCase {
    intptr_t contextAnswer;   // what the driver hands back for the name
    intptr_t expected;        // what the resolver must return
    int expectedOpens;        // library loads attempted
};

TEST(GlResolver, AnswersThatAreNotAddressesFallBackToTheLibrary)
{
    const ResolveCase cases[] = {
        {0x7000, 0x7000, 0},   // a real address is used as is
        {0, 0x5000, 1},
        {1, 0x5000, 1},
        {2, 0x5000, 1},
        {3, 0x5000, 1},
        {-1, 0x5000, 1},
        {4, 4, 0},             // only 0..3 and all ones are treated as "none"
    };
    for (const ResolveCase& c : cases) {
        fake = FakePlatformState();
        fake.contextAnswer = reinterpret_cast<void*>(c.contextAnswer);
        fake.libraryHandle = reinterpret_cast<void*>(uintptr_t{0x100});
        gl::GlResolver resolver(fakePlatform);
        EXPECT_EQ(reinterpret_cast<intptr_t>(resolver.resolve("glSomething")), c.expected) << c.contextAnswer;
        EXPECT_EQ(fake.libraryOpens, c.expectedOpens) << c.contextAnswer;
        if (c.expectedOpens == 1) {
            EXPECT_EQ(fake.lastSymbol, "glSomething");
        }
    }
}

TEST(GlResolver, MissingLibraryIsOpenedOnceAndYieldsNull)
{
    fake = FakePlatformState();
    gl::GlResolver resolver(fakePlatform);
    EXPECT_EQ(resolver.resolve("glFirst"), nullptr);
    EXPECT_EQ(resolver.resolve("glSecond"), nullptr);
    EXPECT_EQ(fake.libraryOpens, 1);
    EXPECT_EQ(fake.symbolLookups, 0);
}

// A context that lacks one name: wraps the system platform and hides that name
// from both the context and the library.
const char* hiddenName = nullptr;

void* contextWithoutHidden(const char* name)
{
    if (std::strcmp(name, hiddenName) == 0)
        return nullptr;
    return gl::systemGlPlatform().contextProcAddress(name);
}

void* librarySymbolWithoutHidden(void* library, const char* name)
{
    if (std::strcmp(name, hiddenName) == 0)
        return nullptr;
    return gl::systemGlPlatform().librarySymbol(library, name);
}

TEST_F(GlLoader, AContextLackingOneUnusedEntryPointFailsTheTable)
{
    const gl::GlPlatform lacking = {contextWithoutHidden, gl::systemGlPlatform().openSystemLibrary,
                                    librarySymbolWithoutHidden};
    // Entry points the module resolves but never calls: their absence still counts.
    for (const char* name : {"glGetStringi", "glBlendColor", "glFenceSync", "glTexImage3D"}) {
        hiddenName = name;
        gl::GlResolver resolver(lacking);
        EXPECT_EQ(gl::resolveGlFunctions(resolver), 1) << name;
        for (const gl::GlFunctionSlot& slot : gl::glFunctionSlots)
            EXPECT_EQ(slotValue(slot) == nullptr, std::strcmp(slot.name, name) == 0) << name << " " << slot.name;
        // Put the real table back for the tests that follow in this process.
        ASSERT_EQ(gl::resolveGlFunctions(gl::systemGlResolver()), 0);
    }
}

} // namespace
