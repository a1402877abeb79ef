/*
 * Builds the runtime type descriptors that the published control properties use. Each function
 * keeps its descriptor in a function-local static, so the first call constructs it and every later
 * call returns a reference to that same object. The enumeration name lists follow the declaration
 * order of the matching enums in ControlTypes.h, so an enumerator added there needs its name added
 * here at the same place. TModalResult and the last four descriptors are not enumerations.
 */
#include "platform/vcl/ControlTypes.h"

#include "platform/vcl/TypeInfo.h"

namespace platform {

const TypeInfo& AlignType() {
    static const TypeInfo type =
        EnumerationType("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return type;
}

const TypeInfo& AnchorsType() {
    // The element descriptor is a static too, so it is constructed before the set descriptor that
    // is built from it, and it lives as long as that descriptor.
    static const TypeInfo kind = EnumerationType("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
    static const TypeInfo type = SetType("TAnchors", kind);
    return type;
}

const TypeInfo& AlignmentType() {
    static const TypeInfo type =
        EnumerationType("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return type;
}

const TypeInfo& TextLayoutType() {
    static const TypeInfo type = EnumerationType("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
    return type;
}

const TypeInfo& BorderStyleType() {
    // Only the two values that edits, panels and scroll boxes accept are named here, although
    // TFormBorderStyle, the enum behind TBorderStyle, has six.
    static const TypeInfo type = EnumerationType("TBorderStyle", {"bsNone", "bsSingle"});
    return type;
}

const TypeInfo& ScrollStyleType() {
    static const TypeInfo type =
        EnumerationType("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return type;
}

const TypeInfo& CheckBoxStateType() {
    static const TypeInfo type = EnumerationType("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return type;
}

const TypeInfo& DragModeType() {
    static const TypeInfo type = EnumerationType("TDragMode", {"dmManual", "dmAutomatic"});
    return type;
}

const TypeInfo& ModalResultType() {
    // TModalResult is a plain integer, so each mr identifier is paired with its constant
    // explicitly instead of being listed as an enumerator.
    static const TypeInfo type = IntegerConstantsType("TModalResult", {
                                                                          {"mrNone", mrNone},
                                                                          {"mrOk", mrOk},
                                                                          {"mrCancel", mrCancel},
                                                                          {"mrAbort", mrAbort},
                                                                          {"mrRetry", mrRetry},
                                                                          {"mrIgnore", mrIgnore},
                                                                          {"mrYes", mrYes},
                                                                          {"mrNo", mrNo},
                                                                          {"mrAll", mrAll},
                                                                          {"mrNoToAll", mrNoToAll},
                                                                          {"mrYesToAll", mrYesToAll},
                                                                      });
    return type;
}

const TypeInfo& CaptionType() {
    // The remaining descriptors are aggregate-initialised with only a name and a type kind, an
    // empty value list and nullptr, so they carry no identifiers.
    static const TypeInfo type{"TCaption", tkLString, {}, nullptr};
    return type;
}

const TypeInfo& CharType() {
    static const TypeInfo type{"Char", tkChar, {}, nullptr};
    return type;
}

const TypeInfo& TabOrderType() {
    static const TypeInfo type{"TTabOrder", tkInteger, {}, nullptr};
    return type;
}

const TypeInfo& ImageIndexType() {
    static const TypeInfo type{"TImageIndex", tkInteger, {}, nullptr};
    return type;
}

}  // namespace platform
