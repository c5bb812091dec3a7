// The label: no window of its own, its text measured for its width and painted by the form.
#include "platform/LabelText.h"
#include "platform/win32/CanvasTarget.h"
#include "platform/win32/FormParts.h"

#include <algorithm>

// The single empty line makes a label without a caption count as one line. The font must exist
// before AutoSize measures with it.
TWin32Label::TWin32Label(TWin32Form& AForm) : Form(AForm) {
    Lines.emplace_back();
    MakeFont();
    AutoSize();
    Form.Labels.push_back(this);
}

// The form must outlive its labels, since its list and its invalidation are used here. The area is
// invalidated while the bounds are still known.
TWin32Label::~TWin32Label() {
    Form.InvalidateLabel(*this);
    std::erase(Form.Labels, this);
    DeleteFontHandle(FontHandle);
}

// Invalidated twice, for the place the label leaves and the one it takes. The size given here
// lasts until the next caption or font change, when AutoSize replaces it.
void TWin32Label::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Form.InvalidateLabel(*this);
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
    Form.InvalidateLabel(*this);
}

void TWin32Label::SetVisible(bool Value) {
    if (Value != Visible) {
        Visible = Value;
        Form.InvalidateLabel(*this);
        AnnounceLabel(*this, Value ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
    }
}

void TWin32Label::SetCaption(const std::string& Value) {
    // Must come before AutoSize: a shorter caption shrinks the bounds, and the end of the old text
    // would otherwise stay on the window.
    Form.InvalidateLabel(*this);
    Caption = Value;
    Lines.clear();
    for (const std::string_view Line : CaptionLines(Value)) {
        Lines.push_back(FromCp1252(std::string(Line)));
    }
    AutoSize();
    Form.InvalidateLabel(*this);
    AnnounceLabel(*this, EVENT_OBJECT_NAMECHANGE);
}

void TWin32Label::SetFont(const TFont& Value) {
    Form.InvalidateLabel(*this);
    Font = Value;
    MakeFont();
    AutoSize();
    Form.InvalidateLabel(*this);
}

// The font is made for the form's current Dpi, so a change of resolution calls for this again,
// followed by AutoSize to renew the advances.
void TWin32Label::MakeFont() {
    DeleteFontHandle(FontHandle);
    FontHandle = MakeFontHandle(Font, Form.Dpi);
}

// Each character's place is measured here and painted there: left to itself, text drawing
// may space some fonts' characters closer than their measured extent (under Wine, the
// faces fontconfig substitutes), and the label would be wider than its text.
void TWin32Label::AutoSize() {
    int Widest = 0;
    // Each line starts with no advances; one that cannot be measured keeps none, and PaintOn
    // leaves its spacing to GDI.
    Advances.assign(Lines.size(), {});
    if (HDC Screen = GetDC(nullptr)) {
        const HGDIOBJ Old = SelectObject(Screen, FontHandle);
        for (std::size_t Row = 0; Row < Lines.size(); ++Row) {
            const std::wstring& Line = Lines[Row];
            const int Count = static_cast<int>(Line.size());
            std::vector<INT> Ends(Line.size());
            SIZE Extent{};
            if (Count > 0 && GetTextExtentExPointW(Screen, Line.c_str(), Count, 0, nullptr,
                                                   Ends.data(), &Extent)) {
                std::vector<INT>& Steps = Advances[Row];
                Steps.resize(Line.size());
                for (std::size_t I = 0; I < Ends.size(); ++I) {
                    // Ends holds running totals from the start of the line: 7, 12, 20 become steps
                    // of 7, 5, 8.
                    Steps[I] = Ends[I] - (I > 0 ? Ends[I - 1] : 0);
                }
                // Widest is in device pixels. At 144 dpi, 100 gives a Width of 67, which scales
                // back to 101; 66 would give 99 and clip the text.
                Widest = std::max(Widest, static_cast<int>(Extent.cx));
            }
        }
        SelectObject(Screen, Old);
        ReleaseDC(nullptr, Screen);
    }
    // Rounded up, so that the scaled box always holds the text.
    Width = (Widest * StandardDpi + Form.Dpi - 1) / Form.Dpi;
    Height = LabelHeight(Lines.size(), Font.LineHeight);
}

void TWin32Label::PaintOn(HDC DC) const {
    const RECT Box = Form.DeviceBox(*this);
    HBRUSH Background = CreateSolidBrush(ToColorRef(Color));
    FillRect(DC, &Box, Background);
    DeleteObject(Background);

    const HGDIOBJ OldFont = SelectObject(DC, FontHandle);
    const COLORREF OldColor = SetTextColor(DC, ToColorRef(Font.Color));
    const int OldMode = SetBkMode(DC, TRANSPARENT);
    // TA_NOUPDATECP makes each line start at the coordinates passed, not at the context's current
    // position.
    const UINT OldAlign = SetTextAlign(DC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    // In device pixels, unlike Font.LineHeight. With a line of 30 and a font 26 high, Offset is 2;
    // a font taller than the line gives a negative one.
    const int LineHeight = Form.ToDevice(Font.LineHeight);
    // A font whose lines are not exactly LineHeight high sits in the middle of each line.
    const int Offset = (LineHeight - static_cast<int>(Metrics.tmHeight)) / 2;
    for (std::size_t Row = 0; Row < Lines.size(); ++Row) {
        const std::wstring& Line = Lines[Row];
        // Scaled from the line's own top so that rounding does not add up: at 120 dpi, 13-pixel
        // lines put row 4 at 65, where four steps of 16 would reach 64.
        const int Y = Form.ToDevice(Top + static_cast<int>(Row) * Font.LineHeight) + Offset;
        const bool Measured = Row < Advances.size() && Advances[Row].size() == Line.size();
        ExtTextOutW(DC, Box.left, Y, ETO_CLIPPED, &Box, Line.c_str(),
                    static_cast<UINT>(Line.size()), Measured ? Advances[Row].data() : nullptr);
    }
    // The context goes back as it came, and FontHandle must not stay selected, since MakeFont and
    // the destructor delete it.
    SetTextAlign(DC, OldAlign);
    SetBkMode(DC, OldMode);
    SetTextColor(DC, OldColor);
    SelectObject(DC, OldFont);
}

TLabel::TLabel(TForm& Parent) : TControl(std::make_unique<TWin32Label>(FormOf(Parent))) {}

// The unchecked cast holds because TLabel's constructor gives its control a TWin32Label.
TWin32Label& LabelOf(const TLabel& Label) {
    return static_cast<TWin32Label&>(Label.Widget());
}

void TLabel::SetCaption(const std::string& Value) {
    LabelOf(*this).SetCaption(Value);
}
const std::string& TLabel::Caption() const {
    return LabelOf(*this).Caption;
}
void TLabel::SetFont(const TFont& Value) {
    LabelOf(*this).SetFont(Value);
}
// The background colour does not affect the size, so a repaint is enough.
void TLabel::SetColor(TColor Value) {
    TWin32Label& Label = LabelOf(*this);
    Label.Color = Value;
    Label.Form.InvalidateLabel(Label);
}
