/*
 * Turns UTF-8 Simplified text into Traditional: UTF-8 to wide, to GB bytes, GB to BIG5, then BIG5
 * to wide and back to UTF-8.
 */
#include "server/demo/TraditionalText.h"

#include "platform/core/CodePage.h"
#include "platform/rudirodezi/ChineseConversion.h"

namespace server {

std::string TraditionalText(std::string_view simplifiedUtf8) {
    const std::string gb =
        *platform::WideToMultiByte(platform::kCodePageGb, platform::Utf8ToWide(simplifiedUtf8));
    const std::string big5 = platform::ConvertGbToBig5(gb);
    return platform::WideToUtf8(*platform::MultiByteToWide(platform::kCodePageBig5, big5));
}

}  // namespace server
