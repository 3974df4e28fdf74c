#pragma once
// Reads a stored layout into a root component (a form):
//   object Form1: TForm1
//     Left = 270
//     Caption = 'Velumbra'             strings in single quotes, '' is a quote,
//                                      #39 a character code, + joins parts
//     BorderIcons = [biSystemMenu]     sets
//     BorderStyle = bsSingle           identifiers (enumerations, colours,
//                                      True/False, handler names)
//     Font.Height = -11                nested properties
//     Items.Strings = ( 'a' 'b' )      string lists
//     Picture.Data = { 0A0B... }       binary data
//     OnClick = OButton2Click          bound through the root's handler table
//     object Panel1: TPanel ... end    children
//   end
// The root is the caller's; every nested object is created through the class
// registry, owned by the root, placed on the enclosing control when both are
// controls, stored in the root's field of its name, and filled from its
// properties. Every component is then told Loaded. Any fault (damaged text,
// an unknown class, property, value or handler) raises ELayoutError naming
// the object and line; the components created so far stay owned by the root.
#include <string>
#include <string_view>

class TComponent;

void ReadLayout(std::string_view text, TComponent* root);
// The text of a layout kept in the program's resources (":/layouts/x.layout").
std::string LayoutResourceText(const std::string& resourceName);
