# The Windows program as it ships, built by win32/shipped.cmake with this file, MinSizeRel and
# no tests: mingw-w64's win32 thread model, whose libstdc++ needs no winpthread, and lld,
# which unlike GNU ld drops unreferenced functions together with their unwind entries.
# GoogleTest needs the posix model's std::mutex, so the tests build with mingw-w64-x86_64.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
# Debian's mingw-w64 GCC is configured with GNU ld's full path and so ignores -fuse-ld=lld;
# the specs file names lld as the linker the driver runs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-specs=${CMAKE_CURRENT_LIST_DIR}/lld.specs")
