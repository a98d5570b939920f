; The ActiveX control libraries the setup ships, registers and removes: one line each.
; tools/make-setup stages the files named here, in both widths.
!macro HEXAPLANE_FOR_EACH_CONTROL ACTION
  !insertmacro ${ACTION} Vantor
  !insertmacro ${ACTION} Lintel
  !insertmacro ${ACTION} Quillon
!macroend
