/*
 * Implements the abstract string list's shared behaviour in terms of Count, Get, Put,
 * InsertObject, Delete and GetObject. On top of these it provides name=value access, Text and
 * CommaText conversion, and copying. Bulk operations (AddStrings, SetText, SetCommaText, Assign)
 * hold a ScopedUpdate so changes are batched through BeginUpdate and EndUpdate. Those call
 * SetUpdateState only on the outermost transition. Searches compare through CompareStrings.
 */
#include "platform/vcl/Strings.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedUpdate.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

// Every byte at or below space counts as blank, control characters included; the unsigned cast
// keeps bytes from 0x80 up out of that range.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The text between a leading quote and its closing quote, doubled quotes read as one; `rest` moves
// past the closing quote (or to the end when there is none).
std::string ExtractQuoted(std::string_view& rest) {
    std::string text;
    // Starts at 1 to skip the opening quote: `"a""b",c` yields a"b and leaves `,c` in `rest`.
    size_t at = 1;
    while (at < rest.size()) {
        if (rest[at] == kQuote) {
            if (at + 1 < rest.size() && rest[at + 1] == kQuote) {
                text += kQuote;
                at += 2;
                continue;
            }
            ++at;
            break;
        }
        text += rest[at++];
    }
    rest.remove_prefix(at);
    return text;
}

// Also stops at a NUL byte, which SetCommaText treats as the end of the text.
void SkipBlanks(std::string_view& rest) {
    while (!rest.empty() && rest.front() != '\0' && IsBlank(rest.front())) rest.remove_prefix(1);
}

}  // namespace

QVR_PUBLISHED(TStrings, p) {}

// Appends through InsertObject at the end; TStringList replaces this to place lines in sorted
// order.
int TStrings::AddObject(const std::string& text, TObject* object) {
    const int index = Count();
    InsertObject(index, text, object);
    return index;
}

void TStrings::AddStrings(const TStrings& other) {
    ScopedUpdate<TStrings> update(*this);
    for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
}

int TStrings::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), text) == 0) return i;
    return -1;
}

// Only the part before the first '=' is compared, so lines without '=' never match a name.
int TStrings::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string line = Get(i);
        const size_t equals = line.find('=');
        if (equals != std::string::npos &&
            CompareStrings(std::string_view(line).substr(0, equals), name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

std::string TStrings::Names(int index) const {
    const std::string line = Get(index);
    const size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

std::string TStrings::Values(std::string_view name) const {
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

// An empty value deletes the named line. Otherwise a missing name first gets an empty line added,
// and Put then writes "name=value" into it.
void TStrings::SetValues(std::string_view name, const std::string& value) {
    int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    if (index < 0) index = Add("");
    Put(index, std::string(name) + "=" + value);
}

std::string TStrings::ValueFromIndex(int index) const {
    const std::string line = Get(index);
    const size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(equals + 1);
}

std::string TStrings::Text() const {
    std::string text;
    // Every line, the last included, ends in CRLF: an empty list gives "" and a single line "a"
    // gives "a\r\n".
    for (int i = 0; i < Count(); ++i) text.append(Get(i)).append("\r\n");
    return text;
}

// Splits at CR, LF or CR followed by LF. "a\r\nb" gives a, b, while "a\n\rb" gives a, an empty
// line, b. A trailing break adds no empty last line.
void TStrings::SetText(std::string_view text) {
    ScopedUpdate<TStrings> update(*this);
    Clear();
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        Add(std::string(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
        if (text.starts_with('\r')) text.remove_prefix(1);
        if (text.starts_with('\n')) text.remove_prefix(1);
    }
}

std::string TStrings::CommaText() const {
    // A single empty line is written as two quotes so it survives a round trip; an empty list
    // gives an empty string.
    if (Count() == 1 && Get(0).empty()) return {kQuote, kQuote};
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        const std::string line = Get(i);
        // A line is quoted when it holds a blank, a quote or a comma, and each inner quote is
        // doubled: a b becomes "a b" and x"y becomes "x""y".
        const bool quote = std::any_of(line.begin(), line.end(),
                                       [](char c) { return IsBlank(c) || c == kQuote || c == kDelimiter; });
        if (i > 0) text += kDelimiter;
        if (!quote) {
            text += line;
            continue;
        }
        text += kQuote;
        for (char c : line) {
            if (c == kQuote) text += kQuote;
            text += c;
        }
        text += kQuote;
    }
    return text;
}

// Items end at commas or at blanks outside quotes: ` a b, "c,d" ` gives a, b and c,d, and "a,,b"
// gives a, an empty item, b. An empty or all-blank text gives no items.
void TStrings::SetCommaText(std::string_view text) {
    ScopedUpdate<TStrings> update(*this);
    Clear();
    std::string_view rest = text;
    SkipBlanks(rest);
    while (!rest.empty() && rest.front() != '\0') {
        if (rest.front() == kQuote) {
            Add(ExtractQuoted(rest));
        } else {
            size_t length = 0;
            while (length < rest.size() && !IsBlank(rest[length]) && rest[length] != kDelimiter) ++length;
            Add(std::string(rest.substr(0, length)));
            rest.remove_prefix(length);
        }
        SkipBlanks(rest);
        if (!rest.empty() && rest.front() == kDelimiter) {
            rest.remove_prefix(1);
            if (rest.empty()) Add("");  // a trailing comma ends with an empty item
            SkipBlanks(rest);
        }
    }
}

// Only the step from 0 to 1 calls SetUpdateState; nested calls just count.
void TStrings::BeginUpdate() {
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent& source) {
    const auto* strings = dynamic_cast<const TStrings*>(&source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Returning here on self-assignment matters, since Clear would otherwise empty the source
    // before it is copied.
    if (strings == this) return;
    ScopedUpdate<TStrings> update(*this);
    Clear();
    AddStrings(*strings);
}

// Replaces the line by Delete then InsertObject at the same index, keeping its object; TStringList
// overrides this with a direct write.
void TStrings::Put(int index, const std::string& text) {
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, text, object);
}

// A list that stores no objects reports null at every index.
TObject* TStrings::GetObject(int) const {
    return nullptr;
}

void TStrings::PutObject(int, TObject*) {}

void TStrings::SetUpdateState(bool) {}

// IndexOf, IndexOfName and TStringList's sorting and Find all compare through this one function.
int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
    return CompareText(a, b);
}

}  // namespace platform
