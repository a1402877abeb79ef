// The exported entry: GetController in-process, and the built test module loaded the way the shell
// loads a job.
#include "module/ModuleEntry.h"

#include "module/MTController.h"
#include "tests/framework/forms/FakeManager.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

namespace module::testing {
namespace {

using platform::Variant;

TEST(GetControllerTest, MakesAnEmptyControllerOfTheRegisteredClass) {
    // GetController makes an instance of the class registered in DLLControllerClass, and the
    // caller owns the result.
    std::unique_ptr<TDLLBaseController> controller(GetController());
    ASSERT_NE(dynamic_cast<TDLLMTCtrller*>(controller.get()), nullptr);
    EXPECT_TRUE(controller->Manager.IsEmpty());
    EXPECT_EQ(controller->ResultCode, 0);
    EXPECT_TRUE(controller->ResultValue.IsEmpty());
    EXPECT_FALSE(controller->OnNotify);
    EXPECT_TRUE(controller->IsFormFreed());
}

TEST(GetControllerTest, WithoutRegisteredClassRaises) {
    // The registered class is saved and put back at the end so later tests still find it.
    const TDLLControllerClass saved = DLLControllerClass;
    DLLControllerClass = nullptr;
    try {
        delete GetController();
        ADD_FAILURE() << "GetController made a controller without a class";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), "QVR DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
    }
    DLLControllerClass = saved;
}

struct ModuleCloser {
    // Deleter that unloads the module when the handle goes out of scope.
    void operator()(void* handle) const { ::dlclose(handle); }
};

TEST(JobModuleTest, LoadedModuleStartsItsJob) {
    // RTLD_NOW resolves every symbol at load, and RTLD_LOCAL keeps the module's symbols out of
    // later lookups; handle is declared first, so it is destroyed after the controller whose code
    // lives in the module.
    const std::unique_ptr<void, ModuleCloser> handle(::dlopen(QVR_TEST_JOB_FILE, RTLD_NOW | RTLD_LOCAL));
    ASSERT_TRUE(handle) << ::dlerror();
    const auto getController =
        reinterpret_cast<GetControllerFunction>(::dlsym(handle.get(), kGetControllerSymbol));
    ASSERT_NE(getController, nullptr) << ::dlerror();
    // The address must differ from the test binary's own GetController, so the symbol is known to
    // come from the module.
    ASSERT_NE(reinterpret_cast<void*>(getController), reinterpret_cast<void*>(&GetController))
        << "the module's own entry, not the test's";

    std::unique_ptr<TDLLBaseController> controller(getController());
    ASSERT_TRUE(controller);
    std::vector<int32_t> notes;
    // notes is declared after controller and would be destroyed first, so the explicit reset below
    // ends the controller while notes can still take its last notices.
    controller->OnNotify = [&notes](int32_t code, TDLLBaseController*) { notes.push_back(code); };
    controller->Manager = Variant(testshell::FakeManager::Create());
    ASSERT_EQ(controller->Initialize(Variant::ArrayOf({"DEMO", "ZEDuvo65", "ZEDuvo65", 0, ""})), 0);

    // The program code comes from the module's own file name.
    Variant info;
    ASSERT_EQ(controller->GetInformation(info), 0);
    EXPECT_EQ(info[2].ToStr(), "PTCI08");
    EXPECT_EQ(info[3].ToStr(), "PARTNER CLASSES");
    controller.reset();
    // 0x100 from Initialize, then 0x140 and 0x130 as the reset frees the form.
    EXPECT_EQ(notes, (std::vector<int32_t>{0x100, 0x140, 0x130}));
}

}  // namespace
}  // namespace module::testing
