#pragma once
// Resource and command identifiers of the window layer.
#define IDI_PONTIX 101
#define IDM_ESCI 40001
#define IDM_STR_U295 40002
#define IDM_STAMPA_PORTE 40003
#define IDM_ABOUT 40004

// Controls of the main window: a settings field is IDC_CAMPO + its place in the settings
// form, its label IDC_ETICHETTA + the same; a group frame IDC_GRUPPO + its group; a button
// IDC_PULSANTE + its place in the button table (SALVA CONFIGURAZIONE, NASCONDI, Command1).
#define IDC_CAMPO 1000
#define IDC_ETICHETTA 1100
#define IDC_GRUPPO 1200
#define IDC_PULSANTE 1300
#define IDC_CMDSALVA (IDC_PULSANTE + 0)
#define IDC_CMDNASCONDI (IDC_PULSANTE + 1)
#define IDC_COMMAND1 (IDC_PULSANTE + 2)
// Beside the buttons: what the last save did.
#define IDC_NOTA_SALVATAGGIO 1350

// The About box.
#define IDC_ABOUT_CHIUDI 1

// The TM-U295 test window.
#define IDC_ETICHETTA_RIGHE 2001
#define IDC_TESTROW 2002
#define IDC_ETICHETTA_COLONNE 2003
#define IDC_TESTCHAR 2004
#define IDC_CMDTEST 2005

// The printer list window.
#define IDC_LISTASTAMPANTI 2101
#define IDC_CMDCHIUDI 2102

// The job history window ("Ultimi lavori").
#define IDM_ULTIMI_LAVORI 40005
#define IDC_STORICO_AVVISO 2201
#define IDC_STORICO_LISTA 2202
#define IDC_STORICO_COPIA 2203
#define IDC_STORICO_CHIUDI 2204
#define IDC_STORICO_APRI 2205
#define IDC_STORICO_RIMANDA 2206

// "Verifica dispositivi" and "Pacchetto per l'assistenza" (menu "Strumenti").
#define IDM_VERIFICA 40006
#define IDM_ASSISTENZA 40007
#define IDC_VERIFICA_ESITO 2301
#define IDC_VERIFICA_LISTA 2302
#define IDC_VERIFICA_RIPETI 2303
#define IDC_VERIFICA_COPIA 2304
#define IDC_VERIFICA_CHIUDI 2305
