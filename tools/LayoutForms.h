#pragma once
// The windows a company layout is checked against: the job forms this build holds, by program code.
// A layout is refused unless it can be applied step by step to a fresh instance of its window.

#include <string_view>

namespace platform {
class ClassInfo;
}

namespace tools {

/// The form class of `program` (any letter case); nullptr for a program this build has no window of.
const platform::ClassInfo* ProgramFormClass(std::string_view program);

}  // namespace tools
