#pragma once
// Simplified Chinese in GB and Traditional Chinese in BIG5, one into the other: OpenCC converts the
// text as a whole (so phrases choose the right character, 头发 -> 頭髮), through UTF-8. Where OpenCC's
// character has no code in the target code page, the next configuration's answer is tried (GB to BIG5:
// the Taiwan standard's character), and then the plain code-page conversion of the original character
// (which may give '?'). Without OpenCC's data only the code pages remain.

#include <string>
#include <string_view>

namespace platform {

/// GB text (code page 936) as BIG5 text (code page 950).
std::string ConvertGbToBig5(std::string_view gb);
/// BIG5 text (code page 950) as GB text (code page 936).
std::string ConvertBig5ToGb(std::string_view big5);

}  // namespace platform
