/*
 * Runs CColorDialog against a scripted picker, no picker at all, and the Qt dialog on screen. A
 * ColorPickerScope sets the picker before DoModal, which reports the outcome as IDOK or IDCANCEL,
 * and GetColor then gives the colour kept. A cancel must leave the colour the dialog was
 * constructed with.
 */
#include "platform/ui/ColorDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

namespace {

TEST(ColorDialog, AnswersTheChosenColourOrKeepsItsOwnOnCancel)
{
    dv::ScriptedColorPicker picker;
    dv::ColorPickerScope scope(&picker);
    // Answers are used up in the order given: the first DoModal takes the colour, the second the
    // cancel, and the third finds none.
    picker.Choose(RGB(10, 20, 30));
    picker.Cancel();

    CColorDialog dlg; // starts at black
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));

    CColorDialog second(RGB(200, 0, 0));
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(second.GetColor(), RGB(200, 0, 0)) << "a cancelled choice leaves the colour as it was";

    EXPECT_EQ(second.DoModal(), IDCANCEL) << "no answer left: cancelled";
    EXPECT_EQ(picker.started, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(200, 0, 0), RGB(200, 0, 0)}));
}

TEST(ColorDialog, HeadlessCancels)
{
    dv::ColorPickerScope scope(nullptr);
    CColorDialog dlg(RGB(1, 2, 3));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));
}

// The desktop picker on screen: a person accepts the colour it opened with after setting another
// one; the kept custom colours reach it and come back.
TEST(ColorDialog, DesktopPickerTakesTheStartColourAndCustomColours)
{
    dv::QtColorPicker picker;
    dv::ColorPickerScope scope(&picker);
    COLORREF* custom = CColorDialog::GetSavedCustomColors();
    custom[3] = RGB(1, 2, 3);
    QColor seenCustom;
    // Queued before DoModal, because that call returns only once the picker has closed. The timer
    // fires when events are processed inside it, with the picker already visible.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible()) {
                seenCustom = QColorDialog::customColor(3);
                QColorDialog::setCustomColor(4, QColor(9, 8, 7));
                d->setCurrentColor(QColor(0, 128, 255));
                d->accept();
            }
    });
    CColorDialog dlg(RGB(255, 0, 0));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(0, 128, 255));
    EXPECT_EQ(seenCustom, QColor(1, 2, 3));
    EXPECT_EQ(custom[4], RGB(9, 8, 7));
}

} // namespace
