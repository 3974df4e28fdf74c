#pragma once
// Key codes, shift states and the key data word of the key messages.
#include <cstdint>
#include "toolkit/Set.h"

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual-key codes (letters and digits are their upper-case ASCII codes).
inline constexpr uint16_t VK_BACK = 8;
inline constexpr uint16_t VK_TAB = 9;
inline constexpr uint16_t VK_RETURN = 13;
inline constexpr uint16_t VK_SHIFT = 16;
inline constexpr uint16_t VK_CONTROL = 17;
inline constexpr uint16_t VK_MENU = 18;
inline constexpr uint16_t VK_PAUSE = 19;
inline constexpr uint16_t VK_CAPITAL = 20;
inline constexpr uint16_t VK_ESCAPE = 27;
inline constexpr uint16_t VK_SPACE = 32;
inline constexpr uint16_t VK_PRIOR = 33;
inline constexpr uint16_t VK_NEXT = 34;
inline constexpr uint16_t VK_END = 35;
inline constexpr uint16_t VK_HOME = 36;
inline constexpr uint16_t VK_LEFT = 37;
inline constexpr uint16_t VK_UP = 38;
inline constexpr uint16_t VK_RIGHT = 39;
inline constexpr uint16_t VK_DOWN = 40;
inline constexpr uint16_t VK_INSERT = 45;
inline constexpr uint16_t VK_DELETE = 46;
inline constexpr uint16_t VK_F1 = 112;

// Key data (the LParam of key messages): bits 0..15 repeat count, bit 29 Alt
// held, bit 30 the key was already down (auto-repeat), bit 31 released. Shift
// and Ctrl are carried in bits 25 and 26, so the state travels with the
// message and KeyDataToShiftState needs no global key state.
inline constexpr intptr_t KF_SHIFTDATA = 1 << 25;
inline constexpr intptr_t KF_CTRLDATA = 1 << 26;
inline constexpr intptr_t KF_ALTDATA = 1 << 29;
inline constexpr intptr_t KF_REPEATDATA = 1 << 30;
inline constexpr intptr_t KF_UPDATA = intptr_t(1) << 31;

TShiftState KeyDataToShiftState(intptr_t keyData);
intptr_t KeyDataFromShiftState(TShiftState shift, bool repeated = false, bool released = false);

// Mouse message flags (WParam of the mouse messages).
inline constexpr intptr_t MK_LBUTTON = 0x0001;
inline constexpr intptr_t MK_RBUTTON = 0x0002;
inline constexpr intptr_t MK_SHIFT = 0x0004;
inline constexpr intptr_t MK_CONTROL = 0x0008;
inline constexpr intptr_t MK_MBUTTON = 0x0010;
inline constexpr intptr_t MK_ALT = 0x1000;

TShiftState KeysToShiftState(intptr_t keys);
intptr_t ShiftStateToKeys(TShiftState shift);
