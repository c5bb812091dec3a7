/*
 * Ties the click series to a real window. The constructor routes paint, key and mouse events to
 * the Form methods, which hand the input to KeyPress, MouseDown and MouseUp. The overrides give
 * the series its clock, random numbers, clipboard and drawing. Targets are drawn into Surface, an
 * offscreen bitmap, which FormPaint copies to the window.
 */
#include "app/MainUnit.h"

#include "core/Constants.h"
#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "platform/Timing.h"

// Does not own the window: main() sets it around Run and clears it before the window is destroyed.
TMain* Main = nullptr;

namespace {

constexpr TColor LightBlue = RGBColor(128, 128, 255);
constexpr int ButtonGap = 5;
// Said to a screen reader once the report is on the clipboard; nothing shows it.
const char* const CopiedAnnouncement = "Statistiques copi\xE9"
                                       "es";

void TargetSquare(TCanvas& Canvas, std::int32_t X, std::int32_t Y, bool Circle) {
    const int Left = X - TargetRadius;
    const int Top = Y - TargetRadius;
    const int Right = X + TargetRadius;
    const int Bottom = Y + TargetRadius;
    if (Circle) {
        Canvas.Ellipse(Left, Top, Right, Bottom);
    } else {
        Canvas.Rectangle(Left, Top, Right, Bottom);
    }
}

} // namespace

// TSeries receives this object's own TSeriesWindow base, which is already built because bases are
// constructed in the order the class lists them.
TMain::TMain()
    : TSeries(static_cast<TSeriesWindow&>(*this)), Label1(*this), StatLabel(*this),
      CopyStats(*this) {
    SetCaption("Pivolette");
    SetFont({"MS Sans Serif", 11, 13, clWhite});

    Label1.SetFont(InstructionsFont);
    Label1.SetColor(LabelColor);
    Label1.Show();

    StatLabel.SetFont({"MS Sans Serif", 19, 24, clBlack});
    StatLabel.SetColor(LabelColor);
    StatLabel.Hide();

    CopyStats.SetCaption("Copier stats");
    CopyStats.SetBounds(0, 8, 75, 25);

    OnPaint = [this](TObject* Sender) { FormPaint(Sender); };
    OnKeyPress = [this](TObject* Sender, char& Key) { FormKeyPress(Sender, Key); };
    OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y) { FormMouseDown(Sender, Button, Shift, X, Y); };
    OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                       std::int32_t Y) { FormMouseUp(Sender, Button, Shift, X, Y); };
    // A refused copy throws past the announcement: its error box says it all.
    CopyStats.OnClick = [this](TObject* Sender) {
        CopyStatsClick(Sender);
        Announce(CopiedAnnouncement);
    };
    // The mode keys go through the same handler when the button receives them.
    CopyStats.OnKeyPress = [this](TObject* Sender, char& Key) { FormKeyPress(Sender, Key); };

    // Runs last because it centres Label1, whose size depends on the font set above.
    FormCreate(this);
}

void TMain::FormCreate(TObject*) {
    Randomize();
    SetClientSize(FieldSize, FieldSize);
    Label1.SetCaption(Instructions);
    CentreOnField(Label1);
    Running = false;
    Surface = std::make_unique<TBitmap>();
    Surface->SetSize(FieldSize, FieldSize);
    CopyStats.Hide();
    CopyStats.SetLeft(ClientWidth() - CopyStats.Width() - ButtonGap);
}

// Uses the control's current size, so caption and font must be set first. In a 400-pixel field, a
// control 250 wide gets left 200 - 125 = 75.
void TMain::CentreOnField(TControl& Control) {
    Control.SetLeft(FieldSize / 2 - Control.Width() / 2);
    Control.SetTop(FieldSize / 2 - Control.Height() / 2);
}

void TMain::FormPaint(TObject*) {
    Canvas().Draw(0, 0, *Surface);
}

void TMain::FormKeyPress(TObject*, char& Key) {
    KeyPress(Key);
}

void TMain::FormMouseDown(TObject*, TMouseButton, TShiftState, std::int32_t X, std::int32_t Y) {
    MouseDown(X, Y);
}

void TMain::FormMouseUp(TObject*, TMouseButton, TShiftState, std::int32_t X, std::int32_t Y) {
    MouseUp(X, Y);
}

void TMain::CopyStatsClick(TObject*) {
    CopyReport();
}

std::uint32_t TMain::ClockMs() {
    // The leading :: picks the platform function; without it the method would call itself.
    return ::ClockMs();
}

std::int32_t TMain::Random(std::int32_t Range) {
    return ::Random(Range);
}

char TMain::DecimalSeparator() {
    return ::DecimalSeparator();
}

void TMain::CopyToClipboard(const Text& Copy) {
    Clipboard().SetAsText(Copy);
}

void TMain::PresentSurface() {
    Paint();
}

// Paints white squares over both circles, outline included. It reads the current coordinates, so
// it must run before they move on.
void TMain::EraseTargets() {
    TCanvas& Canvas = Surface->Canvas();
    Canvas.Pen = {clWhite, psSolid};
    Canvas.Brush = {clWhite, bsSolid};
    TargetSquare(Canvas, NextX, NextY, false);
    TargetSquare(Canvas, CurX, CurY, false);
}

void TMain::DrawTargets() {
    TCanvas& Canvas = Surface->Canvas();
    Canvas.Pen = {clBlack, psSolid};
    const std::size_t Samples = Stats ? Stats->size() : 0;
    // No next target is shown once the current one is the last: in a series of 20, 18 samples
    // still draw blue, 19 do not. Missing Stats count as 0.
    if (Samples < SeriesLength - 1 && Mode == tmAnticipation) {
        Canvas.Brush = {LightBlue, bsSolid};
        TargetSquare(Canvas, NextX, NextY, true);
    }
    // Red is drawn after blue, so the current target stays on top where they overlap.
    Canvas.Brush = {clRed, bsSolid};
    TargetSquare(Canvas, CurX, CurY, true);
}

void TMain::HideControls() {
    CopyStats.Hide();
    Label1.Hide();
    StatLabel.Hide();
}

void TMain::ShowReport(const Text& Report) {
    StatLabel.SetCaption(Report);
    CentreOnField(StatLabel);
    StatLabel.Show();
    CopyStats.Show();
    // A text that appears away from the focus goes unread: the report is announced.
    Announce(Report);
}

Text TMain::ReportText() const {
    return StatLabel.Caption();
}
