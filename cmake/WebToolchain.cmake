# The browser build: Emscripten's own toolchain, over the libraries that
# scripts/web-libs builds from Debian's source packages into its cache (it is
# run here, so a first configure builds whatever is missing).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Asked once per CMake run: the try-compiles read this file again.
if(NOT DEFINED ENV{GLACIMO_WEB_PREFIXES})
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/web-libs --prefixes
                  OUTPUT_VARIABLE prefixes RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "scripts/web-libs could not build the browser build's libraries")
  endif()
  string(REPLACE "\n" ";" prefixes "${prefixes}")
  set(ENV{GLACIMO_WEB_PREFIXES} "${prefixes}")
endif()
set(GLACIMO_WEB_PREFIXES "$ENV{GLACIMO_WEB_PREFIXES}")

# Searched as they stand: each folder is also a root, so its paths are not moved under Emscripten's system root.
list(APPEND CMAKE_FIND_ROOT_PATH ${GLACIMO_WEB_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${GLACIMO_WEB_PREFIXES})
# pkg-config sees these libraries only, never the desktop's.
set(pkgconfig_dirs "")
foreach(prefix IN LISTS GLACIMO_WEB_PREFIXES)
  list(APPEND pkgconfig_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pkgconfig_dirs "${pkgconfig_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkgconfig_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
# Header-only libraries (RapidJSON) come with no pkg-config file: every folder's headers are system headers here.
set(header_flags "")
foreach(prefix IN LISTS GLACIMO_WEB_PREFIXES)
  string(APPEND header_flags " -isystem ${prefix}/include")
endforeach()
# Bulk memory: clearing and copying a picture's pixels are the engine's own fill and copy, not loops of wasm.
set(CMAKE_CXX_FLAGS_INIT "${header_flags} -mbulk-memory")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mbulk-memory")
