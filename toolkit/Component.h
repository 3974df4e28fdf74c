#pragma once
// Components: named objects with an owner. An owner destroys the components it
// owns when it is destroyed; a destroyed component leaves its owner's list and
// every component of that owner hears of it through Notification.
#include <string>
#include <string_view>
#include <vector>
#include "toolkit/Object.h"
#include "toolkit/Published.h"
#include "toolkit/Set.h"

enum TComponentStateItem { csLoading, csReading, csDestroying };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
  VELUMBRA_PUBLISHED_CLASS(TComponent)

public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or that
  // another component of the same owner already has.
  virtual void SetName(const std::string& value);
  TComponent* Owner() const { return FOwner; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t value) { FTag = value; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(index); }
  // Among the owned components, by name, ignoring case.
  TComponent* FindComponent(std::string_view name) const;
  template <class T>
  T* FindComponentOf(std::string_view name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();

  TComponentState ComponentState() const { return FComponentState; }
  // The layout reader marks a component loading while it sets its stored
  // properties, and calls Loaded when the whole layout has been read.
  void BeginLoading();
  virtual void Loaded();

  // The names a layout may bind events to and the fields it fills; a form
  // returns its own table, other components have none.
  virtual TPublished* Published() { return nullptr; }

protected:
  virtual void Notification(TComponent* component, TOperation operation);

private:
  void NotifyOwnerOfRemoval();

  TComponent* FOwner = nullptr;
  std::string FName;
  intptr_t FTag = 0;
  std::vector<TComponent*> FComponents;
  TComponentState FComponentState;
};

bool IsValidIdent(std::string_view name);
