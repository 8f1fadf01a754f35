#pragma once
// Resource and command identifiers of the window layer.
#define IDI_PONTIX 101
#define IDM_ESCI 40001
#define IDM_STR_U295 40002
#define IDM_STAMPA_PORTE 40003
#define IDM_ABOUT 40004
