#pragma once

// What a screen reader finds in the window, as the readers of both builds write it (AT-SPI on
// Linux, Active Accessibility under Wine): one line for the window, then one for each object
// in it, ROLE TAB STATES TAB NAME TAB ACTION, in UTF-8, with CR, LF, TAB and backslash
// written as \r, \n, \t and \\. Roles are "text" and "button" for the labels and the button;
// STATES is "-" or words (invisible, focusable, focused...) separated by spaces; NAME and
// ACTION are "-" when the object has none.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct TAccessibleNode {
    std::string Role;
    std::string States;
    std::string Name;
    std::string Action;

    bool Has(const std::string& State) const {
        std::istringstream Words(States);
        std::string Word;
        while (Words >> Word) {
            if (Word == State) {
                return true;
            }
        }
        return false;
    }
    bool Shown() const { return !Has("invisible"); }
};

struct TAccessibleTree {
    TAccessibleNode Window;
    std::vector<TAccessibleNode> Objects;

    // The objects of a role, in the reader's order.
    std::vector<TAccessibleNode> OfRole(const std::string& Role) const {
        std::vector<TAccessibleNode> Found;
        for (const TAccessibleNode& Node : Objects) {
            if (Node.Role == Role) {
                Found.push_back(Node);
            }
        }
        return Found;
    }
    // What a reader reads of the window: the shown objects' names.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> Names;
        for (const TAccessibleNode& Node : Objects) {
            if (Node.Shown() && Node.Name != "-") {
                Names.push_back(Node.Name);
            }
        }
        return Names;
    }
};

inline std::string UnescapeAccessible(const std::string& Field) {
    std::string Out;
    for (std::size_t I = 0; I < Field.size(); ++I) {
        if (Field[I] != '\\' || I + 1 == Field.size()) {
            Out += Field[I];
            continue;
        }
        const char Next = Field[++I];
        Out += Next == 'n' ? '\n' : Next == 'r' ? '\r' : Next == 't' ? '\t' : Next;
    }
    return Out;
}

// Nothing when the text is not in that form.
inline std::optional<TAccessibleTree> ParseAccessibleTree(const std::string& Text) {
    std::vector<TAccessibleNode> Nodes;
    std::istringstream Lines(Text);
    std::string Line;
    while (std::getline(Lines, Line)) {
        std::vector<std::string> Fields;
        std::size_t Start = 0;
        for (;;) {
            const std::size_t Tab = Line.find('\t', Start);
            Fields.push_back(Line.substr(Start, Tab - Start));
            if (Tab == std::string::npos) {
                break;
            }
            Start = Tab + 1;
        }
        if (Fields.size() != 4) {
            return std::nullopt;
        }
        Nodes.push_back(
            {Fields[0], Fields[1], UnescapeAccessible(Fields[2]), UnescapeAccessible(Fields[3])});
    }
    if (Nodes.empty()) {
        return std::nullopt;
    }
    TAccessibleTree Tree{Nodes.front(), {}};
    Tree.Objects.assign(Nodes.begin() + 1, Nodes.end());
    return Tree;
}

// A label's text as a reader gets it: lines broken by LF.
inline std::string LinesForReaders(const std::string& Caption) {
    std::string Out = Caption;
    for (char& C : Out) {
        if (C == '\r') {
            C = '\n';
        }
    }
    return Out;
}

// The first Count lines of a text, joined by CR LF: what the copy button puts on the
// clipboard of a report read this way.
inline std::string FirstLinesCrLf(const std::string& Text, int Count) {
    std::string Out;
    std::istringstream Lines(Text);
    std::string Line;
    for (int I = 0; I < Count && std::getline(Lines, Line); ++I) {
        Out += (I == 0 ? "" : "\r\n") + Line;
    }
    return Out;
}

// How a report read this way ends: lines 14 to 16, after the break that ends line 13.
inline const std::string ReportClosingLines =
    "\n\nAppuyez sur R ou A pour\nrecommencer dans le mode voulu.";

// What a screen reader is told once the copy button has put the report on the clipboard, in
// Windows-1252 (0xE9 is é); nothing shows it in the window.
inline const char* const CopiedAnnouncement = "Statistiques copi\xE9"
                                              "es";

inline int LineCount(const std::string& Text) {
    int Count = 1;
    for (const char C : Text) {
        Count += C == '\n' ? 1 : 0;
    }
    return Count;
}
