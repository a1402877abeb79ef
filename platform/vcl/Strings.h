#pragma once
// Lists of text lines with optional objects, Delphi's TStrings: the abstract base of string lists
// (TStringList) and of the item lists of controls. The derived semantics live here: name=value
// lines, the whole text, the comma text, searching and copying. Comparisons ignore the case of ASCII
// letters and never split double-byte characters.

#include "platform/vcl/Persistent.h"

#include <string>
#include <string_view>

namespace platform {

class TStrings : public TPersistent {
    QVR_CLASS(TStrings, TPersistent)

  public:
    virtual int Count() const = 0;
    /// Line `index`; EListError "List index out of bounds (<index>)" for a bad index.
    std::string Strings(int index) const { return Get(index); }
    std::string operator[](int index) const { return Get(index); }
    void SetStrings(int index, const std::string& text) { Put(index, text); }
    /// The object kept with line `index` (not owned).
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* object) { PutObject(index, object); }

    /// Appends a line; returns its index.
    int Add(const std::string& text) { return AddObject(text, nullptr); }
    virtual int AddObject(const std::string& text, TObject* object);
    void Insert(int index, const std::string& text) { InsertObject(index, text, nullptr); }
    virtual void InsertObject(int index, const std::string& text, TObject* object) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    /// Appends all lines of `other` with their objects.
    void AddStrings(const TStrings& other);

    /// First line equal to `text`, ignoring case; -1 when none.
    virtual int IndexOf(std::string_view text) const;
    /// First "name=value" line with that name, ignoring case; -1 when none.
    int IndexOfName(std::string_view name) const;
    int IndexOfObject(const TObject* object) const;

    /// The part of line `index` before its first "="; empty without one.
    std::string Names(int index) const;
    /// The part after the first "=" of the line named `name`; empty when there is none.
    std::string Values(std::string_view name) const;
    /// Sets the value of the line named `name`, adding the line when needed; "" deletes the line.
    void SetValues(std::string_view name, const std::string& value);
    /// The part of line `index` after its first "="; empty without one.
    std::string ValueFromIndex(int index) const;

    /// Every line followed by CR LF.
    std::string Text() const;
    /// Replaces the lines with those of `text`, split at CR LF, LF or CR (a final break adds no line).
    void SetText(std::string_view text);
    /// Lines separated by commas; lines holding blanks, commas or quotes in double quotes (inner quotes
    /// doubled); a single empty line as "".
    std::string CommaText() const;
    /// Replaces the lines with the items of a comma text; unquoted items also end at blanks.
    void SetCommaText(std::string_view text);

    /// Bulk changes: listeners hear once, when the outermost EndUpdate comes.
    void BeginUpdate();
    void EndUpdate();

    /// Copies the lines and objects of another TStrings.
    void Assign(const TPersistent& source) override;

  protected:
    virtual std::string Get(int index) const = 0;
    /// Replaces line `index`, keeping its object.
    virtual void Put(int index, const std::string& text);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    /// Called when the first BeginUpdate starts (true) and the last EndUpdate ends (false) an update.
    virtual void SetUpdateState(bool updating);
    /// How lines compare: ignoring the case of ASCII letters.
    virtual int CompareStrings(std::string_view a, std::string_view b) const;
    int UpdateCount() const { return updateCount_; }

  private:
    int updateCount_ = 0;
};

}  // namespace platform
