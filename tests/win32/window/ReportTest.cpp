#include "Fixture.h"
#include "ShownPixels.h"
#include "TargetPixels.h"

#include "platform/Locale.h"

#include <string>

namespace {

class Win32ReportTest : public Win32WindowTest {
protected:
    void TearDown() override {
        DecimalSeparatorReader = SystemDecimalSeparator;
        ReadDecimalSeparator();
        Win32WindowTest::TearDown();
    }

    void AnnounceSettingsChange() {
        SendMessageW(Form(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
        Pump();
    }
};

std::uint16_t ControlWord() {
    std::uint16_t Word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(Word));
    return Word;
}

void SetControlWord(std::uint16_t Word) {
    __asm__ volatile("fldcw %0" : : "m"(Word));
}

// Passes every reading on, noting the x87 control word of the thread that asks.
class TControlWordProbe final : public TTimingServices {
public:
    explicit TControlWordProbe(TTimingServices& AInner) : Inner(AInner) {}

    std::vector<std::uint16_t> Seen;

    bool QueryPerformanceCounter(std::int64_t& Count) override {
        Seen.push_back(ControlWord());
        return Inner.QueryPerformanceCounter(Count);
    }
    bool QueryPerformanceFrequency(std::int64_t& Frequency) override {
        return Inner.QueryPerformanceFrequency(Frequency);
    }
    std::uint32_t GetTickCount() override { return Inner.GetTickCount(); }

private:
    TTimingServices& Inner;
};

} // namespace

TEST_F(Win32ReportTest, TheWorkedExampleGivesTheReportByteForByte) {
    DecimalSeparatorReader = [] { return '.'; };
    AnnounceSettingsChange();
    PlayWorkedExample();
    ASSERT_FALSE(Window->Running);
    EXPECT_EQ(Window->StatLabel.Caption(), WorkedExampleReport('.'));
    EXPECT_EQ(Window->Stats, nullptr);
}

TEST_F(Win32ReportTest, TheReportIsCentredWithTheButtonOnTop) {
    PlayWorkedExample('a');
    EXPECT_TRUE(Window->StatLabel.Visible());
    EXPECT_TRUE(IsWindowVisible(Button()));
    EXPECT_FALSE(Window->Label1.Visible());
    EXPECT_EQ(Window->StatLabel.Height(), ReportHeight);
    EXPECT_EQ(Window->StatLabel.Top(), ReportTop);
    EXPECT_EQ(Window->StatLabel.Left(), 200 - Window->StatLabel.Width() / 2);
    // Where the label's box meets the button, the button is the one seen and clicked.
    ASSERT_GE(Window->StatLabel.Left() + Window->StatLabel.Width(), ReportUnderButton.X);
    EXPECT_EQ(ChildWindowFromPoint(Form(), POINT{ReportUnderButton.X, ReportUnderButton.Y}),
              Button());
    Pump();
    const TShownPixels Shown(Form());
    // The button's face, not the label's white, at that point.
    EXPECT_NE(Shown(ReportUnderButton.X, ReportUnderButton.Y), clWhite);
}

TEST_F(Win32ReportTest, TheFieldIsWhiteBehindTheReport) {
    PlayWorkedExample();
    const TBitmap& Surface = *Window->Surface;
    ExpectField([&Surface](int X, int Y) { return Surface.Pixel(X, Y); }, GdiTargetPicture, {});
}

TEST_F(Win32ReportTest, TheDecimalSeparatorIsReReadWhenTheSettingsChange) {
    DecimalSeparatorReader = [] { return '.'; };
    AnnounceSettingsChange();
    ASSERT_EQ(DecimalSeparator(), '.');
    DecimalSeparatorReader = [] { return ','; };
    // Not yet announced: the separator read before stays.
    EXPECT_EQ(DecimalSeparator(), '.');
    AnnounceSettingsChange();
    EXPECT_EQ(DecimalSeparator(), ',');
    PlayWorkedExample();
    EXPECT_EQ(Window->StatLabel.Caption(), WorkedExampleReport(','));
}

namespace {

// The user's number settings as regional options would set them, put back at the end.
class TUserNumberSettings {
public:
    TUserNumberSettings() {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Decimal, 8);
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, Thousands, 8);
    }
    ~TUserNumberSettings() { Set(Decimal, Thousands); }
    TUserNumberSettings(const TUserNumberSettings&) = delete;
    TUserNumberSettings& operator=(const TUserNumberSettings&) = delete;

    static bool Set(const wchar_t* NewDecimal, const wchar_t* NewThousands) {
        return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, NewDecimal) != 0 &&
               SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, NewThousands) != 0;
    }

private:
    wchar_t Decimal[8] = {};
    wchar_t Thousands[8] = {};
};

struct TSeparatorCase {
    const char* Name;
    const wchar_t* Decimal;
    const wchar_t* Thousands;
    char Read;
};

// The digit grouping's setting differs from the decimal one in each case, so reading it
// instead shows.
constexpr TSeparatorCase SeparatorCases[] = {
    {"Comma", L",", L".", ','},
    {"Point", L".", L",", '.'},
    {"MiddleDotInWindows1252", L"\u00B7", L" ", '\xB7'},
    {"ArabicSeparatorOutsideWindows1252", L"\u066B", L"\u066C", '.'},
};

} // namespace

TEST_F(Win32ReportTest, TheSystemReaderGivesTheUsersDecimalSeparatorNotTheGrouping) {
    TUserNumberSettings Saved;
    for (const TSeparatorCase& Case : SeparatorCases) {
        SCOPED_TRACE(Case.Name);
        ASSERT_TRUE(TUserNumberSettings::Set(Case.Decimal, Case.Thousands));
        EXPECT_EQ(SystemDecimalSeparator(), Case.Read);
    }
    // The window reads it through the same call when the settings change.
    ASSERT_TRUE(TUserNumberSettings::Set(L",", L"."));
    DecimalSeparatorReader = SystemDecimalSeparator;
    AnnounceSettingsChange();
    PlayWorkedExample();
    EXPECT_EQ(Window->StatLabel.Caption(), WorkedExampleReport(','));
}

TEST_F(Win32ReportTest, TheReportIsTheSameWithTheX87UnitAtDoublePrecision) {
    // Started as a thread made with CreateThread starts: at double precision.
    const std::uint16_t Original = ControlWord();
    SetControlWord(0x027F);
    Application().Initialize();
    TControlWordProbe Probe(Clock);
    SetTimingServices(&Probe);
    QueueTargets({{100, 100}});
    Type('r');
    // Three hits of twenty: 0.15 held as a double times 100 is 14 in extended
    // precision, 15 in double precision.
    for (int Click = 0; Click < 20; ++Click) {
        const int Miss = Window->CurX < 200 ? 100 : -100;
        ClickAt({Window->CurX + (Click < 3 ? 0 : Miss), Window->CurY}, 500);
    }
    SetTimingServices(&Clock);
    SetControlWord(Original);
    ASSERT_FALSE(Window->Running);
    ASSERT_FALSE(Probe.Seen.empty());
    // Precision control (bits 8 and 9) still at double precision while the last release
    // was handled: the figures do not depend on it.
    EXPECT_EQ(Probe.Seen.back() & 0x0300, 0x0200) << std::hex << Probe.Seen.back();
    EXPECT_NE(Window->StatLabel.Caption().find("R\xE9ussite: 14%"), std::string::npos);
}

TEST_F(Win32ReportTest, ANewSeriesHidesTheReport) {
    PlayWorkedExample();
    Type('R');
    EXPECT_TRUE(Window->Running);
    EXPECT_FALSE(Window->StatLabel.Visible());
    EXPECT_FALSE(IsWindowVisible(Button()));
    EXPECT_NE(Window->Stats, nullptr);
    EXPECT_EQ(Samples(), 0U);
}
