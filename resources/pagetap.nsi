; pagetap's Windows installer: the program and the demo service in $PROGRAMFILES64\pagetap for
; every user of the machine, a Start-menu shortcut and an uninstaller registered with Windows.
; scripts/windows builds it; every path comes in as a define:
;   makensis /DVERSION=1.0.0.1 /DPAGETAP_EXE=pagetap.exe /DDEMO_EXE=pagetap-demo-service.exe
;            /DICON=pagetap.ico /DOUTFILE=pagetap-1.0.0.1-setup.exe pagetap.nsi
; Both the installer and Uninstall.exe run silently with /S.

Unicode true
; the 64-bit stub: the default x86 one needs a 32-bit Windows layer to run at all
Target amd64-unicode

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\pagetap"

Name "pagetap"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\pagetap"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  ; the Start menu of all users
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=pagetap.exe" "${PAGETAP_EXE}"
  File "/oname=pagetap-demo-service.exe" "${DEMO_EXE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\pagetap.lnk" "$INSTDIR\pagetap.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "pagetap"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pagetap.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\pagetap.lnk"
  Delete "$INSTDIR\pagetap.exe"
  Delete "$INSTDIR\pagetap-demo-service.exe"
  Delete "$INSTDIR\Uninstall.exe"
  ; only when empty: files a user put there stay
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
