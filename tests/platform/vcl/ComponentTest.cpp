/*
 * Tests component ownership, naming, free notification, loading and class metadata. Owners free
 * their components in reverse order of creation. Names are checked as identifiers that are unique
 * under one owner, ignoring case. References between components are cleared when either side goes.
 * TLoggedComponent records destruction and Loaded calls in a shared log, so the tests can check
 * order. The class registry finds classes by name without regard to case and creates components
 * through a class reference.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/vcl/ClassRegistry.h"
#include "tests/platform/vcl/TestClasses.h"

using namespace platform;
using namespace testclasses;

// Traced order: the form logs first, then panel (the last created) goes together with its own
// edit, before b and then a. An ownerless component has ComponentIndex -1.
TEST(Component, OwnerFreesItsComponentsLastCreatedFirst) {
    std::vector<std::string> log;
    auto* form = new TLoggedComponent(nullptr, "form", log);
    new TLoggedComponent(form, "a", log);
    new TLoggedComponent(form, "b", log);
    auto* panel = new TLoggedComponent(form, "panel", log);
    new TLoggedComponent(panel, "edit", log);
    EXPECT_EQ(form->ComponentCount(), 3);
    EXPECT_EQ(form->Components(2), panel);
    EXPECT_EQ(panel->ComponentIndex(), 2);
    EXPECT_EQ(form->ComponentIndex(), -1);

    delete form;
    // Owned components are marked csDestroying before any of them goes.
    EXPECT_EQ(log, (std::vector<std::string>{"~form", "~panel!", "~edit!", "~b!", "~a!"}));
}

// Deleting an owned component directly removes it from its owner's list. It is logged without the
// mark carried by components the owner frees.
TEST(Component, FreeingAnOwnedComponentRemovesItFromItsOwner) {
    std::vector<std::string> log;
    TComponent form(nullptr);
    auto* a = new TLoggedComponent(&form, "a", log);
    auto* b = new TLoggedComponent(&form, "b", log);
    delete a;
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), b);
    EXPECT_EQ(log, (std::vector<std::string>{"~a"}));
}

// A name is unique per owner, ignoring case. A rejected name leaves the old name in place, and
// renaming the same component with only a change of case is allowed. FindComponent ignores case
// and finds nothing for an empty name.
TEST(Component, NamesAreIdentifiersUniqueUnderOneOwner) {
    TComponent form(nullptr);
    auto* a = new TComponent(&form);
    auto* b = new TComponent(&form);
    a->SetName("btnOK");
    try {
        b->SetName("BTNOK");
        FAIL() << "duplicate accepted";
    } catch (const EComponentError& error) {
        EXPECT_STREQ(error.what(), "A component named BTNOK already exists");
    }
    EXPECT_EQ(b->Name(), "");
    a->SetName("BtnOk");  // a change of case only
    EXPECT_EQ(a->Name(), "BtnOk");
    EXPECT_EQ(form.FindComponent("BTNOK"), a);
    EXPECT_EQ(form.FindComponent(""), nullptr);
    EXPECT_EQ(form.FindComponent("missing"), nullptr);

    TComponent otherForm(nullptr);
    (new TComponent(&otherForm))->SetName("btnOK");  // another owner may use the name

    for (const char* bad : {"1abc", "a b", "a-b", "\xD6\xD0", " x"}) {
        try {
            b->SetName(bad);
            ADD_FAILURE() << bad;
        } catch (const EComponentError& error) {
            // The message quotes the rejected name. The empty name is accepted and clears the
            // current one.
            EXPECT_EQ(std::string(error.what()), "'" + std::string(bad) + "' is not a valid component name");
        }
    }
    b->SetName("_edit2");
    b->SetName("");
    EXPECT_EQ(b->Name(), "");
}

// InsertComponent moves a component from its old owner. A name that clashes under the new owner
// throws and leaves the component with the old owner. After RemoveComponent nothing owns it, so
// the test must delete it itself.
TEST(Component, InsertComponentMovesAndChecksTheName) {
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* moved = new TComponent(&first);
    moved->SetName("edCode");
    second.InsertComponent(moved);
    EXPECT_EQ(moved->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.ComponentCount(), 1);

    auto* clash = new TComponent(&first);
    clash->SetName("EDCODE");
    EXPECT_THROW(second.InsertComponent(clash), EComponentError);
    EXPECT_EQ(clash->Owner(), &first);

    second.RemoveComponent(moved);
    EXPECT_EQ(moved->Owner(), nullptr);
    delete moved;
}

TEST(Component, ComponentsIndexIsChecked) {
    TComponent form(nullptr);
    new TComponent(&form);
    for (int bad : {-1, 1, 5}) {
        try {
            form.Components(bad);
            ADD_FAILURE() << bad;
        } catch (const EListError& error) {
            // The message carries the rejected index.
            EXPECT_EQ(std::string(error.what()), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
}

// References are cleared across owners: deleting source nulls the grid's Buddy even though a
// different owner holds source.
TEST(Component, FreeNotificationClearsReferencesAcrossOwners) {
    TComponent form(nullptr);
    TComponent dataModule(nullptr);
    auto* grid = new TTestControl(&form);
    auto* source = new TComponent(&dataModule);
    grid->SetBuddy(source);
    delete source;
    EXPECT_EQ(grid->Buddy(), nullptr);

    // The other way round: the referencing component goes first; the referenced one must not
    // report to it afterwards.
    auto* other = new TComponent(&dataModule);
    grid->SetBuddy(other);
    delete grid;
    delete other;
}

// The same clearing happens between siblings under one owner, including when the owner frees them
// all, last one first.
TEST(Component, SiblingsHearOfEachOtherThroughTheOwner) {
    auto* form = new TComponent(nullptr);
    auto* edit = new TTestControl(form);
    auto* label = new TTestControl(form);
    auto* later = new TTestControl(form);
    label->SetBuddy(edit);
    delete edit;
    EXPECT_EQ(label->Buddy(), nullptr);

    // While the form frees everything, the last one goes first: the earlier label must not keep it.
    label->SetBuddy(later);
    delete form;  // no dangling access (checked by the sanitizer build)
}

// BeginLoading sets csLoading on the whole owned tree. EndLoading clears it and calls Loaded on
// the owner first, then down the tree in creation order: form, panel, edit, button.
TEST(Component, LoadingMarksTheTreeAndLoadedRunsOwnerFirst) {
    std::vector<std::string> log;
    TLoggedComponent form(nullptr, "form", log);
    auto* panel = new TLoggedComponent(&form, "panel", log);
    auto* edit = new TLoggedComponent(panel, "edit", log);
    auto* button = new TLoggedComponent(&form, "button", log);
    form.BeginLoading();
    for (TComponent* component : std::vector<TComponent*>{&form, panel, edit, button})
        EXPECT_TRUE(component->ComponentState().Contains(csLoading)) << component->Name();
    form.EndLoading();
    for (TComponent* component : std::vector<TComponent*>{&form, panel, edit, button})
        EXPECT_FALSE(component->ComponentState().Contains(csLoading)) << component->Name();
    EXPECT_EQ(log, (std::vector<std::string>{"Loaded form", "Loaded panel", "Loaded edit", "Loaded button"}));
}

// ClassNameIs and InheritsFrom by name ignore case. The Parent chain of StaticClass runs up to
// TObject, whose Parent is null.
TEST(ClassChain, NamesAndAncestry) {
    TComponent form(nullptr);
    auto* button = new TTestButton(&form);
    EXPECT_EQ(button->ClassName(), "TTestButton");
    EXPECT_TRUE(button->ClassNameIs("ttestbutton"));
    for (const char* ancestor : {"TTestButton", "TTestControl", "tcomponent", "TPersistent", "TObject"})
        EXPECT_TRUE(button->InheritsFrom(ancestor)) << ancestor;
    EXPECT_FALSE(button->InheritsFrom("TStrings"));
    EXPECT_FALSE(form.InheritsFrom("TTestControl"));
    EXPECT_TRUE(button->InheritsFrom(TTestControl::StaticClass()));
    EXPECT_EQ(TTestButton::StaticClass().Parent(), &TTestControl::StaticClass());
    EXPECT_EQ(TObject::StaticClass().Parent(), nullptr);

    const TStringList list;
    EXPECT_TRUE(list.InheritsFrom("TStrings"));
    EXPECT_EQ(list.ClassName(), "TStringList");
}

// FindClass finds a registered class without regard to case and returns null for an unknown name.
// CreateComponent builds a real instance with the given owner, and it throws EInvalidOperation for
// TPersistent and TLoggedComponent.
TEST(ClassChain, ClassReferencesCreateInstances) {
    TComponent form(nullptr);
    RegisterClass(TTestButton::StaticClass());
    const ClassInfo* found = FindClass("TTESTBUTTON");
    ASSERT_EQ(found, &TTestButton::StaticClass());
    EXPECT_EQ(FindClass("TNeverRegistered"), nullptr);

    TComponent* created = found->CreateComponent(&form);
    EXPECT_EQ(created->ClassName(), "TTestButton");
    EXPECT_EQ(created->Owner(), &form);
    EXPECT_NE(dynamic_cast<TTestButton*>(created), nullptr);

    EXPECT_THROW(TPersistent::StaticClass().CreateComponent(&form), EInvalidOperation);
    EXPECT_THROW(TLoggedComponent::StaticClass().CreateComponent(&form),
                 EInvalidOperation);  // no such constructor
}
