/*
 * Writes and reads the JSON exchanged with the browser. JsonString escapes UTF-8 for a quoted
 * value, and JsonWriter builds a document in one pass, keeping a stack of flags that records
 * whether each open container already has an entry and so needs a comma. JsonValue holds a number,
 * flag, text, or shared array or object, and its accessors return a fallback or an empty static
 * when the kind does not match. ParseJson runs a recursive-descent Parser that stops at the first
 * error and reports it with a byte offset.
 */
#include "platform/web/Json.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform::web {

std::string JsonString(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    // Bytes from 0x80 up are copied unchanged, so valid UTF-8 stays valid; only the quote, the
    // backslash and control characters are rewritten.
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xA8) {
                    // Line and paragraph separators end a line in a script.
                    out += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    // Two extra bytes are consumed because the three-byte sequence E2 80 A8 or E2
                    // 80 A9 was replaced as a whole; the 0xFE mask accepts both last bytes.
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::Separate() {
    // The value right after a Key takes no comma, because Key already placed one if it was needed.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At top level, with nothing open, no comma is ever written. Inside a container each entry
    // after the first gets one, so Int(1).Int(2) in an array gives [1,2].
    if (!filled_.empty()) {
        if (filled_.back()) text_ += ',';
        filled_.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    text_ += '{';
    // A new container starts empty, so its first entry gets no comma; Separate above has already
    // marked the container as filling its parent.
    filled_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text_ += '}';
    // Each End must pair with a Begin of the same kind, since the pop removes the innermost
    // container's flag.
    filled_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    text_ += '[';
    filled_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text_ += ']';
    filled_.pop_back();
    return *this;
}

// Key takes the entry's comma, and afterKey_ keeps the following value from taking another.
JsonWriter& JsonWriter::Key(std::string_view name) {
    Separate();
    text_ += JsonString(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
    Separate();
    text_ += JsonString(utf8);
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    Separate();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    Separate();
    text_ += "null";
    return *this;
}

// The text is inserted as given and counts as one entry, so it must be a single complete JSON
// value.
JsonWriter& JsonWriter::Raw(std::string_view json) {
    Separate();
    text_ += json;
    return *this;
}

JsonValue JsonValue::Of(double number) {
    JsonValue value;
    value.value_ = number;
    return value;
}

JsonValue JsonValue::Of(bool flag) {
    JsonValue value;
    value.value_ = flag;
    return value;
}

JsonValue JsonValue::Of(std::string text) {
    JsonValue value;
    value.value_ = std::move(text);
    return value;
}

JsonValue JsonValue::Of(Array array) {
    JsonValue value;
    // Arrays and objects live behind shared_ptr, so copying a JsonValue shares its nested values
    // rather than copying them.
    value.value_ = std::make_shared<Array>(std::move(array));
    return value;
}

JsonValue JsonValue::Of(Object object) {
    JsonValue value;
    value.value_ = std::make_shared<Object>(std::move(object));
    return value;
}

const JsonValue& JsonValue::operator[](std::string_view name) const {
    // A missing member, or indexing anything that is not an object, gives a static null value, so
    // lookups can chain: v["a"]["b"] on an array yields null.
    static const JsonValue none;
    const auto* object = std::get_if<std::shared_ptr<Object>>(&value_);
    if (!object) return none;
    const auto found = (*object)->find(name);
    return found == (*object)->end() ? none : found->second;
}

int32_t JsonValue::Int(int32_t fallback) const {
    const auto* number = std::get_if<double>(&value_);
    // A non-number or NaN gives the fallback. Other numbers are clamped to the int32 range, then
    // truncated toward zero: 3.9 gives 3, and 1e12 gives 2147483647.
    if (!number || std::isnan(*number)) return fallback;
    const double clamped = std::clamp(*number, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(clamped);
}

bool JsonValue::Bool(bool fallback) const {
    const auto* flag = std::get_if<bool>(&value_);
    return flag ? *flag : fallback;
}

// On a kind mismatch the accessors return references to function-local statics, which stay valid
// for the whole run.
const std::string& JsonValue::Str() const {
    static const std::string none;
    const auto* text = std::get_if<std::string>(&value_);
    return text ? *text : none;
}

const JsonValue::Array& JsonValue::Items() const {
    static const Array none;
    const auto* array = std::get_if<std::shared_ptr<Array>>(&value_);
    return array ? **array : none;
}

const JsonValue::Object& JsonValue::Members() const {
    static const Object none;
    const auto* object = std::get_if<std::shared_ptr<Object>>(&value_);
    return object ? **object : none;
}

namespace {

// Nesting deeper than any message of ours is refused, so a hostile text cannot exhaust the stack.
constexpr int kMostDepth = 16;

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    // The value plus trailing space must use up the whole text. Because only the first failure is
    // kept, the message names the innermost cause, together with at_ where parsing stopped.
    std::optional<JsonValue> Document(std::string* error) {
        std::optional<JsonValue> value = Value(0);
        Space();
        // A value followed by anything but space fails here, as "1 2" does.
        if (value && at_ != text_.size()) Fail("text after the value");
        if (!error_.empty()) {
            if (error) *error = error_ + " at byte " + std::to_string(at_);
            return std::nullopt;
        }
        return value;
    }

  private:
    void Fail(const std::string& why) {
        // Failures reported while unwinding do not overwrite the first one.
        if (error_.empty()) error_ = why;
    }
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> Value(int depth) {
        // The outer value has depth 0 and each container's entries are one deeper. A value at
        // depth 17 fails, so 16 nested arrays may still hold numbers, and a 17th inside them may
        // only be empty.
        if (depth > kMostDepth) {
            Fail("nested too deep");
            return std::nullopt;
        }
        Space();
        if (at_ >= text_.size()) {
            Fail("the text ends early");
            return std::nullopt;
        }
        const char c = text_[at_];
        if (c == '{') return ObjectValue(depth);
        if (c == '[') return ArrayValue(depth);
        if (c == '"') {
            std::optional<std::string> text = StringValue();
            if (!text) return std::nullopt;
            return JsonValue::Of(std::move(*text));
        }
        // Literals match as prefixes, so "trueX" reads true and then fails afterwards, as text
        // after the value or as a malformed container.
        if (Literal("true")) return JsonValue::Of(true);
        if (Literal("false")) return JsonValue::Of(false);
        if (Literal("null")) return JsonValue();
        // Anything else is tried as a number, which reports "no value" for a stray character.
        return NumberValue();
    }

    std::optional<JsonValue> NumberValue() {
        const size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        // The scan takes any run of digits, dots, signs and exponent letters, and strtod must then
        // consume all of it. "1-2" is scanned whole, but strtod stops after the 1, so it fails as
        // malformed.
        while (at_ < text_.size() && ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == '.' ||
                                      text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' ||
                                      text_[at_] == '-'))
            ++at_;
        const std::string number(text_.substr(start, at_ - start));
        if (number.empty() || number == "-") {
            Fail("no value");
            return std::nullopt;
        }
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        if (end != number.c_str() + number.size()) {
            Fail("a malformed number");
            return std::nullopt;
        }
        return JsonValue::Of(value);
    }

    // Encodes one code point in one to four bytes, chosen by range: 0xE9 becomes C3 A9.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::optional<uint32_t> Hex4() {
        // Four characters must remain. A short or non-hex run returns nullopt, possibly with at_
        // already moved, and the caller turns that into a failure.
        if (at_ + 4 > text_.size()) return std::nullopt;
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return code;
    }

    std::optional<std::string> StringValue() {
        // Skips the opening quote, which Value or ObjectValue has already checked.
        ++at_;
        std::string out;
        while (true) {
            if (at_ >= text_.size()) {
                Fail("an unterminated text");
                return std::nullopt;
            }
            const char c = text_[at_++];
            if (c == '"') break;
            // Raw control characters are refused; they are accepted only in escaped form.
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail("a control character in a text");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) break;
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    out += escaped;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    std::optional<uint32_t> code = Hex4();
                    if (code && *code >= 0xD800 && *code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                        at_ += 2;
                        const std::optional<uint32_t> low = Hex4();
                        code = low && *low >= 0xDC00 && *low < 0xE000
                                   ? std::optional<uint32_t>(0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00))
                                   : std::nullopt;
                    } else if (code && *code >= 0xD800 && *code < 0xE000) {
                        code.reset();
                    }
                    if (!code) {
                        Fail("a malformed \\u escape");
                        return std::nullopt;
                    }
                    AppendUtf8(out, *code);
                    break;
                }
                default:
                    Fail("an unknown escape");
                    return std::nullopt;
            }
        }
        // The text is checked after unescaping, so raw bytes that are not UTF-8 fail here.
        if (FirstInvalidUtf8(out)) {
            Fail("a text that is no UTF-8");
            return std::nullopt;
        }
        return out;
    }

    std::optional<JsonValue> ArrayValue(int depth) {
        ++at_;
        JsonValue::Array items;
        Space();
        // The empty array is handled before the loop, and after any comma a value is required, so
        // "[1,]" fails.
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return JsonValue::Of(std::move(items));
        }
        while (true) {
            std::optional<JsonValue> item = Value(depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
            Space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == ']') {
                ++at_;
                return JsonValue::Of(std::move(items));
            }
            Fail("a malformed array");
            return std::nullopt;
        }
    }

    std::optional<JsonValue> ObjectValue(int depth) {
        ++at_;
        JsonValue::Object members;
        Space();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return JsonValue::Of(std::move(members));
        }
        while (true) {
            Space();
            // Member names must be quoted texts; a bare word fails here.
            if (at_ >= text_.size() || text_[at_] != '"') {
                Fail("a member without a name");
                return std::nullopt;
            }
            std::optional<std::string> name = StringValue();
            if (!name) return std::nullopt;
            Space();
            if (at_ >= text_.size() || text_[at_] != ':') {
                Fail("a member without a value");
                return std::nullopt;
            }
            ++at_;
            std::optional<JsonValue> value = Value(depth + 1);
            if (!value) return std::nullopt;
            // A repeated name keeps its last value: {"a":1,"a":2} gives a = 2.
            members[*name] = std::move(*value);
            Space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == '}') {
                ++at_;
                return JsonValue::Of(std::move(members));
            }
            Fail("a malformed object");
            return std::nullopt;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

// Each call uses a fresh Parser. On failure the result is nullopt, and error, when given, receives
// the reason and the byte offset.
std::optional<JsonValue> ParseJson(std::string_view text, std::string* error) {
    return Parser(text).Document(error);
}

}  // namespace platform::web
