#pragma once
// The library translator: the code converter's way to the GB/BIG5 conversion library.

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/rudirodezi/Rudirodezi.h"

namespace framework {

/// The conversion library or one of its functions could not be loaded.
using ELibraryError = platform::NamedException<"ELibraryError">;

/// Holds the conversion library "Rudirodezi.so" loaded for its lifetime.
class TTranslator {
  public:
    /// Loads "Rudirodezi.so" from the folder of the module this code is linked into, else through the
    /// loader's search path. Raises ELibraryError "Load Library Rudirodezi.so Error!" when it cannot be
    /// loaded and "Get Library Procedure Address Error!" when a function is missing.
    TTranslator();
    /// The same with another library: a path, or a name for the loader's search path.
    explicit TTranslator(const std::string& library);
    ~TTranslator();
    TTranslator(const TTranslator&) = delete;
    TTranslator& operator=(const TTranslator&) = delete;

    /// GB text as BIG5 text.
    std::string GBToBig5(const std::string& text) const;
    /// BIG5 text as GB text.
    std::string Big5ToGB(const std::string& text) const;

  private:
    using Conversion = decltype(&::GBtoBIG5);

    TTranslator(const std::string& path, const std::string& nameInMessage);
    static std::string Convert(Conversion convert, const std::string& text);

    void* library_;
    Conversion gbToBig5_;
    Conversion big5ToGb_;
};

}  // namespace framework
