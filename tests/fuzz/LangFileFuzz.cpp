// libFuzzer target: arbitrary bytes as a language file, applied to a form with the controls whose
// property paths the files reach (string lists, collections, list views, status panels, combo boxes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/language/LangReader.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StringList.h"
#include "platform/xml/XmlDocument.h"

namespace {

using namespace platform;

/// The form the inputs are applied to; built once, translated again and again.
TForm* TestForm() {
    static TForm* form = [] {
        auto* f = Create<TForm>(nullptr);
        f->SetName("frmFuzz");
        const auto place = [f](TControl* c, const char* name) {
            c->SetName(name);
            c->SetParent(f);
        };
        place(new TLabel(f), "lbl");
        auto* combo = new TComboBox(f);
        place(combo, "cbo");
        combo->Items()->Add("a");
        combo->Items()->Add("b");
        place(new TListBox(f), "lst");
        place(new TMemo(f), "mem");
        auto* bar = new TStatusBar(f);
        place(bar, "sb");
        bar->Panels()->Add();
        auto* view = new TListView(f);
        place(view, "lv");
        view->Columns()->Add();
        return f;
    }();
    return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto document = std::make_shared<XmlDocument>(XmlDocument::Create());
    if (!document->LoadXml(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    const TStringList excluded;
    framework::TLangReader reader(document, excluded, {}, {});
    reader.ReadComponent(TestForm());
    return 0;
}
