#include "platform/spreadsheet/XmlScanner_p.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>
#include <new>

namespace platform::spreadsheet {
namespace {

/// Bytes fed to the parser at a time. The queue holds a chunk's nodes, so a small chunk keeps it
/// small; larger chunks read no faster.
constexpr size_t kScanChunk = 16 * 1024;
/// libxml2 tells the document's encoding from its first four bytes, so the first chunk has them.
constexpr size_t kScanEncodingBytes = 4;

std::string_view ScanChars(const xmlChar* text, size_t size) {
    return {reinterpret_cast<const char*>(text), size};
}

const char* ScanName(const xmlChar* name) {
    return reinterpret_cast<const char*>(name);
}

}  // namespace

/// The parser's callbacks, on the scanner the parser's user data points to. None of them lets an
/// exception through libxml2: a failure stops the parser instead.
struct XmlScanner::Callbacks {
    static XmlScanner& Of(void* user) { return *static_cast<XmlScanner*>(user); }

    template <typename Body>
    static void Guarded(void* user, Body body) {
        try {
            body(Of(user));
        } catch (const std::bad_alloc&) {
            Of(user).Fail("out of memory");
        }
    }

    static void StartElement(void* user, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                             int attributeCount, int, const xmlChar** attributes) {
        Guarded(user, [&](XmlScanner& self) {
            Queued& node = self.Push(Node::kStart);
            node.name = ScanName(localName);
            node.depth = self.depth_++;
            // Five pointers an attribute: local name, prefix, namespace, value and the value's end.
            const size_t count = static_cast<size_t>(attributeCount);
            if (node.attrs.size() < count) node.attrs.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const xmlChar* const* attribute = attributes + 5 * i;
                node.attrs[i].name = ScanName(attribute[0]);
                node.attrs[i].value.assign(ScanChars(attribute[3], static_cast<size_t>(attribute[4] - attribute[3])));
            }
            node.attrCount = count;
        });
    }

    static void EndElement(void* user, const xmlChar* localName, const xmlChar*, const xmlChar*) {
        Guarded(user, [&](XmlScanner& self) {
            --self.depth_;
            Queued& node = self.Push(Node::kEnd);
            node.name = ScanName(localName);
            node.depth = self.depth_;
        });
    }

    static void Characters(void* user, const xmlChar* text, int size) {
        Guarded(user, [&](XmlScanner& self) {
            // The parser hands a text over in pieces (around references, at a chunk's end): one node.
            if (self.queued_ > self.next_ && self.queue_[self.queued_ - 1].kind == Node::kText) {
                self.queue_[self.queued_ - 1].text.append(ScanChars(text, static_cast<size_t>(size)));
                return;
            }
            Queued& node = self.Push(Node::kText);
            node.text.assign(ScanChars(text, static_cast<size_t>(size)));
            node.depth = self.depth_;
        });
    }

    static void InternalSubset(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
        // Workbook parts have none, and entities declared there could make a small part expand.
        Of(user).Fail("a document type declaration");
    }

    template <typename Error>
    static void OnError(void* user, Error* error) {
        XmlScanner& self = Of(user);
        // The first fatal error is the reason, else the first error.
        if (!error || error->level < XML_ERR_ERROR || self.stopped_ || self.errorFatal_) return;
        if (!self.error_.empty() && error->level != XML_ERR_FATAL) return;
        self.errorFatal_ = error->level == XML_ERR_FATAL;
        std::string_view message = error->message ? std::string_view(error->message) : std::string_view();
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.remove_suffix(1);
        try {
            self.error_ = "line " + std::to_string(error->line) + ": " + std::string(message.empty() ? "not well-formed" : message);
        } catch (const std::bad_alloc&) {
        }
    }
};

void XmlScanner::ContextFreer::operator()(_xmlParserCtxt* context) const {
    if (context->myDoc) xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
}

XmlScanner::XmlScanner(Source source) : source_(std::move(source)) {}

XmlScanner::~XmlScanner() = default;

const std::string& XmlScanner::Text() const {
    static const std::string none;
    return current_ && current_->kind == Node::kText ? current_->text : none;
}

std::string_view XmlScanner::LocalName() const {
    return current_ && current_->name ? std::string_view(current_->name) : std::string_view();
}

const std::string* XmlScanner::Attribute(std::string_view localName) const {
    if (!current_ || current_->kind != Node::kStart) return nullptr;
    for (size_t i = 0; i < current_->attrCount; ++i)
        if (current_->attrs[i].name == localName) return &current_->attrs[i].value;
    return nullptr;
}

XmlScanner::Queued& XmlScanner::Push(Node kind) {
    if (queued_ == queue_.size()) queue_.emplace_back();
    Queued& node = queue_[queued_++];
    node.kind = kind;
    node.name = nullptr;
    node.attrCount = 0;
    return node;
}

void XmlScanner::Fail(std::string reason) {
    if (stopped_) return;
    stopped_ = true;
    error_ = std::move(reason);
    if (context_) xmlStopParser(context_.get());
}

void XmlScanner::Raise() const {
    throw EXmlScan(error_.empty() ? "not well-formed" : error_);
}

bool XmlScanner::Feed() {
    if (finished_) return false;
    if (chunk_.empty()) chunk_.resize(kScanChunk);
    size_t size = 0;
    bool end = false;
    do {
        const size_t read = source_(chunk_.data() + size, chunk_.size() - size);
        end = read == 0;
        size += read;
    } while (!end && !context_ && size < kScanEncodingBytes);
    if (!context_) {
        static std::once_flag once;
        std::call_once(once, [] { xmlInitParser(); });
        static xmlSAXHandler handler = [] {
            xmlSAXHandler sax{};
            sax.initialized = XML_SAX2_MAGIC;
            sax.startElementNs = &Callbacks::StartElement;
            sax.endElementNs = &Callbacks::EndElement;
            sax.characters = &Callbacks::Characters;
            sax.ignorableWhitespace = &Callbacks::Characters;
            sax.cdataBlock = &Callbacks::Characters;
            sax.internalSubset = &Callbacks::InternalSubset;
            sax.serror = &Callbacks::OnError;
            return sax;
        }();
        context_.reset(xmlCreatePushParserCtxt(&handler, this, chunk_.data(), static_cast<int>(size), nullptr));
        if (!context_) throw EXmlScan("out of memory");
        // No network, and no entity replaced by its declaration; libxml2's default limits stay.
        xmlCtxtUseOptions(context_.get(), XML_PARSE_NONET);
        size = 0;
    }
    xmlParseChunk(context_.get(), chunk_.data(), static_cast<int>(size), end ? 1 : 0);
    // A namespace error leaves the document well-formed: only fatal errors and a stop refuse it.
    if (stopped_ || !context_->wellFormed) Raise();
    finished_ = end;
    return true;
}

bool XmlScanner::Next() {
    for (;;) {
        // A text at the queue's end may go on in the next chunk.
        const bool complete = next_ + 1 < queued_ || (next_ < queued_ && (finished_ || queue_[next_].kind != Node::kText));
        if (complete) {
            current_ = &queue_[next_++];
            return true;
        }
        current_ = nullptr;
        // The handed-out slots are free again; a pending text moves to the front with its capacity.
        if (next_ < queued_) {
            std::swap(queue_[0], queue_[next_]);
            queued_ = 1;
        } else {
            queued_ = 0;
        }
        next_ = 0;
        if (!Feed()) return false;
    }
}

}  // namespace platform::spreadsheet
