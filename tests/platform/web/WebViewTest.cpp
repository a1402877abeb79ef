#include "platform/web/WebView.h"

#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UserInput.h"
#include "platform/web/Json.h"
#include "platform/web/WebBackend.h"
#include "tests/platform/qt/GalleryForm.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace platform;
using namespace platform::literals;
using platform::web::JsonValue;
using platform::web::ParseJson;
using platform::web::WebView;

namespace {

// What a browser holds after the updates it got: every node's properties, merged as app.js merges
// them.
class Browser {
  public:
    /// Applies an update; false when it was empty.
    bool Take(const std::string& update) {
        // An empty update means nothing changed, which Sync reports as false.
        if (update.empty()) return false;
        const auto message = ParseJson(update);
        EXPECT_TRUE(message) << update;
        if (!message) return false;
        for (const JsonValue& node : (*message)["n"].Items()) {
            const int id = node["id"].Int();
            // An unseen id creates an entry, so a node's first update must carry all of its
            // properties. The "id" member itself is stored among them.
            auto& props = nodes_[id];
            for (const auto& [name, value] : node.Members()) {
                // A null value is how the diff says a property went, so it is removed rather than
                // stored.
                if (value.IsNull())
                    props.erase(name);
                else
                    props[name] = value;
            }
        }
        for (const JsonValue& gone : (*message)["d"].Items()) nodes_.erase(gone.Int());
        focus_ = (*message)["focus"].Int();
        // Unlike nodes, the forms list arrives whole in each update and replaces the previous one.
        forms_.clear();
        for (const JsonValue& form : (*message)["forms"].Items()) forms_.push_back(form.Int());
        return true;
    }
    /// The node of the component called `name`; fails the test when there is none.
    int IdOf(const std::string& name) const {
        // The search is linear over nodes in id order, so with duplicate names the lowest id wins.
        for (const auto& [id, props] : nodes_)
            if (props.contains("name") && props.at("name").Str() == name) return id;
        ADD_FAILURE() << "no node " << name;
        return -1;
    }
    const JsonValue& Prop(const std::string& name, const std::string& prop) const {
        // Missing nodes or properties return this empty value, so callers can chain Str or Items
        // without checking first.
        static const JsonValue none;
        const int id = IdOf(name);
        const auto node = nodes_.find(id);
        if (node == nodes_.end() || !node->second.contains(prop)) return none;
        return node->second.at(prop);
    }
    bool Has(int id) const { return nodes_.contains(id); }
    int Focus() const { return focus_; }
    const std::vector<int>& Forms() const { return forms_; }

  private:
    std::map<int, std::map<std::string, JsonValue>> nodes_;
    int focus_ = 0;
    std::vector<int> forms_;
};

class WebViewTest : public HeadlessTest {
  protected:
    WebView view;
    Browser browser;

    // Returns false when the view had nothing new, which lets tests assert that an update was
    // empty.
    bool Sync() { return browser.Take(view.Update()); }
    void Input(const std::string& json) {
        const auto message = ParseJson(json);
        ASSERT_TRUE(message) << json;
        platform::web::ApplyInput(view, *message);
    }
};

}  // namespace

TEST_F(WebViewTest, AShownFormArrivesWholeWithItsMenuAndControlsThenOnlyWhatChanges) {
    auto* form = new testforms::TTestForm(nullptr);
    form->Show();
    view.FormShown(*form, false);
    ASSERT_TRUE(Sync());
    EXPECT_EQ(browser.Prop("frmTest", "k").Str(), "form");
    EXPECT_EQ(browser.Forms(), std::vector<int>{browser.IdOf("frmTest")});
    // Texts come as the screen shows them: GB bytes decoded, in UTF-8.
    EXPECT_EQ(browser.Prop("tbsHead1", "k").Str(), "box");
    const JsonValue& pages = browser.Prop("pgHead", "tabs");
    ASSERT_EQ(pages.Items().size(), 2u);
    EXPECT_EQ(pages.Items()[0].Items()[1].Str(), "详细字段");
    const JsonValue& menu = browser.Prop("frmTest", "menu");
    ASSERT_EQ(menu.Items().size(), 2u);
    EXPECT_EQ(menu.Items()[0]["c"].Str(), "资料(&D)");
    const JsonValue::Array& items = menu.Items()[0]["sub"].Items();
    // The hidden item is left out; the disabled one shows disabled; shortcuts show as text.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["sc"].Str(), "F5");
    EXPECT_FALSE(items[2]["en"].Bool(true));
    EXPECT_EQ(browser.Prop("Status", "panels").Items()[0].Items()[0].Str(), "浏览");
    EXPECT_EQ(browser.Prop("edCode", "k").Str(), "edit");
    EXPECT_EQ(browser.Prop("cboKind", "items").Items().size(), 3u);
    EXPECT_EQ(browser.Prop("chkActive", "k").Str(), "check");
    EXPECT_EQ(browser.Prop("chkActive", "vis").Bool(false), true);
    EXPECT_EQ(browser.Prop("btnOK", "caption").Str(), "OK");

    EXPECT_FALSE(Sync()) << "nothing changed, nothing is sent";
    form->edCode->SetText("A01");
    const std::string update = view.Update();
    const auto message = ParseJson(update);
    ASSERT_TRUE(message);
    ASSERT_EQ((*message)["n"].Items().size(), 1u) << update;
    EXPECT_EQ((*message)["n"].Items()[0]["text"].Str(), "A01");
    // A member absent from the update reads as null, which shows that "k" was not resent.
    EXPECT_TRUE((*message)["n"].Items()[0]["k"].IsNull()) << "only what changed";
    browser.Take(update);

    // The controls of a hidden page come when it shows.
    form->pgHead->SetActivePage(form->tbsBrowse);
    Sync();
    EXPECT_EQ(browser.Prop("moNote", "k").Str(), "memo");
    const int note = browser.IdOf("moNote");
    // Freeing the memo must turn into a deletion in the next update.
    Free(form->moNote);
    Sync();
    EXPECT_FALSE(browser.Has(note)) << "a freed control is gone from the browser";
    Free(form);
    Sync();
    EXPECT_TRUE(browser.Forms().empty());
}

TEST_F(WebViewTest, KeysTextClicksMenusTabsAndPicksReachTheModel) {
    auto* form = new testforms::TTestForm(nullptr);
    form->Show();
    view.FormShown(*form, false);
    Sync();
    form->edCode->SetFocus();
    Sync();
    EXPECT_EQ(browser.Focus(), browser.IdOf("edCode")) << "the page follows the model's focus";

    Input(R"({"t":"text","s":"A中1"})");
    EXPECT_EQ(form->edCode->Text(), "A中1"_gb) << "committed text is typed once, in the font's code page";
    const auto logged = [form](const std::string& line) {
        return std::find(form->log.begin(), form->log.end(), line) != form->log.end();
    };
    // Key code 116 is F5, the shortcut MakeItem gave miAdd.
    Input(R"({"t":"key","k":116,"s":0})");
    EXPECT_EQ(form->log.back(), "click miAdd") << "F5 is the menu's shortcut";
    Input(R"({"t":"menu","id":)" + std::to_string(view.IdOf(*form->miEdit)) + "}");
    EXPECT_TRUE(logged("click miEdit"));
    Input(R"({"t":"menu","id":)" + std::to_string(view.IdOf(*form->miDelete)) + "}");
    EXPECT_FALSE(logged("click miDelete")) << "a disabled item takes no click";
    Input(R"({"t":"tab","id":)" + std::to_string(view.IdOf(*form->tbsBrowse)) + "}");
    EXPECT_EQ(form->pgHead->ActivePage(), form->tbsBrowse);
    Input(R"({"t":"tab","id":)" + std::to_string(view.IdOf(*form->tbsHead1)) + "}");
    Input(R"({"t":"pick","id":)" + std::to_string(view.IdOf(*form->cboKind)) + R"(,"i":1})");
    EXPECT_EQ(form->cboKind->ItemIndex(), 1);
    Input(R"({"t":"pick","id":)" + std::to_string(view.IdOf(*form->cboKind)) + R"(,"i":9})");
    EXPECT_EQ(form->cboKind->ItemIndex(), 1) << "a line the box lacks is dropped";
    Sync();
    Input(R"({"t":"mouse","e":"click","id":)" + std::to_string(browser.IdOf("btnOK")) + R"(,"x":3,"y":3,"b":0,"s":0})");
    EXPECT_EQ(form->log.back(), "click btnOK");

    // The caret goes to the character the browser found under the mouse (the model counts bytes).
    form->edCode->SetFocus();
    // In GB bytes, "A" takes 1 byte and the Chinese character takes 2. Caret 2, after those two
    // characters, therefore becomes byte offset 3.
    Input(R"({"t":"mouse","e":"click","id":)" + std::to_string(browser.IdOf("edCode")) + R"(,"x":3,"y":3,"caret":2})");
    EXPECT_EQ(form->edCode->SelStart(), 3);

    // Input for a control that went is dropped, even once another control took its address.
    const int ok = view.IdOf(*form->btnOK);
    Free(form->btnOK);
    auto* other = new TButton(form);
    other->SetParent(form);
    other->OnClick = [form](TObject*) { form->log.push_back("click other"); };
    Input(R"({"t":"mouse","e":"click","id":)" + std::to_string(ok) + R"(,"x":3,"y":3})");
    EXPECT_NE(form->log.back(), "click other");
    EXPECT_NE(view.IdOf(*other), ok);
    Free(form);
}

TEST_F(WebViewTest, EveryFamilyOfTheGalleryIsANodeOfItsKind) {
    auto* form = new gallery::TGalleryForm(nullptr);
    form->Show();
    view.FormShown(*form, false);
    Sync();
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {
        {"gdHead", "grid"},       {"lvKinds", "listview"}, {"tvKinds", "tree"}, {"ggProgress", "gauge"},
        {"btnOK", "button"},      {"sbLocate", "speed"},   {"btnAdd", "toolbutton"}, {"edCode", "edit"},
        {"ToolBar1", "toolbar"},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(browser.Prop(name, "k").Str(), kind) << name;
    // Glyphs and tool bar images come as images of the update's table.
    EXPECT_FALSE(browser.Prop("btnOK", "img").Str().empty());
    EXPECT_FALSE(browser.Prop("btnAdd", "img").Str().empty());
    EXPECT_EQ(browser.Prop("lvKinds", "items").Items().size(), 3u);
    EXPECT_EQ(browser.Prop("lvKinds", "rects").Items().size(), 3u);
    EXPECT_EQ(browser.Prop("tvKinds", "nodes").Items().size(), 3u);
    // The grid is the model's own painting: texts of the rows in view among its operations.
    const JsonValue& ops = browser.Prop("gdHead", "ops");
    ASSERT_FALSE(ops.Items().empty());
    bool text = false;
    // The grid's text appears as drawing operations whose first element is "t" or "tr".
    for (const JsonValue& op : ops.Items()) text = text || op.Items()[0].Str() == "tr" || op.Items()[0].Str() == "t";
    EXPECT_TRUE(text);
    Free(form);
}

TEST_F(WebViewTest, AGridScrollsOverTheDatasetsPacketsAndIsPaintedAgain) {
    // As the expectations show, these arguments give a dataset that first holds 5 records and 12
    // once everything is fetched.
    auto* form = new gallery::TGalleryForm(nullptr, 12, 5);
    form->Show();
    view.FormShown(*form, false);
    Sync();
    EXPECT_EQ(form->cdsMain->RecordCount(), 5) << "the first packet";
    const int grid = browser.IdOf("gdHead");
    Input(R"({"t":"scroll","id":)" + std::to_string(grid) + R"(,"bar":"v","a":"last"})");
    EXPECT_EQ(form->cdsMain->RecordCount(), 12) << "going to the end fetches the rest";
    ASSERT_TRUE(Sync());
    const JsonValue& range = browser.Prop("gdHead", "vs");
    ASSERT_EQ(range.Items().size(), 4u);
    // Elements 1 and 2 are both 11, the zero-based index of the twelfth and last record.
    EXPECT_EQ(range.Items()[1].Int(), 11);
    EXPECT_EQ(range.Items()[2].Int(), 11) << "the bar stands at the last record";
    Input(R"({"t":"scroll","id":)" + std::to_string(grid) + R"(,"bar":"v","a":"line","n":-1})");
    // One line up from the last record, RecNo 12, is RecNo 11.
    EXPECT_EQ(form->cdsMain->RecNo(), 11);
    Free(form);
}
