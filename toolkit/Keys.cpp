/*
 * Translates shift states to and from the bit words carried by key and mouse messages, one flag
 * test per item.
 */
#include "toolkit/Keys.h"

TShiftState KeyDataToShiftState(intptr_t keyData) {
  TShiftState shift;
  if (keyData & KF_SHIFTDATA) shift.Include(ssShift);
  if (keyData & KF_CTRLDATA) shift.Include(ssCtrl);
  if (keyData & KF_ALTDATA) shift.Include(ssAlt);
  return shift;
}

intptr_t KeyDataFromShiftState(TShiftState shift, bool repeated, bool released) {
  // The repeat count in the low bits is 1. Releasing a key with Shift held gives 0xC2000001:
  // count, Shift, already down and released.
  intptr_t data = 1;
  if (shift.Contains(ssShift)) data |= KF_SHIFTDATA;
  if (shift.Contains(ssCtrl)) data |= KF_CTRLDATA;
  if (shift.Contains(ssAlt)) data |= KF_ALTDATA;
  // A released key was down before, so release sets this bit as well.
  if (repeated || released) data |= KF_REPEATDATA;
  if (released) data |= KF_UPDATA;
  return data;
}

TShiftState KeysToShiftState(intptr_t keys) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift.Include(ssShift);
  if (keys & MK_CONTROL) shift.Include(ssCtrl);
  if (keys & MK_ALT) shift.Include(ssAlt);
  if (keys & MK_LBUTTON) shift.Include(ssLeft);
  if (keys & MK_RBUTTON) shift.Include(ssRight);
  if (keys & MK_MBUTTON) shift.Include(ssMiddle);
  return shift;
}

// ssDouble has no flag here, so it is lost in a round trip through KeysToShiftState.
intptr_t ShiftStateToKeys(TShiftState shift) {
  intptr_t keys = 0;
  if (shift.Contains(ssShift)) keys |= MK_SHIFT;
  if (shift.Contains(ssCtrl)) keys |= MK_CONTROL;
  if (shift.Contains(ssAlt)) keys |= MK_ALT;
  if (shift.Contains(ssLeft)) keys |= MK_LBUTTON;
  if (shift.Contains(ssRight)) keys |= MK_RBUTTON;
  if (shift.Contains(ssMiddle)) keys |= MK_MBUTTON;
  return keys;
}
