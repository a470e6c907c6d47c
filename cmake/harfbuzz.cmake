# HarfBuzz reads the OpenType layout tables of font files, for the pair
# kerning of the GPOS table (target lettora_harfbuzz).
#
# Natively it is Debian's libharfbuzz-dev.
#
# Debian has no mingw-w64 build of HarfBuzz, so the Windows build compiles it
# from Debian's source package (the same release as libharfbuzz-dev), which
# scripts/install-deps.sh unpacks with `apt-get source` into
# LETTORA_HARFBUZZ_SOURCE_DIR. HarfBuzz ships src/harfbuzz.cc, which includes
# every source file: one translation unit, with no meson and no generated
# config.h. Without config.h no optional backend is built (FreeType, GLib,
# ICU, Uniscribe, DirectWrite, GDI): a face is made from the font file's bytes
# (hb_blob_create, hb_face_create), which needs none of them. Exceptions and
# RTTI are off as in HarfBuzz's own builds; without HB_DLL_EXPORT its
# functions are not marked for export.

if(WIN32)
  set(LETTORA_HARFBUZZ_SOURCE_DIR /usr/local/src/harfbuzz CACHE PATH
    "Debian's harfbuzz source package, unpacked (scripts/install-deps.sh does it)")
  set(harfbuzz_dir ${LETTORA_HARFBUZZ_SOURCE_DIR})
  if(NOT EXISTS ${harfbuzz_dir}/src/harfbuzz.cc OR NOT EXISTS ${harfbuzz_dir}/src/hb.h)
    message(FATAL_ERROR "HarfBuzz's source is not in ${harfbuzz_dir}: run scripts/install-deps.sh, "
      "or set LETTORA_HARFBUZZ_SOURCE_DIR to an unpacked `apt-get source harfbuzz`")
  endif()
  add_library(lettora_harfbuzz STATIC ${harfbuzz_dir}/src/harfbuzz.cc)
  target_include_directories(lettora_harfbuzz SYSTEM PUBLIC ${harfbuzz_dir}/src)
  # Built as its own release builds it; its warnings are not ours to fix.
  target_compile_options(lettora_harfbuzz PRIVATE -w -fno-exceptions -fno-rtti)
  set_target_properties(lettora_harfbuzz PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS OFF)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LETTORA_HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
  add_library(lettora_harfbuzz INTERFACE)
  target_link_libraries(lettora_harfbuzz INTERFACE PkgConfig::LETTORA_HARFBUZZ)
endif()
