// Applying a language file to a form of 300 components: one XPath search over the whole document per
// named component, against a baseline that only walks the form and sets the same captions.
#include "framework/language/LanguageController.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Object.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestInstallation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kComponents = 300;

// Lets unique_ptr release the form through platform::Free instead of delete.
struct FormDeleter {
    void operator()(platform::TForm* form) const { platform::Free(form); }
};

std::unique_ptr<platform::TForm, FormDeleter> MakeForm() {
    std::unique_ptr<platform::TForm, FormDeleter> form(platform::Create<platform::TForm>(nullptr));
    form->SetName("frmBench");
    // Each label takes the form as owner and so becomes one of its Components. The names are set
    // in a second loop by component index: index i gets lbl<i> because the labels are the form's
    // only components.
    for (int i = 0; i < kComponents; ++i) new platform::TLabel(form.get());
    for (int i = 0; i < kComponents; ++i) form->Components(i)->SetName("lbl" + std::to_string(i));
    return form;
}

void BM_ApplyLanguageFile(benchmark::State& state) {
    // Code page 936 matches the GB2312 encoding declared in the language file written below.
    const testsupport::ScopedEnv codePage("QVR_ACP", "936");
    const testsupport::TestInstallation installation;
    // One child element per label, named after the component. For example, i = 7 gives <lbl7
    // Caption="Label 7" Hint="h"/>.
    std::string body = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<TfrmBench Caption=\"Bench\">";
    for (int i = 0; i < kComponents; ++i)
        body += "<lbl" + std::to_string(i) + " Caption=\"Label " + std::to_string(i) + "\" Hint=\"h\"/>";
    installation.writeFile("client/MultiLanguage/CHS/TfrmBench.Lng", body + "</TfrmBench>");
    auto form = MakeForm();
    auto* controller = new framework::TQvLangController(form.get());
    controller->SetLangPackageName("TfrmBench");
    controller->SetActive(true);
    // Only ReadComponent is timed; writing the file, making the form and activating the controller
    // run once, before the loop.
    for (auto _ : state) controller->Reader().ReadComponent(form.get());
}
BENCHMARK(BM_ApplyLanguageFile)->Unit(benchmark::kMillisecond);

void BM_BaselineSetCaptionsDirectly(benchmark::State& state) {
    auto form = MakeForm();
    // The static_cast holds because MakeForm fills the form with TLabels only; no document is
    // searched here.
    for (auto _ : state)
        for (int i = 0; i < form->ComponentCount(); ++i)
            static_cast<platform::TLabel*>(form->Components(i))->SetCaption("Label " + std::to_string(i));
}
BENCHMARK(BM_BaselineSetCaptionsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
