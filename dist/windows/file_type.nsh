; The .gascalc file type: input sets open in the program (see CMakeLists.txt). Included by the
; installer's and the uninstaller's sections.
!macro GascalcFileTypeInstall
  WriteRegStr SHCTX "Software\Classes\.gascalc" "" "gascalc.InputSet"
  WriteRegStr SHCTX "Software\Classes\gascalc.InputSet" "" "gascalc input set"
  WriteRegStr SHCTX "Software\Classes\gascalc.InputSet\DefaultIcon" "" "$INSTDIR\gascalc.exe,0"
  WriteRegStr SHCTX "Software\Classes\gascalc.InputSet\shell\open\command" "" '"$INSTDIR\gascalc.exe" "%1"'
  System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
!macroend

; Also the program's own settings of the user who uninstalls (the file dialogs' last folder).
!macro GascalcFileTypeUninstall
  DeleteRegKey SHCTX "Software\Classes\gascalc.InputSet"
  ReadRegStr $0 SHCTX "Software\Classes\.gascalc" ""
  StrCmp $0 "gascalc.InputSet" 0 +2
  DeleteRegKey SHCTX "Software\Classes\.gascalc"
  DeleteRegKey HKCU "Software\gascalc"
  ; Where the installer recorded its folder (Software\<vendor>\<key>, both "gascalc").
  DeleteRegKey SHCTX "Software\gascalc"
  System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
!macroend
