#pragma once
// The control ids of the About window (built from an in-memory template, so no resource
// of the host module is used; the ids stay in 29000-29999 all the same).
#define IDC_ABOUT_BAND 29001          // Background_lbl: the green band down the left side
#define IDC_ABOUT_MAKER_LOGO 29002    // Firma_img
#define IDC_ABOUT_APPLICATION 29003   // Application_img
#define IDC_ABOUT_CUSTOMER 29004      // KundenLogo_img
#define IDC_ABOUT_INDIVIDUAL 29005    // Indiv_img
#define IDC_ABOUT_PRODUCT 29006       // prodName_lbl
#define IDC_ABOUT_DESCRIPTION 29007   // Description_lbl
#define IDC_ABOUT_WARNING 29008       // Attention_lbl
#define IDC_ABOUT_COPYRIGHT 29009     // copyr_lbl
#define IDC_ABOUT_LINE 29010          // Line_lin
#define IDC_ABOUT_HYPERLINK 29011     // Hyperlink_lbl
#define IDC_ABOUT_MAIL 29012          // Mail_lbl
#define IDC_ABOUT_OK 29013            // Ok_cmd "&OK"
#define IDC_ABOUT_SYSTEMINFO 29014    // System_cmd "&Systeminfo..."
