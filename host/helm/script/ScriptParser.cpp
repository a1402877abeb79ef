/*
 * Turns script text into Commands. ParseScript cuts the text at newlines, counting lines from 1,
 * rejects any line that is not UTF-8, and passes each line to ParseLine. ParseLine tokenises with
 * SplitLine and looks up the lower-cased first word in a table of per-command parsers. Each parser
 * takes the remaining tokens in order through Arguments, which throws a ScriptError carrying the
 * line number on any mismatch. A parser either consumes every token or finishes with End, so
 * surplus tokens are an error. Blank and comment-only lines yield no command.
 */
#include "host/helm/script/ScriptParser.h"

#include "host/helm/script/ScriptError.h"
#include "host/helm/script/ScriptLexer.h"
#include "host/helm/script/Transcript.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace helm::script {
namespace {

using platform::SameText;

/// The tokens after the command word, taken one by one.
class Arguments {
  public:
    // The tokens exclude the command word, which ParseLine removes first.
    Arguments(std::vector<Token> tokens, int line) : tokens_(std::move(tokens)), line_(line) {}

    int Line() const { return line_; }
    bool AtEnd() const { return next_ == tokens_.size(); }
    /// Whether a bare word (not a text in double quotes) comes next.
    bool NextIsWord() const { return !AtEnd() && !tokens_[next_].text; }

    // Never returns, so a caller may rely on its checks having passed on the lines that follow.
    [[noreturn]] void Fail(const std::string& message) const { throw ScriptError(line_, message); }

    std::string Word(std::string_view what) {
        if (AtEnd()) Fail("missing " + std::string(what));
        const Token& token = tokens_[next_++];
        // A glued token such as NAME="x" carries a text, so it is refused here as well.
        if (token.text) Fail(std::string(what) + " must not be in double quotes");
        return token.word;
    }
    std::optional<std::string> OptionalWord(std::string_view what) {
        if (AtEnd()) return std::nullopt;
        return Word(what);
    }
    /// A word, or a text in double quotes (one that holds blanks).
    std::optional<std::string> OptionalWordOrText() {
        if (AtEnd()) return std::nullopt;
        const Token& token = tokens_[next_++];
        // For a glued token such as a="b", only the quoted part is returned and the bare prefix is
        // dropped.
        return token.text ? *token.text : token.word;
    }
    /// The next token when it is a word (not a text); nothing, and nothing taken, otherwise.
    std::optional<std::string> OptionalWordIf() {
        // A quoted text is left in place so that Text can take it next.
        if (AtEnd() || tokens_[next_].text) return std::nullopt;
        return tokens_[next_++].word;
    }
    std::string Text(std::string_view what) {
        if (AtEnd()) Fail("missing " + std::string(what) + " in double quotes");
        const Token& token = tokens_[next_++];
        // A non-empty word means the text was glued to a prefix (FIELD="x"), which does not count
        // as a plain text.
        if (!token.text || !token.word.empty()) Fail(std::string(what) + " must be in double quotes");
        return *token.text;
    }
    /// Decimal, or hexadecimal with "0x".
    int32_t Number(std::string_view what) {
        // Example: "-0x1A" sets negative, strips "0x" because from_chars takes no prefix, parses
        // "1A" in base 16 to 26, and returns -26.
        const std::string word = Word(what);
        std::string_view digits = word;
        const bool negative = digits.starts_with('-');
        if (negative) digits.remove_prefix(1);
        int base = 10;
        if (digits.starts_with("0x") || digits.starts_with("0X")) {
            digits.remove_prefix(2);
            base = 16;
        }
        int64_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        // An empty digit string ("-", "0x") fails here, as do trailing characters ("12a") and
        // magnitudes above INT32_MAX.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            value > INT32_MAX)
            Fail(std::string(what) + " must be a number, not \"" + word + "\"");
        return static_cast<int32_t>(negative ? -value : value);
    }
    /// The FIELD="value" pairs up to the end of the line.
    std::vector<std::pair<std::string, std::string>> Pairs() {
        std::vector<std::pair<std::string, std::string>> pairs;
        while (!AtEnd()) {
            const Token& token = tokens_[next_++];
            // Each token must be a quoted text glued to at least one character and a trailing '='.
            // Example: NAME="Ann" gives ("NAME", "Ann"), while ="Ann" is rejected.
            if (!token.text || token.word.size() < 2 || !token.word.ends_with('='))
                Fail("expected FIELD=\"value\", not \"" + token.word + "\"");
            pairs.emplace_back(token.word.substr(0, token.word.size() - 1), *token.text);
        }
        return pairs;
    }
    void End() {
        if (!AtEnd()) {
            const Token& token = tokens_[next_];
            // Rebuilds the offending token as it was written, prefix and quoted text together, for
            // the message.
            Fail("unexpected \"" + (token.text ? token.word + "\"" + *token.text + "\"" : token.word) + "\"");
        }
    }

  private:
    std::vector<Token> tokens_;
    size_t next_ = 0;
    int line_;
};

// Turns a failed lookup (nullopt) into an "unknown ..." script error that quotes the word as
// written.
template <class T>
T Required(Arguments& args, const std::optional<T>& value, const std::string& word, std::string_view what) {
    if (!value) args.Fail("unknown " + std::string(what) + " \"" + word + "\"");
    return *value;
}

// Matching is case-insensitive, so "browse" and "BROWSE" both give Browse.
std::optional<DataSetState> StateOf(std::string_view name) {
    for (const auto& [stateName, state] :
         {std::pair{"Browse", DataSetState::Browse}, std::pair{"Edit", DataSetState::Edit},
          std::pair{"Insert", DataSetState::Insert}})
        if (SameText(name, stateName)) return state;
    return std::nullopt;
}

// The same letters that DialogTypeOfKind in the driver maps to dialog types.
constexpr std::string_view kMessageKinds = "EWQCDIT";

// True only for a non-empty run of ASCII-style letters, digits and '_'. The unsigned char cast
// keeps std::isalnum defined for bytes above 127.
bool IsName(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

/// `name` or `name[row,column]`.
Click ParseClick(Arguments& args) {
    // ParseModifiers strips any held-key prefix from rest. A null result means a prefix it did not
    // know.
    const std::string written = args.Word("component");
    std::string_view rest = written;
    const std::optional<platform::TShiftState> shift = ParseModifiers(rest);
    if (!shift) args.Fail("unknown key held in \"" + written + "\"");
    const std::string word(rest);
    const size_t open = word.find('[');
    if (open == std::string::npos) {
        // Held keys are accepted only together with a grid cell.
        if (!shift->Empty())
            args.Fail("keys are held only while clicking a grid cell, not \"" + written + "\"");
        return {word, std::nullopt, {}};
    }
    const size_t comma = word.find(',', open);
    // open == 0 rejects a cell with no grid name, as in "[1,A]".
    if (open == 0 || comma == std::string::npos || !word.ends_with(']'))
        args.Fail("a grid cell is written grid[row,column], not \"" + word + "\"");
    // Example: "grid[3,NAME]" has open 4 and comma 6, so rowText is "3", column is NAME (length
    // 12-6-2 = 4), and the result names the component "grid".
    const std::string rowText = word.substr(open + 1, comma - open - 1);
    const std::string column = word.substr(comma + 1, word.size() - comma - 2);
    int32_t row = GridCell::kTitleRow;
    bool valid = IsName(column);
    if (!SameText(rowText, "title")) {
        // from_chars into int32_t rejects overflow. Together with row >= 0 this means a numeric
        // row must be a non-negative decimal, and the word "title" in any case selects the title
        // row.
        const auto [end, error] = std::from_chars(rowText.data(), rowText.data() + rowText.size(), row);
        valid = valid && !rowText.empty() && error == std::errc() && end == rowText.data() + rowText.size() &&
                row >= 0;
    }
    if (!valid)
        args.Fail("a grid cell is written grid[row,column] or grid[title,column], not \"" + word + "\"");
    return {word.substr(0, open), GridCell{row, column}, *shift};
}

/// The text before the last dot and the name after it.
std::pair<std::string, std::string> SplitLastDot(Arguments& args, const std::string& word,
                                                 std::string_view what) {
    // rfind splits at the last dot, so "Form.Panel.Caption" gives ("Form.Panel", "Caption"). A
    // leading or trailing dot is refused.
    const size_t dot = word.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size())
        args.Fail(std::string(what) + " must be written " + std::string(what) + ", not \"" + word + "\"");
    return {word.substr(0, dot), word.substr(dot + 1)};
}

/// Screenshot names become file names: no folders, no hidden files.
bool IsFileStem(std::string_view name) {
    // A leading dot is refused, and '/' or '\\' are outside the allowed characters.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// Matching is case-insensitive. Any other name yields nullopt, which the caller turns into an
// error.
std::optional<FileKind> FileKindOf(std::string_view name) {
    if (SameText(name, "xlsx")) return FileKind::Xlsx;
    if (SameText(name, "xls")) return FileKind::Xls;
    if (SameText(name, "pdf")) return FileKind::Pdf;
    if (SameText(name, "text")) return FileKind::Text;
    return std::nullopt;
}

CommandBody ParseExpect(Arguments& args) {
    const std::string what = args.Word("what to expect");
    if (SameText(what, "message")) {
        const std::string kind = args.Word("message kind");
        // The kind must be exactly one of the letters in kMessageKinds and is case-sensitive, so
        // "e" is refused.
        if (kind.size() != 1 || kMessageKinds.find(kind[0]) == std::string_view::npos)
            args.Fail("a message kind is one of E, W, Q, C, D, I, T, not \"" + kind + "\"");
        std::string code = args.Word("message code");
        // The code is kept as text, so leading zeros survive. Example: "000123" passes, while
        // "123" or "00012a" fail.
        if (code.size() != 6 || code.find_first_not_of("0123456789") != std::string::npos)
            args.Fail("a message code has six digits, not \"" + code + "\"");
        std::optional<std::string> text;
        // The text is optional. When present, it must be a plain quoted text.
        if (!args.AtEnd()) text = args.Text("message text");
        args.End();
        return ExpectMessage{kind[0], std::move(code), std::move(text)};
    }
    if (SameText(what, "dialog")) {
        const std::string typeName = args.Word("dialog type");
        const platform::TMsgDlgType type = Required(args, DialogTypeOf(typeName), typeName, "dialog type");
        std::string text = args.Text("dialog text");
        args.End();
        return ExpectDialog{type, std::move(text)};
    }
    if (SameText(what, "prop")) {
        std::string path = args.Word("COMPONENT.PROPERTY");
        // Called only to check the COMPONENT.PROPERTY form; the whole path is stored unsplit.
        SplitLastDot(args, path, "COMPONENT.PROPERTY");
        std::string value = args.Text("property value");
        args.End();
        return ExpectProp{std::move(path), std::move(value)};
    }
    if (SameText(what, "cell")) {
        Click target = ParseClick(args);
        if (!target.cell) args.Fail("a cell is written grid[row,column]");
        std::string text = args.Text("cell text");
        args.End();
        return ExpectCell{std::move(target.component), std::move(*target.cell), std::move(text)};
    }
    if (SameText(what, "items")) {
        // The loop takes quoted texts up to the line's end, so an empty list of items is accepted
        // and no End is needed.
        ExpectItems expect{args.Word("component"), {}};
        while (!args.AtEnd()) expect.items.push_back(args.Text("item"));
        return expect;
    }
    // "field" and "value" parse alike; only the last flag records which word was used.
    if (SameText(what, "field") || SameText(what, "value")) {
        auto [dataSet, field] = SplitLastDot(args, args.Word("DATASET.FIELD"), "DATASET.FIELD");
        std::string text = args.Text("field text");
        args.End();
        return ExpectField{std::move(dataSet), std::move(field), std::move(text), SameText(what, "value")};
    }
    if (SameText(what, "state")) {
        const std::string stateName = args.Word("dataset state");
        const DataSetState state = Required(args, StateOf(stateName), stateName, "dataset state");
        // When no dataset is named, it is stored as an empty string.
        std::string dataSet = args.OptionalWord("dataset").value_or("");
        args.End();
        return ExpectState{state, std::move(dataSet)};
    }
    if (SameText(what, "records")) {
        const int32_t count = args.Number("record count");
        if (count < 0) args.Fail("a record count cannot be negative");
        std::string dataSet = args.OptionalWord("dataset").value_or("");
        args.End();
        return ExpectRecords{count, std::move(dataSet)};
    }
    if (SameText(what, "notify")) {
        const int32_t code = args.Number("notification code");
        args.End();
        return ExpectNotify{code};
    }
    if (SameText(what, "result")) {
        const int32_t code = args.Number("result code");
        args.End();
        return ExpectResult{code};
    }
    if (SameText(what, "file")) {
        std::string pattern = args.Text("file path");
        // The path is refused when it is empty, starts with '/', or contains ".." anywhere.
        if (pattern.empty() || pattern.front() == '/' || pattern.find("..") != std::string::npos)
            args.Fail("a file path lies below the client installation folder, not \"" + pattern + "\"");
        const std::string kindName = args.Word("file kind");
        const auto kind = FileKindOf(kindName);
        if (!kind) args.Fail("a file kind is one of xlsx, xls, pdf, text, not \"" + kindName + "\"");
        args.End();
        return ExpectFile{std::move(pattern), *kind};
    }
    // Fail throws, so no return statement follows.
    args.Fail("unknown expectation \"" + what + "\"");
}

using CommandParser = std::function<CommandBody(Arguments&)>;

// The table is built once, on the first call. Its keys are lower-case, and ParseLine lower-cases
// the command word, so command names are case-insensitive.
const std::map<std::string, CommandParser, std::less<>>& Parsers() {
    static const std::map<std::string, CommandParser, std::less<>> parsers{
        {"login",
         [](Arguments& args) {
             // A braced initializer evaluates its elements left to right, so user, company and
             // database are taken in the order written.
             Login login{args.Word("user"), args.Word("company"), args.Word("database"), ""};
             // The password is optional and may be quoted to hold blanks.
             if (const auto password = args.OptionalWordOrText()) login.password = *password;
             args.End();
             return CommandBody(std::move(login));
         }},
        {"launcher",
         [](Arguments& args) {
             args.End();
             return CommandBody(Launcher{});
         }},
        {"open",
         [](Arguments& args) {
             Open open{args.Word("program"), false};
             // The only word allowed after the program name is "modal", in any case.
             if (const auto mode = args.OptionalWord("\"modal\"")) {
                 if (!SameText(*mode, "modal")) args.Fail("expected \"modal\", not \"" + *mode + "\"");
                 open.modal = true;
             }
             args.End();
             return CommandBody(std::move(open));
         }},
        {"parameter",
         [](Arguments& args) {
             Parameter parameter;
             // Either the bare word file followed by a quoted path, or a quoted condition on its
             // own.
             if (args.NextIsWord()) {
                 if (!SameText(args.Word("file"), "file"))
                     args.Fail(
                         "the condition must be in double quotes, or file \"PATH\" names a file holding it");
                 parameter.file = args.Text("file name");
             } else {
                 parameter.where = args.Text("condition");
             }
             args.End();
             return CommandBody(std::move(parameter));
         }},
        {"show",
         [](Arguments& args) {
             args.End();
             return CommandBody(Show{});
         }},
        {"runmode",
         [](Arguments& args) {
             RunMode runMode;
             runMode.mode = args.Number("run mode");
             runMode.flags = args.Number("run flags");
             // Pairs consumes every remaining token, so no End call is needed.
             runMode.presets = args.Pairs();
             return CommandBody(std::move(runMode));
         }},
        {"key",
         [](Arguments& args) {
             const std::string keys = args.Word("keys");
             auto strokes = ParseKeyStrokes(keys);
             if (!strokes) args.Fail("unknown key in \"" + keys + "\"");
             Key key{std::move(*strokes), args.OptionalWord("control").value_or("")};
             args.End();
             return CommandBody(std::move(key));
         }},
        {"type",
         [](Arguments& args) {
             Click target = ParseClick(args);
             // The title row of a grid cannot be typed into.
             if (target.cell && target.cell->row == GridCell::kTitleRow) args.Fail("a title takes no typing");
             // Left-to-right evaluation in the braced initializer moves target.component first,
             // then reads the text, then moves target.cell.
             Type type{std::move(target.component), args.Text("text"), std::move(target.cell)};
             args.End();
             return CommandBody(std::move(type));
         }},
        {"select",
         [](Arguments& args) {
             Click target = ParseClick(args);
             // The item text is read before the optional "double" word, which sets twice.
             Select select{std::move(target.component), std::move(target.cell), args.Text("item")};
             if (const auto twice = args.OptionalWord("\"double\"")) {
                 if (!SameText(*twice, "double")) args.Fail("expected \"double\", not \"" + *twice + "\"");
                 select.twice = true;
             }
             args.End();
             return CommandBody(std::move(select));
         }},
        {"check",
         [](Arguments& args) {
             Check check{args.Word("component"), args.Text("item")};
             args.End();
             return CommandBody(std::move(check));
         }},
        {"rename",
         [](Arguments& args) {
             Rename rename{args.Word("component"), args.Text("item"), args.Text("new caption")};
             args.End();
             return CommandBody(std::move(rename));
         }},
        {"drag",
         [](Arguments& args) {
             Drag drag{args.Word("component"), args.Text("item"), std::nullopt};
             const std::string to = args.Word("\"to\"");
             if (!SameText(to, "to")) args.Fail("expected \"to\", not \"" + to + "\"");
             // Checked first so that a missing target reports its own message rather than the
             // generic one from Text.
             if (args.AtEnd()) args.Fail("missing the target item or \"end\"");
             // A bare word here must be "end", which leaves target empty. Otherwise the next token
             // must be the quoted target item.
             if (const auto end = args.OptionalWordIf()) {
                 if (!SameText(*end, "end"))
                     args.Fail("expected a target item or \"end\", not \"" + *end + "\"");
             } else {
                 drag.target = args.Text("target item");
             }
             args.End();
             return CommandBody(std::move(drag));
         }},
        {"hover",
         [](Arguments& args) {
             Hover hover{args.Word("component"), std::nullopt};
             // The item is optional. Without it, only the component is hovered.
             if (!args.AtEnd()) hover.item = args.Text("item");
             args.End();
             return CommandBody(std::move(hover));
         }},
        {"click",
         [](Arguments& args) {
             Click click = ParseClick(args);
             args.End();
             return CommandBody(std::move(click));
         }},
        {"answer",
         [](Arguments& args) {
             const std::string button = args.Word("button");
             const platform::TModalResult result = Required(args, ButtonOf(button), button, "button");
             args.End();
             return CommandBody(Answer{result});
         }},
        {"expect", ParseExpect},
        {"print",
         [](Arguments& args) {
             std::string path = args.Word("COMPONENT.PROPERTY");
             // Only the COMPONENT.PROPERTY form is checked; the path is stored whole.
             SplitLastDot(args, path, "COMPONENT.PROPERTY");
             args.End();
             return CommandBody(Print{std::move(path)});
         }},
        {"screenshot",
         [](Arguments& args) {
             std::string name = args.Word("screenshot name");
             // IsFileStem limits the name to a single file name, with no folders and no leading
             // dot.
             if (!IsFileStem(name))
                 args.Fail("a screenshot name holds only letters, digits, '_', '-' and '.', not \"" + name +
                           "\"");
             args.End();
             return CommandBody(Screenshot{std::move(name)});
         }},
        {"close",
         [](Arguments& args) {
             args.End();
             return CommandBody(Close{});
         }},
        {"setting",
         [](Arguments& args) {
             Setting setting;
             setting.path = args.Text("setting path");
             // The path must contain at least one '/', as in "Setting/Item".
             if (setting.path.find('/') == std::string::npos)
                 args.Fail("a setting path is written \"Setting/Item\", not \"" + setting.path + "\"");
             setting.value = args.Text("setting value");
             args.End();
             return CommandBody(std::move(setting));
         }},
    };
    return parsers;
}

}  // namespace

// Returns nullopt for a blank or comment-only line.
std::optional<Command> ParseLine(std::string_view line, int lineNumber) {
    std::vector<Token> tokens = SplitLine(line, lineNumber);
    if (tokens.empty()) return std::nullopt;
    // Copied, not referenced, because erasing the front token below shifts the vector.
    const Token first = tokens.front();
    if (first.text) throw ScriptError(lineNumber, "a line starts with a command, not a text");
    // Commands are matched case-insensitively. An unknown one reports the word as written.
    const auto parser = Parsers().find(platform::AnsiLowerCase(first.word));
    if (parser == Parsers().end()) throw ScriptError(lineNumber, "unknown command \"" + first.word + "\"");
    tokens.erase(tokens.begin());
    Arguments args(std::move(tokens), lineNumber);
    return Command{lineNumber, parser->second(args)};
}

// Because IsBlank treats '\r' as a blank, CRLF line ends parse like LF. A trailing newline adds no
// extra line, and an empty script yields no commands.
std::vector<Command> ParseScript(std::string_view script) {
    std::vector<Command> commands;
    int lineNumber = 0;
    while (!script.empty()) {
        const size_t end = script.find('\n');
        ++lineNumber;
        // A GB or BIG5 byte would reach the job as "?".
        if (const std::string problem = NotUtf8(script.substr(0, end)); !problem.empty())
            throw ScriptError(lineNumber, "the line " + problem);
        // The substring runs to the next '\n', or to the end of the text when end is npos.
        if (auto command = ParseLine(script.substr(0, end), lineNumber))
            commands.push_back(std::move(*command));
        if (end == std::string_view::npos) break;
        script.remove_prefix(end + 1);
    }
    return commands;
}

// Returns an empty string for valid UTF-8. Otherwise it gives the first bad byte in hex and its
// 1-based byte column; a bad byte at offset 4 reports column 5.
std::string NotUtf8(std::string_view line) {
    const std::optional<size_t> bad = platform::FirstInvalidUtf8(line);
    if (!bad) return {};
    char byte[8];
    // "0x" plus two hex digits and the terminator fit in the 8-byte buffer.
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(line[*bad])));
    return "is not UTF-8 (byte " + std::string(byte) + " at column " + std::to_string(*bad + 1) +
           "); save it as UTF-8";
}

}  // namespace helm::script
