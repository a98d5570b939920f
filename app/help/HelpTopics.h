#pragma once
// Context numbers of the help file's topics for the options dialog's pages, in German
// (1000s) and English (2000s). The help project maps them to its pages (content/plexor.hhp
// includes this file), so they stay plain #define lines.
#define IDH_DE_OPTIONS 1000
#define IDH_DE_OPTIONS_HOTKEYS 1010
#define IDH_DE_OPTIONS_NAMES 1020
#define IDH_DE_OPTIONS_WALLPAPER 1030
#define IDH_DE_OPTIONS_ICONS 1040
#define IDH_DE_OPTIONS_RULES 1050
#define IDH_EN_OPTIONS 2000
#define IDH_EN_OPTIONS_HOTKEYS 2010
#define IDH_EN_OPTIONS_NAMES 2020
#define IDH_EN_OPTIONS_WALLPAPER 2030
#define IDH_EN_OPTIONS_ICONS 2040
#define IDH_EN_OPTIONS_RULES 2050
