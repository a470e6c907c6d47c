# libdeflate inflates the embedded font atlases (target lettora_libdeflate).
#
# Natively it is Debian's libdeflate-dev. Its static archive is linked, so the
# module carries its decoder and needs no libdeflate at run time, like the DLL.
#
# Debian has no mingw-w64 build of libdeflate, so the Windows build compiles
# the decompressor from Debian's source package (the same release as
# libdeflate-dev), which scripts/install-deps.sh unpacks with `apt-get source`
# into LETTORA_LIBDEFLATE_SOURCE_DIR. Only decompression and the checksums are
# built; without LIBDEFLATE_DLL the header declares no exports, so the DLL
# still exports only the FFGL entry points.

if(WIN32)
  set(LETTORA_LIBDEFLATE_SOURCE_DIR /usr/local/src/libdeflate CACHE PATH
    "Debian's libdeflate source package, unpacked (scripts/install-deps.sh does it)")
  set(libdeflate_dir ${LETTORA_LIBDEFLATE_SOURCE_DIR})
  if(NOT EXISTS ${libdeflate_dir}/libdeflate.h OR NOT EXISTS ${libdeflate_dir}/lib/deflate_decompress.c)
    message(FATAL_ERROR "libdeflate's source is not in ${libdeflate_dir}: run scripts/install-deps.sh, "
      "or set LETTORA_LIBDEFLATE_SOURCE_DIR to an unpacked `apt-get source libdeflate`")
  endif()
  add_library(lettora_libdeflate STATIC
    ${libdeflate_dir}/lib/deflate_decompress.c
    ${libdeflate_dir}/lib/zlib_decompress.c
    ${libdeflate_dir}/lib/adler32.c
    ${libdeflate_dir}/lib/crc32.c
    ${libdeflate_dir}/lib/utils.c
    ${libdeflate_dir}/lib/x86/cpu_features.c
  )
  target_include_directories(lettora_libdeflate SYSTEM PUBLIC ${libdeflate_dir})
  # Built as its own release builds it; its warnings are not ours to fix.
  target_compile_options(lettora_libdeflate PRIVATE -w)
  set_target_properties(lettora_libdeflate PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
else()
  find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
  find_library(LIBDEFLATE_LIBRARY NAMES libdeflate.a deflate REQUIRED)
  add_library(lettora_libdeflate INTERFACE)
  target_include_directories(lettora_libdeflate SYSTEM INTERFACE ${LIBDEFLATE_INCLUDE_DIR})
  target_link_libraries(lettora_libdeflate INTERFACE ${LIBDEFLATE_LIBRARY})
endif()
