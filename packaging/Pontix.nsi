; The per-user installer of Pontix: no administrator rights, the program folder under the
; user's local application data unless chosen otherwise, a Start-menu folder (Pontix, LEGGIMI,
; the uninstaller), autostart at logon through the current user's Run key, an upgrade that
; closes a running Pontix the way "Esci" does, and an uninstaller that closes it too and leaves
; its settings, job folders and logs in place unless asked to remove them as well (a check box
; on its first page, off; /RIMUOVIDATI when silent).
;
; makensis -DVERSION=1.0.0 -DEXE64=... -DEXE32=... -DLEGGIMI=... -DSAMPLEINI=... -DICON=...
;          -DPANEL=... -DOUTFILE=...   (scripts/package passes them).

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
; Drawn at the screen's own scale, not stretched blurred by Windows (the pages are laid out in
; dialog units, which follow it).
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Pontix"
!define UNINSTALLER "Disinstalla Pontix.exe"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pontix"
!define SETTINGS_KEY "Software\Pontix"
!define START_MENU "$SMPROGRAMS\Pontix"
; The window message that ends Pontix without its "Chiudere il programma" question, once the
; job in flight is done (the program's window layer registers the same name).
!define CLOSE_MESSAGE "PontixChiudi"
; How long a running copy is given at least to finish its job and end, before it is ended by
; force. Its answer to the close message is the longest, in seconds, that its jobs in flight may
; still take (a fiscal driver's wait steps still to come at the shop's MF_Ritardo, a display's
; delay); it is given that long and CLOSE_MARGIN_S more when that is longer. A Pontix older than
; the answer answers 1, and is given the two minutes. An answer past a day is taken as a day.
!define CLOSE_WAIT_MS 120000
!define CLOSE_MARGIN_S 30
!define CLOSE_ANSWER_MAX_S 86400
; The uninstaller's switch that removes the data too when silent: /S alone never does.
!define REMOVE_DATA_SWITCH "/RIMUOVIDATI"
!define REMOVE_DATA_TEXT "Togliere anche impostazioni, lavori e registri"
; The guardian that starts Pontix again after a crash: its hidden window's caption and message,
; and the message's word for "stand down" (it answers, then ends, starting nothing again).
!define GUARDIAN_CAPTION "PontixGuardiano"
!define GUARDIAN_MESSAGE "PontixGuardiano"
!define GUARDIAN_STAND_DOWN 3
!define GUARDIAN_WAIT_MS 10000

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Pontix"
; An upgrade goes where the installed copy is.
InstallDirRegKey HKCU "${SETTINGS_KEY}" "InstallDir"
ShowInstDetails show
ShowUninstDetails show
BrandingText "Pontix ${VERSION}"
CompletedText "Completato"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di Pontix ${VERSION}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Pontix"

; The uninstaller's choice, "1" when the settings, the jobs and the logs go too; its check box;
; and what its last page says stays.
Var RemoveData
Var RemoveDataBox
Var WhatStays

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The side picture of the first and last pages (164 x 314, 24-bit), drawn from the icon:
;   convert -size 164x314 gradient:'#1E5AA8-#103A70' \( src/app/win32/Pontix.ico[7] \)
;     -gravity north -geometry +0+56 -composite -font LiberationSans-Bold.ttf -pointsize 26
;     -fill white -annotate +0+168 Pontix -font LiberationSans-Regular.ttf -pointsize 12
;     -fill '#DDE6F2' -annotate +0+204 'le periferiche di cassa' -annotate +0+220
;     'accanto a Gestaro' -alpha off -type TrueColor BMP3:packaging/pannello.bmp
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PANEL}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${PANEL}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Interrompere l'installazione di Pontix?"
!define MUI_UNABORTWARNING
!define MUI_UNABORTWARNING_TEXT "Interrompere la disinstallazione di Pontix?"

!define MUI_WELCOMEPAGE_TITLE "Installazione di Pontix ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Pontix collega Gestaro alle periferiche di cassa: misuratore fiscale, display cliente, stampante di preconto e stampante ricevute.$\r$\n$\r$\nViene installato per l'utente corrente, senza diritti di amministratore, e parte a ogni accesso.$\r$\n$\r$\nSe Pontix è già in funzione, l'installazione lo chiude dopo il lavoro in corso e lo aggiorna: impostazioni, lavori e registri restano come sono.$\r$\n$\r$\nPer proseguire, fare clic su Avanti."
!insertmacro MUI_PAGE_WELCOME

!define MUI_DIRECTORYPAGE_TEXT_TOP "Pontix viene installato nella cartella indicata, che sarà anche la sua cartella di lavoro: vi restano _Pontix.ini, le cartelle dei lavori, Accantonati e Pontix.log. Per aggiornare un'installazione esistente lasciare la cartella proposta."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Cartella del programma"
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Installazione completata"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Pontix ${VERSION} è installato."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Installazione interrotta"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Pontix non è stato installato."
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "Pontix ${VERSION} è installato"
!define MUI_FINISHPAGE_TEXT "Pontix parte a ogni accesso e resta accanto all'orologio: un clic sulla sua icona apre la finestra delle impostazioni.$\r$\n$\r$\nNel menu Start, cartella Pontix: il programma, LEGGIMI e la disinstallazione."
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pontix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Pontix"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LEGGIMI.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Apri LEGGIMI"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_BUTTON "Fine"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Pontix viene chiuso, dopo il lavoro in corso, e tolto da questo computer. Nella cartella restano _Pontix.ini, le cartelle dei lavori, Accantonati, Rapporti e Pontix.log, a meno di toglierli con la casella qui sotto; gli altri file della cartella restano comunque."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Cartella:"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowRemoveData
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.LeaveRemoveData
!insertmacro MUI_UNPAGE_CONFIRM

; (The page macros leave the abort headers defined.)
!undef MUI_INSTFILESPAGE_ABORTHEADER_TEXT
!undef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Disinstallazione completata"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Pontix è stato disinstallato."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Disinstallazione interrotta"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Pontix non è stato disinstallato del tutto."
!insertmacro MUI_UNPAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "Pontix è stato disinstallato"
; What stays depends on the check box of the first page.
!define MUI_FINISHPAGE_TEXT "Pontix è stato tolto da questo computer: il programma, LEGGIMI, la cartella del menu Start e l'avvio automatico.$\r$\n$\r$\n$WhatStays"
!define MUI_FINISHPAGE_BUTTON "Fine"
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "Italian"

Function un.onInit
  StrCpy $RemoveData "0"
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "${REMOVE_DATA_SWITCH}" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveData "1"
  ${EndIf}
FunctionEnd

; The check box, off, below the folder's box on the confirm page: as wide as the box and two of
; its heights tall, so it follows the page's scale.
Function un.ShowRemoveData
  System::Call '*(i, i, i, i) p .r1'
  System::Call 'user32::GetWindowRect(p $mui.UnConfirmPage.Directory, p r1)'
  System::Call 'user32::MapWindowPoints(p 0, p $mui.UnConfirmPage, p r1, i 2)'
  System::Call '*$1(i .r2, i .r3, i .r4, i .r5)'
  System::Free $1
  IntOp $4 $4 - $2
  IntOp $6 $5 - $3
  IntOp $3 $5 + $6
  IntOp $6 $6 * 2
  ; WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX
  System::Call 'user32::CreateWindowExW(i 0, w "BUTTON", w "${REMOVE_DATA_TEXT}", i 0x50010003, i r2, i r3, i r4, i r6, p $mui.UnConfirmPage, p 1300, p 0, p 0) p .s'
  Pop $RemoveDataBox
  SendMessage $mui.UnConfirmPage ${WM_GETFONT} 0 0 $0
  SendMessage $RemoveDataBox ${WM_SETFONT} $0 1
  ${If} $RemoveData == "1"
    SendMessage $RemoveDataBox ${BM_SETCHECK} ${BST_CHECKED} 0
  ${EndIf}
FunctionEnd

Function un.LeaveRemoveData
  SendMessage $RemoveDataBox ${BM_GETCHECK} 0 0 $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $RemoveData "1"
  ${Else}
    StrCpy $RemoveData "0"
  ${EndIf}
FunctionEnd

; Closes every running Pontix.exe whose image is $INSTDIR\Pontix.exe (one a program folder)
; the way the user's "Esci" does, through its close message: the job in flight finishes, then
; the program ends without its question. Its guardian is stood down before, so nothing starts
; it again meanwhile. A copy that does not answer the message as one that
; knows it (an older version), or that has not ended within the time it answered (see
; CloseWaitMs: a message box waiting for an answer, a program that no longer answers), is ended
; by force; the settings file is always replaced whole, so that loses nothing either. A Pontix
; of another folder is left alone. $PontixWasRunning is "1" once a copy was closed.
Var PontixWasRunning

; How long to wait for a copy that answered the close message with the number on the stack (0:
; it did not understand it): the milliseconds, on the stack, 0 for no wait.
!macro CLOSE_WAIT un
Function ${un}CloseWaitMs
  Exch $0
  ${If} $0 < 1
    StrCpy $0 0
  ${Else}
    ${If} $0 > ${CLOSE_ANSWER_MAX_S}
      StrCpy $0 ${CLOSE_ANSWER_MAX_S}
    ${EndIf}
    IntOp $0 $0 + ${CLOSE_MARGIN_S}
    IntOp $0 $0 * 1000
    ${If} $0 < ${CLOSE_WAIT_MS}
      StrCpy $0 ${CLOSE_WAIT_MS}
    ${EndIf}
  ${EndIf}
  Exch $0
FunctionEnd
!macroend
!insertmacro CLOSE_WAIT ""
!insertmacro CLOSE_WAIT "un."

; Stands down the guardian of $INSTDIR\Pontix.exe first, so that closing the program is not
; undone by a restart while its files are replaced; one that does not end is ended by force.
!macro STAND_DOWN_GUARDIAN un
Function ${un}StandDownGuardian
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  System::Call 'user32::RegisterWindowMessageW(w "${GUARDIAN_MESSAGE}") i .r0'
  StrCpy $1 0
  ${Do}
    System::Call 'user32::FindWindowExW(p 0, p r1, p 0, w "${GUARDIAN_CAPTION}") p .r1'
    ${IfThen} $1 P= 0 ${|} ${ExitDo} ${|}
    System::Call 'user32::GetWindowThreadProcessId(p r1, *i .r2)'
    ; PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x101001, i 0, i r2) p .r3'
    ${If} $3 P<> 0
      StrCpy $4 ""
      System::Call 'kernel32::QueryFullProcessImageNameW(p r3, i 0, w .r4, *i ${NSIS_MAX_STRLEN})'
      ${If} $4 == "$INSTDIR\Pontix.exe"
        DetailPrint "Pontix non viene più riavviato dal suo guardiano (processo $2)"
        StrCpy $PontixWasRunning "1"
        System::Call 'user32::SendMessageTimeoutW(p r1, i r0, p ${GUARDIAN_STAND_DOWN}, p 0, i 0, i ${GUARDIAN_WAIT_MS}, *p .r4)'
        System::Call 'kernel32::WaitForSingleObject(p r3, i ${GUARDIAN_WAIT_MS}) i .r4'
        ${If} $4 <> 0
          System::Call 'kernel32::TerminateProcess(p r3, i 1)'
          System::Call 'kernel32::WaitForSingleObject(p r3, i ${GUARDIAN_WAIT_MS})'
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r3)'
        ; One guardian a folder; its window is gone with it.
        ${ExitDo}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r3)'
    ${EndIf}
  ${Loop}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro STAND_DOWN_GUARDIAN ""
!insertmacro STAND_DOWN_GUARDIAN "un."

!macro STOP_PONTIX un
Function ${un}StopPontix
  Call ${un}StandDownGuardian
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  Push $8
  System::Call 'user32::RegisterWindowMessageW(w "${CLOSE_MESSAGE}") i .r8'
  ; TH32CS_SNAPPROCESS
  System::Call 'kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r0'
  ${If} $0 P<> -1
    ; PROCESSENTRY32W: nine 32-bit fields (one of pointer size), then the 260-character name.
    System::Alloc 556
    Pop $1
    System::Call '*$1(i 556)'
    System::Call 'kernel32::Process32FirstW(p r0, p r1) i .r2'
    ${DoWhile} $2 <> 0
      System::Call '*$1(i, i, i .r3)'
      ; PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
      System::Call 'kernel32::OpenProcess(i 0x101001, i 0, i r3) p .r4'
      ${If} $4 P<> 0
        StrCpy $5 ""
        System::Call 'kernel32::QueryFullProcessImageNameW(p r4, i 0, w .r5, *i ${NSIS_MAX_STRLEN})'
        ${If} $5 == "$INSTDIR\Pontix.exe"
          DetailPrint "Chiusura di Pontix (processo $3) dopo il lavoro in corso"
          StrCpy $PontixWasRunning "1"
          ; Its main window (hidden behind the tray icon) among the top-level windows. The
          ; answer says the close will follow, and within how many seconds at most.
          StrCpy $5 0
          StrCpy $6 0
          ${Do}
            System::Call 'user32::FindWindowExW(p 0, p r6, w "PontixMainWindow", p 0) p .r6'
            ${IfThen} $6 P= 0 ${|} ${ExitDo} ${|}
            System::Call 'user32::GetWindowThreadProcessId(p r6, *i .r7)'
            ${If} $7 = $3
              StrCpy $7 0
              System::Call 'user32::SendMessageTimeoutW(p r6, i r8, p 0, p 0, i 0, i ${CLOSE_WAIT_MS}, *p .r7)'
              Push $7
              Call ${un}CloseWaitMs
              Pop $7
              ${IfThen} $7 > $5 ${|} StrCpy $5 $7 ${|}
            ${EndIf}
          ${Loop}
          StrCpy $7 1
          ${If} $5 > 0
            IntOp $6 $5 / 1000
            DetailPrint "Attesa della fine del lavoro in corso: al massimo $6 secondi"
            System::Call 'kernel32::WaitForSingleObject(p r4, i r5) i .r7'
          ${EndIf}
          ${If} $7 <> 0
            DetailPrint "Pontix non si è chiuso: terminato"
            System::Call 'kernel32::TerminateProcess(p r4, i 1)'
            System::Call 'kernel32::WaitForSingleObject(p r4, i 10000)'
          ${EndIf}
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r4)'
      ${EndIf}
      System::Call 'kernel32::Process32NextW(p r0, p r1) i .r2'
    ${Loop}
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro STOP_PONTIX ""
!insertmacro STOP_PONTIX "un."

; The event log's source "Pontix", so that Event Viewer shows the text of each event (Pontix.exe
; holds the texts). The key is the machine's, which only an administrator may write: this per-user
; installer tries, and when refused says so in its details, with the command an administrator
; runs (docs/eventi.md); Pontix reports its events all the same, which Event Viewer then shows
; with their strings under a note that their description cannot be found. The newest install
; names its own exe (one that already does is left as it is).
!define EVENT_SOURCE_KEY "SYSTEM\CurrentControlSet\Services\EventLog\Application\Pontix"
Function RegisterEventSource
  Push $0
  Push $1
  ReadRegStr $0 HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile"
  ReadRegDWORD $1 HKLM "${EVENT_SOURCE_KEY}" "TypesSupported"
  ${If} $0 == "$INSTDIR\Pontix.exe"
  ${AndIf} $1 = 7
    DetailPrint "Registro eventi di Windows: Pontix vi è già registrato"
  ${Else}
    ClearErrors
    WriteRegExpandStr HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile" "$INSTDIR\Pontix.exe"
    WriteRegDWORD HKLM "${EVENT_SOURCE_KEY}" "TypesSupported" 7
    ${If} ${Errors}
      DetailPrint "Registro eventi di Windows: Pontix non registrato, servono i diritti di amministratore. Pontix vi scrive comunque i suoi eventi, senza il loro testo. Per registrarlo, un amministratore esegue:"
      DetailPrint 'reg add "HKLM\${EVENT_SOURCE_KEY}" /v EventMessageFile /t REG_EXPAND_SZ /d "$INSTDIR\Pontix.exe" /f && reg add "HKLM\${EVENT_SOURCE_KEY}" /v TypesSupported /t REG_DWORD /d 7 /f'
    ${Else}
      DetailPrint "Registro eventi di Windows: Pontix registrato"
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

Section "Pontix" SecPontix
  SetShellVarContext current
  ; The running copy holds its exe; an upgrade replaces it.
  Call StopPontix
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "/oname=Pontix.exe" "${EXE64}"
  ${Else}
    File "/oname=Pontix.exe" "${EXE32}"
  ${EndIf}
  File "/oname=LEGGIMI.txt" "${LEGGIMI}"
  ; The sample settings only where there are none: an upgrade keeps the shop's settings.
  SetOverwrite off
  File "/oname=_Pontix.ini" "${SAMPLEINI}"
  SetOverwrite on
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The Start-menu folder; the single entry of earlier versions goes.
  Delete "$SMPROGRAMS\Pontix.lnk"
  CreateDirectory "${START_MENU}"
  CreateShortCut "${START_MENU}\Pontix.lnk" "$INSTDIR\Pontix.exe" "" "$INSTDIR\Pontix.exe" 0
  CreateShortCut "${START_MENU}\LEGGIMI.lnk" "$INSTDIR\LEGGIMI.txt"
  CreateShortCut "${START_MENU}\Disinstalla Pontix.lnk" "$INSTDIR\${UNINSTALLER}" "" "$INSTDIR\${UNINSTALLER}" 0
  WriteRegStr HKCU "${RUN_KEY}" "Pontix" '"$INSTDIR\Pontix.exe"'

  WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pontix"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Pontix"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Pontix.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Pontix has no web site: its help is LEGGIMI, in the program folder, which "App e
  ; funzionalità" opens as it opens a link.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "$INSTDIR\LEGGIMI.txt"
  Call InstalledSize
  Pop $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  Call RegisterEventSource

  ; A silent upgrade leaves the shop as it found it: a copy that was running runs again. (With
  ; the pages, the last one offers to start it.)
  ${If} ${Silent}
  ${AndIf} $PontixWasRunning == "1"
    Exec '"$INSTDIR\Pontix.exe"'
  ${EndIf}
SectionEnd

; The size of what the installer put in the program folder, in KB rounded up, for "App e
; funzionalità": the program, LEGGIMI and the uninstaller (the settings and the jobs are the shop's).
!macro ADD_SIZE_OF file
  ClearErrors
  FileOpen $1 "${file}" r
  ${IfNot} ${Errors}
    FileSeek $1 0 END $2
    FileClose $1
    IntOp $0 $0 + $2
  ${EndIf}
!macroend
Function InstalledSize
  Push $0
  Push $1
  Push $2
  StrCpy $0 0
  !insertmacro ADD_SIZE_OF "$INSTDIR\Pontix.exe"
  !insertmacro ADD_SIZE_OF "$INSTDIR\LEGGIMI.txt"
  !insertmacro ADD_SIZE_OF "$INSTDIR\${UNINSTALLER}"
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The program's own data, asked for on the first page or with /RIMUOVIDATI: exactly its files and
; folders, never the folder as a whole, which may be one the technician keeps other things in.
Function un.RemoveProgramData
  DetailPrint "Rimozione di impostazioni, lavori e registri"
  Delete "$INSTDIR\_Pontix.ini"
  Delete "$INSTDIR\_Pontix.ini.pontix-tmp"
  Delete "$INSTDIR\Pontix.log"
  Delete "$INSTDIR\Pontix.log.1"
  Delete "$INSTDIR\Sessione.txt"
  Delete "$INSTDIR\Sessione.txt.pontix-tmp"
  Delete "$INSTDIR\Pontix.prom"
  Delete "$INSTDIR\Pontix.prom.pontix-tmp"
  RMDir /r "$INSTDIR\Gestaro"
  RMDir /r "$INSTDIR\IN"
  RMDir /r "$INSTDIR\CortGestaro"
  RMDir /r "$INSTDIR\CortIN"
  RMDir /r "$INSTDIR\Accantonati"
  RMDir /r "$INSTDIR\Rapporti"
FunctionEnd

; The event log's source goes with the exe it names, when that is this one: another folder's
; Pontix keeps its own. Refused, the details say so, with the command an administrator runs.
Function un.UnregisterEventSource
  Push $0
  ReadRegStr $0 HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile"
  ${If} $0 == "$INSTDIR\Pontix.exe"
    DeleteRegKey HKLM "${EVENT_SOURCE_KEY}"
    ReadRegStr $0 HKLM "${EVENT_SOURCE_KEY}" "EventMessageFile"
    ${If} $0 != ""
      DetailPrint "Registro eventi di Windows: Pontix non tolto, servono i diritti di amministratore. Per toglierlo, un amministratore esegue:"
      DetailPrint 'reg delete "HKLM\${EVENT_SOURCE_KEY}" /f'
    ${EndIf}
  ${EndIf}
  Pop $0
FunctionEnd

; Removes what the installer put there and, when asked, the program's data; anything else in
; the folder stays, and so does the folder when it is not empty.
Section "Uninstall"
  SetShellVarContext current
  Call un.StopPontix
  Delete "$INSTDIR\Pontix.exe"
  Delete "$INSTDIR\LEGGIMI.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  ${If} $RemoveData == "1"
    Call un.RemoveProgramData
    StrCpy $WhatStays "Sono stati tolti anche _Pontix.ini, le cartelle dei lavori, Accantonati, Rapporti e Pontix.log; gli altri file della cartella restano."
  ${Else}
    StrCpy $WhatStays "Nella cartella del programma restano _Pontix.ini, le cartelle dei lavori, Accantonati, Rapporti e Pontix.log."
  ${EndIf}
  RMDir "$INSTDIR"
  Delete "${START_MENU}\Pontix.lnk"
  Delete "${START_MENU}\LEGGIMI.lnk"
  Delete "${START_MENU}\Disinstalla Pontix.lnk"
  RMDir "${START_MENU}"
  Delete "$SMPROGRAMS\Pontix.lnk"
  ; The autostart of a copy in another folder is not this one's to remove.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Pontix"
  ${If} $0 == '"$INSTDIR\Pontix.exe"'
    DeleteRegValue HKCU "${RUN_KEY}" "Pontix"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  Call un.UnregisterEventSource
SectionEnd
