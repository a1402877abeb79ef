#pragma once
// The desktop, Delphi's TScreen: the forms that exist, the active one, the mouse cursor and the fonts
// of icons, hints and menus. One per process (Screen()).

#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"

#include <memory>
#include <vector>

namespace platform {

class TCustomForm;
class TFont;
class TWinControl;

class TScreen : public TComponent {
    QVR_CLASS(TScreen, TComponent)

  public:
    TScreen();
    ~TScreen() override;

    /// The cursor shown everywhere while it is not crDefault (crHourGlass during long work).
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    /// The desktop size, as the UI backend reports it.
    int32_t Width() const;
    int32_t Height() const;

    /// Every form that exists, in creation order.
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const;
    /// The form that has the focus; nullptr when no form is shown.
    TCustomForm* ActiveForm() const { return activeForm_; }
    /// The active form's active control.
    TWinControl* ActiveControl() const;

    TFont* IconFont() const { return iconFont_.get(); }
    TFont* HintFont() const { return hintFont_.get(); }
    TFont* MenuFont() const { return menuFont_.get(); }

  private:
    friend class TCustomForm;

    void AddForm(TCustomForm* form);
    /// Forgets a form that is being destroyed.
    void RemoveForm(TCustomForm* form);
    /// Makes a shown form the active one: the old one is deactivated, the new one activated.
    void ActivateForm(TCustomForm* form);
    /// A form was hidden: when it was active, the form active before it takes over.
    void FormHidden(TCustomForm* form);
    void ActivateLatest();

    std::vector<TCustomForm*> forms_;
    /// Shown forms, the most recently activated first.
    std::vector<TCustomForm*> activation_;
    TCustomForm* activeForm_ = nullptr;
    TCursor cursor_ = crDefault;
    std::unique_ptr<TFont> iconFont_;
    std::unique_ptr<TFont> hintFont_;
    std::unique_ptr<TFont> menuFont_;
};

/// The process's screen.
TScreen& Screen();

/// Shows a cursor (the hourglass unless told otherwise) for the life of the guard, then the one before.
class ScopedCursor {
  public:
    explicit ScopedCursor(TCursor cursor = crHourGlass);
    ~ScopedCursor();
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

  private:
    TCursor saved_;
};

}  // namespace platform
