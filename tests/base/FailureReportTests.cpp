/*
 * Checks how a failure is reported to the user. FormatFailureReport builds the text "Error n
 * (description) in procedure P of Kind M", with a German word for each module kind.
 * ShowFailureReport shows that text in a message box with the program caption. RunReported turns a
 * thrown failure into a report plus a fallback result. A MessageBoxRecorder created at the start
 * of each test collects the boxes shown, and the checks then read them.
 */
#include "FailureReport.h"
#include "MessageBoxRecorder.h"

#include <gtest/gtest.h>

TEST(FailureReport, TextNamesNumberDescriptionProcedureKindAndModule) {
    // The source argument never appears in the expected texts; only the number and the description
    // do.
    AppError error(53, L"Plexor", L"File not found");
    struct Case {
        ModuleKind kind;
        const wchar_t* expected;
    } cases[] = {
        {ModuleKind::Module, L"Error 53 (File not found) in procedure switchDesktop of Modul modWindowFunctions"},
        {ModuleKind::Form, L"Error 53 (File not found) in procedure switchDesktop of Formular modWindowFunctions"},
        {ModuleKind::ClassModule,
         L"Error 53 (File not found) in procedure switchDesktop of Klassenmodul modWindowFunctions"},
        {ModuleKind::UserControl,
         L"Error 53 (File not found) in procedure switchDesktop of Benutzersteuerelement modWindowFunctions"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFailureReport(error, {L"switchDesktop", c.kind, L"modWindowFunctions"}), c.expected);
}

TEST(FailureReport, ShownWithOnlyOkNoIconAndProgramCaption) {
    MessageBoxRecorder boxes;
    // The expected style equals MB_OK alone, so any icon or extra button flag on the box fails the
    // check.
    ShowFailureReport(AppError(5, L"x", L"Access is denied."), {L"Main", ModuleKind::Module, L"Main_mod"});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Error 5 (Access is denied.) in procedure Main of Modul Main_mod");
    EXPECT_EQ(boxes.Shown()[0].caption, L"Hexaplane");
    EXPECT_EQ(boxes.Shown()[0].style, static_cast<UINT>(MB_OK));
}

TEST(FailureReport, RunReportedReturnsNeutralResultAfterReporting) {
    MessageBoxRecorder boxes;
    // The second argument, 0, is the result handed back when the callable throws;
    // SubscriptOutOfRange is reported as Error 9 and 0 comes back.
    int result = RunReported({L"Work", ModuleKind::Form, L"frmSettings"}, 0, []() -> int {
        throw RuntimeFailure(RuntimeError::SubscriptOutOfRange);
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, L"Error 9 (Subscript out of range) in procedure Work of Formular frmSettings");

    // Clear empties the record, so the second run can show that a callable returning normally
    // yields its own value, 42, and no box.
    boxes.Clear();
    EXPECT_EQ(RunReported({L"Work", ModuleKind::Form, L"frmSettings"}, 0, [] { return 42; }), 42);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(FailureReport, RecorderAnswersFromItsQueueThenWithTheDefaultButton) {
    MessageBoxRecorder boxes;
    // Answer queues IDNO for the next box. Once the queue is empty, the recorder answers with the
    // style's default button: IDYES for MB_YESNO, and IDNO when MB_DEFBUTTON2 is added.
    boxes.Answer(IDNO);
    EXPECT_EQ(ShowMessageBox(L"Delete?", L"Hexaplane", MB_YESNO), IDNO);
    EXPECT_EQ(ShowMessageBox(L"Delete?", L"Hexaplane", MB_YESNO), IDYES);
    EXPECT_EQ(ShowMessageBox(L"Delete?", L"Hexaplane", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(boxes.Shown().size(), 3u);
}
