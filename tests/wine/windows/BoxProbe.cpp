// Lists the message boxes on the Windows desktop of this Wine prefix, one line each:
// caption, text and the centre of the OK button in screen coordinates, tab-separated, UTF-8.
// The box's text lives in Windows, not in X, so the tests read it from inside.
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Control ids in the message box's dialog template.
constexpr int TextId = 0xFFFF;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK Collect(HWND window, LPARAM boxes) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (IsWindowVisible(window) && std::wstring(name) == L"#32770") {
        reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    }
    return TRUE;
}

} // namespace

int main() {
    std::vector<HWND> boxes;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&boxes));
    for (HWND box : boxes) {
        const HWND text = GetDlgItem(box, TextId);
        const HWND ok = GetDlgItem(box, IDOK);
        RECT okArea{};
        if (ok != nullptr) {
            GetWindowRect(ok, &okArea);
        }
        std::printf("%s\t%s\t%ld\t%ld\n", Utf8(TextOf(box)).c_str(),
                    text != nullptr ? Utf8(TextOf(text)).c_str() : "",
                    (okArea.left + okArea.right) / 2, (okArea.top + okArea.bottom) / 2);
    }
    return 0;
}
