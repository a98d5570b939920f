// Prints, one per line in UTF-8, the folders the shell gives this user for the desktop and
// the other personal folders that a fresh Wine prefix links to the Unix home.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

void PrintLine(const wchar_t* path) {
    int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, -1, text.data(), size, nullptr, nullptr);
    std::printf("%s\n", text.c_str());
}

}  // namespace

int main() {
    const KNOWNFOLDERID* folders[] = {&FOLDERID_Desktop, &FOLDERID_Documents, &FOLDERID_Downloads, &FOLDERID_Music,
                                      &FOLDERID_Pictures, &FOLDERID_Videos,   &FOLDERID_Templates};
    int missing = 0;
    for (const KNOWNFOLDERID* folder : folders) {
        wchar_t* path = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(*folder, KF_FLAG_DEFAULT, nullptr, &path)))
            PrintLine(path);
        else
            ++missing;
        CoTaskMemFree(path);
    }
    return missing == 0 ? 0 : 1;
}
