#pragma once
// The module's entry: the two class variables the module sets while it loads, and the one exported
// function. The controller unit registers its class in DLLControllerClass; the job's main source
// registers its form class in frmRadicalClass.

#include "module/DLLController.h"

namespace platform {
class ClassInfo;
}

namespace module {

/// A controller class reference: makes a new instance of the class, all fields zero or unassigned.
using TDLLControllerClass = TDLLBaseController* (*)();

/// The class GetController instantiates.
extern TDLLControllerClass DLLControllerClass;
/// The job form class the controller creates; a TfrmRadical descendant.
extern const platform::ClassInfo* frmRadicalClass;

/// The texts of the two internal errors of an unset class variable.
inline constexpr const char* kNoControllerClassMessage =
    "QVR DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible";
inline constexpr const char* kNoFormClassMessage =
    "QVR DLL Internal Error :\rNot Assign \"frmRadicalClass\" varible";

}  // namespace module

/// A new controller of DLLControllerClass, owned by the caller. Raises platform::Exception when no
/// class is registered: the caller (the shell) must catch, since the error travels as a C++ exception.
extern "C" module::TDLLBaseController* GetController();
