// Com_F2Window's pickers, driven headless by their component names as a scripted session drives them.
#include "host/helm/services/F2Window.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListBox.h"
#include "server/storage/Utf8Text.h"
#include "tests/host/helm/services/ServicesFixture.h"

#include <gtest/gtest.h>

namespace helmtest {
namespace {

using platform::TCustomForm;
using platform::Variant;

// Each test gets Com_F2Window from a new manager. Every picker is a modal form, driven by queued
// AddModalStep handlers that find its controls by name.
class F2WindowTest : public ServicesFixture {
  protected:
    F2WindowTest() : window_(Service(NewManager(), "Com_F2Window")) {}

    /// The lookup array a job module sends.
    static Variant LookupArray(const char* table, const char* window, const Variant& conditions,
                               const char* company = "ZEDuvo65") {
        // Nineteen empty strings are filled in, then the positions the tests vary are set: 0 is
        // the table, 1 the window, 2 the conditions and 5 the company. The others are fixed
        // values, and index 17 is an empty Variant, not an empty string.
        std::vector<Variant> items(19, Variant(""));
        items[0] = table;
        items[1] = window;
        items[2] = conditions;
        items[3] = false;
        items[5] = company;
        items[6] = "ZEDuvo65";
        items[7] = 0;
        items[8] = 1;
        items[9] = true;
        items[15] = true;
        items[16] = true;
        items[17] = Variant();
        items[18] = "QV";
        return Variant::ArrayOf(std::move(items));
    }

    Variant Lookup(const Variant& lookupArray) {
        std::vector<Variant> args = {lookupArray};
        return Call(window_, "F2GetData", args);
    }

    Variant window_;
};

// The first condition, "D", starts edFilter and limits the list. Picking index 1 answers an array
// of rows whose first row holds the picked code and its name.
TEST_F(F2WindowTest, TheLookupStartsWithTheTypedTextAndAnswersThePickedRow) {
    ui().AddModalStep([](TCustomForm& form) {
        EXPECT_EQ(form.Name(), "frmLookup");
        EXPECT_EQ(Find<platform::TEdit>(form, "edFilter").Text(), "D");
        auto& list = Find<platform::TListBox>(form, "lbLookup");
        ASSERT_EQ(list.Count(), 2);  // DIR and DLR of kind 1; none of kind 2
        list.SetItemIndex(1);
        Click(form, "btnOK");
    });
    const Variant answer = Lookup(LookupArray("CMSMR", "1", Variant::ArrayOf({"D"})));
    ASSERT_TRUE(answer.IsArray());
    EXPECT_EQ(server::Utf8Of(answer[0][0]), "DLR");
    EXPECT_EQ(server::Utf8Of(answer[0][1]), "经销商");
}

// Each change to edFilter lists the rows again. After OK beeps on the empty list, the next queued
// step acts on the same open window, and one beep is counted.
TEST_F(F2WindowTest, TypingInTheFilterListsTheRowsAgain) {
    ui().AddModalStep([](TCustomForm& form) {
        Find<platform::TEdit>(form, "edFilter").SetText("rm");
        EXPECT_EQ(Find<platform::TListBox>(form, "lbLookup").Count(), 0);
        Click(form, "btnOK");  // nothing to pick: the window stays
    });
    ui().AddModalStep([](TCustomForm& form) {
        Find<platform::TEdit>(form, "edFilter").SetText(platform::DesignText("电商"));
        ASSERT_EQ(Find<platform::TListBox>(form, "lbLookup").Count(), 1);
        Click(form, "btnOK");
    });
    const Variant answer = Lookup(LookupArray("CMSMR", "1", ""));
    ASSERT_TRUE(answer.IsArray());
    EXPECT_EQ(server::Utf8Of(answer[0][0]), "ECM");
    EXPECT_EQ(ui().Beeps(), 1);
}

// Cancel answers an empty Variant, not an empty array.
TEST_F(F2WindowTest, ACancelledLookupAnswersEmpty) {
    ui().AddModalStep([](TCustomForm& form) { Click(form, "btnCancel"); });
    EXPECT_TRUE(Lookup(LookupArray("CMSMF", "", Variant::ArrayOf({""}))).IsEmpty());
}

// EOleError is raised for another company, for a table with no lookup (DOCUS) and for an array of
// only two items.
TEST_F(F2WindowTest, LookupsOfAnotherCompanyOrWithoutALookupAreRefused) {
    EXPECT_THROW(Lookup(LookupArray("CMSMR", "1", "", "OTHER")), platform::EOleError);
    EXPECT_THROW(Lookup(LookupArray("DOCUS", "1", "")), platform::EOleError);
    EXPECT_THROW(Lookup(Variant::ArrayOf({"CMSMR", "1"})), platform::EOleError);
}

// GetPhrase2 reads and writes its fourth argument by reference. The list opens on the current text
// (index 2), picking index 1 writes that phrase back with a non-negative result, and Cancel
// answers a negative result and leaves the text as it was.
TEST_F(F2WindowTest, APickedPhraseReplacesTheText) {
    ui().AddModalStep([](TCustomForm& form) {
        auto& list = Find<platform::TListBox>(form, "lbPhrase");
        EXPECT_EQ(list.ItemIndex(), 2);  // the current text
        list.SetItemIndex(1);
        Click(form, "btnOK");
    });
    std::vector<Variant> args = {"QV", "ZEDuvo65", 0, Variant(u"待审核")};
    EXPECT_GE(Call(window_, "GetPhrase2", args).AsInteger(), 0);
    EXPECT_EQ(server::Utf8Of(args[3]), "暂停交易");

    ui().AddModalStep([](TCustomForm& form) { Click(form, "btnCancel"); });
    EXPECT_LT(Call(window_, "GetPhrase2", args).AsInteger(), 0);
    EXPECT_EQ(server::Utf8Of(args[3]), "暂停交易");
}

// A set argument of 2 opens cboSet at index 1, and args[2] is still 2 afterwards. The answer is an
// array whose first element is the picked character, and Cancel answers empty.
TEST_F(F2WindowTest, ThePickedCharacterComesBackWithItsSet) {
    ui().AddModalStep([](TCustomForm& form) {
        EXPECT_EQ(Find<platform::TComboBox>(form, "cboSet").ItemIndex(), 1);
        Find<platform::TListBox>(form, "lbCharacters").SetItemIndex(0);
        Click(form, "btnOK");
    });
    std::vector<Variant> args = {"", "", 2, false, "0"};
    const Variant answer = Call(window_, "ShowCharaters", args);
    ASSERT_TRUE(answer.IsArray());
    EXPECT_EQ(answer[0].AsWideString(), u"±");
    EXPECT_EQ(args[2].AsInteger(), 2);

    ui().AddModalStep([](TCustomForm& form) { Click(form, "btnCancel"); });
    EXPECT_TRUE(Call(window_, "ShowCharaters", args).IsEmpty());
}

}  // namespace
}  // namespace helmtest
