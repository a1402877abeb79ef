#pragma once
// What the query dialog needs of the maintenance form that owns it: the identity and services of its
// broker, its data module (the server, the saved schemes, the date rules and field handlers), its SQL
// dialect, and a word when the user saved, deleted or renamed a scheme, so that the form's own list of
// schemes follows.

#include <cstdint>
#include <string>

namespace platform {
class TComponent;
}

namespace framework {

class TBrokers;
class TdmRadical;

class TQueryHost {
  public:
    virtual ~TQueryHost() = default;

    virtual TBrokers* QueryBroker() const = 0;
    /// nullptr while the form has no data module.
    virtual TdmRadical* QueryDataModule() const = 0;
    /// The server's SQL dialect (WhatIs "SQLTYPE").
    virtual uint8_t QuerySqlType() const = 0;
    /// The form whose components a dataset's control types name (the grid's combo boxes).
    virtual platform::TComponent* QueryControls() = 0;
    /// A scheme was saved or deleted: the form lists the schemes anew.
    virtual void QuerySchemesChanged() = 0;
    /// A scheme was renamed in the dialog's list: the form's entry with the old caption takes the new.
    virtual void QuerySchemeRenamed(const std::string& oldCaption, const std::string& newCaption) = 0;
};

}  // namespace framework
