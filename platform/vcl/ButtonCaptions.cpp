/*
 * Picks a dialog button's caption from a fixed table by the font's character set.
 */
#include "platform/vcl/ButtonCaptions.h"

namespace platform {

std::string StandardButtonCaption(TMsgDlgBtn button, TFontCharset charset) {
    struct Captions {
        const char* english;
        const char* simplified;
        const char* traditional;
    };
    // Rows follow TMsgDlgBtn's order, as the button value indexes the table directly.
    static constexpr Captions kCaptions[] = {
        {"&Yes", "是(&Y)", "是(&Y)"},           {"&No", "否(&N)", "否(&N)"},
        {"OK", "确定", "確定"},                 {"Cancel", "取消", "取消"},
        {"&Abort", "中止(&A)", "中止(&A)"},     {"&Retry", "重试(&R)", "重試(&R)"},
        {"&Ignore", "忽略(&I)", "略過(&I)"},    {"&All", "全部(&A)", "全部(&A)"},
        {"N&o to All", "全否(&O)", "全否(&O)"}, {"Yes to &All", "全是(&A)", "全是(&A)"},
        {"&Help", "帮助(&H)", "說明(&H)"},
    };
    const Captions& captions = kCaptions[button];
    if (charset == GB2312_CHARSET) return captions.simplified;
    if (charset == CHINESEBIG5_CHARSET) return captions.traditional;
    // Every other character set gets English.
    return captions.english;
}

}  // namespace platform
