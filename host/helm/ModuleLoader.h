#pragma once
// Finds and loads job modules. Program PTCI08 lives in "PTCI08C.so" in one of the configured job
// folders, searched in order. A module stays loaded for the rest of the process: the classes and
// ProgIDs it registers while loading must never point into unloaded code.

#include "module/DLLController.h"

#include <string>
#include <string_view>
#include <vector>

namespace helm {

/// Letters and digits only, 1 to 32 of them: a program code becomes part of a file name.
bool IsProgramCode(std::string_view program);
/// "<PROGRAM>C.so".
std::string ModuleFileName(std::string_view program);

enum class LoadStatus {
    Loaded,
    /// The program code is not one (it is never turned into a path).
    InvalidCode,
    /// No job folder holds the module file.
    Missing,
    /// The file is there but is no loadable library.
    LoadFailed,
    /// The library does not export GetController.
    NoEntry,
};

struct LoadedModule {
    LoadStatus status = LoadStatus::Missing;
    /// The module file found (empty when none was).
    std::string path;
    module::GetControllerFunction getController = nullptr;
    /// Why loading failed, for the user.
    std::string message;
};

/// Loads the program's module from the first folder that has it (RTLD_NOW | RTLD_LOCAL).
LoadedModule LoadJobModule(std::string_view program, const std::vector<std::string>& folders);

}  // namespace helm
