#pragma once
// A picture that can be loaded from a file and drawn into a box. Every picture
// class of the format registry derives from it.
#include <QImage>
#include <memory>
#include <string>
#include "toolkit/graphics/ClassName.h"

class TGraphic {
public:
  virtual ~TGraphic() = default;

  // The class's name, declared with VELUMBRA_CLASS_NAME.
  virtual std::string ClassName() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() <= 0 || Height() <= 0; }

  // Reads the file into this object. On failure it raises and the object keeps
  // what it held before.
  virtual void LoadFromFile(const std::string& fileName) = 0;

  // A new object of the same class holding the same picture (decoded data may be
  // shared, it is never changed in place).
  virtual std::unique_ptr<TGraphic> Clone() const = 0;

  // The pixels to be drawn into a box of width x height. A class may return a
  // smaller picture than its natural size when the box is small (the JPEG class
  // decodes at a reduced scale); the caller scales what it gets to the box.
  virtual QImage ImageForSize(int width, int height) const = 0;
};

// The class part of a registry record: makes an empty object of that class.
using TGraphicClass = std::unique_ptr<TGraphic> (*)();
