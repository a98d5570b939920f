// Every dialog of the program, moved to a monitor of 150 % and back, takes the rectangle
// Windows suggests and keeps its controls and their texts in proportion at each scale.
#include "DialogBase.h"
#include "ExitDialogIds.h"
#include "LanguageDialogIds.h"
#include "LoginDialogIds.h"
#include "MessageBoxRecorder.h"
#include "MonitorScale.h"
#include "OptionsIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A dialog of a template of the program, with nothing of its own but the shared base.
class TemplateDialog final : private DialogBase {
public:
    explicit TemplateDialog(int templateId) : DialogBase({L"DialogProc", ModuleKind::Form, L"test"}) {
        CreateModeless(templateId, nullptr);
    }
    ~TemplateDialog() override {
        if (Dialog()) DestroyWindow(Dialog());
    }
    using DialogBase::Dialog;
};

struct ControlAtStart {
    HWND control;
    int fontHeight;
    RECT rect;
};

}  // namespace

TEST(DialogScale, EveryDialogMovedToA150PercentMonitorAndBackKeepsItsControlsAndTextsInProportion) {
    MessageBoxRecorder boxes;
    const int templates[] = {IDD_LANGUAGESELECT, IDD_FRMLOGIN, IDD_FRMEXIT, IDD_OPTIONS};
    for (int id : templates) {
        SCOPED_TRACE(id);
        TemplateDialog dialog(id);
        ASSERT_NE(dialog.Dialog(), nullptr);
        std::vector<ControlAtStart> start;
        for (HWND control = GetWindow(dialog.Dialog(), GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            start.push_back({control, ControlFontHeight(control), RectInParent(control)});
        ASSERT_FALSE(start.empty());

        UINT from = kStartDpi;
        for (UINT dpi : kJourneyDpis) {
            SCOPED_TRACE(dpi);
            const RECT suggested = MoveToMonitorOfScale(dialog.Dialog(), from, dpi);
            from = dpi;
            ExpectRect(WindowRectOf(dialog.Dialog()), suggested, "the dialog takes the suggested rectangle");
            for (const ControlAtStart& control : start) {
                SCOPED_TRACE(GetDlgCtrlID(control.control));
                if (control.fontHeight) {
                    EXPECT_EQ(ControlFontHeight(control.control), AtDpi(control.fontHeight, dpi));
                }
                const RECT rect = RectInParent(control.control);
                EXPECT_NEAR(rect.left, AtDpi(control.rect.left, dpi), 1);
                EXPECT_NEAR(rect.top, AtDpi(control.rect.top, dpi), 1);
                EXPECT_NEAR(rect.right, AtDpi(control.rect.right, dpi), 1);
            }
        }
    }
    EXPECT_TRUE(boxes.Shown().empty());
}
