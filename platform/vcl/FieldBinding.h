#pragma once
// What a control bound to one field through DataSource and DataField keeps: its field data link. The
// control shows the field's text (through the field's OnGetText) when the link reports a change, and
// writes its own text back (through OnSetText) when the link asks for it: when the focus leaves the
// control and when the record is posted. A data source that is freed leaves the link by itself.

#include <memory>
#include <string>

namespace platform {

class TComponent;
class TDataSource;
class TField;
class TFieldDataLink;
class TWinControl;

class FieldBinding {
  public:
    FieldBinding(const FieldBinding&) = delete;
    FieldBinding& operator=(const FieldBinding&) = delete;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);
    const std::string& DataField() const;
    void SetDataField(const std::string& name);
    /// The bound field; nullptr while the dataset is closed or has no such field.
    TField* Field() const;

  protected:
    explicit FieldBinding(TComponent& control);
    ~FieldBinding();

    TFieldDataLink& DataLink() const { return *link_; }
    /// Writes the control's pending change into the field as the focus leaves it; when that fails the
    /// focus goes back to the control and the error goes on.
    void WriteOnExit(TWinControl& control);

  private:
    std::unique_ptr<TFieldDataLink> link_;
};

}  // namespace platform
