/*
 * Defines one null pointer per listed entry point and a table pairing each name with its pointer's
 * address.
 */
#include "gl/gl_api.h"

#define LETTORA_GL_ENTRY_POINT(type, name) type name = nullptr;
#include "gl/gl_entry_points.inc"
#undef LETTORA_GL_ENTRY_POINT

namespace gl {

const GlFunctionSlot glFunctionSlots[glFunctionCount] = {
#define LETTORA_GL_ENTRY_POINT(type, name) {#name, &name},
#include "gl/gl_entry_points.inc"
#undef LETTORA_GL_ENTRY_POINT
};

} // namespace gl
