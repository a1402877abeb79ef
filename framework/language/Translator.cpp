#include "framework/language/Translator.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/core/Environment.h"
#include "platform/core/Paths.h"

namespace framework {
namespace {

constexpr const char* kLibraryName = "Rudirodezi.so";

// An address inside the module this code is linked into (see platform::ModulePathOf).
const char kAnchor = 0;

// The library ships beside the job module; elsewhere the loader's search finds it.
std::string LibraryBesideModule() {
    const std::string beside = platform::ExtractFilePath(platform::ModulePathOf(&kAnchor)) + kLibraryName;
    return platform::FileExists(beside) ? beside : kLibraryName;
}

}  // namespace

TTranslator::TTranslator() : TTranslator(LibraryBesideModule(), kLibraryName) {}

TTranslator::TTranslator(const std::string& library) : TTranslator(library, library) {}

TTranslator::TTranslator(const std::string& path, const std::string& nameInMessage)
    : library_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!library_) throw ELibraryError("Load Library " + nameInMessage + " Error!");
    gbToBig5_ = reinterpret_cast<Conversion>(::dlsym(library_, "GBtoBIG5"));
    big5ToGb_ = reinterpret_cast<Conversion>(::dlsym(library_, "BIG5toGB"));
    if (!gbToBig5_ || !big5ToGb_) {
        ::dlclose(library_);
        throw ELibraryError("Get Library Procedure Address Error!");
    }
}

TTranslator::~TTranslator() {
    ::dlclose(library_);
}

std::string TTranslator::GBToBig5(const std::string& text) const {
    return Convert(gbToBig5_, text);
}

std::string TTranslator::Big5ToGB(const std::string& text) const {
    return Convert(big5ToGb_, text);
}

// The library sees C strings, so each piece between embedded NULs is converted on its own and the
// NULs are kept. A failed call leaves its piece unchanged.
std::string TTranslator::Convert(Conversion convert, const std::string& text) {
    std::string result;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        const std::string piece = text.substr(start, end - start);
        const char* converted = convert(piece.c_str());
        result += converted ? converted : piece;
        if (end < text.size()) result += '\0';
        start = end + 1;
    }
    return result;
}

}  // namespace framework
