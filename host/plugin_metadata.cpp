/*
 * Turns FFGL type codes into the names shown to users and finds a parameter in a plug-in's table
 * by its name. Both naming functions answer an unknown code with its number instead of failing.
 * The lookup makes an exact pass before a case-insensitive one, so names that differ only in case
 * stay reachable. Nothing here keeps state between calls.
 */
#include "host/plugin_metadata.h"

#include "ffgl/ffgl_abi.h"

#include <cctype>

namespace host {

namespace {

struct TypeName {
    uint32_t type;      ///< FFGL type code
    const char* name;   ///< name shown to users
};

constexpr TypeName parameterTypeNames[] = {
    {ffgl::FF_TYPE_BOOLEAN, "boolean"},   {ffgl::FF_TYPE_EVENT, "event"},
    {ffgl::FF_TYPE_RED, "red"},           {ffgl::FF_TYPE_GREEN, "green"},
    {ffgl::FF_TYPE_BLUE, "blue"},         {ffgl::FF_TYPE_XPOS, "x position"},
    {ffgl::FF_TYPE_YPOS, "y position"},   {ffgl::FF_TYPE_STANDARD, "standard"},
    {ffgl::FF_TYPE_OPTION, "option"},     {ffgl::FF_TYPE_BUFFER, "buffer"},
    {ffgl::FF_TYPE_INTEGER, "integer"},   {ffgl::FF_TYPE_FILE, "file"},
    {ffgl::FF_TYPE_TEXT, "text"},         {ffgl::FF_TYPE_HUE, "hue"},
    {ffgl::FF_TYPE_SATURATION, "saturation"}, {ffgl::FF_TYPE_BRIGHTNESS, "brightness"},
    {ffgl::FF_TYPE_ALPHA, "alpha"},
};

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char can
        // hold for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

std::string parameterTypeName(uint32_t type)
{
    for (const TypeName& entry : parameterTypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return "type " + std::to_string(type);
}

std::string pluginTypeName(uint32_t type)
{
    switch (type) {
    case ffgl::FF_EFFECT: return "effect";
    case ffgl::FF_SOURCE: return "source";
    case ffgl::FF_MIXER: return "mixer";
    default: return "type " + std::to_string(type);
    }
}

bool isTextType(uint32_t type)
{
    return type == ffgl::FF_TYPE_TEXT || type == ffgl::FF_TYPE_FILE;
}

int findParameter(const std::vector<ParameterInfo>& parameters, const std::string& name)
{
    for (const ParameterInfo& parameter : parameters) {
        // The result is the parameter's own index field, not its position in the vector. With
        // duplicate exact names the first one wins.
        if (parameter.name == name)
            return static_cast<int>(parameter.index);
    }
    // Reached only without an exact match. With parameters "Look" and "look", asking for "LOOK"
    // matches both and gives -1, while "look" was already answered above.
    int found = -1;
    for (const ParameterInfo& parameter : parameters) {
        if (equalIgnoringCase(parameter.name, name)) {
            if (found >= 0)
                return -1;   // ambiguous without the exact case
            found = static_cast<int>(parameter.index);
        }
    }
    return found;
}

} // namespace host
