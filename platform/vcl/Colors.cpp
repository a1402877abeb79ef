/*
 * Builds, once, the "TColor" integer type, which names 54 colour values: the fixed colours from
 * clBlack to clMedGray, then the system colours together with clDefault and clNone, and last
 * clLtGray and clDkGray. Because the earlier name wins where two share a value, clLtGray and
 * clDkGray name a value only when no entry above them has it. The whole table sits in a
 * function-local static, so it is built on the first call and every later call returns the same
 * object.
 */
#include "platform/vcl/Colors.h"

namespace platform {

const TypeInfo& ColorType() {
    // Where two names share a value, the first one is the value's name.
    static const TypeInfo type =
        IntegerConstantsType("TColor", {
                                           {"clBlack", clBlack},
                                           {"clMaroon", clMaroon},
                                           {"clGreen", clGreen},
                                           {"clOlive", clOlive},
                                           {"clNavy", clNavy},
                                           {"clPurple", clPurple},
                                           {"clTeal", clTeal},
                                           {"clGray", clGray},
                                           {"clSilver", clSilver},
                                           {"clRed", clRed},
                                           {"clLime", clLime},
                                           {"clYellow", clYellow},
                                           {"clBlue", clBlue},
                                           {"clFuchsia", clFuchsia},
                                           {"clAqua", clAqua},
                                           {"clWhite", clWhite},
                                           {"clMoneyGreen", clMoneyGreen},
                                           {"clSkyBlue", clSkyBlue},
                                           {"clCream", clCream},
                                           {"clMedGray", clMedGray},
                                           {"clActiveBorder", clActiveBorder},
                                           {"clActiveCaption", clActiveCaption},
                                           {"clAppWorkSpace", clAppWorkSpace},
                                           {"clBackground", clBackground},
                                           {"clBtnFace", clBtnFace},
                                           {"clBtnHighlight", clBtnHighlight},
                                           {"clBtnShadow", clBtnShadow},
                                           {"clBtnText", clBtnText},
                                           {"clCaptionText", clCaptionText},
                                           {"clDefault", clDefault},
                                           {"clGradientActiveCaption", clGradientActiveCaption},
                                           {"clGradientInactiveCaption", clGradientInactiveCaption},
                                           {"clGrayText", clGrayText},
                                           {"clHighlight", clHighlight},
                                           {"clHighlightText", clHighlightText},
                                           {"clHotLight", clHotLight},
                                           {"clInactiveBorder", clInactiveBorder},
                                           {"clInactiveCaption", clInactiveCaption},
                                           {"clInactiveCaptionText", clInactiveCaptionText},
                                           {"clInfoBk", clInfoBk},
                                           {"clInfoText", clInfoText},
                                           {"clMenu", clMenu},
                                           {"clMenuBar", clMenuBar},
                                           {"clMenuHighlight", clMenuHighlight},
                                           {"clMenuText", clMenuText},
                                           {"clNone", clNone},
                                           {"clScrollBar", clScrollBar},
                                           {"cl3DDkShadow", cl3DDkShadow},
                                           {"cl3DLight", cl3DLight},
                                           {"clWindow", clWindow},
                                           {"clWindowFrame", clWindowFrame},
                                           {"clWindowText", clWindowText},
                                           {"clLtGray", clLtGray},
                                           {"clDkGray", clDkGray},
                                       });
    return type;
}

}  // namespace platform
