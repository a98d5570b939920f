/*
 * Identifiers of the switch page's dialog template and its check box.
 */
#pragma once
#define IDD_SWITCH_PAGE 100
#define IDC_ENABLED 101
