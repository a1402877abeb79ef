#pragma once
// Fields made from field definitions: the default fields of a dataset opened without persistent ones.

namespace platform {

class TComponent;
class TField;
struct TFieldDef;

/// A field of the class that suits the definition's type, named, sized and flagged after it and
/// owned by `owner`; EDatabaseError "Field '<name>' is of an unknown type" for a type no field class
/// handles.
TField* CreateField(const TFieldDef& def, TComponent* owner);

}  // namespace platform
