// The built test module loaded the way the shell loads a job: by a program that links the platform
// itself and exports it, so the module's platform references bind to the program's copies. Nothing of
// the framework or the controller is linked into this program.
#include "framework/kernel/Revision.h"
#include "module/DLLController.h"

#include "platform/core/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "tests/framework/forms/FakeManager.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace module::testing {
namespace {

using platform::Variant;

class LoadedModule {
  public:
    LoadedModule() : handle_(::dlopen(QVR_TEST_JOB_FILE, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedModule() {
        if (handle_) ::dlclose(handle_);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    GetControllerFunction Entry() const {
        return reinterpret_cast<GetControllerFunction>(::dlsym(handle_, kGetControllerSymbol));
    }

  private:
    void* handle_;
};

class BoundaryTest : public HeadlessTest {};

TEST_F(BoundaryTest, ModuleFormsLiveInTheHostsApplication) {
    LoadedModule module;
    ASSERT_TRUE(module.Loaded()) << ::dlerror();
    ASSERT_NE(module.Entry(), nullptr);
    {
        std::unique_ptr<TDLLBaseController> controller(module.Entry()());
        controller->Manager = Variant(testshell::FakeManager::Create());
        ASSERT_EQ(controller->Initialize(Variant::ArrayOf({"DEMO", "ZEDuvo65", "ZEDuvo65", 0, ""})), 0);

        // The host's Screen and window handles know the module's form...
        EXPECT_EQ(platform::Screen().FormCount(), 1);
        platform::TWinControl* form = platform::Application().FindWindow(controller->GetHandle());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ClassName(), "TfrmTestJob");
        // ...the host's backend shows it...
        controller->SetVisible(-1);
        ASSERT_FALSE(ui().FormEvents().empty());
        EXPECT_EQ(ui().FormEvents().back().className, "TfrmTestJob");
        EXPECT_TRUE(ui().FormEvents().back().shown);
        // ...and the module still knows its own file: the program code comes from PTCI08C.so.
        Variant info;
        ASSERT_EQ(controller->GetInformation(info), 0);
        EXPECT_EQ(info[2].ToStr(), "PTCI08");
    }
    EXPECT_EQ(platform::Screen().FormCount(), 0);
}

// In a process of its own: a loaded module is never unloaded again (see docs/plugin-boundary.md), so
// only a fresh process sees the load.
TEST(CodePageFixBoundaryTest, LoadingOnABig5SystemFixesTheHostsConversions) {
    if (!framework::kCurrentRevision) GTEST_SKIP() << "revision 7 has no code-page fix";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const testsupport::ScopedEnv big5("QVR_ACP", "950");
            // A BIG5 pair that code page 950 lacks; the fix gives it a private wide value.
            const std::string pair = "\x81\x80";
            const std::optional<std::u16string> fixed = std::u16string(1, char16_t{0xA001});
            const bool before = platform::MultiByteToWide(950, pair) == fixed;
            const LoadedModule module;
            const bool after = module.Loaded() && platform::MultiByteToWide(950, pair) == fixed;
            std::fprintf(stderr, "fixed before load: %d, after: %d\n", before, after);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "fixed before load: 0, after: 1");
}

}  // namespace
}  // namespace module::testing
