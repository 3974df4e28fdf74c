#pragma once
// Messages dispatched by number to a control's WndProc. The numbers are those
// the controls are written against; a control reacts by handling a number in
// its WndProc switch and ending in the inherited call.
#include <cstdint>
#include "toolkit/Geometry.h"

struct TMessage {
  uint32_t Msg = 0;
  intptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

// The mouse-enter and mouse-leave notifications use the plain record: the
// handler sees the message exactly as the control received it.
using TCmMouseEnter = TMessage;

// Window messages.
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_GETDLGCODE = 0x0087;
inline constexpr uint32_t BM_SETSTYLE = 0x00F4;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
// The window came onto a screen of another scale (device pixel ratio).
inline constexpr uint32_t WM_DPICHANGED = 0x02E0;

// Control notifications.
inline constexpr uint32_t CM_BASE = 0xB000;
inline constexpr uint32_t CM_ACTIVATE = CM_BASE + 0x00;
inline constexpr uint32_t CM_DEACTIVATE = CM_BASE + 0x01;
inline constexpr uint32_t CM_DIALOGKEY = CM_BASE + 0x05;
inline constexpr uint32_t CM_DIALOGCHAR = CM_BASE + 0x06;
inline constexpr uint32_t CM_FOCUSCHANGED = CM_BASE + 0x07;
inline constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 0x08;
inline constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 0x09;
inline constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 0x0B;
inline constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 0x0C;
inline constexpr uint32_t CM_COLORCHANGED = CM_BASE + 0x0D;
inline constexpr uint32_t CM_FONTCHANGED = CM_BASE + 0x0E;
inline constexpr uint32_t CM_CURSORCHANGED = CM_BASE + 0x0F;
inline constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 0x12;
inline constexpr uint32_t CM_MOUSEENTER = CM_BASE + 0x13;
inline constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 0x14;
inline constexpr uint32_t CM_ENTER = CM_BASE + 0x1A;
inline constexpr uint32_t CM_EXIT = CM_BASE + 0x1B;
inline constexpr uint32_t CM_SHOWHINTCHANGED = CM_BASE + 0x1F;
inline constexpr uint32_t CM_PARENTSHOWHINTCHANGED = CM_BASE + 0x20;

// Notifications reflected back to the control that caused them.
inline constexpr uint32_t CN_BASE = 0xBC00;
inline constexpr uint32_t CN_COMMAND = CN_BASE + WM_COMMAND;
inline constexpr uint32_t CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
inline constexpr uint32_t CN_KEYUP = CN_BASE + WM_KEYUP;
inline constexpr uint32_t CN_CHAR = CN_BASE + WM_CHAR;
inline constexpr uint32_t CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
inline constexpr uint32_t CN_SYSCHAR = CN_BASE + WM_SYSCHAR;

// Notify codes of WM_COMMAND / CN_COMMAND (high word of WParam).
inline constexpr int BN_CLICKED = 0;

// What a control answers to WM_GETDLGCODE: the keys it wants for itself. The
// others (Tab, Enter, Escape, the arrows, characters) go to its form as
// dialog keys and dialog characters.
inline constexpr intptr_t DLGC_WANTARROWS = 0x0001;
inline constexpr intptr_t DLGC_WANTTAB = 0x0002;
inline constexpr intptr_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr intptr_t DLGC_WANTCHARS = 0x0080;

// The window style word (GetWindowLong with GWL_STYLE). The low four bits
// hold the push-button kind that BM_SETSTYLE sets.
inline constexpr int GWL_STYLE = -16;
inline constexpr intptr_t BS_PUSHBUTTON = 0;
inline constexpr intptr_t BS_DEFPUSHBUTTON = 1;
inline constexpr intptr_t BS_TYPEMASK = 0x000F;
inline constexpr intptr_t WS_TABSTOP = 0x00010000;
inline constexpr intptr_t WS_DISABLED = 0x08000000;
inline constexpr intptr_t WS_VISIBLE = 0x10000000;
inline constexpr intptr_t WS_CHILD = 0x40000000;

// Packing of coordinates into LParam: low word X, high word Y, each read back
// as a signed 16-bit value.
constexpr intptr_t MakeLParam(int lo, int hi) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(lo))) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}
constexpr intptr_t MakeWParam(int lo, int hi) { return MakeLParam(lo, hi); }
constexpr uint16_t LoWord(intptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HiWord(intptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
constexpr TPoint SmallPointFromLParam(intptr_t lParam) {
  return TPoint{static_cast<int16_t>(LoWord(lParam)), static_cast<int16_t>(HiWord(lParam))};
}
