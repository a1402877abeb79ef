/*
 * Turns a program code into a loaded job module in four steps, each with its own LoadStatus and
 * message. The code must be 1 to 32 letters or digits. A file named after the code must exist in
 * one of the folders, and the first folder that has it wins. dlopen must load the file, and dlsym
 * must find the GetController entry. Only a Loaded result carries the entry function.
 */
#include "host/helm/ModuleLoader.h"

#include "platform/core/Paths.h"

#include <dlfcn.h>

#include <cctype>

namespace helm {
namespace {

constexpr size_t kMaxProgramCode = 32;

std::string DlError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

}  // namespace

bool IsProgramCode(std::string_view program) {
    if (program.empty() || program.size() > kMaxProgramCode) return false;
    for (char c : program)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string ModuleFileName(std::string_view program) {
    // For example, "PTCI08" becomes "PTCI08C.so".
    return std::string(program) + "C.so";
}

LoadedModule LoadJobModule(std::string_view program, const std::vector<std::string>& folders) {
    LoadedModule result;
    if (!IsProgramCode(program)) {
        result.status = LoadStatus::InvalidCode;
        result.message = "\"" + std::string(program) + "\" is no program code (letters and digits only)";
        return result;
    }
    const std::string fileName = ModuleFileName(program);
    for (const std::string& folder : folders) {
        // With the trailing delimiter added, "jobs" and "jobs/" both give "jobs/PTCI08C.so".
        const std::string candidate = platform::IncludeTrailingPathDelimiter(folder) + fileName;
        if (platform::FileExists(candidate)) {
            result.path = candidate;
            break;
        }
    }
    if (result.path.empty()) {
        result.status = LoadStatus::Missing;
        std::string searched;
        // Lists the searched folders, for example "a, b"; with no folders the message says "none
        // configured".
        for (const std::string& folder : folders) searched += (searched.empty() ? "" : ", ") + folder;
        result.message = "The job module " + fileName + " was not found in the job folders (" +
                         (searched.empty() ? "none configured" : searched) + ")";
        return result;
    }

    // Never closed: see the header.
    void* handle = dlopen(result.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        result.status = LoadStatus::LoadFailed;
        result.message = "The job module " + result.path + " cannot be loaded: " + DlError();
        return result;
    }
    // Clears any pending error text before dlsym.
    dlerror();
    void* entry = dlsym(handle, module::kGetControllerSymbol);
    if (!entry) {
        result.status = LoadStatus::NoEntry;
        result.message = "The job module " + result.path + " exports no " + module::kGetControllerSymbol;
        return result;
    }
    result.status = LoadStatus::Loaded;
    // dlsym's void* is cast to the module's entry function type.
    result.getController = reinterpret_cast<module::GetControllerFunction>(entry);
    return result;
}

}  // namespace helm
