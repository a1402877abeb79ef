#pragma once
// The web view of the component model: every shown form and its controls as nodes with properties,
// sent to the browser as updates that carry only what changed (ViewDiff). It reads the model and
// never changes it, except to have a grid or an owner-drawn menu item paint itself (as a screen
// does). Input comes back through WebInput, which finds the model's objects by the nodes' ids.
//
// Ids are handed out per object and never reused: an id names one object for the session, and an
// object that went leaves its id unresolvable, so late input for it is dropped.

#include "platform/web/ViewDiff.h"

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class TBitmap;
class TComponent;
class TControl;
class TCustomForm;
class TCustomGrid;
class TFont;
class TMenuItem;
class TPopupMenu;
class THintWindow;
}  // namespace platform

namespace platform::web {

class WebView {
  public:
    WebView();
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void FormShown(TCustomForm& form, bool modal);
    void FormHidden(TCustomForm& form);
    void HintChanged(THintWindow& hint);

    /// The update message ({"t":"u",...}) since the last one; empty when nothing changed.
    std::string Update();
    /// The browser starts afresh: the next update sends everything.
    void Reset();

    /// The id of an object (made on first use).
    int IdOf(const TComponent& component);
    /// The object an id names while it lives; nullptr once it went or for an unknown id.
    TComponent* Find(int id) const;
    /// A pop-up menu's items as the menu bar's are sent.
    std::string PopupJson(TPopupMenu& menu);
    /// The shown forms, bottom to top.
    std::vector<TCustomForm*> Forms() const;
    /// A grid's painting is out of date (the user scrolled it): painted again at the next update.
    void Repaint(int id) { painted_.erase(id); }

    /// An error a painting handler raised during the last update, to be shown now; null when none.
    std::exception_ptr TakePaintError() { return std::exchange(paintError_, nullptr); }

    /// Key of an image in the update's image table ("img"), added on first use.
    std::string ImageKey(const TBitmap& bitmap);

  private:
    struct Entry {
        TComponent* component;
        std::shared_ptr<const bool> alive;
    };
    struct ShownForm {
        TCustomForm* form;
        std::shared_ptr<const bool> alive;
        bool modal;
    };
    struct GridPicture {
        int width = -1;
        int height = -1;
        bool focused = false;
        bool failed = false;
        std::string ops;
    };

    void ReportForm(TCustomForm& form, bool modal, int z);
    void ReportChildren(TControl& parent, int parentId);
    void ReportControl(TControl& control, int parentId, int z);
    std::string MenuJson(TMenuItem& root, const TFont* font, bool ownerDraw);
    /// A grid's canvas operations as JSON, painted again only when it needs it.
    std::string GridOps(TCustomGrid& grid, int id);
    void ControlContent(TControl& control, NodeProps& props);

    ViewDiff diff_;
    std::vector<ShownForm> forms_;
    std::map<const TComponent*, int> ids_;
    std::map<int, Entry> entries_;
    int nextId_ = 1;
    std::map<int, GridPicture> painted_;
    std::map<const THintWindow*, std::shared_ptr<const bool>> hints_;
    /// Images the browser has; those added since the last update wait in `newImages_`.
    std::set<std::string> images_;
    std::vector<std::pair<std::string, std::string>> newImages_;
    std::string lastFocus_;
    std::exception_ptr paintError_;
};

}  // namespace platform::web
