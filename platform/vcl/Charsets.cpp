/*
 * Builds the "TFontCharset" integer type, which pairs each charset identifier declared in
 * Charsets.h with its number so that a property holding a charset can be written and read by name.
 * The type is built once, in a function-local static, and every call returns that same object.
 */
#include "platform/vcl/Charsets.h"

namespace platform {

const TypeInfo& FontCharsetType() {
    // A function-local static is initialised on the first call, and C++ runs that initialisation
    // only once even when several threads make the first call together, so callers may keep the
    // returned reference. The table lists the same nineteen constants as Charsets.h; a charset
    // added there gets no name until it is added here too.
    static const TypeInfo type =
        IntegerConstantsType("TFontCharset", {
                                                 {"ANSI_CHARSET", ANSI_CHARSET},
                                                 {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                 {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                                                 {"MAC_CHARSET", MAC_CHARSET},
                                                 {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
                                                 {"HANGEUL_CHARSET", HANGEUL_CHARSET},
                                                 {"JOHAB_CHARSET", JOHAB_CHARSET},
                                                 {"GB2312_CHARSET", GB2312_CHARSET},
                                                 {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
                                                 {"GREEK_CHARSET", GREEK_CHARSET},
                                                 {"TURKISH_CHARSET", TURKISH_CHARSET},
                                                 {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
                                                 {"HEBREW_CHARSET", HEBREW_CHARSET},
                                                 {"ARABIC_CHARSET", ARABIC_CHARSET},
                                                 {"BALTIC_CHARSET", BALTIC_CHARSET},
                                                 {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
                                                 {"THAI_CHARSET", THAI_CHARSET},
                                                 {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
                                                 {"OEM_CHARSET", OEM_CHARSET},
                                             });
    return type;
}

}  // namespace platform
