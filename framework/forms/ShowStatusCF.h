#pragma once
// The progress window of long operations (exports, fetching every packet): a modeless window with a
// text and a gauge that the caller advances between records while it keeps the UI thread busy.
//
//     auto* status = platform::Create<TfrmShowStatus>(form);
//     status->Start(text, 0, rows);     // shown and painted before the work starts
//     for (...) { work(); status->Step(); }
//     status->Finish();                 // closes it; the caller frees it
//
// The gauge is painted again while the work runs, at most every kRepaintInterval and only when the
// bar would look different, so the window costs next to nothing however many steps there are.

#include "framework/forms/QVForm.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {
class TBevel;
class TButton;
class TGauge;
class TLabel;
}  // namespace platform

namespace framework {

class TfrmShowStatus : public TQVForm {
    QVR_CLASS(TfrmShowStatus, TQVForm)

  public:
    /// How often, at most, a step paints the window: ten times a second still shows the bar moving,
    /// and a painting of the bar costs about a millisecond.
    static constexpr std::chrono::milliseconds kRepaintInterval{100};

    /// "Status", a client area of 501 by 65 with a single border, centred on the screen.
    explicit TfrmShowStatus(platform::TComponent* owner);

    platform::TBevel* Bevel1;
    /// The gauge; callers may set its MaxValue after Start (to the rows fetched meanwhile).
    platform::TGauge* StatusBar;
    platform::TLabel* Label1;
    /// Shown by AllowCancel only: work that can stop between its steps.
    platform::TButton* btnCancel;

    /// Shows the window with `text` as its caption and label (converted for the interface) and the
    /// gauge over [min, max] at min, hidden when both are 0; painted before it returns.
    void Start(const std::string& text, int32_t min, int32_t max);
    /// Advances the gauge by one, up to its maximum.
    void Step();
    /// Moves the gauge to `position` of `maximum` (rows fetched so far of a total that may grow).
    void SetProgress(int32_t position, int32_t maximum);
    /// Closes the window.
    void Finish();
    /// Shows Cancel below the gauge (before Start); the caller asks Cancelled between its steps.
    void AllowCancel();
    bool Cancelled() const { return cancelled_; }
    void btnCancelClick(platform::TObject* sender);

  protected:
    void FormCreate(platform::TObject* sender) override;

  private:
    /// Paints the window now when the bar changed and the last painting is long enough ago.
    void RepaintWhenDue();

    std::chrono::steady_clock::time_point lastPaint_{};
    int32_t paintedPercent_ = -1;
    bool cancelled_ = false;
};

}  // namespace framework
