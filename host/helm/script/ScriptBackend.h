#pragma once
// The UI backend of a scripted run: the headless backend (scripted answers, modal steps, records of
// what was shown), optionally with a view that shows the forms on a screen as the script drives them.
// Message dialogs are answered by the script, never shown: each one is passed to the dialog listener
// with its answer, so the driver can print and check it.

#include "platform/vcl/HeadlessBackend.h"

#include <deque>
#include <functional>
#include <memory>

namespace helm::script {

class ScriptBackend : public platform::HeadlessBackend {
  public:
    /// A dialog was answered. `refused` is the scripted answer the dialog had no button for (mrNone when
    /// the answer fitted or there was none); the dialog then answered as unanswered ones do.
    using DialogListener = std::function<void(const platform::MessageDialog& dialog,
                                              platform::TModalResult answer, platform::TModalResult refused)>;

    ScriptBackend();
    ~ScriptBackend() override;

    /// Shows forms through `view` too (the Qt backend); its message boxes are never used.
    void SetView(std::unique_ptr<platform::UiBackend> view);
    platform::UiBackend* View() const { return view_.get(); }
    void SetDialogListener(DialogListener listener) { listener_ = std::move(listener); }
    /// The desktop was asked to open a file (verb, target as the program gave it).
    using ShellListener = std::function<void(const std::string& verb, const std::string& target)>;
    void SetShellListener(ShellListener listener) { shellListener_ = std::move(listener); }
    /// The answer of the next message dialog.
    void QueueAnswer(platform::TModalResult answer) { answers_.push_back(answer); }
    /// A modal form was closed for want of further steps and refused; it would wait for ever.
    using RefusalListener = std::function<void(const platform::TCustomForm& form)>;
    void SetRefusalListener(RefusalListener listener) { refusalListener_ = std::move(listener); }

    void FormShown(platform::TCustomForm& form, bool modal) override;
    void FormHidden(platform::TCustomForm& form) override;
    void WaitForInput(platform::TCustomForm& form) override;
    void ProcessEvents() override;
    void Invalidate(platform::TControl& control) override;
    void Update(platform::TControl& control) override;
    platform::TModalResult ShowMessageDialog(const platform::MessageDialog& dialog) override;
    platform::TSize TextExtent(const platform::TFont& font, std::string_view text) override;
    platform::TSize ScreenSize() override;
    /// Recorded and heard, never carried out: a script opens nothing on the desktop.
    bool ShellOpen(const std::string& target, const std::string& verb) override;

  private:
    std::unique_ptr<platform::UiBackend> view_;
    DialogListener listener_;
    ShellListener shellListener_;
    RefusalListener refusalListener_;
    std::deque<platform::TModalResult> answers_;
};

}  // namespace helm::script
