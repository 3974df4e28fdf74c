/*
 * Keeps the ownership tree consistent from both ends. A component enters its owner's list on
 * construction, and on destruction it first deletes what it owns, then leaves that list. A removal
 * is announced to the owner and the sibling components while the component is still listed and
 * FOwner still set, because Notification passes opRemove on only under that condition.
 */
#include "toolkit/Component.h"

#include <algorithm>
#include "toolkit/PropertyTable.h"
#include "toolkit/ToolkitTexts.h"

bool IsValidIdent(std::string_view name) {
  auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !isAlpha(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return isAlpha(c) || isDigit(c); });
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  // The derived parts are already gone here, so the Notification calls that the dying children
  // cause on this object run TComponent's own version, not an override.
  DestroyComponents();
  NotifyOwnerOfRemoval();
}

const TPropertyTable& TComponent::ClassProperties() {
  static const TPropertyTable table =
      TPropertyTable().String("Name", &TComponent::SetName).Integer("Tag", &TComponent::SetTag);
  return table;
}

void TComponent::SetName(const std::string& value) {
  if (value == FName) return;
  if (!value.empty() && !IsValidIdent(value)) throw EComponentError(Format(MessageTexts::SInvalidName, {value}));
  if (FOwner && !value.empty()) {
    TComponent* other = FOwner->FindComponent(value);
    // The lookup ignores case, so renaming "Edit1" to "EDIT1" finds the component itself, which is
    // allowed.
    if (other && other != this) throw EComponentError(Format(MessageTexts::SDuplicateName, {value}));
  }
  FName = value;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  component->FOwner = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it == FComponents.end()) return;
  Notification(component, opRemove);
  // Searched again because a Notification override may have changed the list and made the first
  // iterator invalid.
  FComponents.erase(std::find(FComponents.begin(), FComponents.end(), component));
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // Newest first; each destructor takes itself off the list.
  while (!FComponents.empty()) delete FComponents.back();
}

void TComponent::BeginLoading() {
  FComponentState.Include(csLoading);
  FComponentState.Include(csReading);
}

void TComponent::Loaded() {
  FComponentState.Exclude(csLoading);
  FComponentState.Exclude(csReading);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // A sibling is not the component's owner, so its inherited version stops here and the
  // announcement goes one level deep.
  if (operation != opRemove || component->FOwner != this) return;
  for (TComponent* c : FComponents)
    if (c != component) c->Notification(component, operation);
}

void TComponent::NotifyOwnerOfRemoval() {
  if (FOwner) FOwner->RemoveComponent(this);
}
