// The tab strip control library: type library Lintel with its control class and the
// control's two property pages.
#include "ControlClass.h"
#include "TabStrip.h"
#include "TabStripPages.h"

#include <olectl.h>

// Declared extern so that this namespace-scope constant gets external linkage and can be referred
// to from other files.
extern const ControlClassInfo kTabStripClass;

namespace {
// The page CLSIDs the control offers, in the order GetPages hands them out.
const CLSID* const kTabStripPages[] = {&CLSID_GeneralPage, &CLSID_TabsPage};
const PropertyPageClassInfo kPageClasses[] = {
    {&CLSID_GeneralPage, L"Lintel.Allgemein", &CreateGeneralPage},
    {&CLSID_TabsPage, L"Lintel.Registerkarten", &CreateTabsPage},
};
}  // namespace

// The second and third entries share the same text. The flags go both into QuickActivate's reply
// and into the MiscStatus registry value.
const ControlClassInfo kTabStripClass{
    &CLSID_q_lintel6_ctl, L"Lintel.q_lintel6_ctl", L"Lintel.q_lintel6_ctl",
    OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
        OLEMISC_SETCLIENTSITEFIRST,
    &CreateTabStrip, std::span<const CLSID* const>(kTabStripPages)};

const ControlLibraryInfo& ThisControlLibrary() {
    // A function-local static, so the library table is built on first use; this is version 1.0 of
    // the type library.
    static const ControlLibraryInfo library{&LIBID_Lintel, 1, 0, std::span<const ControlClassInfo>(&kTabStripClass, 1),
                                            std::span<const PropertyPageClassInfo>(kPageClasses)};
    return library;
}
