// The command line of tandrel-levels: a table of options for each command, from which the
// arguments are read and the usage and --help are written, so that the two never disagree.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "font_subset.h"
#include "level_maker.h"

#ifndef TANDREL_CONTENT_SOURCE_DIR
#define TANDREL_CONTENT_SOURCE_DIR ""
#endif

namespace tandrel::levels {
namespace {

bool ParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stoi(text);
    return true;
}

// "1,3,4": numbers from 1, separated by commas.
bool ParseNumberList(const std::string& text, std::vector<int>& numbers) {
    numbers.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        int n = 0;
        if (!ParseInt(text.substr(start, comma - start), n) || n < 1) return false;
        numbers.push_back(n);
        start = comma + 1;
    }
    return !numbers.empty();
}

bool ParseFactor(const std::string& text, double& value) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(v >= 0 && v <= 50)) return false;
    value = v;
    return true;
}

// What a command line asks for: the options of the command it names.
struct Invocation {
    GenerateOptions Generate;
    BuildOptions Build;
    CheckOptions Check;
    SheetOptions Sheet;
    FontsOptions Fonts;
};

// Takes an option's value; false when the value is wrong. `why` holds the option's complaint,
// and may be replaced by a more precise one.
using Setter = bool (*)(Invocation& to, const std::string& value, std::string& why);

struct Option {
    const char* Name;   // "--out"
    const char* Value;  // what follows it, as the usage writes it: "DIR"
    bool Required;
    std::string Help;     // its lines in the command's --help ('\n' between them)
    std::string Wrong;    // the complaint about a wrong value...
    std::string Missing;  // ...and about none (the same when empty)
    Setter Set;
};

struct Command {
    const char* Name;
    const char* Summary;  // its line in the tool's --help
    // The one argument without an option name (required when there is one): "DIR" or nothing.
    const char* Positional;
    const char* PositionalHelp;
    Setter SetPositional;
    std::vector<Option> Options;
    std::string MissingRequired;  // the complaint when a required argument is not given
    int (*Run)(const Invocation& what, std::ostream& out, std::ostream& err);
};

// Usage lines are wrapped before they grow longer than this.
constexpr size_t kUsageWidth = 108;
// Where the descriptions start in a command's --help.
constexpr size_t kHelpColumn = 24;

bool SetLevels(LevelRange& levels, const std::string& value, std::string& why) {
    const Result<LevelRange> range = ParseLevelRange(value);
    if (!range) {
        why = range.error();
        return false;
    }
    levels = *range;
    return true;
}

bool SetJobs(int& jobs, const std::string& value) {
    int n = 0;
    if (!ParseInt(value, n) || n < 1 || n > 64) return false;
    jobs = n;
    return true;
}

constexpr const char* kJobsWrong = "--jobs wants a number from 1 to 64";

// " (default: X)", for an option's help: from the options' own defaults.
template <typename T>
std::string Default(const T& value) {
    std::ostringstream text;
    text << " (default: " << value << ")";
    return text.str();
}

Command GenerateCommand() {
    return {
        "generate",
        "paints every level, picture and sound of the game into a content folder",
        nullptr,
        nullptr,
        nullptr,
        {
            {"--out", "DIR", true, "the content folder to paint into (made when missing)", "--out needs a folder", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Generate.Out = v;
                 return true;
             }},
            {"--levels", "A-B", false, "the levels to paint, \"N\" or \"A-B\" (default: all)", "--levels needs A-B", "",
             [](Invocation& o, const std::string& v, std::string& why) {
                 return SetLevels(o.Generate.Levels, v, why);
             }},
            {"--jobs", "N", false, "threads that paint" + Default(GenerateOptions{}.Jobs), kJobsWrong, "",
             [](Invocation& o, const std::string& v, std::string&) { return SetJobs(o.Generate.Jobs, v); }},
            {"--hand-written", "DIR", false,
             "the hand-written content (scenes, templates, config.json; default: the\n"
             "repository's content/ folder), copied in after the painting: a file there\n"
             "replaces a painted file of the same path (the tool says so in an info line)",
             "--hand-written needs a folder", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Generate.HandWritten = v;
                 return true;
             }},
        },
        "--out is required",
        [](const Invocation& o, std::ostream& out, std::ostream& err) { return Generate(o.Generate, out, err); },
    };
}

Command BuildCommand() {
    return {
        "build",
        "builds one level from a photo and an edited copy of it",
        nullptr,
        nullptr,
        nullptr,
        {
            {"--original", "FILE", true, "the photo (PNG or JPEG): the level's picture A", "--original needs a file",
             "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Build.Original = v;
                 return true;
             }},
            {"--edited", "FILE", true, "the photo's edited copy: its changes are the differences",
             "--edited needs a file", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Build.Edited = v;
                 return true;
             }},
            {"--number", "N", true, "the level's number, from 0 to " + std::to_string(kLevelCount - 1),
             "--number wants a level from 0 to " + std::to_string(kLevelCount - 1), "",
             [](Invocation& o, const std::string& v, std::string&) {
                 return ParseInt(v, o.Build.Number) && o.Build.Number < kLevelCount;
             }},
            {"--out", "DIR", true, "the content folder the level's files are written into", "--out needs a folder", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Build.Out = v;
                 return true;
             }},
            {"--preview", "FILE", false, "also writes picture A with the zones drawn on it, as a PNG",
             "--preview needs a file", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Build.Preview = v;
                 return true;
             }},
            {"--only", "1,3,4", false, "keeps only these differences, numbered as the build lists them",
             "--only wants numbers from 1, like 1,3,4", "",
             [](Invocation& o, const std::string& v, std::string&) { return ParseNumberList(v, o.Build.Only); }},
            {"--crop", "centre|top|bottom|X,Y", false,
             "where the view's 4:3 window lies on a photo of another shape: the middle,\n"
             "the top (or left) edge, the bottom (or right) edge, or its top-left corner\n"
             "at X,Y on the original photo; by default where it keeps the most changes",
             "--crop wants centre, top, bottom or two numbers like 120,0", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 CropChoice& c = o.Build.Crop;
                 if (v == "centre" || v == "center") {
                     c.How = CropChoice::Kind::Centre;
                     return true;
                 }
                 if (v == "top" || v == "bottom") {
                     c.How = v == "top" ? CropChoice::Kind::Top : CropChoice::Kind::Bottom;
                     return true;
                 }
                 const size_t comma = v.find(',');
                 if (comma == std::string::npos) return false;
                 c.How = CropChoice::Kind::At;
                 return ParseInt(v.substr(0, comma), c.X) && ParseInt(v.substr(comma + 1), c.Y);
             }},
            {"--keep-faint", "1,2", false,
             "keeps these changes the colour-blind rule drops, numbered as the build\n"
             "lists them (\"faint N\"): check will list them as too faint",
             "--keep-faint wants numbers from 1, like 1,2", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 return ParseNumberList(v, o.Build.Detect.KeepFaint);
             }},
            {"--min-change", "N", false,
             "a pixel's least move (of 255) that counts as a change" + Default(DetectOptions{}.MinChange),
             "--min-change wants a number from 1 to 255", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 int& m = o.Build.Detect.MinChange;
                 return ParseInt(v, m) && m >= 1 && m <= 255;
             }},
            {"--noise-factor", "F", false,
             "or this many times the pair's noise, if more" + Default(DetectOptions{}.NoiseFactor),
             "--noise-factor wants 0 to 50", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 return ParseFactor(v, o.Build.Detect.NoiseFactor);
             }},
            {"--gap", "PX", false, "gaps up to this wide inside one edit are closed" + Default(DetectOptions{}.Gap),
             "--gap wants picture pixels from 0 to " + std::to_string(kMinZoneSide), "",
             [](Invocation& o, const std::string& v, std::string&) {
                 return ParseInt(v, o.Build.Detect.Gap) && o.Build.Detect.Gap <= kMinZoneSide;
             }},
            {"--min-pixels", "N", false,
             "a difference changes at least this many pixels" + Default(DetectOptions{}.MinPixels),
             "--min-pixels wants a number from 1", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 return ParseInt(v, o.Build.Detect.MinPixels) && o.Build.Detect.MinPixels >= 1;
             }},
            {"--cell-share", "S", false,
             "the share of a detection cell's pixels that must change" + Default(DetectOptions{}.CellShare),
             "--cell-share wants a share above 0 and up to 1", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 double share = 0;
                 if (!ParseFactor(v, share) || share <= 0 || share > 1) return false;
                 o.Build.Detect.CellShare = share;
                 return true;
             }},
        },
        "--original, --edited, --number and --out are required",
        [](const Invocation& o, std::ostream& out, std::ostream& err) { return Build(o.Build, out, err); },
    };
}

Command CheckCommand() {
    return {
        "check",
        "checks a content folder file by file, as the game will read it",
        "DIR",
        "the content folder",
        [](Invocation& o, const std::string& v, std::string&) {
            o.Check.Dir = v;
            return true;
        },
        {
            {"--levels", "A-B", false, "the levels to check, \"N\" or \"A-B\" (default: all)", "--levels needs A-B", "",
             [](Invocation& o, const std::string& v, std::string& why) { return SetLevels(o.Check.Levels, v, why); }},
            {"--jobs", "N", false, "threads that check" + Default(CheckOptions{}.Jobs), kJobsWrong, "",
             [](Invocation& o, const std::string& v, std::string&) { return SetJobs(o.Check.Jobs, v); }},
        },
        "the content folder is required",
        [](const Invocation& o, std::ostream& out, std::ostream& err) { return Check(o.Check, out, err); },
    };
}

Command SheetCommand() {
    return {
        "sheet",
        "puts the thumbnails of a content folder side by side in one PNG",
        "DIR",
        "the content folder",
        [](Invocation& o, const std::string& v, std::string& why) {
            why = "unknown argument \"" + v + "\"";
            o.Sheet.Dir = v;
            return !v.empty();
        },
        {
            {"--out", "FILE.png", true, "the sheet's file", "--out needs a value", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Sheet.Out = v;
                 return true;
             }},
            {"--levels", "A-B", false, "the levels on the sheet, \"N\" or \"A-B\" (default: all)",
             "--levels needs a value", "",
             [](Invocation& o, const std::string& v, std::string& why) { return SetLevels(o.Sheet.Levels, v, why); }},
        },
        "the content folder and --out are required",
        [](const Invocation& o, std::ostream& out, std::ostream& err) { return Sheet(o.Sheet, out, err); },
    };
}

Command FontsCommand() {
    return {
        "fonts",
        "cuts each language's font down to the characters of its catalogue, for the browser",
        nullptr,
        nullptr,
        nullptr,
        {
            {"--catalogues", "DIR", true, "the languages' catalogues (the repository's po/ folder)",
             "--catalogues needs a folder", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Fonts.Catalogues = v;
                 return true;
             }},
            {"--out", "DIR", true, "the content folder: the fonts go to its Fonts/ folder", "--out needs a folder", "",
             [](Invocation& o, const std::string& v, std::string&) {
                 o.Fonts.Out = v;
                 return true;
             }},
        },
        "--catalogues and --out are required",
        [](const Invocation& o, std::ostream& out, std::ostream& err) { return Fonts(o.Fonts, out, err); },
    };
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {GenerateCommand(), BuildCommand(), CheckCommand(), SheetCommand(),
                                                  FontsCommand()};
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& c : Commands()) {
        if (name == c.Name) return &c;
    }
    return nullptr;
}

// The command's lines of the usage, wrapped under its first argument.
std::string UsageOf(const Command& command, const char* lead) {
    std::string text = std::string(lead) + "tandrel-levels " + command.Name;
    const std::string indent(text.size() + 1, ' ');
    std::vector<std::string> words;
    if (command.Positional != nullptr) words.emplace_back(command.Positional);
    for (const Option& o : command.Options) {
        const std::string word = std::string(o.Name) + " " + o.Value;
        words.push_back(o.Required ? word : "[" + word + "]");
    }
    size_t lineStart = 0;
    for (const std::string& word : words) {
        if (text.size() - lineStart + 1 + word.size() > kUsageWidth) {
            text += "\n";
            lineStart = text.size();
            text += indent + word;
        } else {
            text += " " + word;
        }
    }
    return text + "\n";
}

std::string Usage() {
    std::string text;
    for (const Command& c : Commands()) text += UsageOf(c, text.empty() ? "usage: " : "       ");
    return text;
}

void WriteHelpLine(std::ostream& out, const std::string& name, const std::string& text) {
    out << "  " << name;
    size_t start = 0;
    size_t column = 2 + name.size();
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (column >= kHelpColumn) {
            out << "\n";
            column = 0;
        }
        out << std::string(kHelpColumn - column, ' ') << text.substr(start, end - start) << "\n";
        column = 0;
        start = end + 1;
    }
}

void WriteToolHelp(std::ostream& out) {
    out << Usage() << "\n";
    for (const Command& c : Commands())
        out << "  " << c.Name << std::string(10 - std::string(c.Name).size(), ' ') << c.Summary << "\n";
    out << "\n`tandrel-levels help COMMAND` (or `tandrel-levels COMMAND --help`) describes a command's options.\n";
}

void WriteCommandHelp(const Command& command, std::ostream& out) {
    std::string summary = command.Summary;
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    out << UsageOf(command, "usage: ") << "\n" << summary << ".\n\n";
    if (command.Positional != nullptr) WriteHelpLine(out, command.Positional, command.PositionalHelp);
    for (const Option& o : command.Options) WriteHelpLine(out, std::string(o.Name) + " " + o.Value, o.Help);
    WriteHelpLine(out, "--help, -h", "this help");
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

const Option* FindOption(const Command& command, const std::string& name) {
    for (const Option& o : command.Options) {
        if (name == o.Name) return &o;
    }
    return nullptr;
}

// What reading the arguments came to: a complaint, the help asked for, or the options.
struct Reading {
    std::string Complaint;
    bool Help = false;
};

Reading ReadArguments(const Command& command, const std::vector<std::string>& args, Invocation& to) {
    std::vector<const Option*> given;
    bool havePositional = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (IsHelp(a)) return {"", true};
        std::string why;
        if (const Option* o = FindOption(command, a)) {
            why = o->Wrong;
            if (i + 1 >= args.size()) return {o->Missing.empty() ? o->Wrong : o->Missing};
            if (!o->Set(to, args[++i], why)) return {why};
            given.push_back(o);
        } else if (command.Positional != nullptr && !havePositional && (a.empty() || a[0] != '-')) {
            if (!command.SetPositional(to, a, why)) return {why};
            havePositional = true;
        } else {
            return {"unknown argument \"" + a + "\""};
        }
    }
    const bool allRequired = std::all_of(command.Options.begin(), command.Options.end(), [&](const Option& o) {
        return !o.Required || std::find(given.begin(), given.end(), &o) != given.end();
    });
    if (!allRequired || (command.Positional != nullptr && !havePositional)) return {command.MissingRequired};
    return {};
}

Invocation Defaults() {
    Invocation o;
    o.Generate.HandWritten = TANDREL_CONTENT_SOURCE_DIR;
    return o;
}

// `help`, `help COMMAND`.
int Help(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1) {
        WriteToolHelp(out);
        return 0;
    }
    const Command* command = args.size() == 2 ? FindCommand(args[1]) : nullptr;
    if (command == nullptr) {
        err << "tandrel-levels help: no command \"" << args.back() << "\"\n" << Usage();
        return 2;
    }
    WriteCommandHelp(*command, out);
    return 0;
}

}  // namespace

Result<LevelRange> ParseLevelRange(const std::string& text) {
    const size_t dash = text.find('-');
    int a = 0, b = 0;
    const bool ok = dash == std::string::npos ? ParseInt(text, a) && (b = a, true)
                                              : ParseInt(text.substr(0, dash), a) && ParseInt(text.substr(dash + 1), b);
    if (!ok || a > b || b >= kLevelCount)
        return Failure{"--levels wants A-B with 0 <= A <= B <= " + std::to_string(kLevelCount - 1) + ", not \"" + text +
                       "\""};
    return LevelRange{a, b};
}

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage();
        return 2;
    }
    if (IsHelp(args[0]) || args[0] == "help") return Help(args, out, err);
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        err << "tandrel-levels: unknown command \"" << args[0] << "\"\n" << Usage();
        return 2;
    }
    Invocation options = Defaults();
    const Reading reading = ReadArguments(*command, args, options);
    if (reading.Help) {
        WriteCommandHelp(*command, out);
        return 0;
    }
    if (!reading.Complaint.empty()) {
        err << "tandrel-levels " << command->Name << ": " << reading.Complaint << "\n" << Usage();
        return 2;
    }
    return command->Run(options, out, err);
}

}  // namespace tandrel::levels
