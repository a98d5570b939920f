#pragma once
// The tab strip's two design-time property pages: "Allgemein" (the Boolean switches) and
// "Registerkarten" (one tab record and a button that adds a tab). Both work on the first
// of the selected controls; their failures go to the designer that hosts them.
#include <windows.h>

// {3DA48E56-3AED-4AAB-BC71-E99BB9A55482}
inline constexpr CLSID CLSID_GeneralPage = {0x3da48e56, 0x3aed, 0x4aab, {0xbc, 0x71, 0xe9, 0x9b, 0xb9, 0xa5, 0x54, 0x82}};
// {E7A11941-621C-44B8-931F-79EAACB621FD}
inline constexpr CLSID CLSID_TabsPage = {0xe7a11941, 0x621c, 0x44b8, {0x93, 0x1f, 0x79, 0xea, 0xac, 0xb6, 0x21, 0xfd}};

HRESULT CreateGeneralPage(REFIID riid, void** object);
HRESULT CreateTabsPage(REFIID riid, void** object);
