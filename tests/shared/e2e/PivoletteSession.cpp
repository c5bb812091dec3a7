#include "PivoletteSession.h"

// Before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>

std::optional<CopiedReport> CopyWithButton(PivoletteSession& S) {
    S.ClearClipboard();
    S.ClickCopyButton();
    const auto Copy = S.WaitForCopy();
    if (!Copy)
        return std::nullopt;
    std::string Why;
    auto Report = ParseCopiedReport(Copy->Windows1252, Why);
    EXPECT_TRUE(Report) << Why;
    return Report;
}

void HitCentres(PivoletteSession& S, int Count) {
    std::optional<Target> Clicked;
    for (int I = 0; I < Count; ++I) {
        FieldState Now = S.Settle(Clicked);
        if (!Now.Red)
            Now = S.WaitFor([](const FieldState& F) { return F.Red.has_value(); });
        ASSERT_TRUE(Now.Red) << "no target for click " << I + 1 << " of " << Count;
        Clicked = Now.Red;
        S.Click(Now.Red->X, Now.Red->Y);
    }
}

void ExpectCentresCopied(const std::string& Windows1252, int Count) {
    std::string Why;
    const auto Figures = ParseCopiedReport(Windows1252, Why);
    ASSERT_TRUE(Figures) << Why;
    ExpectedFigures Expected;
    for (int I = 0; I < Count; ++I)
        Expected.Add(0, 0);
    EXPECT_EQ(Expected.Mismatches(*Figures), "");
}

std::string ProgramPath() {
    const char* Other = std::getenv("PIVOLETTE_E2E_PROGRAM");
    return Other != nullptr && *Other != '\0' ? Other : PIVOLETTE_BINARY;
}

std::uint32_t RandomSeed() {
    const char* Given = std::getenv("PIVOLETTE_E2E_SEED");
    return Given != nullptr && *Given != '\0'
               ? static_cast<std::uint32_t>(std::strtoul(Given, nullptr, 10))
               : std::random_device{}();
}

std::vector<unsigned long> TypedKeysyms() {
    std::vector<unsigned long> Syms;
    for (unsigned long C = 0x20; C <= 0x7E; ++C)
        Syms.push_back(C); // printable ASCII: keysym == code
    for (unsigned long C = 0xA0; C <= 0xFF; ++C)
        Syms.push_back(C); // Latin-1: keysym == code
    // One character with a Windows-1252 byte outside Latin-1, one with none at all.
    Syms.push_back(XK_EuroSign);
    Syms.push_back(XK_Cyrillic_a);
    for (const unsigned long K :
         {XK_Return, XK_KP_Enter, XK_Tab, XK_Escape, XK_BackSpace, XK_Delete, XK_Left, XK_Right,
          XK_Up, XK_Down, XK_Home, XK_F1, XK_F5, XK_Shift_L, XK_Caps_Lock, XK_Alt_L, XK_Super_L,
          XK_Control_L})
        Syms.push_back(K);
    return Syms;
}

ChildProcess::Env PivoletteSession::ProgramEnvironment(const std::string& Display,
                                                      const std::string& RuntimeDir,
                                                      const ChildProcess::Env& Set) {
    ChildProcess::Env Env = ChildProcess::Environment(
        {{"DISPLAY", Display}, {"XDG_RUNTIME_DIR", RuntimeDir}},
        {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
         "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"});
    for (const auto& [Name, Value] : Set)
        Env[Name] = Value;
    return Env;
}

PivoletteSession::PivoletteSession(const Desktop& Where) {
    ScreenServer = std::make_unique<VirtualScreen>(Where.Screen);
    Driver = std::make_unique<XDriver>(ScreenServer->Name());
    Driver->EnsureKeysyms(TypedKeysyms());
    if (!Where.Resources.empty())
        Driver->SetResources(Where.Resources);

    // A desktop session has a private runtime directory; without one the toolkit complains
    // on standard error, which would muddle what the program itself writes there.
    RuntimeDir = std::make_unique<PrivateDirectory>();
    if (!Where.WindowManager.empty()) {
        const auto Path = FindProgram(Where.WindowManager);
        if (!Path)
            throw std::runtime_error(Where.WindowManager + " is not installed");
        WindowManager = std::make_unique<ChildProcess>(
            *Path, Where.WindowManagerArguments,
            ChildProcess::Environment(
                {{"DISPLAY", ScreenServer->Name()}, {"XDG_RUNTIME_DIR", RuntimeDir->Path}},
                {"WAYLAND_DISPLAY"}));
        // A window manager announces itself once it manages the screen.
        if (!PollUntil(
                [&] { return Driver->WindowManagerName() || !WindowManager->Running(); }, 20s) ||
            !WindowManager->Running())
            throw std::runtime_error(Where.WindowManager + " did not start (" +
                                     WindowManager->State() + "): " + WindowManager->Stderr());
    }
    ChildProcess::Env Added = Where.Environment;
    if (Where.BeforeProgram)
        Added.merge(Where.BeforeProgram(ScreenServer->Name()));
    App = std::make_unique<ChildProcess>(
        ProgramPath(), std::vector<std::string>{},
        ProgramEnvironment(ScreenServer->Name(), RuntimeDir->Path, Added));

    std::vector<XWindow> Found;
    if (!PollUntil(
            [&] {
                Found = Driver->TopLevels("Pivolette");
                return !Found.empty() || !App->Running();
            },
            15s) ||
        Found.empty())
        throw std::runtime_error("no window titled Pivolette appeared; stderr: " + App->Stderr());
    Main = Found.front();
    // The toolkit may map the window first and place it just after; the place that counts
    // is the one that stays once the program has settled.
    std::optional<Box> Placed;
    for (int Attempt = 0; Attempt < 50; ++Attempt) {
        const auto Before = Driver->Geometry(Main);
        if (!Before || !Responsive())
            throw std::runtime_error("the window went away; stderr: " + App->Stderr());
        if (Driver->Geometry(Main) == Before) {
            Placed = Before;
            break;
        }
    }
    if (!Placed)
        throw std::runtime_error("the window keeps moving");
    Client = *Placed;
    // Without a window manager nobody gives the window the keyboard focus.
    FocusMain();
    if (!Responsive())
        throw std::runtime_error("the program does not answer");
}

PrivateDirectory::PrivateDirectory() {
    Path = (std::filesystem::temp_directory_path() / "pivolette-e2e-XXXXXX").string();
    if (mkdtemp(Path.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
}

PrivateDirectory::~PrivateDirectory() {
    std::error_code Ignored;
    std::filesystem::remove_all(Path, Ignored);
}

PivoletteSession::~PivoletteSession() = default;

FieldState PivoletteSession::Look() {
    return ReadField(Field());
}

FieldState PivoletteSession::Settle(const std::optional<Target>& Old) {
    // The program first proves it has handled the input sent so far; what it drew for it may
    // reach the screen a little later, so an unchanged target is given time to move (a new
    // target lands on the very spot of the old one about once in a hundred thousand).
    if (!Responsive())
        throw std::runtime_error("the program stopped answering (" + App->State() +
                                 "); stderr: " + App->Stderr());
    FieldState S = Look();
    const auto Unchanged = [&] { return Old && S.Red && *S.Red == *Old; };
    if (Unchanged())
        PollUntil(
            [&] {
                S = Look();
                return !Unchanged();
            },
            2s);
    // A change seen on the screen may be half drawn (the toolkit copies a changed region
    // rectangle by rectangle): a ping sent now is answered only once the program has
    // finished with what it is doing.
    if (Old && !S.Red && Responsive())
        S = Look();
    return S;
}

FieldState PivoletteSession::WaitForTarget() {
    FieldState S;
    if (PollUntil([&] { return (S = Look()).Red.has_value(); }) && Responsive())
        S = Look();
    return S;
}

FieldState PivoletteSession::WaitFor(const std::function<bool(const FieldState&)>& Check,
                                     std::chrono::milliseconds Limit) {
    FieldState S;
    PollUntil([&] { return Check(S = Look()); }, Limit);
    return S;
}

std::chrono::steady_clock::time_point
PivoletteSession::WaitForChange(const Box& Area, const Picture& Before,
                                std::chrono::milliseconds Limit) {
    if (const auto Seen = FirstChange([&] { return FieldArea(Area); }, Before, Limit))
        return *Seen;
    if (!Responsive())
        throw std::runtime_error("the program stopped answering (" + App->State() +
                                 "); stderr: " + App->Stderr());
    return std::chrono::steady_clock::now();
}

void PivoletteSession::Click(int X, int Y, unsigned Button) {
    MoveTo(X, Y);
    Driver->Button(Button, true);
    Driver->Button(Button, false);
}

std::pair<int, int> PivoletteSession::PressPoint(const Target& T, int Dx, int Dy) {
    if (T.X + Dx < 0 || T.X + Dx >= FieldSize)
        Dx = -Dx;
    if (T.Y + Dy < 0 || T.Y + Dy >= FieldSize)
        Dy = -Dy;
    return {T.X + Dx, T.Y + Dy};
}

std::optional<PivoletteSession::Copied>
PivoletteSession::WaitForCopy(std::chrono::milliseconds Limit) {
    if (!PollUntil(
            [&] {
                const XWindow Owner = Driver->ClipboardOwner();
                return Owner != None && !Driver->OwnsClipboard();
            },
            Limit))
        return std::nullopt;
    Copied C;
    const auto Plain = Driver->ReadClipboard("text/plain;charset=windows-1252");
    const auto Utf8 = Driver->ReadClipboard("UTF8_STRING");
    if (!Plain || !Utf8)
        return std::nullopt;
    C.Windows1252 = *Plain;
    C.Utf8 = *Utf8;
    return C;
}

std::vector<XWindow> PivoletteSession::MessageBoxes() {
    std::vector<XWindow> Boxes;
    for (const XWindow W : Driver->TopLevels("Pivolette"))
        if (W != Main)
            Boxes.push_back(W);
    return Boxes;
}

int PivoletteSession::DismissMessageBoxes() {
    int Closed = 0;
    for (int Attempt = 0; Attempt < 10; ++Attempt) {
        const auto Boxes = MessageBoxes();
        if (Boxes.empty())
            break;
        Closed += Attempt == 0 ? static_cast<int>(Boxes.size()) : 0;
        Driver->Focus(Boxes.front());
        Driver->Type(Attempt % 2 == 0 ? XK_Escape : XK_Return);
        PollUntil([&] { return MessageBoxes().size() < Boxes.size(); }, 2s);
    }
    if (!MessageBoxes().empty())
        throw std::runtime_error("a message box does not close");
    FocusMain();
    return Closed;
}

Box PivoletteSession::Scaled(const Box& B, double Scale) {
    const auto Edge = [Scale](int Unit) { return static_cast<int>(std::ceil(Unit * Scale)); };
    return Box{Edge(B.Left), Edge(B.Top), Edge(B.Right + 1) - 1, Edge(B.Bottom + 1) - 1};
}

std::string PivoletteSession::CheckTextBlock(const Picture& Field, const Box& FieldArea,
                                             int FieldLineHeight, double Scale) {
    const Box Area = Scaled(FieldArea, Scale);
    const int LineHeight = static_cast<int>(FieldLineHeight * Scale);
    const Box Ink = Field.BoundingBox([](Rgb P) { return !(P == White); }, std::nullopt,
                                      Scaled(CopyButton, Scale));
    std::ostringstream Why;
    if (Ink.Empty())
        return "the field is white";
    if (Ink.Top < Area.Top || Ink.Bottom > Area.Bottom || Ink.Top >= Area.Top + LineHeight ||
        Ink.Bottom <= Area.Bottom - LineHeight)
        Why << "text spans y " << Ink.Top << ".." << Ink.Bottom << ", expected within " << Area.Top
            << ".." << Area.Bottom << " and reaching both ends to within a line; ";
    // The label is centred by its width; the ink of its longest line starts and ends a
    // pixel or two inside it.
    const int Centre2 = Ink.Left + Ink.Right + 1;
    if (std::abs(Centre2 - Field.Width()) > 8 * Scale)
        Why << "text spans x " << Ink.Left << ".." << Ink.Right << ", not centred; ";
    if (Field.Count(TargetRed) != 0 || Field.Count(FollowingBlue) != 0)
        Why << "a target is still drawn; ";
    return Why.str();
}

bool PivoletteSession::ShowsReport(const FieldState& F) {
    return !F.Red && CheckTextBlock(F.Field, Report, 24).empty() &&
           ButtonArea(F.Field) == CopyButton;
}

Box PivoletteSession::ButtonArea(const Picture& Field, double Scale) {
    // The text never reaches this corner, so anything not white there belongs to the button,
    // unless a target is drawn there: the squares of the targets, outline included, are left
    // out.
    const Box Corner =
        Scaled(Box{CopyButton.Left - 20, 0, FieldSize - 1, CopyButton.Bottom + 2}, Scale);
    std::vector<Box> Targets;
    for (const Rgb C : {TargetRed, FollowingBlue})
        if (const auto T = FindTarget(Field, C))
            Targets.push_back(Box{T->Fill.Left - 2, T->Fill.Top - 2, T->Fill.Right + 2,
                                  T->Fill.Bottom + 2});
    return Field.BoundingBoxWhere(
        [&](int X, int Y) {
            return !(Field.At(X, Y) == White) &&
                   std::none_of(Targets.begin(), Targets.end(),
                                [&](const Box& T) { return T.Contains(X, Y); });
        },
        Corner);
}
