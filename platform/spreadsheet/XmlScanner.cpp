#include "platform/spreadsheet/XmlScanner_p.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::spreadsheet {
namespace {

/// Bytes read from the stream at a time.
constexpr size_t kScanChunk = 64 * 1024;

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// Where a name ends: at a blank or a character of markup.
bool EndsXmlName(char c) {
    return IsXmlBlank(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'';
}

/// The length of the UTF-8 sequence at `p` (its lead byte 0x80 or above) if it is valid and a
/// character XML allows; 0 otherwise.
size_t XmlUtf8Length(const unsigned char* p, const unsigned char* end) {
    const auto more = [&](size_t i, unsigned char low, unsigned char high) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    const unsigned char lead = p[0];
    if (lead >= 0xC2 && lead <= 0xDF) return more(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        if (!more(1, low, high) || !more(2, 0x80, 0xBF)) return 0;
        // U+FFFE and U+FFFF are no characters of XML.
        if (lead == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return more(1, low, high) && more(2, 0x80, 0xBF) && more(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

void AppendXmlUtf8(std::string& out, uint32_t code) {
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

bool IsXmlChar(uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// "&...;" without its ends: the predefined entities and character references.
void AppendXmlReference(std::string_view reference, std::string& out) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, character] : kEntities)
        if (reference == name) {
            out += character;
            return;
        }
    if (reference.size() < 2 || reference[0] != '#') throw EXmlScan("an entity that is not declared");
    const bool hex = reference[1] == 'x';
    const std::string_view digits = reference.substr(hex ? 2 : 1);
    if (digits.empty()) throw EXmlScan("an empty character reference");
    uint32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) throw EXmlScan("a character reference that is no number");
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (code > 0x10FFFF) throw EXmlScan("a character reference beyond Unicode");
    }
    if (!IsXmlChar(code)) throw EXmlScan("a character reference to a character XML forbids");
    AppendXmlUtf8(out, code);
}

}  // namespace

XmlScanner::XmlScanner(Source source) : source_(std::move(source)) {}

bool XmlScanner::Fill(size_t n) {
    while (buffer_.size() - pos_ < n) {
        if (ended_) return false;
        const size_t old = buffer_.size();
        buffer_.resize(old + kScanChunk);
        const size_t read = source_(buffer_.data() + old, kScanChunk);
        buffer_.resize(old + std::min(read, kScanChunk));
        ended_ = read == 0;
    }
    return true;
}

size_t XmlScanner::Find(char c, size_t from) {
    for (;;) {
        const size_t at = buffer_.find(c, from);
        if (at != std::string::npos) return at;
        from = std::max(from, buffer_.size());
        if (!Have(buffer_.size() - pos_ + 1)) return std::string::npos;
    }
}

size_t XmlScanner::Find(std::string_view text, size_t from) {
    for (;;) {
        const size_t at = buffer_.find(text, from);
        if (at != std::string::npos) return at;
        // A match may begin in the bytes read so far.
        if (buffer_.size() >= text.size()) from = std::max(from, buffer_.size() - text.size() + 1);
        if (!Have(buffer_.size() - pos_ + 1)) return std::string::npos;
    }
}

bool XmlScanner::Next() {
    // What was read before the current node is no longer needed.
    if (pos_ > kScanChunk && pos_ * 2 > buffer_.size()) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    if (!started_) {
        started_ = true;
        if (Have(3) && buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    }
    empty_ = false;
    for (;;) {
        if (!Have(1)) {
            if (!rootSeen_) throw EXmlScan("no root element");
            if (!rootClosed_) throw EXmlScan("the document ends inside an element");
            node_ = Node::kNone;
            return false;
        }
        if (buffer_[pos_] != '<') {
            const size_t lt = Find('<', pos_);
            const size_t stop = lt == std::string::npos ? buffer_.size() : lt;
            if (openAt_.empty()) {
                for (size_t i = pos_; i < stop; ++i)
                    if (!IsXmlBlank(buffer_[i])) throw EXmlScan("text outside the root element");
                pos_ = stop;
                continue;
            }
            CharacterData(stop);
            return true;
        }
        if (!Have(2)) throw EXmlScan("the document ends inside a tag");
        const char second = buffer_[pos_ + 1];
        if (second == '/') {
            EndTag();
            return true;
        }
        if (second == '?') {
            Instruction();
            continue;
        }
        if (second == '!') {
            if (Have(4) && buffer_.compare(pos_, 4, "<!--") == 0) {
                Comment();
                continue;
            }
            if (Have(9) && buffer_.compare(pos_, 9, "<![CDATA[") == 0 && !openAt_.empty()) {
                Cdata();
                return true;
            }
            throw EXmlScan("a document type declaration or markup a workbook does not hold");
        }
        StartTag();
        return true;
    }
}

std::string_view XmlScanner::LocalName() const {
    if (node_ != Node::kStart && node_ != Node::kEnd) return {};
    return std::string_view(buffer_).substr(nameAt_, nameSize_);
}

const std::string* XmlScanner::Attribute(std::string_view localName) const {
    if (node_ != Node::kStart) return nullptr;
    for (size_t i = 0; i < attrCount_; ++i) {
        std::string_view name = std::string_view(buffer_).substr(attrs_[i].nameAt, attrs_[i].nameSize);
        if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        if (name == localName) return &attrs_[i].value;
    }
    return nullptr;
}

size_t XmlScanner::NameEnd(size_t at) const {
    size_t end = at;
    while (end < buffer_.size() && !EndsXmlName(buffer_[end])) ++end;
    if (end == at || std::strchr("-.0123456789:", buffer_[at])) throw EXmlScan("a tag or attribute without a valid name");
    return end;
}

void XmlScanner::StartTag() {
    if (rootClosed_) throw EXmlScan("a second root element");
    // The tag's end: the first '>' outside quoted values.
    size_t close = pos_ + 1;
    for (char quote = 0;; ++close) {
        if (close == buffer_.size() && !Have(close - pos_ + 1)) throw EXmlScan("the document ends inside a tag");
        const char c = buffer_[close];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        } else if (c == '<') {
            throw EXmlScan("a '<' inside a tag");
        }
    }
    const size_t nameAt = pos_ + 1;
    const size_t nameEnd = NameEnd(nameAt);
    attrCount_ = 0;
    size_t at = nameEnd;
    for (;;) {
        const size_t blanks = at;
        while (at < close && IsXmlBlank(buffer_[at])) ++at;
        if (at == close) break;
        if (buffer_[at] == '/') {
            if (at + 1 != close) throw EXmlScan("a '/' inside a tag");
            empty_ = true;
            break;
        }
        if (at == blanks) throw EXmlScan("attributes without a blank between them");
        const size_t attrName = at;
        at = NameEnd(at);
        const size_t attrNameSize = at - attrName;
        while (at < close && IsXmlBlank(buffer_[at])) ++at;
        if (at == close || buffer_[at] != '=') throw EXmlScan("an attribute without a value");
        ++at;
        while (at < close && IsXmlBlank(buffer_[at])) ++at;
        if (at == close || (buffer_[at] != '"' && buffer_[at] != '\'')) throw EXmlScan("an attribute value without quotes");
        const size_t valueEnd = buffer_.find(buffer_[at], at + 1);  // inside the tag: quotes pair up
        const std::string_view name(buffer_.data() + attrName, attrNameSize);
        for (size_t i = 0; i < attrCount_; ++i)
            if (std::string_view(buffer_.data() + attrs_[i].nameAt, attrs_[i].nameSize) == name)
                throw EXmlScan("an attribute given twice");
        // Namespace declarations are not the element's attributes; only their text is checked.
        if (name == "xmlns" || name.starts_with("xmlns:")) {
            text_.clear();
            Decode(at + 1, valueEnd, text_, Content::kAttribute);
        } else {
            if (attrCount_ == attrs_.size()) attrs_.emplace_back();
            Attr& attr = attrs_[attrCount_++];
            attr.nameAt = attrName;
            attr.nameSize = attrNameSize;
            attr.value.clear();
            Decode(at + 1, valueEnd, attr.value, Content::kAttribute);
        }
        at = valueEnd + 1;
    }
    node_ = Node::kStart;
    depth_ = static_cast<int>(openAt_.size());
    rootSeen_ = true;
    std::string_view qualified(buffer_.data() + nameAt, nameEnd - nameAt);
    if (empty_) {
        rootClosed_ = openAt_.empty();
    } else {
        openAt_.push_back(open_.size());
        open_.append(qualified);
        open_ += '>';
    }
    const size_t colon = qualified.rfind(':');
    nameAt_ = colon == std::string_view::npos ? nameAt : nameAt + colon + 1;
    nameSize_ = nameEnd - nameAt_;
    pos_ = close + 1;
}

void XmlScanner::EndTag() {
    const size_t close = Find('>', pos_ + 2);
    if (close == std::string::npos) throw EXmlScan("the document ends inside a tag");
    const size_t nameAt = pos_ + 2;
    const size_t nameEnd = NameEnd(nameAt);
    for (size_t i = nameEnd; i < close; ++i)
        if (!IsXmlBlank(buffer_[i])) throw EXmlScan("an end tag with more than a name");
    const std::string_view qualified(buffer_.data() + nameAt, nameEnd - nameAt);
    if (openAt_.empty()) throw EXmlScan("an end tag without its start");
    const std::string_view open = std::string_view(open_).substr(openAt_.back(), open_.size() - openAt_.back() - 1);
    if (open != qualified) throw EXmlScan("an end tag that does not match its start");
    open_.resize(openAt_.back());
    openAt_.pop_back();
    rootClosed_ = openAt_.empty();
    node_ = Node::kEnd;
    depth_ = static_cast<int>(openAt_.size());
    const size_t colon = qualified.rfind(':');
    nameAt_ = colon == std::string_view::npos ? nameAt : nameAt + colon + 1;
    nameSize_ = nameEnd - nameAt_;
    pos_ = close + 1;
}

void XmlScanner::Instruction() {
    const size_t end = Find("?>", pos_ + 2);
    if (end == std::string::npos) throw EXmlScan("the document ends inside a processing instruction");
    const std::string_view body(buffer_.data() + pos_ + 2, end - pos_ - 2);
    if (body.starts_with("xml") && (body.size() == 3 || IsXmlBlank(body[3]))) {
        if (rootSeen_ || node_ != Node::kNone || pos_ > 3)
            throw EXmlScan("an XML declaration after the start");
        // The declared encoding, when there is one, must be UTF-8.
        if (const size_t key = body.find("encoding"); key != std::string_view::npos) {
            const size_t open = body.find_first_of("\"'", key);
            const size_t close = open == std::string_view::npos ? open : body.find(body[open], open + 1);
            if (close == std::string_view::npos) throw EXmlScan("a declaration's encoding without quotes");
            std::string name(body.substr(open + 1, close - open - 1));
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (name != "UTF-8" && name != "UTF8") throw EXmlScan("an encoding other than UTF-8");
        }
    }
    pos_ = end + 2;
}

void XmlScanner::Comment() {
    const size_t end = Find("-->", pos_ + 4);
    if (end == std::string::npos) throw EXmlScan("the document ends inside a comment");
    pos_ = end + 3;
}

void XmlScanner::Cdata() {
    const size_t end = Find("]]>", pos_ + 9);
    if (end == std::string::npos) throw EXmlScan("the document ends inside a CDATA section");
    text_.clear();
    Decode(pos_ + 9, end, text_, Content::kCdata);
    node_ = Node::kText;
    depth_ = static_cast<int>(openAt_.size());
    pos_ = end + 3;
}

void XmlScanner::CharacterData(size_t end) {
    text_.clear();
    Decode(pos_, end, text_, Content::kText);
    node_ = Node::kText;
    depth_ = static_cast<int>(openAt_.size());
    pos_ = end;
}

void XmlScanner::Decode(size_t from, size_t to, std::string& out, Content content) const {
    const bool attribute = content == Content::kAttribute;
    const bool cdata = content == Content::kCdata;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data()) + from;
    const auto* const end = reinterpret_cast<const unsigned char*>(buffer_.data()) + to;
    while (p < end) {
        // Plain ASCII goes over as it is.
        const unsigned char* run = p;
        while (p < end && *p >= 0x20 && *p < 0x80 && ((*p != '&' && *p != '<') || cdata)) ++p;
        out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        if (p == end) break;
        const unsigned char c = *p;
        if (c == '&') {
            const auto* semicolon = static_cast<const unsigned char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
            if (!semicolon) throw EXmlScan("a reference without its ';'");
            AppendXmlReference(std::string_view(reinterpret_cast<const char*>(p + 1), static_cast<size_t>(semicolon - p - 1)), out);
            p = semicolon + 1;
        } else if (c == '<') {
            throw EXmlScan("a '<' in an attribute's value");
        } else if (c == '\r') {
            // Line ends read as one '\n', as any XML reader gives them.
            out += attribute ? ' ' : '\n';
            ++p;
            if (p < end && *p == '\n') ++p;
        } else if (c == '\n' || c == '\t') {
            out += attribute ? ' ' : static_cast<char>(c);
            ++p;
        } else if (c < 0x20) {
            throw EXmlScan("a control character");
        } else {
            const size_t length = XmlUtf8Length(p, end);
            if (length == 0) throw EXmlScan("bytes that are not UTF-8");
            out.append(reinterpret_cast<const char*>(p), length);
            p += length;
        }
    }
}

}  // namespace platform::spreadsheet
