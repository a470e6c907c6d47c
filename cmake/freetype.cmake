# FreeType reads glyph outlines from font files (target lettora_freetype).
#
# Natively it is Debian's libfreetype-dev.
#
# Debian has no mingw-w64 build of FreeType, so the Windows build compiles it
# from Debian's source package (the same release as libfreetype-dev, with
# Debian's patches applied), which scripts/install-deps.sh unpacks with
# `apt-get source` into LETTORA_FREETYPE_SOURCE_DIR. FreeType's own CMake
# build makes a static library. No outside library is used: zlib is FreeType's
# bundled copy (gzip and WOFF), and bzip2, PNG bitmaps, Brotli (WOFF2) and the
# HarfBuzz hinting hook are left out; outlines need none of them, and each
# would be another library to build or a DLL to import. Without DLL_EXPORT
# FreeType's functions are not marked for export, so a DLL that links it still
# exports only what it marks itself.

if(WIN32)
  set(LETTORA_FREETYPE_SOURCE_DIR /usr/local/src/freetype CACHE PATH
    "Debian's freetype source package, unpacked (scripts/install-deps.sh does it)")
  if(NOT EXISTS ${LETTORA_FREETYPE_SOURCE_DIR}/CMakeLists.txt
     OR NOT EXISTS ${LETTORA_FREETYPE_SOURCE_DIR}/include/ft2build.h)
    message(FATAL_ERROR "FreeType's source is not in ${LETTORA_FREETYPE_SOURCE_DIR}: run scripts/install-deps.sh, "
      "or set LETTORA_FREETYPE_SOURCE_DIR to an unpacked `apt-get source freetype`")
  endif()

  # A function, so that the options below stay in its scope: FreeType's
  # folder sees them, the rest of the project does not.
  function(lettora_add_freetype)
    # FreeType declares these with option(); let plain variables set them.
    set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
    set(BUILD_SHARED_LIBS OFF)
    set(FT_DISABLE_ZLIB ON)
    set(FT_DISABLE_BZIP2 ON)
    set(FT_DISABLE_PNG ON)
    set(FT_DISABLE_HARFBUZZ ON)
    set(FT_DISABLE_BROTLI ON)
    set(SKIP_INSTALL_ALL ON)
    add_subdirectory(${LETTORA_FREETYPE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/freetype EXCLUDE_FROM_ALL)
  endfunction()
  lettora_add_freetype()
  # Built as its own release builds it; its warnings are not ours to fix.
  target_compile_options(freetype PRIVATE -w)

  add_library(lettora_freetype INTERFACE)
  target_link_libraries(lettora_freetype INTERFACE freetype)
else()
  find_package(Freetype REQUIRED)
  add_library(lettora_freetype INTERFACE)
  target_link_libraries(lettora_freetype INTERFACE Freetype::Freetype)
endif()
