#pragma once
// Registry: the one way the program touches the registry. Settings are text values read
// with a default (ValueRead) and written (ValueWrite); keys are tested, created and their
// values deleted. Whole key trees go to and come from REGEDIT4 text files (ExportToReg,
// ImportFromReg), and the program can register a file type for itself
// (EXEAssociationCreate).
//
// Raised errors are AppError values carrying the Win32 code, the source
// ProgramName() + ".Reg_cls" (or + ".cRegistry" for key creation) and the system's text
// for the code.
#include "RegistryTextParser.h"
#include "RegistryValue.h"

#include <windows.h>
#include <functional>
#include <string>

// What became of an export, an import or a file association: success, or the error
// number and a text that says what went wrong (for a file fault, in which line).
struct RegistryResult {
    bool succeeded = true;
    long error = 0;
    std::wstring failure;

    explicit operator bool() const { return succeeded; }
};

// Told the full path of every key an export is about to write.
using ExportProgress = std::function<void(const std::wstring& keyPath)>;

class Registry {
public:
    // 0 when the key can be opened, else the Win32 error (ERROR_FILE_NOT_FOUND when missing).
    LONG KeyExists(HKEY root, const std::wstring& keyName) const;
    // Creates the key and every missing parent; 0, or raises.
    LONG KeyCreate(HKEY root, const std::wstring& keyName) const;
    // Deletes a value; a missing value or key is no error. 0, or raises.
    LONG ValueDelete(HKEY root, const std::wstring& keyName, const std::wstring& valueName) const;

    // The value as text: REG_SZ and REG_MULTI_SZ as stored, REG_EXPAND_SZ expanded, DWORDs
    // as decimal text; the stored type decides, whatever valueType the caller expects.
    // defaultText when the value is missing or binary; a read under a missing key creates
    // the key and yields defaultText. Other failures raise.
    std::wstring ValueRead(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                           const std::wstring& defaultText, DWORD valueType) const;
    // Writes the value as valueType says (REG_SZ and REG_EXPAND_SZ as text, stored as
    // REG_EXPAND_SZ when it holds an environment reference; REG_BINARY; REG_DWORD), creating
    // the key. Never raises: 0 on success, else the error number.
    long ValueWrite(HKEY root, const std::wstring& keyName, const std::wstring& valueName,
                    const RegistryValue& value, DWORD valueType) const;

    // Writes the key keyPath ("HKEY_CURRENT_USER\..." or "HKCU\...") and, with
    // includeSubkeys, every key below it, depth first, into a new REGEDIT4 file: text in
    // the system's ANSI code page. Every value type is written, each so that an import
    // gives back exactly its type and data; text that does not fit the code page goes in
    // as its UTF-16 bytes. The whole text is made before the file is created, so an export
    // fails without creating a file, and without touching one that exists already, when
    // the file exists, a key cannot be read, or a key or value name does not fit the code
    // page or holds a line break.
    RegistryResult ExportToReg(const std::wstring& keyPath, const std::wstring& regFile, bool includeSubkeys,
                               const ExportProgress& progress = {}) const;
    // Applies a REGEDIT4 file. The whole file is read first; a file with any fault, one
    // that names a key outside the scope or one with a value larger than the scope allows
    // changes nothing, and the failure names the line. Written values get exactly the type
    // and data the file gives. A registry failure while the file is applied (access denied,
    // say) stops the import at that line; what the lines before it changed stays.
    RegistryResult ImportFromReg(const std::wstring& regFile, const ImportScope& scope) const;
    // Registers the file type "." + extension for the program (exeFolder + the program's
    // name + ".Exe") for the current user, below HKEY_CURRENT_USER\Software\Classes: the
    // extension key names className, and both the extension key and the class key get
    // DefaultIcon (program path + "," + defaultIconIndex) and shell\open\command (the
    // program path and the file, each in double quotes); the class key's default value is
    // classDescription.
    RegistryResult EXEAssociationCreate(const std::wstring& exeFolder, const std::wstring& className,
                                        const std::wstring& classDescription, const std::wstring& extension,
                                        long defaultIconIndex) const;
};
