; The per-user installer of Pontix: no administrator rights, the program folder under the
; user's local application data unless chosen otherwise, a Start-menu entry, autostart at logon
; through the current user's Run key, and an uninstaller that stops a running Pontix first and
; leaves its settings and job folders in place.
;
; makensis -DVERSION=1.0.0 -DEXE64=... -DEXE32=... -DLEGGIMI=... -DSAMPLEINI=... -DOUTFILE=...
; (scripts/package passes them).

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "Pontix"
!define UNINSTALLER "Disinstalla Pontix.exe"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pontix"
!define SETTINGS_KEY "Software\Pontix"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Pontix"
; An upgrade goes where the installed copy is.
InstallDirRegKey HKCU "${SETTINGS_KEY}" "InstallDir"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di Pontix ${VERSION}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Pontix"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pontix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Pontix"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

; Ends every running Pontix.exe whose image is $INSTDIR\Pontix.exe (one a program folder):
; its window would ask "Chiudere il programma" on a close, and the settings file is always
; replaced whole, so ending the process loses nothing. A Pontix of another folder is left alone.
; $PontixWasRunning is "1" once a copy was ended.
Var PontixWasRunning
!macro STOP_PONTIX un
Function ${un}StopPontix
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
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
          DetailPrint "Chiusura di Pontix (processo $3)"
          System::Call 'kernel32::TerminateProcess(p r4, i 0)'
          StrCpy $PontixWasRunning "1"
          System::Call 'kernel32::WaitForSingleObject(p r4, i 10000)'
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r4)'
      ${EndIf}
      System::Call 'kernel32::Process32NextW(p r0, p r1) i .r2'
    ${Loop}
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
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

  CreateShortCut "$SMPROGRAMS\Pontix.lnk" "$INSTDIR\Pontix.exe" "" "$INSTDIR\Pontix.exe" 0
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

  ; A silent upgrade leaves the shop as it found it: a copy that was running runs again. (With
  ; the pages, the last one offers to start it.)
  ${If} ${Silent}
  ${AndIf} $PontixWasRunning == "1"
    Exec '"$INSTDIR\Pontix.exe"'
  ${EndIf}
SectionEnd

; Removes what the installer put there and nothing else: "_Pontix.ini", the job folders,
; the set-aside jobs and the log stay, and so does the folder when they are in it.
Section "Uninstall"
  SetShellVarContext current
  Call un.StopPontix
  Delete "$INSTDIR\Pontix.exe"
  Delete "$INSTDIR\LEGGIMI.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Pontix.lnk"
  ; The autostart of a copy in another folder is not this one's to remove.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Pontix"
  ${If} $0 == '"$INSTDIR\Pontix.exe"'
    DeleteRegValue HKCU "${RUN_KEY}" "Pontix"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd
