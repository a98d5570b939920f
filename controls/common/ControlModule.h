#pragma once
// The control library this code is linked into: its module handle and path, and the
// count of live objects and server locks that DllCanUnloadNow answers from.
#include <windows.h>
#include <string>

HMODULE ControlModuleHandle();
std::wstring ControlModulePath();

void ControlModuleLock();
void ControlModuleUnlock();
long ControlModuleLockCount();

// Keeps the library loaded while an object of it lives: a member of every object the
// library hands out that is not a control or a class factory (those lock it themselves).
class ControlModuleReference {
public:
    ControlModuleReference() { ControlModuleLock(); }
    ~ControlModuleReference() { ControlModuleUnlock(); }
    ControlModuleReference(const ControlModuleReference&) = delete;
    ControlModuleReference& operator=(const ControlModuleReference&) = delete;
};
