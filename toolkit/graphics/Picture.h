#pragma once
// The picture of an image control: owns at most one TGraphic, takes copies of
// pictures handed to it, loads files through the format registry and reports
// every change (so the image can repaint).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/graphics/FileFormatsList.h"
#include "toolkit/graphics/Graphic.h"

class TPicture {
public:
  using TChangeEvent = std::function<void()>;

  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // A new object of the graphic's class takes a copy of it and the previous
  // picture is released; nullptr clears the picture.
  void SetGraphic(const TGraphic* graphic);
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Creates an object of the class registered for the file's extension and
  // loads the file into it. Raises "Unknown picture file extension (.%s)" when
  // no class is registered; when loading fails the previous picture stays.
  void LoadFromFile(const std::string& fileName);

  const TChangeEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TChangeEvent handler) { FOnChange = std::move(handler); }

  static void RegisterFileFormat(std::string_view extension, std::string_view description, TGraphicClass graphicClass);
  static TFileFormatsList& FileFormats() { return TFileFormatsList::Global(); }

private:
  void Changed();

  std::unique_ptr<TGraphic> FGraphic;
  TChangeEvent FOnChange;
};

// The extension of a path without its dot: the text after the last "." that
// follows the last "/", or "" when there is none.
std::string PictureFileExtension(std::string_view fileName);
