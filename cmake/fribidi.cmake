# GNU FriBidi resolves the direction of each part of a name by Unicode's
# bidirectional algorithm, so that a name mixing right-to-left and
# left-to-right letters is laid out as its readers expect (target
# lettora_fribidi).
#
# Natively it is Debian's libfribidi-dev.
#
# Debian has no mingw-w64 build of FriBidi, so the Windows build compiles it
# from Debian's source package (the same release as libfribidi-dev), which
# scripts/install-deps.sh unpacks with `apt-get source` into
# LETTORA_FRIBIDI_SOURCE_DIR. The release ships its Unicode tables already
# generated (lib/*.tab.i), so the library is its C sources alone, with no
# meson: the two headers its own build would write are written here, the
# public fribidi-config.h from the release's template and the private
# config.h with what every C compiler this project uses has. Without
# FRIBIDI_ENTRY its functions are plain extern ones, not marked for export.

if(WIN32)
  set(LETTORA_FRIBIDI_SOURCE_DIR /usr/local/src/fribidi CACHE PATH
    "Debian's fribidi source package, unpacked (scripts/install-deps.sh does it)")
  set(fribidi_dir ${LETTORA_FRIBIDI_SOURCE_DIR})
  if(NOT EXISTS ${fribidi_dir}/lib/fribidi.h OR NOT EXISTS ${fribidi_dir}/lib/bidi-type.tab.i
     OR NOT EXISTS ${fribidi_dir}/meson.build)
    message(FATAL_ERROR "FriBidi's source is not in ${fribidi_dir}: run scripts/install-deps.sh, "
      "or set LETTORA_FRIBIDI_SOURCE_DIR to an unpacked `apt-get source fribidi`")
  endif()

  # The release's version, from the first line of its meson.build:
  # project('fribidi', 'c', version: '1.0.8', ...
  file(STRINGS ${fribidi_dir}/meson.build fribidi_project REGEX "version: '[0-9]+\\.[0-9]+\\.[0-9]+'" LIMIT_COUNT 1)
  if(NOT fribidi_project MATCHES "version: '([0-9]+)\\.([0-9]+)\\.([0-9]+)'")
    message(FATAL_ERROR "no version found in ${fribidi_dir}/meson.build")
  endif()
  set(FRIBIDI_MAJOR_VERSION ${CMAKE_MATCH_1})
  set(FRIBIDI_MINOR_VERSION ${CMAKE_MATCH_2})
  set(FRIBIDI_MICRO_VERSION ${CMAKE_MATCH_3})
  set(FRIBIDI_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
  file(STRINGS ${fribidi_dir}/meson.build fribidi_interface REGEX "^interface_version = [0-9]+" LIMIT_COUNT 1)
  string(REGEX REPLACE "^interface_version = " "" FRIBIDI_INTERFACE_VERSION "${fribidi_interface}")

  # The values meson would give the template (lib/meson.build).
  set(configure_input "fribidi-config.h, written by cmake/fribidi.cmake")
  set(PACKAGE fribidi)
  set(PACKAGE_NAME "GNU FriBidi")
  set(PACKAGE_BUGREPORT "")
  set(SIZEOF_INT 4)
  set(FRIBIDI_MSVC_BUILD_PLACEHOLDER "#undef FRIBIDI_BUILT_WITH_MSVC")
  set(fribidi_headers ${CMAKE_BINARY_DIR}/fribidi/include)
  set(fribidi_private ${CMAKE_BINARY_DIR}/fribidi/private)
  configure_file(${fribidi_dir}/lib/fribidi-config.h.in ${fribidi_headers}/fribidi-config.h @ONLY)
  # What lib/common.h asks of config.h: the C library's headers and
  # functions; no debugging output, no deprecated calls removed.
  file(WRITE ${fribidi_private}/config.h
    "/* FriBidi's private configuration, written by cmake/fribidi.cmake. */\n"
    "#define HAVE_STDLIB_H 1\n"
    "#define HAVE_STRING_H 1\n"
    "#define HAVE_MEMORY_H 1\n"
    "#define HAVE_STRINGS_H 1\n"
    "#define HAVE_MEMMOVE 1\n"
    "#define HAVE_MEMSET 1\n"
    "#define HAVE_STRDUP 1\n"
    "#define STDC_HEADERS 1\n"
    "#define HAVE_STRINGIZE 1\n")

  # Every source lib/meson.build compiles.
  set(fribidi_sources
    fribidi.c fribidi-arabic.c fribidi-bidi.c fribidi-bidi-types.c fribidi-char-sets.c
    fribidi-char-sets-cap-rtl.c fribidi-char-sets-cp1255.c fribidi-char-sets-cp1256.c
    fribidi-char-sets-iso8859-6.c fribidi-char-sets-iso8859-8.c fribidi-char-sets-utf8.c
    fribidi-deprecated.c fribidi-joining.c fribidi-joining-types.c fribidi-mirroring.c
    fribidi-brackets.c fribidi-run.c fribidi-shape.c)
  list(TRANSFORM fribidi_sources PREPEND ${fribidi_dir}/lib/)
  add_library(lettora_fribidi STATIC ${fribidi_sources})
  target_include_directories(lettora_fribidi SYSTEM PUBLIC ${fribidi_headers} ${fribidi_dir}/lib)
  target_include_directories(lettora_fribidi PRIVATE ${fribidi_private})
  target_compile_definitions(lettora_fribidi PRIVATE HAVE_CONFIG_H)
  # Built as its own release builds it; its warnings are not ours to fix.
  target_compile_options(lettora_fribidi PRIVATE -w)
  set_target_properties(lettora_fribidi PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LETTORA_FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
  add_library(lettora_fribidi INTERFACE)
  target_link_libraries(lettora_fribidi INTERFACE PkgConfig::LETTORA_FRIBIDI)
endif()
