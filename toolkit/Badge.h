#pragma once
// A pass key. A member meant for one other class alone takes a TBadge<T> as
// its first parameter: only T can make one, so only T can call the member,
// and T sees nothing else that is private.
//   void SetMouseInClient(TBadge<TWidgetBridge>, bool value);
//   FControl->SetMouseInClient({}, inside);  // inside TWidgetBridge
template <typename T>
class TBadge {
  friend T;
  TBadge() = default;

public:
  TBadge(const TBadge&) = delete;
  TBadge& operator=(const TBadge&) = delete;
};
