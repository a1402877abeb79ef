#pragma once
// The Qt backend's class, for the view's own code and tests.

#include "platform/qt/FormView.h"
#include "platform/qt/InputFilter.h"
#include "platform/vcl/UiBackend.h"

#include <QLabel>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace platform {

class QtBackend : public UiBackend {
  public:
    QtBackend();
    ~QtBackend() override;

    /// The window of a shown form; nullptr when it shows none.
    FormView* ViewOf(const TCustomForm& form) const;
    /// Brings every shown form's window up to date now.
    void SyncAll();

    void FormShown(TCustomForm& form, bool modal) override;
    void FormHidden(TCustomForm& form) override;
    void WaitForInput(TCustomForm& form) override;
    void ProcessEvents() override;
    void MessagePosted() override;
    void ShowPending() override;
    void Invalidate(TControl& control) override { ScheduleSync(); }
    /// Paints the control's window now, while the program keeps the UI thread busy (a progress
    /// window between records): the view syncs, the window system may show it, and it paints. Input
    /// and posted messages wait, so no handler of the program runs meanwhile.
    void Update(TControl& control) override;
    void Popup(TPopupMenu& menu, TPoint position) override;
    void HintWindowChanged(THintWindow& hint) override;
    TModalResult ShowMessageDialog(const MessageDialog& dialog) override;
    void SetCursor(TCursor cursor) override;
    void Beep() override;
    bool ShellOpen(const std::string& target, const std::string& verb) override;
    bool OpenFileProperties(const std::string& path) override;
    std::u16string ClipboardText() override;
    void SetClipboardText(const std::u16string& text) override;
    TSize TextExtent(const TFont& font, std::string_view text) override;
    TSize ScreenSize() override;

  private:
    void ScheduleSync();
    /// Delivers the posted messages from the Qt event loop.
    void Pump();
    void SchedulePump();

    std::map<const TCustomForm*, std::unique_ptr<FormView>> forms_;
    /// The windows of the hint windows that show.
    std::map<const THintWindow*, std::unique_ptr<QLabel>> hints_;
    /// Views of forms hidden during a sync, freed when it is over.
    std::vector<std::unique_ptr<FormView>> retired_;
    /// Syncs running: a handler's dialog may run one inside another.
    int syncing_ = 0;
    /// Owns the timers, so none fires after the backend is gone.
    QObject context_;
    /// Catches the changes the model does not announce.
    QTimer sweep_;
    InputFilter input_;
    bool syncPending_ = false;
    bool pumpPending_ = false;
    /// Pumps running: one may run inside another's modal loop.
    int pumping_ = 0;
    /// Inside Update: posted messages wait for the next pump.
    int updating_ = 0;
};

}  // namespace platform
