#pragma once
// What one icon look-up asks for: the cache key, the name the shell is asked about and
// the query flags for the large, small and tile images, worked out from the kind of path
// and the member that asks. Pure text rules, no file system or shell access.
#include <windows.h>

#include <string>

// The three icon members: FileIconNumGet (icons per file type), FileIconNumGetEx (per
// file for files that exist) and FileOpenIconNumGet (the open state).
enum class IconMethod { PerType, PerFile, OpenState };

// What a path names on this machine, tested in this order.
enum class PathKind { Drive, Folder, ExistingFile, Other };

struct ShellQueryFlags {
    UINT large;
    UINT small;
    UINT tile;
};

struct IconRequest {
    std::wstring key;
    std::wstring queryName;
    ShellQueryFlags flags;
};

// The path in small letters, as the caller's variable holds it after a look-up.
std::wstring LoweredPath(const std::wstring& path);
// Empty or nothing but blanks: such a path has no icon to look up.
bool IsBlankPath(const std::wstring& path);
// The extension a file type key is made of: the text after the last "." of the path's
// last part, searched from its second-to-last character (so "name." and "name" have
// none, and a dot in a folder name never counts).
std::wstring KeyExtension(const std::wstring& path);
// Types that draw an icon of their own per file; an empty extension counts as one.
bool HasOwnIcon(const std::wstring& extension);

// loweredPath is already in small letters.
IconRequest RequestFor(IconMethod method, PathKind kind, const std::wstring& loweredPath);
