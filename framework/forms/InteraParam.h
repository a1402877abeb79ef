#pragma once
// The parameters the shell's lookup combo box asks its form for before it opens a lookup window of
// its own: the lookup's captured parameters and the form's display settings.

#include "platform/core/Variant.h"

#include <cstdint>
#include <functional>
#include <string>

namespace framework {

struct TInteraParam {
    /// A conversion of a value in place (design or data text to what the screen shows).
    using Converter = std::function<void(platform::Variant&)>;

    /// Stores the parameters a captured lookup recorded.
    void SetFF2OpenParam(const platform::Variant& params) { F2OpenParam = params; }

    platform::Variant F2OpenParam;
    std::string DateSeparator;
    int32_t DateStyle = 1;
    /// Field groups A and B may be seen (visible or read-only).
    bool GroupAVisible = false;
    bool GroupBVisible = false;
    bool FastInput = false;
    Converter DesignToScreen;
    Converter DataToScreen;
    std::string Caption;
    std::string UICodePage;
};

}  // namespace framework
