#pragma once
// Resource ids of the tab strip control library.

// Property page "Allgemein": one check box per Boolean property.
#define IDD_GENERAL_PAGE 101
#define IDC_SHOW_TOOLTIPS 1001
#define IDC_SHOW_FOCUS 1002
#define IDC_RIGHT_JUSTIFY 1003
#define IDC_MULTI_LINE 1004
#define IDC_FLAT_BUTTONS 1005
#define IDC_BUTTONS 1006
#define IDC_HOT_TRACKING 1007
#define IDC_ENABLED 1008
#define IDC_FLAT_SEPARATORS 1009

// Property page "Registerkarten": the fields of one tab record.
#define IDD_TABS_PAGE 102
#define IDC_INDEX_TEXT 1101
#define IDC_CAPTION_TEXT 1102
#define IDC_ICON_TEXT 1103
#define IDC_TOOLTIP_TEXT 1104
#define IDC_TAG_TEXT 1105
#define IDC_KEY_TEXT 1106
#define IDC_ADD_TAB 1107
#define IDC_REMOVE_TAB 1108
#define IDC_TAB_SCROLL 1109

// The picture of the About box (about_pbx): a small tab strip.
#define IDB_ABOUT_PICTURE 103
