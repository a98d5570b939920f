#pragma once
// Reads a REGEDIT4 registry text file into a plan of registry changes without touching
// the registry. A file with any fault yields no plan at all but an error that names the
// line and the fault, so that an import writes all of a file or nothing of it.
//
// Accepted: the first line "REGEDIT4"; empty lines and lines beginning with ";"; key lines
// "[root\path]" (a key line "[-root\path]" deletes the key with everything below it) and
// below them the value lines of RegistryText.h. Lines end in CR LF or LF.
#include "AppError.h"
#include "RegistryPlan.h"

#include <string_view>
#include <vector>

// What an import may change: the keys named, each with everything below it, and values
// of at most largestValueBytes bytes of data. A file that names any other key, or a larger
// value, is refused whole.
struct ImportScope {
    std::vector<RegistryKeyPath> keys;
    size_t largestValueBytes = 0;

    bool Covers(const RegistryKeyPath& key) const;
};

// A fault of a registry text file; its description reads "Line n: " + what is wrong.
class RegistryTextError : public AppError {
public:
    RegistryTextError(size_t line, const std::wstring& fault);
    size_t Line() const { return line_; }

private:
    size_t line_;
};

// The plan of a whole file given as its bytes in the ANSI code page; raises
// RegistryTextError for the first fault.
RegistryPlan ParseRegistryFile(std::string_view file, const ImportScope& scope);
