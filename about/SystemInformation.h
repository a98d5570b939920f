#pragma once
// The "&Systeminfo..." button: where the system information tool is registered, and
// starting it.
#include "AboutBox.h"

#include <windows.h>

#include <string>

// A registry value as text: a string up to its first NUL, a 32-bit number as "&h" and its
// hexadecimal digits; empty when the key or the value is missing or of another type.
std::wstring RegistryValueText(HKEY root, const std::wstring& subkey, const std::wstring& value);

// The tool under root: the value "PATH" of "SOFTWARE\Microsoft\Shared Tools\MSINFO", else
// "MSINFO32.EXE" in the folder the value "MSINFO" of "SOFTWARE\Microsoft\Shared Tools
// Location" names when that file exists; empty when neither gives one.
std::wstring SystemInformationTool(HKEY root);

// Starts the tool found under root; when there is none or it cannot be started, says
// "No Systeminformation available at the Moment!" with the information icon.
void StartSystemInformation(HWND owner, HKEY root, AboutActions& actions);
