// The desktop suites' tables, expected texts and series check, for the page's tests in
// Node: "cases" prints the tables as JSON; "check" judges one whole series.
//
//   pivolette_web_shared cases
//   pivolette_web_shared check COPIED_HEX OFFSETS SENT SEEN
//   pivolette_web_shared parse COPIED_HEX
//   pivolette_web_shared orca-set-up ROOT
//   pivolette_web_shared orca-said < LOG
//
// COPIED_HEX: the copied text's UTF-8 bytes in hexadecimal, as the browser's clipboard gives
// it; the program's own code page turns it into the Windows-1252 bytes the checks read.
// OFFSETS: "dx,dy;..." for the twenty presses; SENT and SEEN: the 21 moments of the series
// (ms, "t;t;..."), as SeriesTiming.h defines them. Prints one JSON object:
// {"ok": ..., "why": ..., "log": ...}.
// orca-set-up: the files of Orca's private home at ROOT, as {"PATH": "TEXT", ...}. orca-said:
// the utterances in a piece of Orca's debug log read on standard input, and what follows the
// last complete one: {"said": [...], "rest": "..."}.

#include "platform/CodePage.h"
#include "platform/web/JsonText.h"
#include "tests/shared/AccessibleTree.h"
#include "tests/shared/e2e/CopiedReport.h"
#include "tests/shared/e2e/OrcaLog.h"
#include "tests/shared/e2e/SeriesTiming.h"
// The instruction lines split their literals after each \xE9 escape, which clang flags
// inside an array.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wstring-concatenation"
#include "tests/shared/InstructionLines.h"
#pragma clang diagnostic pop
#include "tests/shared/KeyCases.h"
#include "tests/shared/MouseCases.h"
#include "tests/shared/PixelImageTarget.h"
#include "tests/shared/WindowCases.h"
#include "tests/shared/WorkedExampleText.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Json(const std::string& Cp1252) {
    return JsonString(Cp1252ToUtf8(Cp1252));
}

const char* ButtonName(TPointerButton Button) {
    switch (Button) {
    case pbLeft:
        return "\"left\"";
    case pbRight:
        return "\"right\"";
    case pbMiddle:
        return "\"middle\"";
    default:
        return "\"back\"";
    }
}

void PrintCases() {
    std::ostringstream Out;
    Out << "{\"instructionLines\":[";
    for (int I = 0; I < 12; ++I) {
        Out << (I ? "," : "") << Json(InstructionLines[I]);
    }
    Out << "],\"reportPoint\":" << Json(WorkedExampleReport('.'))
        << ",\"reportComma\":" << Json(WorkedExampleReport(','))
        << ",\"copyPoint\":" << Json(WorkedExampleCopy('.'))
        << ",\"copyComma\":" << Json(WorkedExampleCopy(','));
    Out << ",\"instructionsTop\":" << InstructionsTop
        << ",\"instructionsHeight\":" << InstructionsHeight << ",\"reportTop\":" << ReportTop
        << ",\"reportHeight\":" << ReportHeight << ",\"copyButton\":[" << CopyButtonBounds.Left
        << "," << CopyButtonBounds.Top << "," << CopyButtonBounds.Width << ","
        << CopyButtonBounds.Height << "]"
        << ",\"clipboardError\":" << Json(ClipboardCannotOpenShown)
        << ",\"copiedAnnouncement\":" << Json(CopiedAnnouncement);
    Out << ",\"sixteenHits\":[";
    for (std::size_t I = 0; I < SixteenHits.size(); ++I) {
        Out << (I ? "," : "") << "[" << SixteenHits[I].Dx << "," << SixteenHits[I].Dy << "]";
    }
    Out << "],\"typedKeys\":[";
    bool First = true;
    for (const TTypedKeyCase& Case : TypedKeyCases) {
        Out << (First ? "" : ",") << "{\"name\":" << Json(Case.Name)
            << ",\"letter\":" << Json(std::string(1, Case.Letter))
            << ",\"shift\":" << ((Case.Chord & kcShift) != 0)
            << ",\"capsLock\":" << ((Case.Chord & kcCapsLock) != 0)
            << ",\"ctrl\":" << ((Case.Chord & kcCtrl) != 0)
            << ",\"alt\":" << ((Case.Chord & kcAlt) != 0)
            << ",\"altGr\":" << ((Case.Chord & kcAltGr) != 0)
            << ",\"meta\":" << ((Case.Chord & kcSuper) != 0)
            << ",\"translated\":" << Json(std::string(1, Case.Translated))
            << ",\"starts\":" << (Case.Starts ? "true" : "false")
            << ",\"mode\":" << (Case.Mode == tmAnticipation ? "\"A\"" : "\"R\"") << "}";
        First = false;
    }
    Out << "],\"caseTarget\":[" << CaseTargetX << "," << CaseTargetY << "],\"casePress\":["
        << CasePressX << "," << CasePressY << "],\"releases\":[";
    First = true;
    for (const TReleaseCase& Case : ReleaseCases) {
        Out << (First ? "" : ",") << "{\"name\":" << Json(Case.Name)
            << ",\"button\":" << ButtonName(Case.Button) << ",\"x\":" << Case.ReleaseX
            << ",\"y\":" << Case.ReleaseY << ",\"scored\":" << (Case.Scored ? "true" : "false")
            << "}";
        First = false;
    }
    Out << "],\"heldButtons\":[";
    First = true;
    for (const THeldButtonCase& Case : HeldButtonCases) {
        Out << (First ? "" : ",") << "{\"name\":" << Json(Case.Name)
            << ",\"held\":" << ButtonName(Case.Held) << ",\"x\":" << Case.OutsideX
            << ",\"y\":" << Case.OutsideY << "}";
        First = false;
    }
    Out << "],\"keysDuringASeries\":"
        << Json(std::string(std::begin(KeysDuringASeries), std::end(KeysDuringASeries)));
    Out << ",\"targetPicture\":" << Json(PixelImageTargetPicture);
    Out << "}";
    std::puts(Out.str().c_str());
}

std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> Parts;
    std::string Part;
    std::istringstream In(Text);
    while (std::getline(In, Part, Separator)) {
        Parts.push_back(Part);
    }
    return Parts;
}

std::vector<std::chrono::steady_clock::time_point> Moments(const std::string& Text) {
    std::vector<std::chrono::steady_clock::time_point> Result;
    for (const std::string& Part : Split(Text, ';')) {
        const auto Micro = static_cast<long long>(std::stod(Part) * 1000.0);
        Result.emplace_back(std::chrono::microseconds(Micro));
    }
    return Result;
}

std::string FromHex(const std::string& Hex) {
    std::string Bytes;
    for (std::size_t I = 0; I + 1 < Hex.size(); I += 2) {
        Bytes += static_cast<char>(std::stoi(Hex.substr(I, 2), nullptr, 16));
    }
    return Bytes;
}

// The copied text's Windows-1252 bytes; a text the code page cannot carry is no copy the
// program made, and Why says so.
std::optional<std::string> CopiedBytes(const std::string& Hex, std::string& Why) {
    std::optional<std::string> Bytes = Utf8ToCp1252(FromHex(Hex), Why);
    if (!Bytes) {
        Why = "the copied text: " + Why;
    }
    return Bytes;
}

// Whether the text is a well-formed copied report, whatever its figures.
int Parse(const std::string& Hex) {
    std::string Why;
    const std::optional<std::string> Bytes = CopiedBytes(Hex, Why);
    const bool Ok = Bytes && ParseCopiedReport(*Bytes, Why).has_value();
    std::printf("{\"ok\":%s,\"why\":%s}\n", Ok ? "true" : "false", Json(Why).c_str());
    return 0;
}

int Check(const std::string& Hex, const std::string& Offsets, const std::string& Sent,
          const std::string& Seen) {
    std::string Why;
    std::string Log;
    const std::optional<std::string> Bytes = CopiedBytes(Hex, Why);
    const std::optional<CopiedReport> Report =
        Bytes ? ParseCopiedReport(*Bytes, Why) : std::nullopt;
    if (Report) {
        ExpectedFigures Expected;
        for (const std::string& Pair : Split(Offsets, ';')) {
            const std::vector<std::string> Parts = Split(Pair, ',');
            Expected.Add(std::stoi(Parts.at(0)), std::stoi(Parts.at(1)));
        }
        Why = Expected.Mismatches(*Report) +
              TimingMismatches(Moments(Sent), Moments(Seen), *Report, Expected.Hits, Log);
    }
    std::printf("{\"ok\":%s,\"why\":%s,\"log\":%s}\n", Why.empty() ? "true" : "false",
                Json(Why).c_str(), Json(Log).c_str());
    return 0;
}

void PrintOrcaSetUp(const std::string& Root) {
    std::string Out = "{";
    for (const TOrcaFile& File : OrcaSetUp(Root)) {
        Out += (Out.size() > 1 ? "," : "") + JsonString(File.Path) + ":" + JsonString(File.Text);
    }
    std::puts((Out + "}").c_str());
}

void PrintOrcaSaid() {
    std::string Log(std::istreambuf_iterator<char>(std::cin), {});
    std::string Out = "{\"said\":[";
    bool First = true;
    for (const std::string& Utterance : TakeUtterances(Log)) {
        Out += (First ? "" : ",") + JsonString(Utterance);
        First = false;
    }
    std::puts((Out + "],\"rest\":" + JsonString(Log) + "}").c_str());
}

} // namespace

int main(int Argc, char** Argv) {
    const std::vector<std::string> Args(Argv + 1, Argv + Argc);
    if (Args.size() == 1 && Args[0] == "cases") {
        PrintCases();
        return 0;
    }
    if (Args.size() == 2 && Args[0] == "parse") {
        return Parse(Args[1]);
    }
    if (Args.size() == 5 && Args[0] == "check") {
        return Check(Args[1], Args[2], Args[3], Args[4]);
    }
    if (Args.size() == 2 && Args[0] == "orca-set-up") {
        PrintOrcaSetUp(Args[1]);
        return 0;
    }
    if (Args.size() == 1 && Args[0] == "orca-said") {
        PrintOrcaSaid();
        return 0;
    }
    std::fputs("usage: pivolette_web_shared cases | check HEX OFFSETS SENT SEEN | parse HEX | "
               "orca-set-up ROOT | orca-said < LOG\n",
               stderr);
    return 2;
}
