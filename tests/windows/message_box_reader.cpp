// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// A Windows program of the tests, run in the wine prefix where cubeswarm
// shows a message box: finds the box (a dialog titled "cubeswarm") on the
// Windows desktop they share, writes the text the box shows on standard
// output, in UTF-8 with nothing added, and closes the box with its OK button,
// as the user would. Ends with status 0 once it has, and with status 1, saying
// why on standard error, if no such box with an OK button appears within
// SECONDS.
//
// usage: wine message_box_reader.exe SECONDS
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const wchar_t *dialogClass = L"#32770"; // the class of every dialog, message boxes too

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text of every static control in the box that shows any: a message
// box's text is one, its icon another, with none.
std::wstring staticTexts(HWND box) {
    std::wstring texts;
    for (HWND child = nullptr;
         (child = FindWindowExW(box, child, L"Static", nullptr)) != nullptr;) {
        const std::wstring text = textOf(child);
        if (!text.empty()) {
            texts += texts.empty() ? text : L"\n" + text;
        }
    }
    return texts;
}

std::string utf8(const std::wstring &text) {
    const int length = static_cast<int>(text.size());
    std::string bytes(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length,
                                                              nullptr, 0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(),
                        static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

void write(DWORD stream, const std::string &bytes) {
    DWORD written = 0;
    WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        write(STD_ERROR_HANDLE, "usage: message_box_reader SECONDS\n");
        return 2;
    }
    const auto seconds = static_cast<DWORD>(std::atoi(argv[1]));
    const DWORD start = GetTickCount();
    HWND box = nullptr;
    HWND ok = nullptr;
    while ((box = FindWindowW(dialogClass, L"cubeswarm")) == nullptr ||
           (ok = GetDlgItem(box, IDOK)) == nullptr) {
        if (GetTickCount() - start > seconds * 1000) {
            write(STD_ERROR_HANDLE, "no message box titled \"cubeswarm\" with an OK button\n");
            return 1;
        }
        Sleep(100);
    }
    write(STD_OUTPUT_HANDLE, utf8(staticTexts(box)));
    // What the OK button sends its dialog when it is clicked.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    return 0;
}
