#pragma once

// Every entry point the program loads when first needed instead of importing it: those a
// Windows version may lack (GetDpiForWindow), and those of DLLs only some runs need (the
// common controls, oleacc for a screen reader). Each caller copes with nullptr.
#include <windows.h>

namespace adc::toolkit::win32 {

// `name` from `library`; nullptr when either is missing.
template <class Function>
Function entryPoint(HMODULE library, const char* name) {
    return library == nullptr
               ? nullptr
               : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// `name` from the DLL `library`, loaded on the first call.
template <class Function>
Function entryPoint(const wchar_t* library, const char* name) {
    return entryPoint<Function>(LoadLibraryW(library), name);
}

}  // namespace adc::toolkit::win32
