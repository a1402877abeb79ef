#pragma once
// The string list that keeps its own lines, Delphi's TStringList: optionally sorted, with a policy
// for duplicates, and with change events.

#include "platform/core/Exceptions.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/Strings.h"

#include <vector>

namespace platform {

/// Refused operations of a string list (sorted lists, duplicates). Derives from EListError so that
/// every list error is caught alike.
using EStringListError = NamedException<"EStringListError", EListError>;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
    QVR_CLASS(TStringList, TStrings)

  public:
    TStringList() = default;

    int Count() const override { return static_cast<int>(items_.size()); }
    /// On a sorted list the line goes to its sorted place; a duplicate is ignored (its index
    /// returned), accepted, or refused with EStringListError, as Duplicates says.
    int AddObject(const std::string& text, TObject* object) override;
    /// EStringListError on a sorted list.
    void InsertObject(int index, const std::string& text, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    /// Binary search on a sorted list.
    int IndexOf(std::string_view text) const override;

    bool Sorted() const { return sorted_; }
    /// Sorting sorts the lines at once.
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    void Sort();
    /// On a sorted list: true when `text` is there; `index` is its position (the first of equal
    /// lines) or where it would go.
    bool Find(std::string_view text, int& index) const;

    /// Before and after every change; during an update, once at its start and once at its end.
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

  protected:
    std::string Get(int index) const override;
    /// EStringListError on a sorted list.
    void Put(int index, const std::string& text) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

  private:
    struct Item {
        std::string text;
        TObject* object;
    };

    void InsertItem(int index, const std::string& text, TObject* object);

    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

}  // namespace platform
