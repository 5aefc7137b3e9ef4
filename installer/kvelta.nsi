; K.Velta's installer: a per-machine install of one build (64-bit or 32-bit) with a Start-menu
; shortcut, the logon entry (a scheduled task that starts the program with -b) and an
; Add/Remove Programs entry; and the uninstaller that takes all of it away again and keeps
; the user's settings.
;
; Built by installer/CMakeLists.txt in a release configuration (scripts/build.sh release64,
; release32), which defines:
;   VERSION   the project's version, x.y.z
;   ARCH      x64 or x86
;   SHIP      the folder holding kvelta.exe, pngio.dll, kvelta-probe.exe and README.txt as
;             they ship
;   PICTURES  pictures.nsh: the pictures of resource\, to install and to remove
;   WINDOW_COMMANDS  window-commands.nsh: the program's window commands (MAIN_CLASS,
;             MAIN_TITLE, WM_EXIT_COMMAND, COMMAND_TAG), written from
;             tools/kvrig/windowcommands.py
;   ART       the folder holding the installer's pictures and logon-task.xml
;   ICON      the program's icon
;   OUTFILE   the installer to write
; and, for a signed release (scripts/release.sh with a certificate):
;   SIGN      a command that signs the files it is given in place (tools/sign.sh): the
;             uninstaller before it goes into the installer, then the installer

Unicode true
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"' = 0
  !finalize '"${SIGN}" "%1"' = 0
!endif
!if ${ARCH} == "x64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "TextFunc.nsh"
!include "WordFunc.nsh"
!include "StrFunc.nsh"
${Using:StrFunc} StrRep
!include "${PICTURES}"

!define PRODUCT "K.Velta"
!define PUBLISHER "The K.Velta project"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\K.Velta"
!define SETTINGS_KEY "HKEY_CURRENT_USER\Software\VELM\Kelvix"
!define TASK_NAME "K.Velta"
; The program's own exit command, sent to its main window: WM_EXIT_COMMAND with COMMAND_TAG
; in the low byte of wParam to the window of class MAIN_CLASS titled MAIN_TITLE.
!include "${WINDOW_COMMANDS}"
!define EXIT_WAIT_MS 10000
!define SYNCHRONIZE 0x00100000
; Exit codes beyond NSIS's own (0 done, 1 cancelled, 2 aborted).
!define ERROR_ELEVATION_REQUIRED 740

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
UninstallCaption "${PRODUCT} ${VERSION} Uninstall"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show
!if ${ARCH} == "x64"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
; An upgrade goes where the installed copy is (a /D= switch still wins).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup (${ARCH})"
VIAddVersionKey /LANG=1033 "OriginalFilename" "kvelta-${VERSION}-${ARCH}-setup.exe"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

; --- Look ------------------------------------------------------------------------------------

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART}/welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${ART}/welcome.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${ART}/header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${ART}/header.bmp"
; Setup is DPI aware (ManifestDPIAware): at 150 % and above it shows the pictures drawn for
; 200 %, which the wizard fits to its controls, instead of stretching the 100 % ones.
!define MUI_CUSTOMFUNCTION_GUIINIT ChoosePicturesForDpi
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.ChoosePicturesForDpi
!define MUI_ABORTWARNING

; --- Pages -----------------------------------------------------------------------------------

!define MUI_WELCOMEPAGE_TITLE "Welcome to ${PRODUCT} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "${PRODUCT} shows the temperature of every power phase of your \
CPU's voltage regulator, as your motherboard's firmware measures it, and switches the board \
between Surgent Phase Performance Mode and Power Saving Mode.$\r$\n$\r$\n\
Setup installs it for all users of this PC, adds it to the Start menu and makes it start \
hidden in the notification area at every logon; its menu item $\"Run at system startup$\" \
decides whether it stays there.$\r$\n$\r$\n\
A running ${PRODUCT} is closed before its files are replaced.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${PRODUCT} ${VERSION} is installed"
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is in the Start menu and starts at every logon. \
Its icon in the notification area shows the window again; right-click it for \
$\"Run at system startup$\" and $\"Exit$\".$\r$\n$\r$\nClick Finish to close Setup."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be closed if it runs, and removed from \
the folder below with its Start-menu shortcut and its logon entry. Your settings \
(${SETTINGS_KEY}) are kept."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; --- Shared by the installer and the uninstaller ---------------------------------------------

; EndRunningCopy: asks a running K.Velta to end with its own exit command and waits for its
; process. When it does not end in time, nothing has been touched yet: say so and stop.
!macro DEFINE_END_RUNNING_COPY PREFIX
Function ${PREFIX}EndRunningCopy
  FindWindow $0 "${MAIN_CLASS}" "${MAIN_TITLE}"
  ${If} $0 == 0
    Return
  ${EndIf}
  DetailPrint "Closing the running ${PRODUCT}..."
  System::Call "user32::GetWindowThreadProcessId(p r0, *i .r1) i"
  System::Call "kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r2"
  System::Call "user32::PostMessageW(p r0, i ${WM_EXIT_COMMAND}, p ${COMMAND_TAG}, p 0) i"
  StrCpy $3 1
  ${If} $2 != 0
    System::Call "kernel32::WaitForSingleObject(p r2, i ${EXIT_WAIT_MS}) i .r3"
    System::Call "kernel32::CloseHandle(p r2)"
  ${Else}
    ; Its process cannot be opened: wait for its window to go instead.
    ${For} $4 1 100
      Sleep 100
      FindWindow $0 "${MAIN_CLASS}" "${MAIN_TITLE}"
      ${If} $0 == 0
        StrCpy $3 0
        ${Break}
      ${EndIf}
    ${Next}
  ${EndIf}
  ${If} $3 != 0
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is still running: it did not end within 10 \
seconds of being asked to.$\r$\n$\r$\nEnd it (right-click its icon in the notification area, \
then Exit) and try again. No file has been changed." /SD IDOK
    DetailPrint "${PRODUCT} did not end; nothing was changed."
    SetErrorLevel 2
    Abort
  ${EndIf}
  DetailPrint "${PRODUCT} has ended."
FunctionEnd
!macroend
!insertmacro DEFINE_END_RUNNING_COPY ""
!insertmacro DEFINE_END_RUNNING_COPY "un."

!macro USE_REGISTRY_VIEW
  !if ${ARCH} == "x64"
    SetRegView 64
  !endif
!macroend

; --- Install ---------------------------------------------------------------------------------

;-- The pictures for the display's DPI. Modern UI has already put the 100 % ones in the plug-ins
;   folder (the welcome page loads its picture from there when it is shown) and the header's
;   on the window.
!macro CHOOSE_PICTURES_FOR_DPI PREFIX
Function ${PREFIX}ChoosePicturesForDpi
  System::Call 'user32::GetDC(p 0) p .r1'
  System::Call 'gdi32::GetDeviceCaps(p r1, i 88) i .r0' ; LOGPIXELSX
  System::Call 'user32::ReleaseDC(p 0, p r1)'
  IntCmp $0 144 larger keep larger
  larger:
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${ART}/welcome-200.bmp"
    File "/oname=$PLUGINSDIR\modern-header.bmp" "${ART}/header-200.bmp"
    SetBrandingImage /IMGID=1046 /RESIZETOFIT "$PLUGINSDIR\modern-header.bmp"
  keep:
FunctionEnd
!macroend
!insertmacro CHOOSE_PICTURES_FOR_DPI ""
!insertmacro CHOOSE_PICTURES_FOR_DPI "un."

Function .onInit
  !insertmacro USE_REGISTRY_VIEW
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed for all users of this PC: run \
Setup as an administrator." /SD IDOK
    SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
    Quit
  ${EndIf}
  ; Installing an older version over a newer one asks first; a silent install refuses.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} $0 "${VERSION}" $1
    ${If} $1 == 1
      MessageBox MB_YESNO|MB_ICONQUESTION "${PRODUCT} $0 is installed, a newer version than \
this one (${VERSION}).$\r$\n$\r$\nReplace it with ${VERSION}?" /SD IDNO IDYES downgrade
      SetErrorLevel 2
      Quit
    downgrade:
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "${PRODUCT}"
  SetShellVarContext all
  Call EndRunningCopy

  SetOutPath "$INSTDIR"
  File "${SHIP}/kvelta.exe"
  File "${SHIP}/pngio.dll"
  File "${SHIP}/kvelta-probe.exe"
  File "${SHIP}/README.txt"
  SetOutPath "$INSTDIR\resource"
  !insertmacro INSTALL_PICTURES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kvelta.exe" "" "$INSTDIR\kvelta.exe" 0

  Call RegisterLogonTask

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kvelta.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Writes the logon entry's definition beside the program (logon-task.xml, UTF-16 as the task
; scheduler writes its own) with the program's path filled in, and registers it.
Function RegisterLogonTask
  InitPluginsDir
  File "/oname=$PLUGINSDIR\logon-task.xml" "${ART}/logon-task.xml"
  ; The paths go into XML text: a folder name may hold an ampersand.
  ${StrRep} $R1 "$INSTDIR\kvelta.exe" "&" "&amp;"
  ${StrRep} $R2 "$INSTDIR" "&" "&amp;"
  ClearErrors
  FileOpen $R3 "$PLUGINSDIR\logon-task.xml" r
  FileOpen $R4 "$INSTDIR\logon-task.xml" w
  ${If} ${Errors}
    DetailPrint "Cannot write $INSTDIR\logon-task.xml."
    Goto failed
  ${EndIf}
  FileWriteWord $R4 0xFEFF
  ${Do}
    ClearErrors
    FileRead $R3 $R5
    ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
    ${TrimNewLines} $R5 $R5
    ${StrRep} $R5 $R5 "@KVELTA_EXE@" $R1
    ${StrRep} $R5 $R5 "@KVELTA_FOLDER@" $R2
    FileWriteUTF16LE $R4 "$R5$\r$\n"
  ${Loop}
  FileClose $R3
  FileClose $R4

  DetailPrint "Registering the logon entry (scheduled task $\"${TASK_NAME}$\")..."
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /TN "${TASK_NAME}" /XML "$INSTDIR\logon-task.xml" /F'
  Pop $0
  ${If} $0 == 0
    Return
  ${EndIf}
  DetailPrint "schtasks ended with $0."
failed:
  MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} is installed, but its logon entry could \
not be registered, so it will not start at logon.$\r$\n$\r$\nAs an administrator, run:$\r$\n\
schtasks /Create /TN $\"${TASK_NAME}$\" /XML $\"$INSTDIR\logon-task.xml$\" /F" /SD IDOK
  SetErrorLevel 3
FunctionEnd

Function StartProgram
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\kvelta.exe"'
FunctionEnd

; --- Uninstall -------------------------------------------------------------------------------

Function un.onInit
  !insertmacro USE_REGISTRY_VIEW
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.EndRunningCopy

  DetailPrint "Removing the logon entry (scheduled task $\"${TASK_NAME}$\")..."
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN "${TASK_NAME}" /F'
  Pop $0

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  Delete "$INSTDIR\kvelta.exe"
  Delete "$INSTDIR\pngio.dll"
  Delete "$INSTDIR\kvelta-probe.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\logon-task.xml"
  !insertmacro REMOVE_PICTURES
  RMDir "$INSTDIR\resource"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DetailPrint "Your settings (${SETTINGS_KEY}) are kept."
SectionEnd
