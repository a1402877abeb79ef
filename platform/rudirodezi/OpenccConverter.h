#pragma once
// Internal to the conversion library: the OpenCC configurations it uses, each opened once per process.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class OpenccConverter {
  public:
    /// Simplified to Traditional characters ("s2t.json").
    static const OpenccConverter& SimplifiedToTraditional();
    /// Simplified to the Taiwan standard's Traditional characters ("s2tw.json"): 为 -> 為 where plain
    /// Traditional gives 爲, which BIG5 lacks.
    static const OpenccConverter& SimplifiedToTaiwan();
    /// Traditional to Simplified characters ("t2s.json").
    static const OpenccConverter& TraditionalToSimplified();

    ~OpenccConverter();
    OpenccConverter(const OpenccConverter&) = delete;
    OpenccConverter& operator=(const OpenccConverter&) = delete;

    /// The converted UTF-8 text; nullopt when the configuration could not be opened or OpenCC failed.
    std::optional<std::string> Convert(std::string_view utf8) const;

  private:
    explicit OpenccConverter(const char* configuration);

    void* handle_;  // opencc_t, or nullptr when the configuration could not be opened
};

}  // namespace platform
