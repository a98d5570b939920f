; The setup of Hexaplane: Plexor and its control libraries, installed for the current
; user without administrator rights. Built by tools/make-setup:
;   makensis -DVERSION=1.00.0031 -DVERSION_NUMBERS=1.0.0.31 -DSTAGE=<folder> -DOUTFILE=<setup.exe>
; STAGE holds x86\ and x64\, each with Plexor.exe, PlexorWatchdog.exe, dtophook.dll,
; plexor.chm and the control libraries of Controls.nsh, stripped.
;
; On 64-bit Windows the program is the 64-bit one (it exchanges list-view records with the
; 64-bit Explorer); the controls come in both widths, the 64-bit ones beside the program
; and the 32-bit ones in x86\, each registered for the user in its own view of the
; registry. On 32-bit Windows everything is 32-bit.
;
; Command line: /S silent; /AUTOSTART ticks "Start with Windows"; /D=<folder> (last).

Unicode true
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include Sections.nsh
!include Controls.nsh

!ifndef VERSION | VERSION_NUMBERS | STAGE | OUTFILE
  !error "VERSION, VERSION_NUMBERS, STAGE and OUTFILE must be defined"
!endif

!define PRODUCT "Hexaplane"
!define PUBLISHER "Brannock"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Hexaplane"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_KEY "Software\Brannock\Plexor"
!define STORE_ROOT "$APPDATA\Plexor"
!define UNINSTALLER "Uninstall.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Hexaplane"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Hexaplane setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (C) Brannock. All rights reserved."

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; ---------------------------------------------------------------------------------------
; Controls: registered and removed per user ("regsvr32 /n /i:user" calls DllInstall).

!macro HEXAPLANE_INSTALL_CONTROL NAME
  ${If} ${RunningX64}
    SetOutPath "$INSTDIR"
    File "${STAGE}\x64\${NAME}.dll"
    SetOutPath "$INSTDIR\x86"
    File "${STAGE}\x86\${NAME}.dll"
  ${Else}
    SetOutPath "$INSTDIR"
    File "${STAGE}\x86\${NAME}.dll"
  ${EndIf}
!macroend

; The 32-bit registration goes first: where a system keeps one view of the user's classes
; for both widths (Wine does), the program's width is the one that stays registered.
!macro HEXAPLANE_REGISTER_CONTROL NAME
  ${If} ${RunningX64}
    Push "$INSTDIR\x86\${NAME}.dll"
    Call Register32
    Push "$INSTDIR\${NAME}.dll"
    Call Register64
  ${Else}
    Push "$INSTDIR\${NAME}.dll"
    Call Register32
  ${EndIf}
!macroend

!macro HEXAPLANE_UNREGISTER_CONTROL NAME
  ${If} ${RunningX64}
    Push "$INSTDIR\${NAME}.dll"
    Call un.Unregister64
    Push "$INSTDIR\x86\${NAME}.dll"
    Call un.Unregister32
  ${Else}
    Push "$INSTDIR\${NAME}.dll"
    Call un.Unregister32
  ${EndIf}
!macroend

!macro HEXAPLANE_DELETE_CONTROL NAME
  Delete "$INSTDIR\${NAME}.dll"
  Delete "$INSTDIR\x86\${NAME}.dll"
!macroend

; Runs regsvr32 of one width on the library on the stack with the arguments given.
!macro HEXAPLANE_REGSVR32 PREFIX WIDTH ARGUMENTS
  Function ${PREFIX}${WIDTH}
    Exch $0
    Push $1
    !if ${WIDTH} == Register64
      ${DisableX64FSRedirection}
    !else if ${WIDTH} == Unregister64
      ${DisableX64FSRedirection}
    !endif
    ExecWait '"$SYSDIR\regsvr32.exe" /s ${ARGUMENTS} "$0"' $1
    !if ${WIDTH} == Register64
      ${EnableX64FSRedirection}
    !else if ${WIDTH} == Unregister64
      ${EnableX64FSRedirection}
    !endif
    ${If} $1 != 0
      DetailPrint "regsvr32 ${ARGUMENTS} $0: exit code $1"
      SetErrorLevel 2
    ${EndIf}
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro HEXAPLANE_REGSVR32 "" Register32 "/n /i:user"
!insertmacro HEXAPLANE_REGSVR32 "" Register64 "/n /i:user"
!insertmacro HEXAPLANE_REGSVR32 "un." Unregister32 "/u /n /i:user"
!insertmacro HEXAPLANE_REGSVR32 "un." Unregister64 "/u /n /i:user"

; A running Plexor ends as its exit dialog's first choice ends it, whatever it has open:
; every window hidden on another desktop comes back, and the main desktop's files are back
; in the desktop folder. "/exit" waits for it and ends with code 0 only when no Plexor runs
; any more. When one still runs, nothing is touched: a clear message (none in silent mode),
; the setup or uninstaller stops, and its exit code is 2.
!macro HEXAPLANE_END_RUNNING_PLEXOR NOTHING_DONE
  ${If} ${FileExists} "$INSTDIR\Plexor.exe"
    DetailPrint "Ending a running Plexor"
    ClearErrors
    ExecWait '"$INSTDIR\Plexor.exe" /exit' $0
    ${If} ${Errors}
      ; A Plexor.exe that cannot be started runs nowhere either.
      DetailPrint "Plexor.exe /exit could not be run"
    ${ElseIf} $0 != 0
      DetailPrint "Plexor is still running (Plexor.exe /exit: exit code $0)"
      MessageBox MB_OK|MB_ICONSTOP "Plexor is still running and could not be ended.$\r$\n$\r$\nEnd Plexor with its tray menu's $\"Exit$\" (or in the Task Manager) and start this again. ${NOTHING_DONE}" /SD IDOK
      SetErrorLevel 2
      Abort "Plexor is still running. ${NOTHING_DONE}"
    ${EndIf}
  ${EndIf}
!macroend

; ---------------------------------------------------------------------------------------
; Setup

Section "Plexor" SecProgram
  SectionIn RO
  !insertmacro HEXAPLANE_END_RUNNING_PLEXOR "Nothing was installed."
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "${STAGE}\x64\Plexor.exe"
    File "${STAGE}\x64\PlexorWatchdog.exe"
    File "${STAGE}\x64\dtophook.dll"
    File "${STAGE}\x64\plexor.chm"
  ${Else}
    File "${STAGE}\x86\Plexor.exe"
    File "${STAGE}\x86\PlexorWatchdog.exe"
    File "${STAGE}\x86\dtophook.dll"
    File "${STAGE}\x86\plexor.chm"
  ${EndIf}
  !insertmacro HEXAPLANE_FOR_EACH_CONTROL HEXAPLANE_INSTALL_CONTROL
  !insertmacro HEXAPLANE_FOR_EACH_CONTROL HEXAPLANE_REGISTER_CONTROL
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateDirectory "$SMPROGRAMS\Hexaplane"
  CreateShortCut "$SMPROGRAMS\Hexaplane\Plexor.lnk" "$INSTDIR\Plexor.exe" "" "$INSTDIR\Plexor.exe" 0

  ; The entry of the user's list of installed programs.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Plexor.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  ; Settings (the registry key of Plexor and its store folders) are never touched: an
  ; installation over an earlier one keeps them.
SectionEnd

; The same value the options dialog writes for "start with Windows".
Section /o "Start with Windows" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "plexor" "$INSTDIR\Plexor.exe"
SectionEnd

; After the sections, whose indexes it uses.
Function .onInit
  SetShellVarContext current
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecAutostart}
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------------------
; Uninstaller

Var storeFolder

; 1 on the stack when the two files on the stack have the same bytes, else 0.
Function un.SameContent
  Exch $0 ; second file
  Exch
  Exch $1 ; first file
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $6 0
  ClearErrors
  FileOpen $2 "$1" r
  ${If} ${Errors}
    Goto sameDone
  ${EndIf}
  FileOpen $3 "$0" r
  ${If} ${Errors}
    FileClose $2
    Goto sameDone
  ${EndIf}
  FileSeek $2 0 END $4
  FileSeek $3 0 END $5
  ${If} $4 == $5
    FileSeek $2 0 SET
    FileSeek $3 0 SET
    StrCpy $6 1
    ${Do}
      ClearErrors
      FileReadByte $2 $4
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      FileReadByte $3 $5
      ${If} $4 != $5
        StrCpy $6 0
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
  FileClose $2
  FileClose $3
sameDone:
  StrCpy $0 $6
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Moves the file on the stack (its name in $storeFolder) to the desktop folder. A name
; already there gets a suffix " (2)", " (3)", ...; a file of the same bytes already there
; under that name is the same file, and the store's copy goes. Nothing is overwritten.
Function un.MoveToDesktop
  Exch $0 ; file name
  Push $1 ; base
  Push $2 ; extension
  Push $3 ; candidate
  Push $4 ; counter
  Push $5
  ; base and extension: the extension starts at the last "." that is not the first character
  StrCpy $1 $0
  StrCpy $2 ""
  StrLen $4 $0
  ${Do}
    IntOp $4 $4 - 1
    ${If} $4 < 1
      ${Break}
    ${EndIf}
    StrCpy $5 $0 1 $4
    ${If} $5 == "."
      StrCpy $1 $0 $4
      StrCpy $2 $0 "" $4
      ${Break}
    ${EndIf}
  ${Loop}
  StrCpy $3 "$DESKTOP\$0"
  StrCpy $4 1
  ${Do}
    ${IfNot} ${FileExists} "$3"
      ClearErrors
      Rename "$storeFolder\$0" "$3"
      ${If} ${Errors}
        DetailPrint "Could not move $storeFolder\$0 to the desktop; it stays where it is"
      ${Else}
        DetailPrint "Moved to the desktop: $3"
      ${EndIf}
      ${Break}
    ${EndIf}
    Push "$storeFolder\$0"
    Push "$3"
    Call un.SameContent
    Pop $5
    ${If} $5 == 1
      Delete "$storeFolder\$0"
      ${Break}
    ${EndIf}
    IntOp $4 $4 + 1
    StrCpy $3 "$DESKTOP\$1 ($4)$2"
  ${Loop}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Every plain file of $storeFolder goes to the desktop.
Function un.EmptyStoreFolder
  Push $0
  Push $1
  FindFirst $0 $1 "$storeFolder\*"
  ${DoWhile} $1 != ""
    ${If} $1 != "."
    ${AndIf} $1 != ".."
    ${AndIfNot} ${FileExists} "$storeFolder\$1\*.*"
      Push $1
      Call un.MoveToDesktop
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
  Pop $1
  Pop $0
FunctionEnd

; The store folders of desktops 0 … 1023 hold the files of desktops not shown; each goes
; back to the desktop folder.
Function un.MoveStoreFilesToDesktop
  Push $0
  StrCpy $0 0
  ${Do}
    StrCpy $storeFolder "${STORE_ROOT}\$0"
    ${If} ${FileExists} "$storeFolder\*.*"
      Call un.EmptyStoreFolder
      ; A second pass for any file the listing skipped while files were moving.
      Call un.EmptyStoreFolder
    ${EndIf}
    IntOp $0 $0 + 1
  ${LoopUntil} $0 >= 1024
  Pop $0
FunctionEnd

; The settings: Plexor's key, the password keys below its installation key, and what is
; left in the store root (icon layouts, the journal, store folders now empty).
Function un.RemoveSettings
  Push $0
  Push $1
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "Key"
  ; Only a key of the form "{" + 32 hexadecimal digits + "}" names the password keys.
  StrLen $1 $0
  ${If} $1 == 34
    StrCpy $1 $0 1
    ${If} $1 == "{"
      StrCpy $1 $0 1 33
      ${If} $1 == "}"
        DeleteRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\$0"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Brannock"
  Delete "${STORE_ROOT}\*.twk"
  Delete "${STORE_ROOT}\HiddenWindows.txt"
  StrCpy $0 0
  ${Do}
    RMDir "${STORE_ROOT}\$0"
    IntOp $0 $0 + 1
  ${LoopUntil} $0 >= 1024
  RMDir "${STORE_ROOT}"
  Pop $1
  Pop $0
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  !insertmacro HEXAPLANE_END_RUNNING_PLEXOR "Nothing was removed."
  ; Before anything is removed: no desktop's files stay behind in a store folder.
  Call un.MoveStoreFilesToDesktop

  !insertmacro HEXAPLANE_FOR_EACH_CONTROL HEXAPLANE_UNREGISTER_CONTROL
  !insertmacro HEXAPLANE_FOR_EACH_CONTROL HEXAPLANE_DELETE_CONTROL
  Delete "$INSTDIR\Plexor.exe"
  Delete "$INSTDIR\PlexorWatchdog.exe"
  Delete "$INSTDIR\dtophook.dll"
  Delete "$INSTDIR\plexor.chm"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR\x86"
  RMDir "$INSTDIR"
  ; The default folder's parent, when the setup made it and nothing else is in it.
  RMDir "$LOCALAPPDATA\Programs"

  Delete "$SMPROGRAMS\Hexaplane\Plexor.lnk"
  RMDir "$SMPROGRAMS\Hexaplane"
  DeleteRegValue HKCU "${RUN_KEY}" "plexor"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  MessageBox MB_YESNO|MB_ICONQUESTION \
    "Keep Plexor's settings (desktops, names, hotkeys, passwords, icon layouts) for a later installation?" \
    /SD IDYES IDYES keepSettings
  Call un.RemoveSettings
keepSettings:
SectionEnd
