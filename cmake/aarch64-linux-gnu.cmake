# Cross-compiling for ARM64 Linux with Debian's aarch64 toolchain; tests run under qemu-user,
# which finds the target's loader and libraries under /usr/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The toolchain's own libraries, and Debian's arm64 packages (multiarch, as qt6-base-dev:arm64)
# in /usr/lib/aarch64-linux-gnu under /; the amd64 ones sit in other folders.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
