// The file-icon image list control library: type library Quillonlib with its one control
// class.
#include "ControlClass.h"
#include "FileIconList.h"

#include <olectl.h>

extern const ControlClassInfo kFileIconListClass;
const ControlClassInfo kFileIconListClass{
    &CLSID_Quillon, L"Quillonlib.Quillon", L"Quillonlib.Quillon",
    OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
        OLEMISC_SETCLIENTSITEFIRST,
    &CreateFileIconList};

const ControlLibraryInfo& ThisControlLibrary() {
    static const ControlLibraryInfo library{&LIBID_Quillonlib, 1, 0,
                                            std::span<const ControlClassInfo>(&kFileIconListClass, 1)};
    return library;
}
