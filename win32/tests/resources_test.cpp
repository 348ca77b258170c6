// What the Windows program carries besides its code: the version and the manifest, read back
// through Windows from the program's own resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/backend_win32.h"

namespace {

std::wstring ownPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

std::wstring versionString(const std::vector<char>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(Resources, TheVersionNamesTheProgram) {
    const std::wstring path = ownPath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    EXPECT_EQ(versionString(info, L"FileDescription"), L"Калькулятор АЦП");
    EXPECT_EQ(versionString(info, L"ProductName"), L"Калькулятор АЦП");
    EXPECT_EQ(versionString(info, L"OriginalFilename"), L"adc_calculator.exe");
    EXPECT_EQ(versionString(info, L"FileVersion"), L"" ADC_PROJECT_VERSION);
    EXPECT_EQ(versionString(info, L"CompanyName"), L"The ADC Calculator developers");
    EXPECT_EQ(versionString(info, L"LegalCopyright"),
              L"Copyright (c) 2026 The ADC Calculator developers");
}

TEST(Resources, TheManifestRunsAsInvokerOnWindows7To11) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    const std::string manifest(bytes, SizeofResource(nullptr, found));
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    EXPECT_NE(manifest.find("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), std::string::npos);
}

// The system read the manifest's awareness: this process scales for each monitor itself.
// Per monitor v2 and v1 both answer so (Wine 8 keeps v2 as v1); Windows 7 reads true/pm,
// which this test cannot reach.
TEST(Resources, TheManifestMakesTheProcessAwareOfEachMonitorsResolution) {
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
