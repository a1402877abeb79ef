/*
 * Implements the memo. Its Lines object owns no lines of its own: each read parses the memo's
 * current text into a temporary string list, and each change parses it, edits that list and writes
 * the whole list back as text, so the text stays the memo's only content. The published properties
 * expose Lines and the flags. KeyPress and DialogCodes work together so Enter and Tab are typed
 * into the text only when WantReturns and WantTabs are set.
 */
#include "platform/vcl/Memo.h"

#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

namespace platform {
namespace {

// The lines of a memo, read from and written back to its text on every access.
class TMemoStrings : public TStrings {
  public:
    explicit TMemoStrings(TCustomMemo& memo) : memo_(memo) {}

    // Each call parses the full text again, so a loop over Count and Get parses once per call.
    int Count() const override {
        TStringList lines;
        Read(lines);
        return lines.Count();
    }
    void InsertObject(int index, const std::string& text, TObject*) override {
        Change([&](TStringList& lines) {
            // Appending at index Count is always allowed; any other index is checked against the
            // current line count, e.g. with 3 lines index 3 appends and index 1 is checked.
            if (index != lines.Count()) CheckListIndex(index, lines.Count());
            lines.Insert(index, text);
        });
    }
    void Delete(int index) override {
        Change([&](TStringList& lines) { lines.Delete(index); });
    }
    // Clears the text directly, without parsing it first.
    void Clear() override { memo_.SetText(""); }

  protected:
    std::string Get(int index) const override {
        TStringList lines;
        Read(lines);
        return lines.Strings(index);
    }
    void Put(int index, const std::string& text) override {
        Change([&](TStringList& lines) { lines.SetStrings(index, text); });
    }

  private:
    void Read(TStringList& lines) const { lines.SetText(memo_.Text()); }
    template <class Edit>
    void Change(Edit&& edit) {
        TStringList lines;
        Read(lines);
        edit(lines);
        memo_.SetText(lines.Text());
    }

    TCustomMemo& memo_;
};

}  // namespace

QVR_PUBLISHED(TCustomMemo, p) {
    p.Object("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    p.Property("ScrollBars", ScrollStyleType(), &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars);
    p.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns);
    p.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs);
    p.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap);
}

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(*this)) {
    // Keeps the inherited position and sets only the size.
    SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* lines) {
    // A null source leaves the lines as they are; otherwise the copy goes through the view, ending
    // in the memo's text.
    if (lines) lines_->Assign(*lines);
}

void TCustomMemo::DoEnter() {
    // A memo keeps its caret where it was instead of selecting everything.
    TWinControl::DoEnter();
}

void TCustomMemo::KeyPress(char& key) {
    const bool lineBreak = key == '\r' && wantReturns_;
    const bool tab = key == '\t' && wantTabs_;
    if (!lineBreak && !tab) {
        TCustomEdit::KeyPress(key);
        return;
    }
    // The key goes to the window control's handling and skips TCustomEdit's, which may zero it. If
    // a handler frees the memo, nothing more runs. Enter inserts CR LF, not the lone CR that was
    // typed.
    const auto alive = Alive();
    TWinControl::KeyPress(key);
    if (!*alive) return;
    if (key != 0) InsertUserText(lineBreak ? "\r\n" : "\t");
}

uint32_t TCustomMemo::DialogCodes() const {
    // Arrows are always wanted; WantReturns adds all keys so Enter reaches the memo, and WantTabs
    // adds Tab.
    uint32_t codes = DLGC_WANTARROWS;
    if (wantReturns_) codes |= DLGC_WANTALLKEYS;
    if (wantTabs_) codes |= DLGC_WANTTAB;
    return codes;
}

QVR_PUBLISHED(TMemo, p) {}

}  // namespace platform
