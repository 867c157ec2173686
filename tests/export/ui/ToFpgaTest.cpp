// The two FPGA dialogs worked as a person would: which fields each excitation shows, what goes to
// the port (scripted ports, and a pseudo-terminal board through the Qt service), when a dialog
// stays open, the sketch's pixels, and the document's commands through the program's host.
#include "export/ui/ToFpga.h"
#include "export/ui/ToFpgaSketch.h"
#include "export/ui/ToFpgaStep.h"

#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "shell/app/DesignHost.h"
#include "tests/TestOutput.h"
#include "tests/export/FpgaDesigns.h"
#include "tests/helpers/PtyBoard.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/SerialPorts.h"
#include "platform/base/Services.h"
#include "platform/ui/QtSerialPorts.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <QImage>
#include <QSerialPort>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using W = CToFpga;
using S = CToFpgaStep;

// Lets texts be compared as std::string, with plain literals on the other side.
std::string Str(const CString& s) { return s.str(); }

std::string Frame(unsigned char command, std::vector<std::string> lines) { return dv::testing::FpgaFrame(command, lines); }
fpga::Compensator DigitalPi() { return dv::testing::FpgaDigitalPi(); }

// Message boxes and ports of one test.
struct Fixture : dv::testing::BoxLog {
    Fixture() { dv::dialogkittest::EnsureGui(); }
    dv::ScriptedSerialPorts ports;
    // Takes the address of ports, so it has to stay declared after it; in the reverse order of
    // destruction the scope then ends before the ports go.
    dv::SerialPortsScope portScope{&ports};
};

// Runs the export dialog on `compensator` and port "com1" with `script`; the result of DoModal.
int RunExport(const fpga::Compensator& compensator, const std::function<void(CToFpga&)>& script, CToFpga* out = nullptr)
{
    // The dialog and its scripts live for one call. The script works on the open dialog from
    // inside DoModal(), so it must end by closing it, either with Cancel or with an OK that
    // succeeds, or the call does not return.
    dv::ModalScripts scripts;
    CToFpga dlg;
    dlg.m_compensator = compensator;
    dlg.m_port = "com1";
    // The cast holds because the script is queued under the id of CToFpga, the dialog created just
    // above.
    scripts.Expect(W::IDD, [&](CDialog& d) { script(static_cast<CToFpga&>(d)); });
    const int result = static_cast<int>(dlg.DoModal());
    EXPECT_TRUE(scripts.Problems().empty());
    // The dialog dies on return, so a caller that wants its members afterwards passes an object to
    // copy them into. Just the port and the excitation are copied.
    if (out) {
        out->m_port = dlg.m_port;
        out->m_excitation = dlg.m_excitation;
    }
    return result;
}

// The fields that come and go with the excitation. Shown() reports them in this order, so the
// expected lists have to be written in the same order to compare equal.
const int kFields[] = {W::IDC_COEFFICIENTS, W::IDC_STEP_LABEL, W::IDC_STEP_VALUE, W::IDC_DUTY_LABEL, W::IDC_DUTY,
                       W::IDC_PERIOD_LABEL, W::IDC_PERIOD,     W::IDC_PULSES_LABEL, W::IDC_PULSES};

std::vector<int> Shown(CToFpga& d)
{
    std::vector<int> shown;
    for (int id : kFields)
        if (dv::test::IsVisible(d, id)) shown.push_back(id);
    return shown;
}

TEST(ToFpga, OpensOnTheCoefficientsWithTheInitialTexts)
{
    Fixture f;
    RunExport(DigitalPi(), [](CToFpga& d) {
        EXPECT_EQ(Shown(d), std::vector<int>{W::IDC_COEFFICIENTS});
        EXPECT_TRUE(dv::test::IsChecked(d, W::IDC_SEND_COEFFICIENTS));
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_PORT)), "com1");
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_COEFFICIENTS)), Str(fpga::CoefficientsText(DigitalPi())));
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_STEP_VALUE)), "5");
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_DUTY)), "50");
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_PERIOD)), "10");
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_PULSES)), "4");
        // The box holds a percentage and the member a fraction: "50" on screen is 0.5 here.
        EXPECT_EQ(d.m_duty, 0.5);
        dv::test::Click(d, IDCANCEL);
    });
}

TEST(ToFpga, EachExcitationShowsItsFields)
{
    Fixture f;
    struct Case {
        int radio;
        std::vector<int> shown;
        const char* stepLabel; // null: not shown
    };
    // The coefficients come last because the dialog opens on them: by then other fields are
    // showing, so the click has to hide those and bring the list back.
    const Case cases[] = {
        {W::IDC_SEND_REFERENCE_STEP, {W::IDC_STEP_LABEL, W::IDC_STEP_VALUE}, "Step amplitud (%)"},
        {W::IDC_SEND_INPUT_STEP, {W::IDC_STEP_LABEL, W::IDC_STEP_VALUE}, "Step width (ms)"},
        {W::IDC_SEND_INPUT_PULSES,
         {W::IDC_DUTY_LABEL, W::IDC_DUTY, W::IDC_PERIOD_LABEL, W::IDC_PERIOD, W::IDC_PULSES_LABEL, W::IDC_PULSES},
         nullptr},
        {W::IDC_SEND_OUTPUT_STEP, {W::IDC_STEP_LABEL, W::IDC_STEP_VALUE}, "Step width (ms)"},
        {W::IDC_SEND_OUTPUT_PULSES,
         {W::IDC_DUTY_LABEL, W::IDC_DUTY, W::IDC_PERIOD_LABEL, W::IDC_PERIOD, W::IDC_PULSES_LABEL, W::IDC_PULSES},
         nullptr},
        {W::IDC_SEND_COEFFICIENTS, {W::IDC_COEFFICIENTS}, nullptr},
    };
    // All the cases run in one open dialog, so each excitation must also hide what the one before
    // it showed.
    RunExport(DigitalPi(), [&](CToFpga& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.radio);
            ASSERT_TRUE(dv::test::Click(d, c.radio));
            // The excitation is the distance of the radio button's id from that of the
            // coefficients, which is 0. The radio ids must therefore stay consecutive and in the
            // order of the excitations.
            EXPECT_EQ(d.m_excitation, c.radio - W::IDC_SEND_COEFFICIENTS);
            EXPECT_EQ(Shown(d), c.shown);
            if (c.stepLabel) {
                EXPECT_EQ(Str(dv::test::Text(d, W::IDC_STEP_LABEL)), c.stepLabel);
            }
        }
        // The duty typed sets the sketch's pulses when it lies strictly inside 0..100.
        dv::test::Click(d, W::IDC_SEND_INPUT_PULSES);
        dv::test::SetText(d, W::IDC_DUTY, "25");
        EXPECT_EQ(d.m_duty, 0.25);
        dv::test::SetText(d, W::IDC_DUTY, "100");
        // A duty outside the open range leaves the last good one in place, so after "100" and then
        // "0" the sketch still works with 0.25.
        EXPECT_EQ(d.m_duty, 0.25);
        dv::test::SetText(d, W::IDC_DUTY, "0");
        EXPECT_EQ(d.m_duty, 0.25);
        dv::test::Click(d, IDCANCEL);
    });
}

TEST(ToFpga, ExportSendsToThePortShownAndCloses)
{
    Fixture f;
    // Receives the port and the excitation, since the dialog that held them is gone when
    // RunExport() returns.
    CToFpga after;
    const int result = RunExport(
        DigitalPi(),
        [](CToFpga& d) {
            dv::test::SetText(d, W::IDC_PORT, "ttyUSB3");
            dv::test::Click(d, IDOK);
        },
        &after);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Str(after.m_port), "ttyUSB3");
    // Asserted because the lines below index the first session; it also shows that one click on OK
    // opened the port once.
    ASSERT_EQ(f.ports.sessions.size(), 1u);
    EXPECT_EQ(Str(f.ports.sessions[0].name), "ttyUSB3");
    EXPECT_EQ(f.ports.sessions[0].bytes,
              dv::testing::FpgaDigitalPiFrame());
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Data was successfully sent"});
}

TEST(ToFpga, ARefusedFrameOrAFailedSendKeepsTheDialogOpen)
{
    struct Case {
        const char* name;
        int compensatorType;
        int radio;
        const char* field; // typed into the step field when not null
        // Number of the write made to fail; 0 in the cases that are refused before a port is
        // opened.
        int failingWrite;
        std::vector<std::string> messages;
        // Expected count of port openings: 0 when the data is refused beforehand, 1 when the send
        // itself fails.
        size_t opens;
    };
    // "10.5" lies just past the limit of 10. In "5\n" the number alone would be in range, so it is
    // the line feed that gets the text refused. The last case fails on its third write, after the
    // port has been opened.
    const Case cases[] = {
        {"step out of range", 56, W::IDC_SEND_REFERENCE_STEP, "10.5", 0,
         {"Reference step should be between -10% and +10%.\nModify the value and try again."}, 0},
        {"line feed in the step", 56, W::IDC_SEND_REFERENCE_STEP, "5\n", 0,
         {"Reference step should be between -10% and +10%.\nModify the value and try again."}, 0},
        {"no coefficients", 17, W::IDC_SEND_COEFFICIENTS, nullptr, 0,
         {"Only the coefficients of Type 3, PI digital and PID digital compensators can be sent to the FPGA.\n"
          "Nothing was sent."},
         0},
        {"write failed", 56, W::IDC_SEND_INPUT_PULSES, nullptr, 3, {"Data could not be successfully sent"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the messages and port requests counted below belong to
        // that case alone.
        Fixture f;
        f.ports.failingWrite = c.failingWrite;
        fpga::Compensator comp = DigitalPi();
        comp.type = c.compensatorType;
        bool stayed = false;
        const int result = RunExport(comp, [&](CToFpga& d) {
            dv::test::Click(d, c.radio);
            if (c.field) dv::test::SetText(d, W::IDC_STEP_VALUE, c.field);
            dv::test::Click(d, IDOK);
            // Read between OK and Cancel: once RunExport() has returned the dialog has ended
            // either way, and this question could no longer be answered.
            stayed = !d.IsEnded();
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(f.Messages(), c.messages);
        EXPECT_EQ(f.ports.openRequests.size(), c.opens);
        // As many closes as openings, so a failed send must still give the port back.
        EXPECT_EQ(f.ports.Closes(), static_cast<int>(c.opens));
        // A refusal is a plain box; a send that failed warns.
        for (const auto& e : f.boxes.log) EXPECT_EQ(e.type, UINT(c.opens ? MB_OK | MB_ICONEXCLAMATION : MB_OK));
    }
}

TEST(ToFpga, StopControlGoesToThePortInTheBoxAndTheDialogStays)
{
    Fixture f;
    // A compensator without coefficients: the board can still be stopped.
    fpga::Compensator none;
    // The same type that has its coefficients refused in the test above. Stop and the reference
    // step carry no coefficients, so both go out.
    none.type = 17;
    RunExport(none, [](CToFpga& d) {
        dv::test::SetText(d, W::IDC_PORT, "ttyACM1");
        dv::test::Click(d, W::IDC_STOP_CONTROL);
        EXPECT_FALSE(d.IsEnded());
        dv::test::Click(d, W::IDC_SEND_REFERENCE_STEP);
        dv::test::Click(d, IDOK);
    });
    // Stop and OK open a session each; the port is not kept open between two sends.
    ASSERT_EQ(f.ports.sessions.size(), 2u);
    EXPECT_EQ(Str(f.ports.sessions[0].name), "ttyACM1");
    EXPECT_EQ(f.ports.sessions[0].bytes, "\xC1\n");
    // Nothing was typed into the step field, so its initial text "5" is what goes out.
    EXPECT_EQ(f.ports.sessions[1].bytes, Frame(0xC3, {"5"}));
    EXPECT_EQ(f.Messages(), (std::vector<std::string>{"Data was successfully sent", "Data was successfully sent"}));
    // A success tells with the information icon, not the warning.
    for (const auto& e : f.boxes.log) EXPECT_EQ(e.type, UINT(MB_OK | MB_ICONINFORMATION));
}

// Runs the step dialog on `port` and `amplitude`; the dialog's members afterwards.
struct StepRun {
    // What DoModal() returned: IDOK or IDCANCEL.
    int result;
    int amplitude;
    std::string port;
};
// Copies the members out before the dialog goes, whichever button closed it, so a test can see
// what the dialog keeps after Cancel.
StepRun RunStep(const char* port, int amplitude, const std::function<void(CToFpgaStep&)>& script)
{
    dv::ModalScripts scripts;
    CToFpgaStep dlg;
    dlg.m_port = port;
    dlg.m_amplitude = amplitude;
    scripts.Expect(S::IDD, [&](CDialog& d) { script(static_cast<CToFpgaStep&>(d)); });
    const int result = static_cast<int>(dlg.DoModal());
    EXPECT_TRUE(scripts.Problems().empty());
    return {result, dlg.m_amplitude, Str(dlg.m_port)};
}

// The slider counts the other way from the amplitude: +10 % is position -10 at the top, and -10 %
// is position 10.
int SliderPos(CToFpgaStep& d) { return static_cast<CSliderCtrl*>(d.GetDlgItem(S::IDC_SLIDER))->GetPos(); }

void Move(CToFpgaStep& d, int position)
{
    ASSERT_TRUE(dv::test::MoveSlider(d, S::IDC_SLIDER, position));
    // Forces a repaint and lets it run before returning, so that whatever the dialog does while
    // painting has happened by the time the test looks at its fields.
    d.GetDlgItem(S::IDC_SLIDER)->Invalidate();
    dv::test::ProcessEvents();
}

// The number sent is 5 * (amplitude + 10), which maps -10..10 onto 0..100: 1 gives 55, 10 gives
// 100, 0 gives 50 and -10 gives 0.
TEST(ToFpgaStep, SendsFiveTimesTheAmplitudePlusTenAndStaysOpen)
{
    Fixture f;
    const StepRun run = RunStep("ttyUSB0", 1, [](CToFpgaStep& d) {
        EXPECT_EQ(SliderPos(d), -1);
        EXPECT_EQ(Str(dv::test::Text(d, S::IDC_AMPLITUDE)), "1");
        dv::test::Click(d, IDOK); // 1 %: 55
        Move(d, -10);             // the top: +10 %
        EXPECT_EQ(Str(dv::test::Text(d, S::IDC_AMPLITUDE)), "10");
        dv::test::Click(d, IDOK);
        Move(d, 0);
        dv::test::Click(d, IDOK);
        Move(d, 10);
        EXPECT_EQ(Str(dv::test::Text(d, S::IDC_AMPLITUDE)), "-10");
        dv::test::Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        // Moved without a click on OK: this must change the amplitude handed back, but it must not
        // add a fifth frame to the four expected below.
        Move(d, -10);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.amplitude, 10); // the slider's last place, kept after Cancel
    std::vector<std::string> sent;
    // One session per click, so the frames can be compared one by one and in order.
    for (const auto& s : f.ports.sessions) sent.push_back(s.bytes);
    EXPECT_EQ(sent, (std::vector<std::string>{Frame(0xC3, {"55"}), Frame(0xC3, {"100"}), Frame(0xC3, {"50"}),
                                              Frame(0xC3, {"0"})}));
    EXPECT_EQ(f.Messages(), std::vector<std::string>(4, "Step amplitud was successfully sent"));
}

// The box and the member differ once a port is typed, and a repaint that wrote the member back
// would bring "com1" into the box again. Moving the slider forces that repaint.
TEST(ToFpgaStep, ATypedPortSurvivesTheSlidersRepaintAndAFailureKeepsTheDialogOpen)
{
    Fixture f;
    f.ports.failingWrite = 1;
    const StepRun run = RunStep("com1", 0, [](CToFpgaStep& d) {
        dv::test::SetText(d, S::IDC_PORT, "ttyS4");
        Move(d, -5);
        EXPECT_EQ(Str(dv::test::Text(d, S::IDC_PORT)), "ttyS4");
        dv::test::Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        dv::test::Click(d, IDCANCEL);
    });
    ASSERT_EQ(f.ports.sessions.size(), 1u);
    EXPECT_EQ(Str(f.ports.sessions[0].name), "ttyS4");
    // The very first write fails, and the port must still be closed, exactly once.
    EXPECT_EQ(f.ports.sessions[0].closes, 1);
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Data could not be successfully sent"});
    EXPECT_EQ(run.port, "ttyS4");
    // Position -5 is an amplitude of 5; it and the typed port are kept although the send failed
    // and the dialog was cancelled.
    EXPECT_EQ(run.amplitude, 5);
}

// ---- The sketch ----

QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
// Given without alpha, since Pixel() masks it off before comparing.
constexpr QRgb kBlack = 0x000000, kRed = 0xFF0000;

// Whether every pixel of the row y from x0 to x1 (included) has the colour.
bool Row(const QImage& image, int y, int x0, int x1, QRgb colour)
{
    // x1 belongs to the stretch: from 243 to 285 is 43 pixels. A single pixel of another colour
    // fails the row, so the limits have to stay clear of arrow heads and corners.
    for (int x = x0; x <= x1; ++x)
        if (Pixel(image, x, y) != colour) return false;
    return true;
}

// Any pixel of the colour in the box around (x, y).
bool Near(const QImage& image, int x, int y, int w, int h, QRgb colour)
{
    // (x, y) is the top left corner, and the far edges are left out: 339, 263, 12, 14 covers x 339
    // to 350 and y 263 to 276. It suits text, whose exact pixels depend on the font.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (Pixel(image, i, j) == colour) return true;
    return false;
}

// Renders the dialog after choosing `radio` (and typing the duty when not null).
QImage Sketch(int radio, const char* duty, const char* png)
{
    QImage image;
    // The picture is taken inside the script, while the dialog is still open; the image itself
    // outlives the dialog and is returned afterwards.
    RunExport(DigitalPi(), [&](CToFpga& d) {
        dv::test::Click(d, radio);
        if (duty) dv::test::SetText(d, W::IDC_DUTY, duty);
        // Lets the repaint caused by the click and the typed duty finish before the window is
        // rendered.
        dv::test::ProcessEvents();
        image = dv::RenderWindow(&d);
        dv::SavePng(image, CString((dv::testing::TestOutputFolder("fpga") + "/" + png).c_str()));
        dv::test::Click(d, IDCANCEL);
    });
    return image;
}

TEST(ToFpga, TheSketchDrawsTheChosenExcitation)
{
    Fixture f;
    const QImage none = Sketch(W::IDC_SEND_COEFFICIENTS, nullptr, "export-coefficients.png");
    const QImage step = Sketch(W::IDC_SEND_REFERENCE_STEP, nullptr, "excitation-1.png");
    const QImage input = Sketch(W::IDC_SEND_INPUT_STEP, nullptr, "excitation-2.png");
    const QImage pulses = Sketch(W::IDC_SEND_INPUT_PULSES, "25", "excitation-3.png");
    // The two output excitations are drawn and saved for a look; no pixel of theirs is checked
    // below.
    Sketch(W::IDC_SEND_OUTPUT_STEP, nullptr, "excitation-4.png");
    Sketch(W::IDC_SEND_OUTPUT_PULSES, nullptr, "excitation-5.png");
    // Checked before any pixel is read, because QImage::pixel() gives no meaningful colour outside
    // the picture.
    ASSERT_GE(step.width(), fpga::kSketchRight);
    ASSERT_GE(step.height(), fpga::kSketchBottom);

    // The frame, and the reference step: low along y 292 to x 286, the red arrow at x 334.
    EXPECT_TRUE(Row(step, fpga::kSketchTop, fpga::kSketchLeft, fpga::kSketchRight - 1, kBlack));
    EXPECT_TRUE(Row(step, 292, 243, 285, kBlack));
    EXPECT_TRUE(Row(step, 244, 286, 328, kBlack));
    // 268 is halfway between the two levels, (244 + 292) / 2, so the arrow is probed at its
    // middle, well away from its heads.
    EXPECT_EQ(Pixel(step, 334, 268), kRed);
    EXPECT_TRUE(Near(step, 339, 263, 12, 14, kRed)); // the "%"

    // The single step: the red width arrow along y 268, "Vin" at the upper level.
    EXPECT_TRUE(Row(input, 268, 287, 328, kRed));
    // The lower level goes on beneath the step here, whereas the reference step leaves it at x
    // 286.
    EXPECT_TRUE(Row(input, 292, 287, 328, kBlack));
    EXPECT_TRUE(Near(input, 377, 239, 20, 14, kBlack));
    // The place where the reference step has its "%": this arrow stands for a width in time, so no
    // red may be found there.
    EXPECT_FALSE(Near(input, 339, 263, 12, 10, kRed));

    // The pulse train at a duty of 25 %: high for 15 of the 60 pixels of each period.
    EXPECT_TRUE(Row(pulses, 244, 284, 298, kBlack));
    EXPECT_NE(Pixel(pulses, 301, 244), kBlack);
    EXPECT_TRUE(Row(pulses, 292, 300, 343, kBlack));
    EXPECT_TRUE(Row(pulses, 244, 344, 358, kBlack));

    // The coefficients hide the frame: nothing of the sketch.
    EXPECT_FALSE(Near(none, 243, 244, 130, 49, kRed));
    EXPECT_FALSE(Row(none, 292, 243, 285, kBlack));
}

TEST(ToFpgaStep, Picture)
{
    Fixture f;
    RunStep("ttyUSB0", 1, [](CToFpgaStep& d) {
        dv::test::ProcessEvents();
        EXPECT_TRUE(dv::SavePng(&d, CString((dv::testing::TestOutputFolder("fpga") + "/step.png").c_str())));
        dv::test::Click(d, IDCANCEL);
    });
}

// ---- Through the program's host ----

TEST(FpgaHost, TheDocumentsCommandsRunTheDialogsOnItsPortAndDesign)
{
    // Declared before the document, so the scripted ports are still in place when the document and
    // its host are destroyed.
    Fixture f;
    CCtrolDoc doc;
    dv::testing::MakeFpgaDigitalPi(doc);
    doc.SetHost(std::make_unique<CDesignHost>(doc));
    dv::ModalScripts scripts;
    scripts.Expect(W::IDD, [](CDialog& d) {
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_PORT)), "com1");
        EXPECT_EQ(static_cast<CToFpga&>(d).m_compensator.type, 56);
        EXPECT_EQ(Str(dv::test::Text(d, W::IDC_COEFFICIENTS)), Str(fpga::CoefficientsText(DigitalPi())));
        // Typed and then cancelled: the document must keep "com1", which the second script shows
        // by opening and typing the port again before OK.
        dv::test::SetText(d, W::IDC_PORT, "ttyP");
        dv::test::Click(d, IDCANCEL);
    });
    scripts.Expect(W::IDD, [](CDialog& d) {
        dv::test::SetText(d, W::IDC_PORT, "ttyP");
        dv::test::Click(d, IDOK);
    });
    ASSERT_TRUE(doc.OnCmdMsg(doc_cmd::kCmdExportFpga, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Str(doc.m_fpgaPort), "com1");
    ASSERT_TRUE(doc.OnCmdMsg(doc_cmd::kCmdExportFpga, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Str(doc.m_fpgaPort), "ttyP");
    // AllBytes() gathers what was sent in both runs; a single frame shows that the cancelled run
    // sent nothing.
    EXPECT_EQ(f.ports.AllBytes(),
              dv::testing::FpgaDigitalPiFrame());

    scripts.Expect(S::IDD, [](CDialog& d) {
        // The port the export dialog left in the document on OK is where the step dialog starts,
        // so the two commands share it.
        EXPECT_EQ(Str(dv::test::Text(d, S::IDC_PORT)), "ttyP");
        EXPECT_EQ(SliderPos(static_cast<CToFpgaStep&>(d)), -1);
        EXPECT_EQ(Str(dv::test::Text(d, S::IDC_AMPLITUDE)), "1");
        Move(static_cast<CToFpgaStep&>(d), -10);
        dv::test::Click(d, IDCANCEL);
    });
    ASSERT_TRUE(doc.OnCmdMsg(doc_cmd::kCmdFpgaStep, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(scripts.Problems().empty());
    // The step dialog was cancelled and its amplitude is kept all the same, unlike the port of a
    // cancelled export dialog.
    EXPECT_EQ(doc.m_fpgaStep, 10);
    EXPECT_EQ(Str(doc.m_fpgaPort), "ttyP");
}

// ---- A board on a pseudo-terminal, through the Qt service ----

struct PtyFixture : dv::testing::BoxLog {
    PtyFixture() { dv::dialogkittest::EnsureGui(); }
    dv::QtSerialPorts service;
    // Puts the real Qt service where the other tests have scripted ports; it has to follow
    // service, whose address it takes.
    dv::SerialPortsScope portScope{&service};
    dv::testing::PtyBoard board;
};

TEST(FpgaBoard, ExportStopAndStepsReachTheBoardByteForByteWithNoiseOrSilence)
{
    for (bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "silent");
        // Built anew for each round, so the second round starts with its own board and an empty
        // message log.
        PtyFixture f;
        ASSERT_TRUE(f.board.Ok());
        if (noise) f.board.StartNoise();
        const std::string path = f.board.Path();
        std::string stop, coefficients;
        const int result = RunExport(DigitalPi(), [&](CToFpga& d) {
            dv::test::SetText(d, W::IDC_PORT, path.c_str());
            dv::test::Click(d, W::IDC_STOP_CONTROL);
            // Read while the dialog is still open and before OK, so the two bytes of the stop
            // frame are taken off the line and cannot run into the coefficients.
            stop = f.board.Read(2);
            EXPECT_FALSE(d.IsEnded());
            dv::test::Click(d, IDOK);
        });
        // The count is a ceiling and not the length of the frame, so bytes sent in excess would
        // show up in the comparison.
        coefficients = f.board.Read(1000, 300);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(stop, "\xC1\n");
        EXPECT_EQ(coefficients,
                  dv::testing::FpgaDigitalPiFrame());
        // An amplitude of 10 is sent as 5 * (10 + 10) = 100. The second click repeats it
        // unchanged, which must reach the board again.
        const StepRun run = RunStep(path.c_str(), 10, [](CToFpgaStep& d) {
            dv::test::Click(d, IDOK);
            dv::test::Click(d, IDOK);
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_EQ(f.board.Read(8), Frame(0xC3, {"100"}) + Frame(0xC3, {"100"}));
        EXPECT_EQ(f.Messages(), (std::vector<std::string>{"Data was successfully sent", "Data was successfully sent",
                                                          "Step amplitud was successfully sent",
                                                          "Step amplitud was successfully sent"}));
        // Called in the silent round as well, where no noise was started.
        f.board.StopNoise();
    }
}

TEST(FpgaBoard, AHeldOrVanishedOrStalledBoardIsReportedAndTheDialogStays)
{
    struct Case {
        const char* name;
        // Sets the board up for the case. The second argument belongs to the caller, so a port
        // opened there stays held until the round ends.
        std::function<void(PtyFixture&, std::unique_ptr<QSerialPort>&)> arrange;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"held",
         [](PtyFixture& f, std::unique_ptr<QSerialPort>& holder) {
             holder = std::make_unique<QSerialPort>(QString::fromStdString(f.board.Path()));
             // A second QSerialPort on the same device makes the dialog's own attempt to open it
             // fail with access denied.
             ASSERT_TRUE(holder->open(QIODevice::ReadWrite));
         },
         {"Port cannot be opened.\nAccess denied"}},
        {"vanished", [](PtyFixture& f, std::unique_ptr<QSerialPort>&) { f.board.Vanish(); },
         {"Port cannot be opened.\nIt was not found"}},
        {"stalled", [](PtyFixture& f, std::unique_ptr<QSerialPort>&) { ASSERT_GT(f.board.Stall(), 0u); },
         {"Data could not be successfully sent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyFixture f;
        ASSERT_TRUE(f.board.Ok());
        // Taken before arrange() runs, so the vanished board is still asked for under the path it
        // had.
        const std::string path = f.board.Path();
        std::unique_ptr<QSerialPort> holder;
        c.arrange(f, holder);
        bool stayed = false;
        const int result = RunExport(DigitalPi(), [&](CToFpga& d) {
            dv::test::SetText(d, W::IDC_PORT, path.c_str());
            dv::test::Click(d, IDOK);
            stayed = !d.IsEnded();
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(f.Messages(), c.messages);
        // The port was let go: another program can take it.
        if (std::string(c.name) == "stalled") {
            // Tried for the stalled board alone: in the held case holder still has the port, and
            // in the vanished case there is none left to open.
            QSerialPort after(QString::fromStdString(path));
            EXPECT_TRUE(after.open(QIODevice::ReadWrite));
        }
    }
}

} // namespace
