#pragma once
// While it lives, file permissions hold for this thread even when it runs as
// root: the capabilities that let root read and write any file are taken out
// of the effective set (they stay permitted and come back afterwards). So a
// file made unreadable with chmod is unreadable to the code under test, as it
// would be for an ordinary user.
class TPermissionsEnforced {
public:
  TPermissionsEnforced();
  ~TPermissionsEnforced();
  TPermissionsEnforced(const TPermissionsEnforced&) = delete;
  TPermissionsEnforced& operator=(const TPermissionsEnforced&) = delete;

  // False when the capabilities could not be dropped (the test should skip).
  bool Active() const { return FActive; }

private:
  bool FActive = false;
  unsigned FSavedEffective = 0;
};
