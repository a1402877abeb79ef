/*
 * Publishes TCursor as an integer type with named values: each cr identifier is paired with its
 * constant from Cursors.h, so a cursor property can be written and read by name. The descriptor is
 * a function-local static, built on the first call and shared afterwards.
 */
#include "platform/vcl/Cursors.h"

namespace platform {

const TypeInfo& CursorType() {
    static const TypeInfo type = IntegerConstantsType(
        "TCursor",
        {
            {"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
            {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
            {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
            {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
            {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
            {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
            {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
            {"crSizeAll", crSizeAll},     {"crSize", crSize},
        });
    return type;
}

}  // namespace platform
