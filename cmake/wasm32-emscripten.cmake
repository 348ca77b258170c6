# The web build with Debian's Emscripten. Programs run under node 20, which refuses the flag of
# Emscripten's own default emulator (--experimental-wasm-threads) and, without
# --no-experimental-fetch, fails to load a program's separate .wasm file.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
