#pragma once
// Multi-line edits, Delphi's TCustomMemo and TMemo. The text is the memo's only content; Lines is a
// view of it as lines (split at line breaks, a final break adding no line). Lines changed through the
// view leave every line followed by CR LF. Enter types a line break and Tab a tab character when
// WantReturns and WantTabs allow it; otherwise they are dialog keys as in any edit.

#include "platform/vcl/Edit.h"

#include <memory>

namespace platform {

class TStrings;

class TCustomMemo : public TCustomEdit {
    QVR_CLASS(TCustomMemo, TCustomEdit)

  public:
    /// 185 by 89.
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    TStrings* Lines() const { return lines_.get(); }
    /// Copies `lines` into the memo.
    void SetLines(TStrings* lines);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool wantReturns) { wantReturns_ = wantReturns; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool wantTabs) { wantTabs_ = wantTabs; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap) { wordWrap_ = wordWrap; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle scrollBars) { scrollBars_ = scrollBars; }

  protected:
    void DoEnter() override;
    void KeyPress(char& key) override;
    uint32_t DialogCodes() const override;

  private:
    std::unique_ptr<TStrings> lines_;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
};

class TMemo : public TCustomMemo {
    QVR_CLASS(TMemo, TCustomMemo)

  public:
    using TCustomMemo::TCustomMemo;
};

}  // namespace platform
