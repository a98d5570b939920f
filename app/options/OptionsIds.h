#pragma once
// Resource ids of the options dialog (frmOptions) and its four pages.

#define IDD_OPTIONS 3100
#define IDC_HEAD_ICON 3101        // x_img2
#define IDC_HEAD_TITLE 3102       // Label1
#define IDC_HEAD_SUBTITLE 3103    // Label2
#define IDC_DESKTOP_LABEL 3104    // Label3
#define IDC_DESKTOPS 3105         // cboDesktops
#define IDC_PROGRAM_FRAME 3106    // programm_fra
#define IDC_LOAD_WIN_START 3107   // chkLoadWinStart
#define IDC_SPLASH 3108           // chkSplash
#define IDC_DESKTOP_ICONS 3109    // chkDskIcon
#define IDC_TAB_AREA 3110         // where the tab strip is placed
#define IDC_CLOSE 3111            // close_cmd
#define IDC_CLASSIC_TRAY_ICON 3112 // the classic tray icon in place of the desktop's number

// Page fmeInfo(0): hotkey and password.
#define IDD_OPTIONS_HOTKEY_PAGE 3120
#define IDC_HAS_HOTKEY 3121       // chkHotkey
#define IDC_HOTKEY_FRAME 3122     // fmeHotkey
#define IDC_KEY1_LABEL 3123       // lblKey1
#define IDC_KEY_PLUS 3124         // lblKeyPlus
#define IDC_KEY2_LABEL 3125       // lblKey2
#define IDC_KEY1 3126             // cboKey1
#define IDC_KEY2 3127             // cboKey2
#define IDC_PROTECTED 3128        // chk_pwd
#define IDC_PASSWORD_FRAME 3129   // pwd_fra
#define IDC_PASSWORD_LABEL 3130   // lbl_pwd
#define IDC_PASSWORD 3131         // pwd_txt
#define IDC_CONFIRM_LABEL 3132    // lbl_control
#define IDC_CONFIRM 3133          // control_txt
#define IDC_PASSWORD_NOTE 3139    // why the page is disabled or holds the dialog open

// Page fmeInfo(1): name.
#define IDD_OPTIONS_NAME_PAGE 3140
#define IDC_SHOW_NAMES 3141       // shownames_chk
#define IDC_NAME_FRAME 3142       // name_fra
#define IDC_NAME_LABEL 3143       // name_lbl
#define IDC_NAME 3144             // name_txt

// Page fmeInfo(2): preview and task list.
#define IDD_OPTIONS_WALLPAPER_PAGE 3160
#define IDC_TASKS 3161            // tasks_lvw
#define IDC_PREVIEW 3162          // scs_img
#define IDC_PREVIEW_COLOUR 3163   // bc_pbx

// Page fmeInfo(3): desktop icons.
#define IDD_OPTIONS_ICONS_PAGE 3180
#define IDC_ICONS 3181            // icons_exlvw

// Page fmeInfo(0), its hotkey part beyond the desktop's own hotkey: the move hotkey of the
// chosen desktop, the program's pin hotkey, and the notes that another program holds a key.
#define IDC_HOTKEY_TAKEN 3190     // next to cboKey2
#define IDC_HAS_MOVE_HOTKEY 3191
#define IDC_MOVE_KEY1 3192
#define IDC_MOVE_PLUS 3193
#define IDC_MOVE_KEY2 3194
#define IDC_MOVE_TAKEN 3195
#define IDC_HAS_PIN_HOTKEY 3196
#define IDC_PIN_KEY1 3197
#define IDC_PIN_PLUS 3198
#define IDC_PIN_KEY2 3199
#define IDC_PIN_TAKEN 3200
// The hotkeys of the next and of the previous desktop, beside the move and pin hotkeys.
#define IDC_HAS_NEXT_HOTKEY 3250
#define IDC_NEXT_KEY1 3251
#define IDC_NEXT_PLUS 3252
#define IDC_NEXT_KEY2 3253
#define IDC_NEXT_TAKEN 3254
#define IDC_HAS_PREVIOUS_HOTKEY 3255
#define IDC_PREVIOUS_KEY1 3256
#define IDC_PREVIOUS_PLUS 3257
#define IDC_PREVIOUS_KEY2 3258
#define IDC_PREVIOUS_TAKEN 3259

// Page fmeInfo(4): the window rules, their list and the editor of one rule.
#define IDD_OPTIONS_RULES_PAGE 3300
#define IDC_RULES 3301
#define IDC_RULE_FRAME 3302
#define IDC_RULE_PROGRAM_LABEL 3303
#define IDC_RULE_PROGRAM 3304
#define IDC_RULE_CLASS_LABEL 3305
#define IDC_RULE_CLASS 3306
#define IDC_RULE_TITLE_LABEL 3307
#define IDC_RULE_TITLE 3308
#define IDC_RULE_DESKTOP_LABEL 3309
#define IDC_RULE_DESKTOP 3310
#define IDC_RULE_SWITCH 3311
#define IDC_RULE_ADD 3312
#define IDC_RULE_CHANGE 3313
#define IDC_RULE_REMOVE 3314
#define IDC_RULE_UP 3315
#define IDC_RULE_DOWN 3316
#define IDC_RULE_NOTE 3317
// Page fmeInfo(2): a rule from the task window chosen in the list.
#define IDC_ALWAYS_HERE 3318
