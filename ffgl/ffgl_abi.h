#pragma once
// The FreeFrame GL 2.x binary interface between a host and a plug-in module:
// function codes, result values and the records that cross the boundary.
// Shared by the plug-in's own layer and by our headless host.

#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#define FF_CALL __stdcall
#else
#define FF_CALL
#endif

namespace ffgl {

/// One argument or result of plugMain: a 32-bit value or a pointer.
union FFMixed {
    uint32_t UIntValue;   ///< integers, codes and float bit patterns
    void* PointerValue;   ///< records, texts and instance pointers
};
static_assert(sizeof(FFMixed) == 8, "FFMixed is 8 bytes on 64-bit targets");

using PlugMainFn = FFMixed(FF_CALL*)(uint32_t functionCode, FFMixed inputValue, void* instanceID);
using LogFn = void(FF_CALL*)(char* text);
using SetLogCallbackFn = void(FF_CALL*)(LogFn log);

constexpr uint32_t FF_SUCCESS = 0;
constexpr uint32_t FF_FAIL = 0xFFFFFFFFu;
constexpr uint32_t FF_TRUE = 1;
constexpr uint32_t FF_FALSE = 0;

/// The function codes of plugMain; their facts are in function_codes.h.
enum FunctionCode : uint32_t {
#define LETTORA_FFGL_FUNCTION(name, value, target, answer) name = value,
#include "ffgl/function_codes.inc"
#undef LETTORA_FFGL_FUNCTION
};

enum Capability : uint32_t {
    FF_CAP_SET_TIME = 5,
    FF_CAP_MINIMUM_INPUT_FRAMES = 10,
    FF_CAP_MAXIMUM_INPUT_FRAMES = 11,
    FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION = 16,
};

enum ParameterType : uint32_t {
    FF_TYPE_BOOLEAN = 0,
    FF_TYPE_EVENT = 1,
    FF_TYPE_RED = 2,
    FF_TYPE_GREEN = 3,
    FF_TYPE_BLUE = 4,
    FF_TYPE_XPOS = 5,
    FF_TYPE_YPOS = 6,
    FF_TYPE_STANDARD = 10,
    FF_TYPE_OPTION = 11,
    FF_TYPE_BUFFER = 12,
    FF_TYPE_INTEGER = 13,
    FF_TYPE_FILE = 14,
    FF_TYPE_TEXT = 100,
    FF_TYPE_HUE = 200,
    FF_TYPE_SATURATION = 201,
    FF_TYPE_BRIGHTNESS = 202,
    FF_TYPE_ALPHA = 203,
};

enum PluginType : uint32_t {
    FF_EFFECT = 0,
    FF_SOURCE = 1,
    FF_MIXER = 2,
};

/// Identity record returned by FF_GET_INFO (32 bytes).
struct PluginInfoStruct {
    uint32_t APIMajorVersion;   ///< FFGL API major version
    uint32_t APIMinorVersion;   ///< FFGL API minor version
    char PluginUniqueID[4];     ///< four characters, no terminator
    char PluginName[16];        ///< zero-padded, no terminator required
    uint32_t PluginType;        ///< effect, source or mixer
};
static_assert(sizeof(PluginInfoStruct) == 32, "PluginInfoStruct layout");

/// Extended identity record returned by FF_GET_EXTENDED_INFO (40 bytes).
struct PluginExtendedInfoStruct {
    uint32_t PluginMajorVersion;          ///< plug-in version, major
    uint32_t PluginMinorVersion;          ///< plug-in version, minor
    const char* Description;              ///< one-line description
    const char* About;                    ///< maker and copyright line
    uint32_t FreeFrameExtendedDataSize;   ///< size of the extra block, 0 when none
    void* FreeFrameExtendedDataBlock;     ///< extra block, null when none
};
static_assert(sizeof(PluginExtendedInfoStruct) == 40, "PluginExtendedInfoStruct layout");

/// Argument of FF_SET_PARAMETER (16 bytes).
struct SetParameterStruct {
    uint32_t ParameterNumber;     ///< host parameter index
    FFMixed NewParameterValue;    ///< float bits, or a text pointer for text and file types
};
static_assert(sizeof(SetParameterStruct) == 16, "SetParameterStruct layout");

/// Viewport record of FF_INSTANTIATE_GL and FF_RESIZE (16 bytes).
struct FFGLViewportStruct {
    uint32_t x;        ///< left, pixels
    uint32_t y;        ///< bottom, pixels
    uint32_t width;    ///< pixels
    uint32_t height;   ///< pixels
};
static_assert(sizeof(FFGLViewportStruct) == 16, "FFGLViewportStruct layout");

/// One input texture of a frame (20 bytes).
struct FFGLTextureStruct {
    uint32_t Width;            ///< used image width
    uint32_t Height;           ///< used image height
    uint32_t HardwareWidth;    ///< allocated texture width
    uint32_t HardwareHeight;   ///< allocated texture height
    uint32_t Handle;           ///< GL texture name
};
static_assert(sizeof(FFGLTextureStruct) == 20, "FFGLTextureStruct layout");

/// Argument of FF_PROCESS_OPENGL (24 bytes).
struct ProcessOpenGLStruct {
    uint32_t numInputTextures;              ///< entries in inputTextures
    FFGLTextureStruct** inputTextures;      ///< array of input texture pointers
    uint32_t HostFBO;                       ///< framebuffer bound by the host for our output
};
static_assert(sizeof(ProcessOpenGLStruct) == 24, "ProcessOpenGLStruct layout");

/// Argument of FF_GET_PARAMETER_ELEMENT_NAME and _VALUE.
struct GetParameterElementStruct {
    uint32_t ParameterNumber;   ///< host parameter index
    uint32_t ElementNumber;     ///< option element index
};

/// Argument of FF_SET_PARAMETER_ELEMENT_VALUE.
struct SetParameterElementValueStruct {
    uint32_t ParameterNumber;   ///< host parameter index
    uint32_t ElementNumber;     ///< option element index
    FFMixed NewParameterValue;  ///< new element value
};

/// Argument of FF_SET_BEATINFO.
struct SetBeatinfoStruct {
    float bpm;        ///< tempo, beats per minute
    float barPhase;   ///< position within the bar, 0 to 1
};

/// Argument of FF_SET_HOSTINFO.
struct SetHostinfoStruct {
    const char* name;      ///< host application name
    const char* version;   ///< host application version
};

/// Range pair filled by FF_GET_RANGE.
struct RangeStruct {
    float min;   ///< lowest value
    float max;   ///< highest value
};

/// Argument of FF_GET_RANGE.
struct GetRangeStruct {
    uint32_t parameterNumber;   ///< host parameter index
    RangeStruct range;          ///< filled by the plug-in
};

/// Argument of FF_GET_THUMBNAIL (16 bytes).
struct GetThumbnailStruct {
    uint32_t width;        ///< thumbnail width, written by the plug-in
    uint32_t height;       ///< thumbnail height, written by the plug-in
    void* rgbaPixels;      ///< null to ask the size; else width x height values 0xRRGGBBAA, top row first
};
static_assert(sizeof(GetThumbnailStruct) == 16, "GetThumbnailStruct layout");

/// Argument of FF_GET_FILE_PARAMETER_EXTENSION.
struct GetFileParameterExtensionStruct {
    uint32_t ParameterNumber;   ///< host parameter index
    uint32_t ExtensionNumber;   ///< extension index
};

/// Flags of a parameter event: what changed since the host last asked.
enum ParamEventFlag : uint64_t {
    FF_EVENT_FLAG_VISIBILITY = 0x1,     ///< shown or hidden: the host asks FF_GET_PARAMETER_VISIBILITY again
    FF_EVENT_FLAG_DISPLAY_NAME = 0x2,   ///< display name changed
    FF_EVENT_FLAG_VALUE = 0x4,          ///< value changed by the plug-in itself
    FF_EVENT_FLAG_ELEMENTS = 0x8,       ///< an option parameter's elements changed
};

/// One event handed out by FF_GET_PARAMETER_EVENTS (16 bytes).
struct ParamEvent {
    uint32_t ParameterNumber;   ///< host parameter index
    uint64_t eventFlags;        ///< ParamEventFlag bits, OR-ed over everything since the last call
};
static_assert(sizeof(ParamEvent) == 16, "ParamEvent layout");

/// Argument of FF_GET_PARAMETER_EVENTS (16 bytes).
struct GetParamEventsStruct {
    uint32_t numEvents;    ///< capacity of events (0 with null events), then the count written
    ParamEvent* events;    ///< host-owned event array; null asks only for the number pending
};
static_assert(sizeof(GetParamEventsStruct) == 16, "GetParamEventsStruct layout");

/// Argument of FF_GET_SEPARATOR_ELEMENT_INDEX.
struct GetSeparatorElementIndexStruct {
    uint32_t ParameterNumber;   ///< host parameter index
    uint32_t SeparatorIndex;    ///< separator index
};

/// Host buffer filled by FF_GET_PARAM_GROUP and FF_GET_PARAM_DISPLAY_NAME.
struct GetStringStructTarget {
    char* address;         ///< host buffer, cleared by the host
    uint32_t maxToWrite;   ///< bytes the plug-in may copy, no terminator written
};

/// Argument of FF_GET_PARAM_GROUP and FF_GET_PARAM_DISPLAY_NAME.
struct GetStringStruct {
    uint32_t parameterNumber;        ///< host parameter index
    GetStringStructTarget stringStruct;   ///< where the text goes
};

inline uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float bitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace ffgl
