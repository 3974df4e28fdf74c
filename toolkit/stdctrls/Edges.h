#pragma once
// The three-dimensional edges of the standard controls: one-pixel lines in the
// palette's light and shadow colours, drawn the same on the self-drawn
// controls' canvas and over the Qt widgets (edit box, memo, list box).
//
//   edge part          top and left      bottom and right
//   raised outer       cl3DLight         cl3DDkShadow
//   raised inner       clBtnHighlight    clBtnShadow
//   sunken outer       clBtnShadow       clBtnHighlight
//   sunken inner       cl3DDkShadow      cl3DLight
//   raised, soft       clBtnHighlight    cl3DDkShadow   (a push button's
//   outer / inner      cl3DLight         clBtnShadow     face)
#include "toolkit/Canvas.h"
#include "toolkit/Colors.h"
#include "toolkit/Geometry.h"

class QPainter;

inline constexpr unsigned BDR_RAISEDOUTER = 0x0001;
inline constexpr unsigned BDR_SUNKENOUTER = 0x0002;
inline constexpr unsigned BDR_RAISEDINNER = 0x0004;
inline constexpr unsigned BDR_SUNKENINNER = 0x0008;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
// With BF_SOFT the outer and inner light colours trade places.
inline constexpr unsigned BF_SOFT = 0x1000;

// The cuts of a bevel (panels, the static text's frame).
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// One frame line: the top row and left column in topColor, the bottom row and
// right column in bottomColor; the rectangle then shrinks by one pixel.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor);
void Frame3D(QPainter& painter, TRect& rect, TColor topColor, TColor bottomColor);

// The outer and then the inner part of the edge, each one pixel wide; the
// rectangle shrinks accordingly.
void DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge);
void DrawEdge(QPainter& painter, TRect& rect, unsigned edge);

// The top and bottom colours of a bevel cut (bvSpace: both the face colour).
void BevelColors(TBevelCut cut, TColor face, TColor& topColor, TColor& bottomColor);

// The border of an edit box, memo or list box: with Ctl3D the sunken
// two-pixel edge, without it one line in clWindowFrame.
int ControlBorderSize(bool ctl3D);
void DrawControlBorder(QPainter& painter, int width, int height, bool ctl3D);
